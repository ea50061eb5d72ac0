// The scripts of the quarter-master's stores and the sea nook on the data
// set: every visit of the two scenes is played to its end by clicks at the
// drawn pixels, the bar, potions dragged from the shelf and conversations
// clicked through. Afterwards the visit is done in the player's progress
// with its rewards, and the next screen is the story's. A picture of each
// adventure is written to test-pictures/. Probes of the scripts answer
// whether they would act and change nothing.
#include <gtest/gtest.h>

#include <string>

#include "scene_walk.h"
#include "story/walks/stores_and_nook.h"

namespace {

using game_test::FrontDoorGame;
using game_test::GameDriver;
using game_test::Id;
using game_test::ProbeRow;
using game_test::VisitRow;
using game_test::Walk;

using namespace game_test::stores_and_nook;

const VisitRow kVisits[] = {
    {"QMA", 0, &PlayStores, "INGREDIENT_LILAC_NECTAR", kLuckyBunny, -1, 0},
    {"QMA", 1, nullptr, "INGREDIENT_GRUGACH_HAMMER", kNoPotion, -1, 0},
    {"QMA", 2, nullptr, "INGREDIENT_CLOTHES_PINS", kNoPotion, -1, 0},
    {"SCN", 0, nullptr, "INGREDIENT_MERMAID_HAIR", kNoPotion, -1, 0},
    {"SCN", 1, &PlayNook, nullptr, kNoPotion, 22, 4},
};

class StoresAndNookTest : public game_test::PlayerGameTest, public ::testing::WithParamInterface<VisitRow> {
 protected:
  StoresAndNookTest() : PlayerGameTest({kResolveDissolve, kSweetDreams, kNarcissus}) {}
};

TEST_P(StoresAndNookTest, TheVisitIsPlayedToItsEnd) {
  ASSERT_NO_FATAL_FAILURE(game_test::PlayVisitToItsEnd(*game_, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Visits, StoresAndNookTest, ::testing::ValuesIn(kVisits),
                         game_test::VisitRowName);

const ProbeRow kProbes[] = {
    {"the right potion on the quarter-master", "QMA", 0, "QMA_QUARTERSTANDING", nullptr, kSweetDreams, true, {}},
    {"a wrong potion on the quarter-master", "QMA", 0, "QMA_QUARTERSTANDING", nullptr, kNarcissus, false, {}},
    {"sweet dreams once he has his lollipop", "QMA", 0, "QMA_QUARTERSTANDING", nullptr, kSweetDreams, false,
     {{"QMA_LOLLIPOP", 8}}},
    {"the offered card", "QMA", 0, "QMA_POTIONCARD", nullptr, kNoPotion, true, {{"QMA_POTIONCARD", 0}}},
    {"the narcissus on the flat rock", "SCN", 1, "SCN_MIRRORMASK", nullptr, kNarcissus, true, {}},
    {"the narcissus on a nereid", "SCN", 1, "SCN_NEREID01", nullptr, kNarcissus, false, {}},
    {"the submersible before the nereids are caught", "SCN", 1, "SCN_SUBMERSIBLE", nullptr, kNoPotion, false, {}},
    {"the submersible once they are caught", "SCN", 1, "SCN_SUBMERSIBLE", nullptr, kNoPotion, false,
     {{"SCN_NEREID01", 9}}},
    {"the saber on the submersible", "SCN", 1, "SCN_SUBMERSIBLE", "SCN_SABER", kNoPotion, true,
     {{"SCN_SABER", 5}}},
    {"the fallen saber", "SCN", 1, "SCN_SABER", nullptr, kNoPotion, true, {{"SCN_SABER", 0}}},
    {"the fallen saber with the saber held", "SCN", 1, "SCN_SABER", "SCN_SABER", kNoPotion, false,
     {{"SCN_SABER", 0}}},
};

TEST(StoresAndNookProbes, AProbeAnswersAsTheScriptWouldActAndChangesNothing) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  game_test::MakeCurrentPlayer("Ada");
  game_test::RunProbes(*game, kProbes);
}

}  // namespace
