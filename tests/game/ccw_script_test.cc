// The Crescent Loft's script on the data set: both visits of the scene are
// played to their end by clicks at the drawn pixels, the bar and
// conversations clicked through. The twelve howls are gathered in an order
// of the player's own, the panel counting down to the last, after which
// the wolves' ace comes once. Afterwards the visit is done in the player's
// progress with its rewards, and the map comes. A picture of the adventure
// is written to test-pictures/; probes answer whether the script would act
// and change nothing.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "gamedata/players/user_data.h"
#include "gamedata/tables/potion_tables.h"
#include "play/hints/hint_text_effect.h"
#include "play/panels/inventory_panels.h"
#include "play_route.h"
#include "scene_walk.h"

namespace {

using game_test::FrontDoorGame;
using game_test::PlayVisitToItsEnd;
using game_test::ProbeRow;
using game_test::RunProbes;
using game_test::VisitRow;
using game_test::Walk;

std::string Howl(int index) {
  return "CCW_WOLFHOWL" + std::string(index < 10 ? "0" : "") + std::to_string(index);
}
std::string Wolf(int index) {
  return "CCW_WOLF" + std::string(index < 10 ? "0" : "") + std::to_string(index);
}

std::string PopupText(Walk& walk) {
  const auto* popup = walk.Screen().effects_->text_popup_;
  return popup != nullptr ? popup->text_.str() : std::string();
}

// The moon mended and hung in the window, the howls gathered, the ace taken.
void PlayMoon(Walk& walk) {
  CGameZandricLayer& layer = walk.Layer();
  CGameEffectsLayer& effects = *walk.Screen().effects_;
  walk.TalkThrough();  // CCW1_CONVO_INTRO
  walk.Picture("adventure_CCW1_start");
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("CCW_HONEYLIDON"));
  EXPECT_EQ(walk.State("CCW_HONEYLIDOFF"), 5);
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("CCW_MOONTOP"));
  EXPECT_EQ(walk.State("CCW_MOONTOP"), 5);
  // The halves do not join without the sprite.
  ASSERT_NO_FATAL_FAILURE(walk.TakeFromBar("CCW_MOONTOP"));
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("CCW_MOONBOTTOM"));
  walk.game().RunFor(600);
  EXPECT_EQ(walk.State("CCW_MOONTOP"), 5);
  EXPECT_EQ(walk.State("CCW_MOONBOTTOM"), 0);
  walk.game().RunFor(2500);
  // The honey on the lower half draws the sprite down.
  ASSERT_NO_FATAL_FAILURE(walk.TakeFromBar("CCW_HONEYLIDOFF"));
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("CCW_MOONBOTTOM"));
  EXPECT_EQ(walk.State("CCW_HONEYLIDOFF"), 10);
  EXPECT_EQ(walk.State("CCW_HONEYPOURING"), 8);
  walk.game().RunFor(400);
  walk.Picture("adventure_CCW1_honey");
  ASSERT_TRUE(walk.game().RunUntil([&] { return walk.State("CCW_SPRITESITTING") == 8; }, 4000));
  EXPECT_EQ(walk.State("CCW_SPRITEFLY"), 9);
  // Clicked empty-handed, the half moon says what the sprite would do; with a
  // wrong item its own words stand (handled, so no default text replaces them).
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("CCW_MOONBOTTOM"));
  EXPECT_EQ(PopupText(walk),
            "The sprite sits on the half moon, glowing.\nIts touch would mend the moon whole.");
  walk.game().RunFor(500);
  EXPECT_TRUE(layer.OnObjectClick("CCW_MOONBOTTOM", "CCW_FULLMOON", 0, 0));
  EXPECT_EQ(PopupText(walk), "The sprite only wants the other half of the moon.");
  walk.game().RunFor(2500);
  walk.Picture("adventure_CCW1_sprite");
  // The upper half joins: dull, then full.
  ASSERT_NO_FATAL_FAILURE(walk.TakeFromBar("CCW_MOONTOP"));
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("CCW_MOONBOTTOM"));
  EXPECT_EQ(walk.State("CCW_MOONTOP"), 10);
  EXPECT_EQ(walk.State("CCW_MOONDULL"), 8);
  EXPECT_EQ(walk.State("CCW_MOONBOTTOM"), 9);
  ASSERT_TRUE(walk.game().RunUntil([&] { return walk.State("CCW_FULLMOON") == 0; }, 1000));
  EXPECT_EQ(walk.State("CCW_MOONDULL"), 9);
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("CCW_FULLMOON"));
  ASSERT_NO_FATAL_FAILURE(walk.TakeFromBar("CCW_FULLMOON"));
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("CCW_WINDOW"));
  EXPECT_EQ(walk.State("CCW_MOONPLACED"), 8);
  EXPECT_EQ(walk.State("CCW_WINDOW"), 8);
  // The wolves howl: twelve howls to gather, any order, the panel counting.
  ASSERT_TRUE(walk.game().RunUntil([&] { return walk.State("CCW_WOLFHOWL01") == 3; }, 2000));
  EXPECT_EQ(layer.small_panel_->count_, 12);
  walk.game().RunFor(800);
  walk.Picture("adventure_CCW1_howls");
  const int kOrder[] = {7, 1, 12, 4, 9, 2, 11, 5, 3, 10, 6, 8};
  for (int n = 0; n < 12; ++n) {
    SCOPED_TRACE(Howl(kOrder[n]));
    EXPECT_EQ(walk.State(Wolf(kOrder[n]).c_str()), 9);
    ASSERT_NO_FATAL_FAILURE(walk.ClickOn(Howl(kOrder[n]).c_str()));
    EXPECT_EQ(walk.State(Howl(kOrder[n]).c_str()), 9);
    EXPECT_EQ(walk.State(Wolf(kOrder[n]).c_str()), 8);
    EXPECT_EQ(layer.small_panel_->count_, 11 - n);
    walk.game().RunFor(n < 11 ? 1200 : 200);
    EXPECT_EQ(effects.conversation_active_, n == 11) << "the ace's words come after the last howl only";
  }
  EXPECT_EQ(effects.conversation_id_.str(), "CCW1_CONVO_ACE");
  EXPECT_EQ(walk.State("CCW_ACE"), 9);
  walk.TalkThrough();  // CCW1_CONVO_ACE
  walk.game().RunFor(1500);
  EXPECT_FALSE(effects.conversation_active_) << "the ace's words came twice";
  EXPECT_EQ(walk.State("CCW_ACE"), 0);
  walk.Picture("adventure_CCW1_wolves");
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("CCW_ACE"));
  EXPECT_EQ(walk.State("CCW_ACE"), 9);
  walk.game().RunFor(1500);
  walk.Picture("adventure_CCW1_ace");
  EXPECT_TRUE(layer.ActivityRunning) << "the adventure ends with the ace's presentation";
  ASSERT_TRUE(walk.game().RunUntil([&] { return layer.IsVisitEnding(); }, 5000));
}

const VisitRow kVisits[] = {
    {"CCW", 0, &PlayMoon, "INGREDIENT_WOLF_HOWL", kNoPotion, -1, 0},
    {"CCW", 1, nullptr, "INGREDIENT_BELLOWS", kNoPotion, -1, 0},
};

class CrescentLoftTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    game_test::MakeCurrentPlayer("Ada");
  }
  FrontDoorGame game_;
};

class CrescentLoftVisitTest : public CrescentLoftTest, public ::testing::WithParamInterface<VisitRow> {};

TEST_P(CrescentLoftVisitTest, TheVisitIsPlayedToItsEnd) {
  PlayVisitToItsEnd(*game_, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Visits, CrescentLoftVisitTest, ::testing::ValuesIn(kVisits),
                         game_test::VisitRowName);

// Probes on the first visit's first screen, or after the states set first.
const ProbeRow kProbes[] = {
    {"the honey pot's lid", "CCW", 0, "CCW_HONEYLIDON", nullptr, kNoPotion, true, {}},
    {"the honey pot's lid with the moon held",
     "CCW",
     0,
     "CCW_HONEYLIDON",
     "CCW_MOONTOP",
     kNoPotion,
     false,
     {}},
    {"the honey on the half moon", "CCW", 0, "CCW_MOONBOTTOM", "CCW_HONEYLIDOFF", kNoPotion, true, {}},
    {"the halves joined without the sprite", "CCW", 0, "CCW_MOONBOTTOM", "CCW_MOONTOP", kNoPotion, false, {}},
    {"the halves joined under the sprite",
     "CCW",
     0,
     "CCW_MOONBOTTOM",
     "CCW_MOONTOP",
     kNoPotion,
     true,
     {{"CCW_SPRITESITTING", 8}}},
    {"the half moon under the sprite, empty-handed",
     "CCW",
     0,
     "CCW_MOONBOTTOM",
     nullptr,
     kNoPotion,
     false,
     {{"CCW_SPRITESITTING", 8}}},
    {"the full moon taken", "CCW", 0, "CCW_FULLMOON", nullptr, kNoPotion, true, {{"CCW_FULLMOON", 0}}},
    {"the full moon in the window", "CCW", 0, "CCW_WINDOW", "CCW_FULLMOON", kNoPotion, true, {}},
    {"the window empty-handed", "CCW", 0, "CCW_WINDOW", nullptr, kNoPotion, false, {}},
    {"a howl", "CCW", 0, "CCW_WOLFHOWL05", nullptr, kNoPotion, true, {{"CCW_WOLFHOWL05", 3}}},
    {"a howl with the honey held",
     "CCW",
     0,
     "CCW_WOLFHOWL05",
     "CCW_HONEYLIDOFF",
     kNoPotion,
     false,
     {{"CCW_WOLFHOWL05", 3}}},
    {"the ace", "CCW", 0, "CCW_ACE", nullptr, kNoPotion, true, {{"CCW_ACE", 0}}},
};

TEST_F(CrescentLoftTest, AProbeAnswersAsTheScriptWouldActAndChangesNothing) {
  RunProbes(*game_, kProbes);
}

}  // namespace
