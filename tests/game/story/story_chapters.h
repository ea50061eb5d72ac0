// A chapter of the story played alone: a player seeded with what the story
// gives just before the chapter's lab visit (the story model's progress: the
// potions, the cards, the completed visits, the beats seen, the open places,
// the collected ingredients, the potion in progress), the main menu's Play,
// and the map leading on to the lab, where the chapter's steps begin.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "game/front_door.h"
#include "gamedata/scene/scene_visits.h"
#include "play/hints/hint_once.h"
#include "runtime/screen/screen_manager.h"
#include "chapters.h"
#include "story_run.h"
#include "story_walk.h"

namespace game_test {

// The one-time hints as the story first shows them: the lab visit (0-based)
// before which the hint has been shown. A chapter that shows a hint first
// adds its line.
struct StoryHint {
  int32_t before_lab;
  uint32_t bit;
};
inline constexpr StoryHint kStoryHints[] = {
    {1, hint_bits::kAdventureFirst},  // the troll's bridge, in chapter 01
};

// The one-time hints the story has shown a player by the time the map leads
// on to lab visit `lab` (0-based).
inline uint32_t StoryHintsShownBefore(int32_t lab) {
  uint32_t bits = 0;
  for (const StoryHint& hint : kStoryHints) {
    if (hint.before_lab <= lab) bits |= hint.bit;
  }
  return bits;
}

// The current player, made anew, holds what the story gives before lab
// visit `lab` (0-based) is brewed, and is on the map, in its file.
inline void SeedPlayerBeforeLabVisit(GameDriver& game, int32_t lab) {
  CXMLSceneVisits* visits = LoadSceneVisits(*game.Manager().ResourceManager);
  ASSERT_NE(visits, nullptr);
  StoryWalk story(*visits);
  story.WalkTo(lab);
  ASSERT_NO_FATAL_FAILURE(MakeCurrentPlayer("Ada"));
  ProgressRecord::Assign(CurrentUser.Progress.Working, story.Progress().Working);
  CurrentUser.Progress.Commit();
  CurrentUser.IntroComicSeen = true;
  for (int32_t beat = 1; beat <= story::kStoryBeatCount; ++beat) CurrentUser.StoryBeatSeen[beat] = story.BeatSeen(beat);
  // The last place played, on the way back to the map.
  CurrentUser.SceneIndex = story.LastPlace().first;
  CurrentUser.VisitIndex = story.LastPlace().second;
  CurrentUser.ResumePlace = story::kResumeMap;
  // The one-time hints the story has shown by then.
  CurrentUser.ShownHintBits = StoryHintsShownBefore(lab);
  ASSERT_TRUE(CurrentUser.Save());
}

// The chapter that begins with lab visit `number` (1-based): from a player
// seeded before it, the main menu's Play leads to the map and on to the
// lab; then the chapter's steps, with what each gives checked.
inline void PlayChapterAlone(GameDriver& game, const StoryChapter& chapter, StoryRun& run) {
  if (chapter.number > 1) {
    ASSERT_NO_FATAL_FAILURE(SeedPlayerBeforeLabVisit(game, chapter.number - 1));
    run.StartFrom(StoryLedger::Of(CurrentUser));
    ASSERT_TRUE(game.Click("BTN_MAIN_PLAY")) << game.DescribeScreens();
  }
  for (const StoryStep& step : chapter.steps()) {
    ASSERT_NO_FATAL_FAILURE(run.PlayStep(step)) << DescribeStep(step);
    ASSERT_FALSE(::testing::Test::HasFailure()) << "the chapter stops at " << DescribeStep(step);
  }
}

}  // namespace game_test
