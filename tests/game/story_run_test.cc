// The whole story played through headless from a new player: one game, one
// player, every step of the story's table in order (clicks at drawn pixels
// on the menu, the comics, the lab, the map and the scenes), with what the
// player has checked after each; at the end the player's file holds it all.
// The same story is then cut at the points of a second table: the game is
// quit there, started again on the same home, and goes on where it was.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "front_door.h"
#include "gamedata/scene/scene_visits.h"
#include "runtime/screen/screen_manager.h"
#include "story/story_chapters.h"
#include "story/story_resume.h"
#include "story/story_table.h"
#include "support/temp_folder.h"

namespace {

using game_test::FrontDoorGame;
using game_test::StoryDo;
using game_test::StoryLedger;
using game_test::StoryRun;
using game_test::StorySnapshot;
using game_test::StoryStep;

// The story's game: its frames paint only for the pictures the run looks at
// (the run looks at few of its thousands of frames).
game_test::GameOptions StoryOptions() {
  game_test::GameOptions options;
  options.paint_only_looked_at = true;
  return options;
}

// What the player has is in the player's file.
void ExpectTheFileHoldsIt(const StoryRun& run) {
  CUserData saved;
  ASSERT_TRUE(saved.Load(CurrentUser.PlayerId));
  EXPECT_EQ(StoryLedger::Of(saved, true), StoryLedger::Of(CurrentUser, true));
  EXPECT_EQ(StoryLedger::Of(CurrentUser, true), run.Expected());
}

TEST(StoryRun, FromANewPlayerThroughTheStory) {
#ifdef ZANDRIC_SANITIZED
  GTEST_SKIP() << "the sanitizer build plays the story as a chain of chapters (StoryChain)";
#endif
  FrontDoorGame game(StoryOptions());
  ASSERT_TRUE(game.Start());
  StoryRun run(*game);
  const auto started = std::chrono::steady_clock::now();
  size_t played = 0;
  for (const StoryStep& step : game_test::StorySteps()) {
    ASSERT_NO_FATAL_FAILURE(run.PlayStep(step)) << game_test::DescribeStep(step);
    ASSERT_FALSE(HasFailure()) << "the story stops at " << game_test::DescribeStep(step);
    ++played;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "The story played " << played << " steps in " << seconds << " s, " << game->Now()
            << " ms of game time\n";
  ASSERT_NO_FATAL_FAILURE(ExpectTheFileHoldsIt(run));
}

TEST(StoryRun, QuitAndStartedAgainItGoesOnWhereItWas) {
  TempFolder home;
  game_test::GameOptions options = StoryOptions();
  options.user_folder = home.path();
  auto game = std::make_unique<FrontDoorGame>(options);
  ASSERT_TRUE(game->Start());
  StoryRun run(**game);
  size_t cuts = 0;
  for (const StoryStep& step : game_test::StorySteps()) {
    SCOPED_TRACE(game_test::DescribeStep(step));
    const game_test::ResumeRow* cut = game_test::CutAt(step);
    if (cut != nullptr) {
      SCOPED_TRACE(cut->what);
      if (cut->before != nullptr) {
        ASSERT_NO_FATAL_FAILURE(cut->before(run, step));
      }
      const StorySnapshot before = StorySnapshot::Take(**game);
      const int32_t scene = CurrentSceneIndex;
      const int32_t visit = CurrentVisitIndex;
      (*game)->SavePicture(std::string("story_quit_") + std::to_string(cuts + 1));
      (*game)->Quit();
      game.reset();
      game = std::make_unique<FrontDoorGame>(options);
      ASSERT_TRUE(game->Start());
      run.Restart(**game);
      ASSERT_NO_FATAL_FAILURE(game_test::PlayGoesOn(run, *cut, scene, visit));
      (*game)->SavePicture(std::string("story_resumed_") + std::to_string(cuts + 1));
      const StorySnapshot after = StorySnapshot::Take(**game);
      EXPECT_TRUE(after.Same(before, cut->scene_kept)) << "before the quit: " << before << "\nafter: " << after;
      ++cuts;
        if (cut->after != nullptr) {
        ASSERT_NO_FATAL_FAILURE(cut->after(run, step));
        EXPECT_EQ(StoryLedger::Of(CurrentUser), run.Expected());
        continue;
      }
    }
    ASSERT_NO_FATAL_FAILURE(run.PlayStep(step));
    ASSERT_FALSE(HasFailure()) << "the story stops";
    // The story after the last cut is the whole run's.
    if (cuts == game_test::ResumeRows().size()) break;
  }
  EXPECT_EQ(cuts, game_test::ResumeRows().size());
  ASSERT_NO_FATAL_FAILURE(ExpectTheFileHoldsIt(run));
}

// Every scene visit that begins with an adventure has the walk the story
// plays, and the walks name no other visit. The lit cave's first adventure
// ends as it starts: its visit needs none.
TEST(StoryAdventures, EveryVisitBeginningWithAnAdventureHasItsWalk) {
  game_test::GameDriver game;
  SceneVisitsCache = nullptr;
  ASSERT_TRUE(game.Start());
  CXMLSceneVisits* visits = LoadSceneVisits(*game.Manager().ResourceManager);
  ASSERT_NE(visits, nullptr);
  int walks = 0;
  for (int32_t scene = 0; scene < kSceneCount; ++scene) {
    for (int32_t visit = 0; visit < 8; ++visit) {
      const CSceneVisit* found = visits->GetVisit(scene, visit);
      const bool adventure = found != nullptr && found->GetActivityCount() > 0 &&
                             found->activities_[0]->GetKind() == kAdventureActivity &&
                             !(std::string(SceneCodes[scene]) == "BDL" && visit == 0);
      const bool walk = game_test::StoryAdventure(SceneCodes[scene], visit) != nullptr;
      EXPECT_EQ(walk, adventure) << SceneCodes[scene] << " " << visit + 1;
      walks += walk;
    }
  }
  EXPECT_EQ(walks, 30);
}

// Each chapter alone, from a player seeded with what the story gives before
// its lab visit (the first from a new player): the map leads on to the lab,
// and every step of the chapter plays with what it gives checked.
class StoryChapters : public ::testing::TestWithParam<game_test::StoryChapter> {};

TEST_P(StoryChapters, Plays) {
#ifdef ZANDRIC_SANITIZED
  GTEST_SKIP() << "the sanitizer build plays the chapters as a chain (StoryChain)";
#endif
  FrontDoorGame game(StoryOptions());
  ASSERT_TRUE(game.Start());
  StoryRun run(*game);
  ASSERT_NO_FATAL_FAILURE(game_test::PlayChapterAlone(*game, GetParam(), run));
  ASSERT_NO_FATAL_FAILURE(ExpectTheFileHoldsIt(run));
}

std::string ChapterName(const ::testing::TestParamInfo<game_test::StoryChapter>& info) {
  return game_test::ChapterNumber(info.param);
}

INSTANTIATE_TEST_SUITE_P(, StoryChapters, ::testing::ValuesIn(game_test::StoryChapters()), ChapterName);

// The whole story as a chain of chapters, one test each (as CTest runs them
// in the sanitizer build, so that no test is long): all on one home, the one
// in ZANDRIC_STORY_HOME, each chapter starting the game on the player's files
// the chapter before left, the first from a new player on an empty home, so
// the chain is still one story from a new player.
class StoryChain : public ::testing::TestWithParam<game_test::StoryChapter> {};

TEST_P(StoryChain, Plays) {
  const char* home = std::getenv("ZANDRIC_STORY_HOME");
  if (home == nullptr || home[0] == 0) GTEST_SKIP() << "played by CTest as a chain, on ZANDRIC_STORY_HOME";
  const game_test::StoryChapter& chapter = GetParam();
  game_test::GameOptions options = StoryOptions();
  options.user_folder = home;
  if (chapter.number == 1) {
    std::error_code error;
    std::filesystem::remove_all(options.user_folder, error);
    std::filesystem::create_directories(options.user_folder);
  }
  auto game = std::make_unique<FrontDoorGame>(options);
  ASSERT_TRUE(game->Start());
  StoryRun run(**game);
  if (chapter.number > 1) {
    // The player the chapter before left, on the map that leads on to the lab.
    ASSERT_NE(CurrentUser.PlayerId, -1) << "no player on the home: the chapter before did not end";
    run.StartFrom(StoryLedger::Of(CurrentUser));
    ASSERT_TRUE((*game)->Click("BTN_MAIN_PLAY")) << (*game)->DescribeScreens();
  }
  for (const StoryStep& step : chapter.steps()) {
    ASSERT_NO_FATAL_FAILURE(run.PlayStep(step)) << game_test::DescribeStep(step);
    ASSERT_FALSE(HasFailure()) << "the chapter stops at " << game_test::DescribeStep(step);
  }
  ASSERT_NO_FATAL_FAILURE(ExpectTheFileHoldsIt(run));
  // The player quits; the next chapter starts the game again.
  (*game)->Quit();
}

INSTANTIATE_TEST_SUITE_P(, StoryChain, ::testing::ValuesIn(game_test::StoryChapters()), ChapterName);

}  // namespace
