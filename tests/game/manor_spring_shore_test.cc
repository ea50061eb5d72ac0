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
#include "story/walks/manor_spring_shore.h"

namespace {

using game_test::FrontDoorGame;
using game_test::ProbeRow;
using game_test::VisitRow;
using game_test::Walk;

using namespace game_test::manor_spring_shore;

const VisitRow kVisits[] = {
    {"PRS", 0, &PotThePrimroses, "INGREDIENT_PRIMROSE", kNoPotion, -1, 0},
    {"PRS", 1, nullptr, "INGREDIENT_SNAIL_TRAILS", kNoPotion, -1, 0},
    {"RSM", 0, nullptr, "INGREDIENT_MATCHSTICKS", kNoPotion, -1, 0},
    {"RSM", 1, &ManorCardFirst, nullptr, kGiddyGreedy, -1, 0},
    {"RSM", 1, &ManorPotionFirst, nullptr, kGiddyGreedy, -1, 0},
    {"RSM", 2, nullptr, "INGREDIENT_SILVER_BOAR_BRISTLE", kNoPotion, -1, 0},
};

class ManorSpringShoreTest : public game_test::PlayerGameTest, public ::testing::WithParamInterface<VisitRow> {
 protected:
  ManorSpringShoreTest() : PlayerGameTest({kResolveDissolve, kHoiPolloi}) {}
};

TEST_P(ManorSpringShoreTest, TheVisitIsPlayedToItsEnd) {
  ASSERT_NO_FATAL_FAILURE(game_test::PlayVisitToItsEnd(*game_, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Visits, ManorSpringShoreTest, ::testing::ValuesIn(kVisits),
                         [](const ::testing::TestParamInfo<VisitRow>& info) {
                           return game_test::VisitRowName(info) + "_" + std::to_string(info.index);
                         });

// Lab visit 5 leaves no potion in progress: the raven's visit, with the card
// of Giddy Greedy, puts that potion in progress for the visits after it.
TEST_F(ManorSpringShoreTest, TheRavensVisitPutsGiddyGreedyInProgress) {
  CurrentUser.Progress.Working.InProgressPotion = kNoPotion;
  CurrentUser.Progress.Commit();
  ASSERT_NO_FATAL_FAILURE(game_test::PlayVisitToItsEnd(*game_, kVisits[3]));
  EXPECT_EQ(CurrentUser.Progress.Saved.InProgressPotion, kGiddyGreedy);
}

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
