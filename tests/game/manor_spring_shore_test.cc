// The scripts of Rosestone Manor, Hazelspring and Pebble Shore on the data
// set: every visit of the three scenes is played to its end by clicks at
// the drawn pixels, the bar, potions dragged from the shelf, the potion
// card and conversations clicked through. Afterwards the visit is done in
// the player's progress with its rewards, and the next screen is the
// story's. A picture of each adventure is written to test-pictures/.
// Probes of the scripts answer whether they would act and change nothing.
#include <gtest/gtest.h>

#include <string>

#include "play/hints/blink_highlight.h"
#include "scene_walk.h"

namespace {

using game_test::FrontDoorGame;
using game_test::ProbeRow;
using game_test::VisitRow;
using game_test::Walk;

constexpr int32_t kResolveDissolve = 0;
constexpr int32_t kHoiPolloi = 3;
constexpr int32_t kGiddyGreedy = 4;

// Rosestone Manor: the raven steals the potion at the end of the first
// conversation; the cage is opened with the key, baited with the dragon's
// eye, and the raven is caught and drops the potion.
void CatchTheRaven(Walk& walk) {
  EXPECT_EQ(walk.State("RSM_RAVENTHIEF"), 9);
  EXPECT_EQ(walk.State("RSM_RESTLESSBODY"), 8);
  walk.Picture("adventure_RSM2_start");
  // The raven's taunt follows the theft at once, so both are clicked through.
  ASSERT_NO_FATAL_FAILURE(walk.TalkThrough());  // RSM2_CONVO_1, RSM2_CONVO_2
  ASSERT_TRUE(walk.WaitForState("RSM_RAVENTHIEF", 0, 2000));
  EXPECT_EQ(walk.State("RSM_RAVENPERCH"), 9);
  EXPECT_FALSE(walk.Screen().potion_inventory_->IsPotionPresent(kHoiPolloi)) << "the raven took nothing";
  walk.Picture("adventure_RSM2_theft");
  // The card does nothing while the thief sits in the scene.
  walk.ClickOn("RSM_POTIONCARD");
  EXPECT_EQ(walk.State("RSM_POTIONCARD"), 0);
  // The closed cage opens only with its key.
  walk.ClickOn("RSM_CAGECLOSED");
  EXPECT_EQ(walk.State("RSM_CAGECLOSED"), 0);
  walk.ClickOn("RSM_KEY");
  EXPECT_EQ(walk.State("RSM_KEY"), 5);
  ASSERT_NO_FATAL_FAILURE(walk.TakeFromBar("RSM_KEY"));
  walk.ClickOn("RSM_CAGECLOSED");
  EXPECT_EQ(walk.State("RSM_KEY"), 10);
  EXPECT_EQ(walk.State("RSM_CAGEOPENMASK"), 1);
  EXPECT_EQ(walk.State("RSM_BUTTERFLY01"), 9);
  ASSERT_TRUE(walk.WaitForState("RSM_CAGEOPEN", 0, 2000));
  walk.game().RunFor(300);
  walk.Picture("adventure_RSM2_cage_open");
  walk.ClickOn("RSM_STATUE");
  EXPECT_EQ(walk.State("RSM_JADEEYE"), 5);
  EXPECT_EQ(walk.State("RSM_EMPTYEYE"), 8);
  ASSERT_NO_FATAL_FAILURE(walk.TakeFromBar("RSM_JADEEYE"));
  walk.ClickOn("RSM_CAGEOPENMASK");
  EXPECT_EQ(walk.State("RSM_JADEEYE"), 10);
  ASSERT_TRUE(walk.WaitForState("RSM_RAVENCURIOUS", 8, 3000));
  EXPECT_EQ(walk.State("RSM_RAVENTHIEF"), 9);
  ASSERT_TRUE(walk.WaitForState("RSM_RAVENCAGED", 8, 4000));
  ASSERT_TRUE(walk.WaitForState("RSM_CAGECLOSED", 8, 2000));
  EXPECT_EQ(walk.State("RSM_CAGEOPENMASK"), 9);
  // The potion is takeable only once its drop has ended.
  ASSERT_TRUE(walk.WaitForState("RSM_HOIPOLLOI", 0, 3000));
  walk.game().RunFor(300);
  walk.Picture("adventure_RSM2_caught");
}

// The card is clicked, its screen opens for card 4 and closes: nothing yet.
void TakeTheCard(Walk& walk) {
  walk.ClickOn("RSM_POTIONCARD");
  EXPECT_EQ(walk.State("RSM_POTIONCARD"), 9);
  EXPECT_TRUE(CurrentUser.Progress.Working.PotionCardAcquired[kGiddyGreedy]) << "the card was not acquired first";
  ASSERT_NO_FATAL_FAILURE(walk.CloseCard(kGiddyGreedy));
}

void TakeThePotion(Walk& walk) {
  walk.ClickOn("RSM_HOIPOLLOI");
  EXPECT_EQ(walk.State("RSM_HOIPOLLOI"), 9);
  EXPECT_EQ(walk.Var("RSM_HOIPOLLOI_RETRIEVED"), 1);
  EXPECT_TRUE(walk.Screen().potion_inventory_->IsPotionPresent(kHoiPolloi));
}

// The card first: taking the potion afterwards ends the visit.
void ManorCardFirst(Walk& walk) {
  ASSERT_NO_FATAL_FAILURE(CatchTheRaven(walk));
  ASSERT_NO_FATAL_FAILURE(TakeTheCard(walk));
  walk.game().RunFor(1500);
  EXPECT_EQ(walk.Talking(), "") << "the card's closing spoke before the potion was back";
  EXPECT_EQ(CurrentActivityIndex, 0);
  ASSERT_NO_FATAL_FAILURE(TakeThePotion(walk));
  EXPECT_EQ(walk.Talking(), "RSM2_CONVO_3");
  walk.TalkThrough();
}

// The potion first: the card blinks through the gardener's words, and the
// card's closing ends the visit.
void ManorPotionFirst(Walk& walk) {
  ASSERT_NO_FATAL_FAILURE(CatchTheRaven(walk));
  ASSERT_NO_FATAL_FAILURE(TakeThePotion(walk));
  EXPECT_EQ(walk.Talking(), "RSM2_CONVO_CARD");
  ASSERT_NE(walk.Layer().blink_, nullptr);
  EXPECT_TRUE(walk.Layer().blink_->IsRunning()) << "the card does not blink";
  walk.TalkThrough();
  EXPECT_FALSE(walk.Layer().blink_->IsRunning()) << "the card still blinks";
  EXPECT_EQ(CurrentActivityIndex, 0);
  ASSERT_NO_FATAL_FAILURE(TakeTheCard(walk));
  ASSERT_TRUE(walk.game().RunUntil([&] { return walk.Talking() == "RSM2_CONVO_3"; }, 3000));
  walk.TalkThrough();
}

const VisitRow kVisits[] = {
    {"RSM", 0, nullptr, "INGREDIENT_MATCHSTICKS", kNoPotion, -1, 0},
    {"RSM", 1, &ManorCardFirst, nullptr, kGiddyGreedy, -1, 0},
    {"RSM", 1, &ManorPotionFirst, nullptr, kGiddyGreedy, -1, 0},
    {"RSM", 2, nullptr, "INGREDIENT_SILVER_BOAR_BRISTLE", kNoPotion, -1, 0},
};

class ManorSpringShoreTest : public ::testing::TestWithParam<VisitRow> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    game_test::MakeCurrentPlayer("Ada");
    for (int32_t potion : {kResolveDissolve, kHoiPolloi}) CurrentUser.Progress.Working.PotionAcquired[potion] = true;
  }
  FrontDoorGame game_;
};

TEST_P(ManorSpringShoreTest, TheVisitIsPlayedToItsEnd) {
  ASSERT_NO_FATAL_FAILURE(game_test::PlayVisitToItsEnd(*game_, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Visits, ManorSpringShoreTest, ::testing::ValuesIn(kVisits),
                         [](const ::testing::TestParamInfo<VisitRow>& info) {
                           return game_test::VisitRowName(info) + "_" + std::to_string(info.index);
                         });

const ProbeRow kProbes[] = {
    {"the key", "RSM", 1, "RSM_KEY", nullptr, kNoPotion, true, {}},
    {"the key with the eye held", "RSM", 1, "RSM_KEY", "RSM_JADEEYE", kNoPotion, false, {{"RSM_JADEEYE", 5}}},
    {"the key on the closed cage", "RSM", 1, "RSM_CAGECLOSED", "RSM_KEY", kNoPotion, true, {{"RSM_KEY", 5}}},
    {"the eye on the closed cage", "RSM", 1, "RSM_CAGECLOSED", "RSM_JADEEYE", kNoPotion, false,
     {{"RSM_JADEEYE", 5}}},
    {"the empty-handed closed cage", "RSM", 1, "RSM_CAGECLOSED", nullptr, kNoPotion, false, {}},
    {"the statue", "RSM", 1, "RSM_STATUE", nullptr, kNoPotion, true, {}},
    {"the eye on the open cage", "RSM", 1, "RSM_CAGEOPENMASK", "RSM_JADEEYE", kNoPotion, true,
     {{"RSM_JADEEYE", 5}, {"RSM_CAGEOPENMASK", 1}}},
    {"the key on the open cage", "RSM", 1, "RSM_CAGEOPENMASK", "RSM_KEY", kNoPotion, false,
     {{"RSM_KEY", 5}, {"RSM_CAGEOPENMASK", 1}}},
    {"the dropped potion", "RSM", 1, "RSM_HOIPOLLOI", nullptr, kNoPotion, true, {{"RSM_HOIPOLLOI", 0}}},
    {"the card while the thief sits there", "RSM", 1, "RSM_POTIONCARD", nullptr, kNoPotion, false,
     {{"RSM_RAVENTHIEF", 0}}},
    {"the card once the thief is gone", "RSM", 1, "RSM_POTIONCARD", nullptr, kNoPotion, true, {}},
    {"a potion on the raven", "RSM", 1, "RSM_RAVENPERCH", nullptr, kHoiPolloi, false, {}},
};

TEST(ManorSpringShoreProbes, AProbeAnswersAsTheScriptWouldActAndChangesNothing) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  game_test::MakeCurrentPlayer("Ada");
  for (int32_t potion : {kResolveDissolve, kHoiPolloi}) CurrentUser.Progress.Working.PotionAcquired[potion] = true;
  game_test::RunProbes(*game, kProbes);
}

}  // namespace
