// The script of Bobbin Bridge on the data set: its visit is played to its
// end by potions dragged from the shelf onto the cupboard doors and clicks
// on the teeth in each close-up; the teeth reach the map. The doors wait
// while a close-up is in front, and only the fifth emptied close-up ends the
// adventure. Probes of the script answer whether it would act and change
// nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "gamedata/players/user_data.h"
#include "gamedata/tables/potion_tables.h"
#include "play/panels/inventory_panels.h"
#include "play_route.h"
#include "runtime/resources/resource_manager.h"
#include "scene_walk.h"

namespace {

using game_test::FrontDoorGame;
using game_test::ProbeRow;
using game_test::VisitRow;
using game_test::Walk;

constexpr int32_t kResolveDissolve = 0;
constexpr int32_t kSweetDreams = 5;
constexpr int32_t kPleasantDelusions = 8;

const char* const kPotionDoors[] = {"BOB_DOOR02", "BOB_DOOR03", "BOB_DOOR06", "BOB_DOOR07", "BOB_DOOR09"};
const char* const kDecoys[] = {"BOB_DOOR01", "BOB_DOOR04", "BOB_DOOR05", "BOB_DOOR08"};

std::string Tooth(int n) {
  char name[32];
  std::snprintf(name, sizeof name, "BOBP%d_TOOTH%02d", (n - 1) / 5 + 1, n);
  return name;
}

// Every door is burst open in turn and its cupboard emptied.
void PlayLarder(Walk& walk) {
  CGameZandricLayer& layer = walk.Layer();
  walk.TalkThrough();  // BOB1_CONVO_INTRO
  for (const char* decoy : kDecoys) EXPECT_EQ(walk.State(decoy), 3) << decoy;
  for (const char* door : kPotionDoors) EXPECT_EQ(walk.State(door), 0) << door;
  walk.Picture("adventure_BOB1_start");
  // A plain door and another potion on a door only fizzle.
  ASSERT_NO_FATAL_FAILURE(walk.UsePotion(kPleasantDelusions, "BOB_DOOR01"));
  ASSERT_NO_FATAL_FAILURE(walk.UsePotion(kSweetDreams, "BOB_DOOR02"));
  walk.game().RunFor(1500);
  EXPECT_EQ(layer.ActiveZoom, -1);
  EXPECT_EQ(walk.State("BOB_DOOR01"), 3);
  EXPECT_EQ(walk.State("BOB_DOOR02"), 0);

  for (int n = 0; n < 5; ++n) {
    SCOPED_TRACE(kPotionDoors[n]);
    ASSERT_NO_FATAL_FAILURE(walk.UsePotion(kPleasantDelusions, kPotionDoors[n]));
    // From the bang on, the other closed doors take no potion.
    for (int other = n + 1; other < 5; ++other) EXPECT_EQ(walk.State(kPotionDoors[other]), 4);
    ASSERT_TRUE(walk.game().RunUntil([&] { return layer.ActiveZoom == n + 1; }, 3000));
    walk.game().RunFor(600);
    if (n == 0) {
      EXPECT_EQ(walk.Screen().small_panel_->count_, 25);
      walk.Picture("adventure_BOB1_closeup");
    }
    // A potion dropped where the next door is drawn, behind the close-up,
    // does nothing.
    if (n + 1 < 5) {
      ASSERT_NO_FATAL_FAILURE(walk.UsePotionAt(kPleasantDelusions, walk.CentreOf(kPotionDoors[n + 1])));
      walk.game().RunFor(800);
      EXPECT_EQ(layer.ActiveZoom, n + 1);
      EXPECT_EQ(walk.State(kPotionDoors[n + 1]), 4);
    }
    for (int t = n * 5 + 1; t <= n * 5 + 5; ++t) {
      ASSERT_NO_FATAL_FAILURE(walk.ClickOn(Tooth(t).c_str()));
      walk.game().RunFor(250);
      // Only the last tooth of the cupboard zooms out.
      if (t < n * 5 + 5) {
        EXPECT_EQ(layer.ActiveZoom, n + 1);
      }
    }
    EXPECT_EQ(walk.Screen().small_panel_->count_, 20 - n * 5);
    EXPECT_EQ(layer.ActiveZoom, -1);
    if (n == 4) break;
    ASSERT_TRUE(walk.game().RunUntil([&] { return walk.State(kPotionDoors[n]) == 8; }, 3000));
    for (int other = n + 1; other < 5; ++other) EXPECT_EQ(walk.State(kPotionDoors[other]), 0);
    // The adventure goes on until the fifth cupboard is empty.
    EXPECT_EQ(CurrentActivityIndex, 0);
    EXPECT_TRUE(layer.ActivityRunning);
  }
}

const VisitRow kVisits[] = {
    {"BOB", 0, &PlayLarder, "INGREDIENT_GREMLIN_TEETH", kNoPotion, game_test::kToTheMap, 0},
};

class BobbinBridgeTest : public ::testing::TestWithParam<VisitRow> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    game_test::MakeCurrentPlayer("Ada");
    for (int32_t potion : {kResolveDissolve, kSweetDreams, kPleasantDelusions})
      CurrentUser.Progress.Working.PotionAcquired[potion] = true;
  }
  FrontDoorGame game_;
};

TEST_P(BobbinBridgeTest, TheVisitIsPlayedToItsEnd) { game_test::PlayVisitToItsEnd(*game_, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Visits, BobbinBridgeTest, ::testing::ValuesIn(kVisits),
                         game_test::VisitRowName);

void FirstCloseUp(CGameZandricLayer& layer) { layer.SetActiveZoom(1); }

const ProbeRow kProbes[] = {
    {"pleasant delusions on a door with a tooth", "BOB", 0, "BOB_DOOR02", nullptr, kPleasantDelusions, true, {}},
    {"pleasant delusions on a plain door", "BOB", 0, "BOB_DOOR01", nullptr, kPleasantDelusions, false, {}},
    {"another potion on a door with a tooth", "BOB", 0, "BOB_DOOR02", nullptr, kSweetDreams, false, {}},
    {"a click on a door", "BOB", 0, "BOB_DOOR02", nullptr, kNoPotion, false, {}},
    {"a tooth of the cupboard in front", "BOB", 0, "BOBP1_TOOTH01", nullptr, kNoPotion, false, {},
     &FirstCloseUp},
};

TEST(BobbinBridgeProbes, AProbeAnswersAsTheScriptWouldActAndChangesNothing) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  game_test::MakeCurrentPlayer("Ada");
  game_test::RunProbes(*game, kProbes);
}

}  // namespace
