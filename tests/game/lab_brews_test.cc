// The sixteen lab visits brewed in story order on one player, each opened
// from the progress the earlier visits left (what the scenes between give
// is set by hand: the potion in progress, its ingredients gathered, a card
// a scene gives) and left on the way on. The player file then holds every
// potion and every card.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <memory>

#include "gamedata/players/story_counts.h"
#include "gamedata/players/user_data.h"
#include "gamedata/tables/potion_tables.h"
#include "lab/screen/lab_screen.h"
#include "play_route.h"
#include "story/lab_brews.h"

namespace {

using game_test::LabBrew;
using game_test::LabBrewFor;

// What the scenes before the visit give: its potion in progress, the
// potion's ingredients gathered, and its card unless the visit gives it.
void GatherFor(const LabBrew& brew) {
  ProgressRecord& progress = CurrentUser.Progress.Working;
  if (!story::IsPotion(brew.entry_potion)) return;
  progress.InProgressPotion = brew.entry_potion;
  if (brew.card != brew.entry_potion) progress.PotionCardAcquired[brew.entry_potion] = true;
  for (int32_t i : RecipeIngredients[brew.entry_potion]) {
    if (i != kNoIngredient && !IsSkippedIngredient(brew.entry_potion, i))
      progress.CollectedIngredients[brew.entry_potion].insert(i);
  }
  CurrentUser.Progress.Commit();
}

// Where the run starts a new game with the player's progress carried over:
// only at the start, so all sixteen are played in one sitting.
constexpr int32_t kNewSessionAt[] = {0};

TEST(LabBrews, AllSixteenVisitsAreBrewedInStoryOrderOnOnePlayer) {
  std::unique_ptr<game_test::FrontDoorGame> game;
  uint32_t game_ms = 0;
  const auto wall_start = std::chrono::steady_clock::now();
  for (int32_t visit = 0; visit < kLabVisitCount; ++visit) {
    const LabBrew& brew = LabBrewFor(visit);
    SCOPED_TRACE(brew.what);
    ASSERT_EQ(brew.visit, visit);
    if (std::find(std::begin(kNewSessionAt), std::end(kNewSessionAt), visit) != std::end(kNewSessionAt)) {
      const ProgressRecord carried = CurrentUser.Progress.Saved;
      game.reset();  // one game at a time: each installs the platform's services
      // Frames paint only for the pictures the run looks at: the visits' own
      // tests look at every frame's drawing, this one at the brewing.
      game_test::GameOptions options;
      options.paint_only_looked_at = true;
      game = std::make_unique<game_test::FrontDoorGame>(options);
      ASSERT_TRUE(game->Start());
      game_test::MakeCurrentPlayer("Ada");
      if (visit > 0) {
        CurrentUser.Progress.Working = carried;
        CurrentUser.Progress.Commit();
      }
    }
    GatherFor(brew);
    ASSERT_NE(game_test::OpenVisit(**game, kLabSceneIndex, visit, new CGameLabScreen(false)), nullptr)
        << (*game)->DescribeScreens();
    const uint32_t visit_start = (*game)->Now();
    ASSERT_NO_FATAL_FAILURE(game_test::BrewLabVisit(**game, visit));
    const ProgressRecord& progress = CurrentUser.Progress.Working;
    if (story::IsPotion(brew.potion)) {
      EXPECT_TRUE(progress.PotionAcquired[brew.potion]);
      EXPECT_EQ(progress.LastAcquiredPotion, brew.potion);
    }
    if (story::IsPotion(brew.card)) {
      EXPECT_TRUE(progress.PotionCardAcquired[brew.card]);
    }
    EXPECT_EQ(progress.InProgressPotion, brew.next_potion);
    EXPECT_EQ(CurrentUser.ResumePlace, story::kResumeMap);
    EXPECT_TRUE(CurrentUser.Progress.Saved == progress) << "the progress is committed";
    const uint32_t visit_ms = (*game)->Now() - visit_start;
    game_ms += visit_ms;
    std::printf("lab visit %2d: %6u ms of game time\n", visit + 1, visit_ms);
  }
  const double wall_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall_start).count();
  std::printf("all sixteen lab visits: %u ms of game time, %.0f ms of wall time\n", game_ms, wall_ms);
  // The player file holds every potion and every card.
  CUserData saved;
  ASSERT_TRUE(saved.Load(CurrentUser.PlayerId));
  for (int32_t potion = 0; potion < kPotionCount; ++potion) {
    EXPECT_TRUE(saved.Progress.Saved.PotionAcquired[potion]) << PotionNames[potion];
    EXPECT_TRUE(saved.Progress.Saved.PotionCardAcquired[potion]) << PotionNames[potion];
  }
  EXPECT_EQ(saved.Progress.Saved.InProgressPotion, kNoPotion);
}

}  // namespace
