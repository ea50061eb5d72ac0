// The walk-throughs of Bramble Gate, played by clicks at drawn pixels: by the
// scene's own script test and by the story run.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/play_route.h"
#include "game/scene_walk.h"
#include "gamedata/players/user_data.h"
#include "gamedata/tables/potion_tables.h"
#include "play/hints/hint_text_effect.h"

namespace game_test::btg {

constexpr int32_t kGate = 6;
constexpr int32_t kKiduFoundScene = 7;
constexpr int32_t kBurrow = 1;
constexpr int32_t kLab = 29;
constexpr int32_t kResolveDissolve = 0;
constexpr int32_t kLuckyBunny = 6;
constexpr int32_t kNarcissus = 9;
constexpr int32_t kPleasantDelusions = 8;
// A patch of grass with nothing on it.
constexpr POINT kOnTheGrass{420, 520};

// The monk of lost things woken, the statues' things given back in an
// order of the player's own, and the kidu back to the bramble.
inline void PlayLostThings(Walk& walk) {
  CGameZandricLayer& layer = walk.Layer();
  walk.TalkThrough();  // BTG2_CONVO_1
  walk.Picture("adventure_BTG2_start");
  EXPECT_EQ(walk.State("BTG_MONKNOTE"), 9);
  // Another potion on the bramble fizzles with the bramble's words.
  ASSERT_NO_FATAL_FAILURE(walk.UsePotion(kNarcissus, "BTG_BRAMBLEFACE"));
  ASSERT_NE(walk.Screen().effects_->text_popup_, nullptr);
  EXPECT_EQ(walk.Screen().effects_->text_popup_->text_.str(),
            "The bramble shakes its thorns.\n\"Potions will not buy my kidu back!\"");
  walk.game().RunFor(2000);
  // The lucky bunny, on the bare grass: the bunny, its note, the monk's note.
  ASSERT_NO_FATAL_FAILURE(walk.UsePotionAt(kLuckyBunny, kOnTheGrass));
  walk.game().RunFor(400);
  EXPECT_EQ(walk.State("BTG_BUNNYDROP"), 8);
  ASSERT_TRUE(walk.game().RunUntil([&] { return walk.State("BTG_MONKNOTE") == 0; }, 3000));
  EXPECT_EQ(walk.State("BTG_MONKOPEN"), 8);
  EXPECT_EQ(walk.State("BTG_BUNNYDROP"), 8);
  walk.Picture("adventure_BTG2_monk");
  // The note unrolls the parchment, which can be read once it has opened.
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("BTG_MONKNOTE"));
  EXPECT_EQ(walk.State("BTG_MONKNOTE"), 9);
  EXPECT_NE(walk.State("BTG_PARCHMENT"), 0);
  ASSERT_TRUE(walk.game().RunUntil([&] { return walk.State("BTG_PARCHMENT") == 0; }, 3000));
  walk.game().RunFor(300);
  walk.Picture("adventure_BTG2_parchment");
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("BTG_PARCHMENT"));
  // Its four pictures go into the bar; each goes back to its statue.
  const std::pair<const char*, const char*> kGiven[] = {{"BTG_FLUTE", "BTG_FAWNSTART"},
                                                        {"BTG_DAMSEL", "BTG_KNIGHTSTART"},
                                                        {"BTG_SHIP", "BTG_CAPTAINSTART"},
                                                        {"BTG_WAND", "BTG_WIZARDSTART"}};
  for (const auto& [item, statue] : kGiven) {
    SCOPED_TRACE(item);
    ASSERT_NO_FATAL_FAILURE(walk.TakeFromBar(item));
    EXPECT_FALSE(layer.TestObjectClick(Id("BTG_BRAMBLEFACE"), Id(item), 0, 0));
    ASSERT_NO_FATAL_FAILURE(walk.ClickOn(statue));
    EXPECT_EQ(walk.State(item), 10);
    EXPECT_EQ(walk.State(statue), 9);
    walk.game().RunFor(1300);
    EXPECT_EQ(layer.GetScriptVar("BTG2_SCRUFFYNOTE"), item == std::string("BTG_WAND") ? 1 : 0);
  }
  EXPECT_EQ(walk.State("BTG_CAPTAINSMILE"), 8);
  EXPECT_EQ(walk.State("BTG_FAWNSMILE"), 8);
  walk.Picture("adventure_BTG2_smiles");
  // Now the monk's note yields the lost kidu, for the bramble.
  ASSERT_TRUE(walk.game().RunUntil([&] { return walk.State("BTG_MONKNOTE") == 0; }, 2000));
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("BTG_MONKNOTE"));
  EXPECT_EQ(walk.State("BTG_LOSTKIDU"), 5);
  EXPECT_NE(walk.State("BTG_PARCHMENT"), 0);
  ASSERT_NO_FATAL_FAILURE(walk.TakeFromBar("BTG_LOSTKIDU"));
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("BTG_BRAMBLEFACE"));
  EXPECT_EQ(walk.State("BTG_LOSTKIDU"), 10);
  walk.TalkThrough();  // BTG2_CONVO_2, which ends the adventure
}

// The kidu brought back opens the cave, and the cave leads on at once.
inline void PlayCave(Walk& walk) {
  CGameZandricLayer& layer = walk.Layer();
  ASSERT_NE(layer.prepared_screen_, nullptr);
  EXPECT_EQ(layer.prepared_scene_, kBurrow);
  EXPECT_EQ(layer.prepared_visit_, 0);
  walk.TalkThrough();  // BTG3_CONVO_INTRO
  EXPECT_EQ(walk.State("BTG_CAPTAINSMILE"), 8);
  EXPECT_EQ(walk.State("BTG_CAPTAINSTART"), 9);
  EXPECT_EQ(walk.State("BTG_CAVEMASK"), 9);
  walk.Picture("adventure_BTG3_start");
  ASSERT_NO_FATAL_FAILURE(walk.TakeFromBar("BTG_KIDUINV"));
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("BTG_BRAMBLEFACE"));
  EXPECT_EQ(walk.State("BTG_KIDUINV"), 10);
  EXPECT_EQ(walk.State("BTG_CAVEMASK"), 9) << "the cave opens when the bramble has spoken";
  walk.TalkThrough();  // BTG3_CONVO_KIDU
  EXPECT_EQ(walk.State("BTG_CAVEMASK"), 0);
  EXPECT_EQ(walk.State("BTG_BRAMBLEHAPPY"), 8);
  EXPECT_EQ(walk.State("BTG_KIDU"), 8);
  walk.game().RunFor(300);
  walk.Picture("adventure_BTG3_open");
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("BTG_CAVEMASK"));
}

}  // namespace game_test::btg
