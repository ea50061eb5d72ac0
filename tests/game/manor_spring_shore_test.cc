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

// Pebble Shore: Primrose asked, a wrong potion fizzles, hoi polloi makes
// her kind, one primrose returned goes back into the tray, and all twelve are
// potted.
void PotThePrimroses(Walk& walk) {
  walk.TalkThrough();  // PRS1_CONVO_1
  walk.Picture("adventure_PRS1_start");
  walk.ClickOn("PRS_PRIMROSE");
  EXPECT_EQ(walk.Talking(), "PRS1_CONVO_2");
  EXPECT_EQ(walk.Var("SHOWED_PRS1_CONVO_2"), 1);
  walk.TalkThrough();
  ASSERT_NO_FATAL_FAILURE(walk.UsePotion(kResolveDissolve, "PRS_PRIMROSE"));
  walk.game().RunFor(600);
  EXPECT_EQ(walk.State("PRS_PRIMROSE"), 0) << "a wrong potion changed her";
  EXPECT_EQ(walk.Var("PRS_HOI_POLLOI_USED"), 0);
  ASSERT_NO_FATAL_FAILURE(walk.UsePotion(kHoiPolloi, "PRS_PRIMROSE"));
  EXPECT_EQ(walk.Var("PRS_HOI_POLLOI_USED"), 1);
  EXPECT_EQ(walk.State("PRS_PRIMROSE"), 8);
  EXPECT_EQ(walk.State("PRS_PERSNICKETY"), 8);
  ASSERT_TRUE(walk.WaitForState("PRS_APRIMROSE12", 3, 2000));
  EXPECT_EQ(walk.State("PRS_POT12"), 0);
  walk.TalkThrough();  // PRS1_CONVO_3, two seconds on
  walk.Picture("adventure_PRS1_primroses");
  // A primrose let go where no pot is goes back into the tray.
  walk.ClickOn("PRS_APRIMROSE01");
  EXPECT_EQ(walk.State("PRS_APRIMROSE01"), 9);
  EXPECT_EQ(walk.Held(), game_test::Id("PRS_PRIMROSE01HELD"));
  EXPECT_EQ(walk.State("PRS_APRIMROSE02"), 4) << "another primrose can be picked while one is held";
  // The return flight's end, as the bar reports it.
  walk.Layer().OnInSceneInventoryReturn(game_test::Id("PRS_PRIMROSE01HELD"));
  EXPECT_EQ(walk.State("PRS_APRIMROSE01"), 3) << "the held primrose did not go back";
  EXPECT_EQ(walk.State("PRS_PRIMROSE01HELD"), 9);
  EXPECT_EQ(walk.State("PRS_APRIMROSE02"), 3);
  static const char* const kPairs[][2] = {
      {"PRS_APRIMROSE01", "PRS_POT05"}, {"PRS_APRIMROSE02", "PRS_POT01"}, {"PRS_APRIMROSE03", "PRS_POT12"},
      {"PRS_APRIMROSE04", "PRS_POT02"}, {"PRS_APRIMROSE05", "PRS_POT03"}, {"PRS_APRIMROSE06", "PRS_POT04"},
      {"PRS_APRIMROSE07", "PRS_POT06"}, {"PRS_APRIMROSE08", "PRS_POT07"}, {"PRS_APRIMROSE09", "PRS_POT08"},
      {"PRS_APRIMROSE10", "PRS_POT09"}, {"PRS_APRIMROSE11", "PRS_POT10"}, {"PRS_APRIMROSE12", "PRS_POT11"},
  };
  for (const auto& [primrose, pot] : kPairs) {
    SCOPED_TRACE(primrose);
    walk.game().RunFor(300);
    walk.ClickOn(primrose);
    ASSERT_EQ(walk.State(primrose), 9);
    walk.game().RunFor(300);
    walk.ClickOn(pot);
    EXPECT_EQ(walk.State(pot), 8);
    EXPECT_EQ(walk.State((std::string(pot) + "PR").c_str()), 8);
    if (pot == kPairs[0][1]) walk.Picture("adventure_PRS1_planting");
  }
  EXPECT_EQ(walk.State("PRS_PRIMROSE"), 0);
  walk.game().RunFor(300);
  walk.Picture("adventure_PRS1_potted");
  walk.TalkThrough();  // PRS1_CONVO_4
}

const VisitRow kVisits[] = {
    {"PRS", 0, &PotThePrimroses, "INGREDIENT_PRIMROSE", kNoPotion, -1, 0},
    {"PRS", 1, nullptr, "INGREDIENT_SNAIL_TRAILS", kNoPotion, -1, 0},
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
    {"the card once the thief is gone", "RSM", 1, "RSM_POTIONCARD", nullptr, kNoPotion, true,
     {{"RSM_RAVENTHIEF", 9}}},
    {"the card while the thief sits there", "RSM", 1, "RSM_POTIONCARD", nullptr, kNoPotion, false,
     {{"RSM_RAVENTHIEF", 0}}},
    {"a potion on the raven", "RSM", 1, "RSM_RAVENPERCH", nullptr, kHoiPolloi, false, {}},
    {"Primrose asked the first time", "PRS", 0, "PRS_PRIMROSE", nullptr, kNoPotion, true, {}},
    {"Primrose asked again", "PRS", 0, "PRS_PRIMROSE", nullptr, kNoPotion, false,
     {{"var:SHOWED_PRS1_CONVO_2", 1}}},
    {"Primrose once kind", "PRS", 0, "PRS_PRIMROSE", nullptr, kNoPotion, false, {{"var:PRS_HOI_POLLOI_USED", 1}}},
    {"hoi polloi on Primrose", "PRS", 0, "PRS_PRIMROSE", nullptr, kHoiPolloi, true, {}},
    {"hoi polloi on Primrose again", "PRS", 0, "PRS_PRIMROSE", nullptr, kHoiPolloi, false,
     {{"var:PRS_HOI_POLLOI_USED", 1}}},
    {"a wrong potion on Primrose only fizzles", "PRS", 0, "PRS_PRIMROSE", nullptr, kResolveDissolve, false, {}},
    {"hoi polloi on a pot only fizzles", "PRS", 0, "PRS_POT01", nullptr, kHoiPolloi, false, {}},
    {"a primrose ready to pick", "PRS", 0, "PRS_APRIMROSE01", nullptr, kNoPotion, true, {{"PRS_APRIMROSE01", 3}}},
    {"a primrose while another is held", "PRS", 0, "PRS_APRIMROSE01", nullptr, kNoPotion, false,
     {{"PRS_APRIMROSE01", 4}}},
    {"a primrose with a primrose held", "PRS", 0, "PRS_APRIMROSE01", "PRS_PRIMROSE02HELD", kNoPotion, false,
     {{"PRS_APRIMROSE01", 3}}},
    {"an empty pot with a primrose held", "PRS", 0, "PRS_POT01", "PRS_PRIMROSE02HELD", kNoPotion, true,
     {{"PRS_POT01", 0}}},
    {"an empty pot with nothing held", "PRS", 0, "PRS_POT01", nullptr, kNoPotion, false, {{"PRS_POT01", 0}}},
    {"a planted pot with a primrose held", "PRS", 0, "PRS_POT01", "PRS_PRIMROSE02HELD", kNoPotion, false,
     {{"PRS_POT01", 8}, {"PRS_POT01PR", 8}}},
};

TEST(ManorSpringShoreProbes, AProbeAnswersAsTheScriptWouldActAndChangesNothing) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  game_test::MakeCurrentPlayer("Ada");
  for (int32_t potion : {kResolveDissolve, kHoiPolloi}) CurrentUser.Progress.Working.PotionAcquired[potion] = true;
  game_test::RunProbes(*game, kProbes);
}

}  // namespace
