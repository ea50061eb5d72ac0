// The scripts of Adalwyn Abbey, the Card Club and the Mischief Dale on the data
// set: every visit of the three scenes is played to its end by clicks at
// the drawn pixels, the bar, potions dragged from the shelf and
// conversations clicked through, in the orders that matter; afterwards the
// visit is done in the player's progress with its rewards, and the next
// screen is the story's. A picture of each adventure is written to
// test-pictures/. Probes of the scripts answer whether they would act and
// change nothing.
#include <gtest/gtest.h>

#include <string>

#include "scene_walk.h"

namespace {

using game_test::FrontDoorGame;
using game_test::SceneProbeRow;
using game_test::SceneVisitRow;
using game_test::SceneWalk;

constexpr int32_t kResolveDissolve = 0;

// ---- Adalwyn Abbey ------------------------------------------------------------------------------

// The hut is unlocked and the three eggs go back to their nests.
void CalmTheParrots(SceneWalk& walk) {
  // The door does not open by hand, and an upset parrot only squawks.
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("ADA_DOORLOCKED"));
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("ADA_PARROTGREENUPSET01"));
  EXPECT_EQ(walk.State("ADA_DOORLOCKED"), 0);
  EXPECT_EQ(walk.State("ADA_PARROTGREENUPSET01"), 0);
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("ADA_KEY"));
  EXPECT_EQ(walk.State("ADA_KEY"), 5);
  ASSERT_NO_FATAL_FAILURE(walk.Use("ADA_KEY", "ADA_LOCK"));
  EXPECT_EQ(walk.State("ADA_KEY"), 10);
  ASSERT_TRUE(walk.WaitForState("ADA_DOORLOCKED", 9));
  ASSERT_TRUE(walk.WaitForState("ADA_DOOROPEN", 8));
  EXPECT_EQ(walk.State("ADA_LOCK"), 8);
  walk.game().RunFor(300);
  walk.Picture("adventure_ADA2_hut_open");
  struct Egg {
    const char* egg;
    const char* nest;
    const char* wrong_nest;
    const char* calm;
  };
  for (const Egg& egg : {Egg{"ADA_PINKEGG", "ADA_NESTPINK", "ADA_NESTBLUE", "ADA_PARROTSPINKCALM"},
                         Egg{"ADA_GREENEGG", "ADA_NESTGREEN", "ADA_NESTPINK", "ADA_PARROTSGREENCALM"},
                         Egg{"ADA_BLUEEGG", "ADA_NESTBLUE", "ADA_NESTGREEN", "ADA_PARROTBLUECALM"}}) {
    SCOPED_TRACE(egg.egg);
    ASSERT_NO_FATAL_FAILURE(walk.ClickOn(egg.egg));
    EXPECT_EQ(walk.State(egg.egg), 5);
    // Each egg fits only the nest of its colour.
    if (walk.State(egg.wrong_nest) == 0) {
      ASSERT_NO_FATAL_FAILURE(walk.Use(egg.egg, egg.wrong_nest));
      EXPECT_EQ(walk.State(egg.egg), 5);
      EXPECT_EQ(walk.State(egg.wrong_nest), 0);
      walk.game().RunFor(1500);
    }
    ASSERT_NO_FATAL_FAILURE(walk.Use(egg.egg, egg.nest));
    EXPECT_EQ(walk.State(egg.egg), 10);
    EXPECT_EQ(walk.State(egg.nest), 8);
    ASSERT_TRUE(walk.WaitForState(egg.calm, 8, 2000));
  }
  EXPECT_EQ(walk.State("ADA_PARROTPINKTAIL01"), 9);
}

// Fish food on the pond, the net through the fish, the haul to the flamingo.
void FeedTheFlamingo(SceneWalk& walk) {
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("ADA_FLAMINGOFLUSTERED02"));
  EXPECT_EQ(walk.State("ADA_FLAMINGOFLUSTERED02"), 0);
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("ADA_FISHFOOD"));
  ASSERT_NO_FATAL_FAILURE(walk.Use("ADA_FISHFOOD", "ADA_WATERMASK"));
  EXPECT_EQ(walk.State("ADA_FISHFOOD"), 10);
  EXPECT_EQ(walk.State("ADA_WATERMASK"), 9);
  ASSERT_TRUE(walk.WaitForState("ADA_FISH03", 0));
  walk.Picture("adventure_ADA2_fish");
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("ADA_FISHINGNET"));
  ASSERT_NO_FATAL_FAILURE(walk.Use("ADA_FISHINGNET", "ADA_FISH02"));
  EXPECT_EQ(walk.State("ADA_FISHINGNET"), 10);
  // All three fish go, whichever was scooped; the haul flies into the bar.
  ASSERT_TRUE(walk.WaitForState("ADA_FISH01", 9, 3000));
  EXPECT_EQ(walk.State("ADA_FISH03"), 9);
  ASSERT_TRUE(walk.WaitForState("ADA_FISHHAUL", 5));
  ASSERT_NO_FATAL_FAILURE(walk.Use("ADA_FISHHAUL", "ADA_FLAMINGOFLUSTERED02"));
  // The haul is eaten: it leaves the bar and the pointer.
  EXPECT_EQ(walk.Screen().bar_->FindItemSlot(SceneWalk::Id("ADA_FISHHAUL")), nullptr);
  EXPECT_EQ(walk.Screen().bar_->HeldItem(), -1);
  if (CurrentActivityIndex == 0) {
    EXPECT_EQ(walk.Layer().GetScriptVar("ADA_FLAMINGOASLEEP02"), 1);
    ASSERT_TRUE(walk.WaitForState("ADA_FLAMINGOSLEEPING02", 8, 2000));
  }
}

void PlayDell(SceneWalk& walk, bool flamingo_first) {
  walk.TalkThrough();  // ADA2_CONVO_INTRO
  EXPECT_EQ(walk.State("ADA_WATERMASK"), 1);
  walk.Picture("adventure_ADA2_start");
  if (flamingo_first) {
    ASSERT_NO_FATAL_FAILURE(FeedTheFlamingo(walk));
    walk.game().RunFor(1000);
    EXPECT_EQ(CurrentActivityIndex, 0) << "the parrots are still upset";
    ASSERT_NO_FATAL_FAILURE(CalmTheParrots(walk));
  } else {
    ASSERT_NO_FATAL_FAILURE(CalmTheParrots(walk));
    walk.game().RunFor(1000);
    EXPECT_EQ(CurrentActivityIndex, 0) << "the flamingo is still awake";
    walk.Picture("adventure_ADA2_parrots_calm");
    ASSERT_NO_FATAL_FAILURE(FeedTheFlamingo(walk));
  }
  walk.Picture("adventure_ADA2_done");
}
void PlayDellParrotsFirst(SceneWalk& walk) { PlayDell(walk, false); }
void PlayDellFlamingoFirst(SceneWalk& walk) { PlayDell(walk, true); }

const SceneVisitRow kVisits[] = {
    {"ADA1", "ADA", 0, nullptr, "INGREDIENT_DEW_DROPS", kNoPotion, -1, 0},
    {"ADA2_parrots_first", "ADA", 1, &PlayDellParrotsFirst, "INGREDIENT_ANGELICA", kNoPotion, -1, 0},
    {"ADA2_flamingo_first", "ADA", 1, &PlayDellFlamingoFirst, "INGREDIENT_ANGELICA", kNoPotion, -1, 0},
    {"ADA3", "ADA", 2, nullptr, "INGREDIENT_NIGHTSHADE", kNoPotion, -1, 0},
};

class SceneScriptsTest : public ::testing::TestWithParam<SceneVisitRow> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    game_test::MakeCurrentPlayer("Ada");
    // The shelf shows once the first potion is brewed.
    CurrentUser.Progress.Working.PotionAcquired[kResolveDissolve] = true;
  }
  FrontDoorGame game_;
};

TEST_P(SceneScriptsTest, TheVisitIsPlayedToItsEnd) {
  ASSERT_NO_FATAL_FAILURE(game_test::PlaySceneVisit(*game_, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Visits, SceneScriptsTest, ::testing::ValuesIn(kVisits),
                         [](const ::testing::TestParamInfo<SceneVisitRow>& info) { return info.param.name; });

const SceneProbeRow kProbes[] = {
    {"the key", "ADA", 1, "ADA_KEY", nullptr, kNoPotion, true, {}, {}},
    {"the key on the padlock", "ADA", 1, "ADA_LOCK", "ADA_KEY", kNoPotion, true, {{"ADA_KEY", 5}}, {}},
    {"the key on the door", "ADA", 1, "ADA_DOORLOCKED", "ADA_KEY", kNoPotion, true, {{"ADA_KEY", 5}}, {}},
    {"the door by hand", "ADA", 1, "ADA_DOORLOCKED", nullptr, kNoPotion, false, {}, {}},
    {"an egg while the hut is locked", "ADA", 1, "ADA_PINKEGG", nullptr, kNoPotion, false, {}, {}},
    {"an egg once the hut is open", "ADA", 1, "ADA_PINKEGG", nullptr, kNoPotion, true,
     {{"ADA_DOORLOCKED", 9}}, {}},
    {"the pink egg on the green nest", "ADA", 1, "ADA_NESTGREEN", "ADA_PINKEGG", kNoPotion, false,
     {{"ADA_DOORLOCKED", 9}, {"ADA_PINKEGG", 5}}, {}},
    {"the pink egg on its nest", "ADA", 1, "ADA_NESTPINK", "ADA_PINKEGG", kNoPotion, true,
     {{"ADA_DOORLOCKED", 9}, {"ADA_PINKEGG", 5}}, {}},
    {"an upset parrot", "ADA", 1, "ADA_PARROTBLUEUPSET02", nullptr, kNoPotion, false, {}, {}},
    {"the fish food on the pond", "ADA", 1, "ADA_WATERMASK", "ADA_FISHFOOD", kNoPotion, true,
     {{"ADA_FISHFOOD", 5}}, {}},
    {"a fish by hand", "ADA", 1, "ADA_FISH01", nullptr, kNoPotion, false, {{"ADA_FISH01", 0}}, {}},
    {"the net on a fish", "ADA", 1, "ADA_FISH03", "ADA_FISHINGNET", kNoPotion, true,
     {{"ADA_FISH03", 0}, {"ADA_FISHINGNET", 5}}, {}},
    {"the flamingo without the haul", "ADA", 1, "ADA_FLAMINGOFLUSTERED02", nullptr, kNoPotion, false, {}, {}},
    {"the haul to the flamingo", "ADA", 1, "ADA_FLAMINGOFLUSTERED02", "ADA_FISHHAUL", kNoPotion, true,
     {{"ADA_FISHHAUL", 5}}, {}},
};

TEST(SceneScriptProbes, AProbeAnswersAsTheScriptWouldActAndChangesNothing) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  game_test::MakeCurrentPlayer("Ada");
  for (const SceneProbeRow& probe : kProbes) ASSERT_NO_FATAL_FAILURE(game_test::CheckProbe(*game, probe));
}

}  // namespace
