// Hazelspring's script on the data set: every visit of the scene is played
// to its end by clicks at the drawn pixels, the bar and conversations
// clicked through (the rune stones and the lightning ash, the tea leaves,
// the search, the spellman's spell and his card). Afterwards the visit is
// done in the player's progress with its rewards, and the next screen is
// the story's. Pictures of the adventures are written to test-pictures/.
// The stones turn in quarters and open only on their runes; the hat is
// offered at the wand's fourth sweep only; probes answer as the script
// would act and change nothing.
#include <gtest/gtest.h>

#include <string>

#include "scene_walk.h"
#include "story/walks/hsp.h"

namespace {

using game_test::FrontDoorGame;
using game_test::Id;
using game_test::ProbeRow;
using game_test::VisitRow;
using game_test::Walk;

using namespace game_test::hsp;

const VisitRow kVisits[] = {
    {"HSP", 0, &PlayRunes, "INGREDIENT_LIGHTENING_ASH", kNoPotion, -1, 0},
    {"HSP", 1, nullptr, "INGREDIENT_TEA_LEAVES", kNoPotion, -1, 0},
    {"HSP", 2, nullptr, "INGREDIENT_WIZARDS_HAT", kNoPotion, -1, 0},
    {"HSP", 3, &PlaySpellman, "INGREDIENT_READING_GLASSES", kRoseColoredGlasses, -1, 0},
};

class HazelspringTest : public game_test::PlayerGameTest, public ::testing::WithParamInterface<VisitRow> {
 protected:
  HazelspringTest() : PlayerGameTest({kResolveDissolve, kSweetDreams}) {}
};

TEST_P(HazelspringTest, TheVisitIsPlayedToItsEnd) {
  ASSERT_NO_FATAL_FAILURE(game_test::PlayVisitToItsEnd(*game_, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Visits, HazelspringTest, ::testing::ValuesIn(kVisits), game_test::VisitRowName);

// The spellman takes the book first as well; the spell starts on the
// second of the two, and the hat is offered at the fourth end of the wand's
// sweep, not before and never again.
TEST(HazelspringSpell, TheBookFirstAndTheHatAtTheFourthSweepOnly) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  game_test::MakeCurrentPlayer("Ada");
  CGameZandricScreen* screen = game_test::OpenVisit(*game, FindSceneIndex("HSP"), 3);
  ASSERT_NE(screen, nullptr) << game->DescribeScreens();
  CGameZandricLayer& layer = *screen->main_layer_;
  layer.SetObjectState("HSP_SPELLBOOK", 5);
  EXPECT_TRUE(layer.OnObjectClick("HSP_SPELLMAN", "HSP_SPELLBOOK", 0, 0));
  EXPECT_EQ(layer.GetObjectState("HSP_SPELLMANBOOK"), 8);
  EXPECT_EQ(layer.GetObjectState("HSP_SPELLMAN"), 0) << "no spell without the wand";
  layer.SetObjectState("HSP_WAND", 5);
  EXPECT_TRUE(layer.OnObjectClick("HSP_SPELLMAN", "HSP_WAND", 0, 0));
  EXPECT_EQ(layer.GetObjectState("HSP_RIGHTHANDWAND"), 9);
  EXPECT_EQ(layer.GetObjectState("HSP_SPELLMAN"), 8);

  const ScriptEvent sweep{"HSP_ANI_WAND", "ANI_COMPLETE", CSMString()};
  for (int i = 1; i <= 3; ++i) {
    layer.OnScriptEvent(sweep);
    EXPECT_EQ(layer.GetObjectState("HSP_HATINHAND"), 8) << "sweep " << i;
  }
  layer.OnScriptEvent(sweep);
  EXPECT_EQ(layer.GetObjectState("HSP_HATINHAND"), 0);
  EXPECT_EQ(layer.GetObjectState("HSP_RIGHTHANDWAND"), 8);
  layer.SetObjectState("HSP_HATINHAND", 8);
  layer.SetObjectState("HSP_RIGHTHANDWAND", 9);
  for (int i = 5; i <= 8; ++i) layer.OnScriptEvent(sweep);
  EXPECT_EQ(layer.GetObjectState("HSP_HATINHAND"), 8) << "a later sweep offers nothing";
  EXPECT_EQ(layer.GetObjectState("HSP_RIGHTHANDWAND"), 9);
}

const ProbeRow kProbes[] = {
    {"a stone before the pillar wakes", "HSP", 0, "HSP_STONE01", nullptr, kNoPotion, false, {}},
    {"a stone not yet on its rune", "HSP", 0, "HSP_STONE01", nullptr, kNoPotion, true, {{"HSP_SYMBOLS", 0}}},
    {"a stone already on its rune", "HSP", 0, "HSP_STONE01", nullptr, kNoPotion, false,
     {{"HSP_SYMBOLS", 0}, {"var:HSP_STONECOUNTER01", 2}}},
    {"a stone with something held", "HSP", 0, "HSP_STONE02", "HSP_PAPERANDCHARCOAL", kNoPotion, false,
     {{"HSP_SYMBOLS", 0}, {"HSP_PAPERANDCHARCOAL", 5}}},
    {"the paper", "HSP", 0, "HSP_PAPERANDCHARCOAL", nullptr, kNoPotion, true, {}},
    {"a symbol with the paper", "HSP", 0, "HSP_SYMBOL03", "HSP_PAPERANDCHARCOAL", kNoPotion, true,
     {{"HSP_PAPERANDCHARCOAL", 5}}},
    {"a symbol with empty hands", "HSP", 0, "HSP_SYMBOL03", nullptr, kNoPotion, false, {}},
    {"the paper on the teapot", "HSP", 0, "HSP_TEAPOT", "HSP_PAPERANDCHARCOAL", kNoPotion, false,
     {{"HSP_PAPERANDCHARCOAL", 5}}},
    {"the sheet on the teapot", "HSP", 0, "HSP_TEAPOT", "HSP_JUMBLEDSYMBOLS", kNoPotion, true,
     {{"HSP_SYMBOL01", 9}, {"HSP_SYMBOL02", 9}, {"HSP_SYMBOL03", 9}, {"HSP_SYMBOL04", 9}, {"HSP_JUMBLEDSYMBOLS", 5}}},
    {"the sheet on a stone", "HSP", 0, "HSP_STONE01", "HSP_JUMBLEDSYMBOLS", kNoPotion, false,
     {{"HSP_SYMBOLS", 0}, {"HSP_JUMBLEDSYMBOLS", 5}}},
    {"the lightning ash", "HSP", 0, "HSP_LIGHTNINGASH", nullptr, kNoPotion, true, {{"HSP_LIGHTNINGASH", 0}}},
    {"the lightning ash with something held", "HSP", 0, "HSP_LIGHTNINGASH", "HSP_PAPERANDCHARCOAL", kNoPotion,
     false, {{"HSP_LIGHTNINGASH", 0}, {"HSP_PAPERANDCHARCOAL", 5}}},
    {"a potion on the teapot", "HSP", 0, "HSP_TEAPOT", nullptr, kSweetDreams, false, {}},
    {"the spellman with empty hands", "HSP", 3, "HSP_SPELLMAN", nullptr, kNoPotion, false, {}},
    {"the book for the spellman", "HSP", 3, "HSP_SPELLMAN", "HSP_SPELLBOOK", kNoPotion, true, {{"HSP_SPELLBOOK", 5}}},
    {"the wand for the spellman", "HSP", 3, "HSP_SPELLMAN", "HSP_WAND", kNoPotion, true, {{"HSP_WAND", 5}}},
    {"the book", "HSP", 3, "HSP_SPELLBOOK", nullptr, kNoPotion, true, {}},
    {"the card with something held", "HSP", 3, "HSP_POTIONCARD", "HSP_WAND", kNoPotion, true,
     {{"HSP_POTIONCARD", 0}, {"HSP_WAND", 5}}},
    {"the glasses", "HSP", 3, "HSP_GLASSES", nullptr, kNoPotion, true, {{"HSP_GLASSES", 0}}},
    {"the teapot in the fourth visit", "HSP", 3, "HSP_TEAPOT", nullptr, kNoPotion, false, {}},
};

TEST(HazelspringProbes, AProbeAnswersAsTheScriptWouldActAndChangesNothing) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  game_test::MakeCurrentPlayer("Ada");
  game_test::RunProbes(*game, kProbes);
}

}  // namespace
