// The walk-throughs of the Frog Inn, played by clicks at drawn pixels: by the
// scene's own script test and by the story run.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/play_route.h"
#include "game/scene_walk.h"
#include "gamedata/players/user_data.h"
#include "gamedata/tables/potion_tables.h"
#include "gamedata/tables/scene_codes.h"
#include "play/hints/hint_text_effect.h"

namespace game_test::bfi {

constexpr int32_t kInn = 2;
constexpr int32_t kRosyCup = 21;
constexpr int32_t kResolveDissolve = 0;
constexpr int32_t kShrink = 1;
constexpr int32_t kGiddyGreedy = 4;
constexpr int32_t kRoseColoredGlasses = 12;
// A point of the close-up away from every frog, and one on the taproom's floor.
constexpr POINT kInTheCloseUp{500, 180};
constexpr POINT kOnTheFloor{560, 640};

// Under the table: the shrink potion drunk, the close-up, the sprite, the
// thwack, the toadstools; the closing activity ends the visit at once.
inline void PlayFrogs(Walk& walk) {
  CGameZandricLayer& layer = walk.Layer();
  walk.TalkThrough();  // BFI3_CONVO_1
  EXPECT_EQ(walk.State("BFI_UNDERTABLE"), 0);
  walk.Picture("adventure_BFI3_start");
  // A click under the table is the layer's: its text says why not.
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("BFI_UNDERTABLE"));
  {
    auto* said = dynamic_cast<CHintTextAniEffect*>(
        layer.scene()->FindAdventureObject(Id("BFI_UNDERTABLE"))->attached_effect_);
    ASSERT_NE(said, nullptr);
    EXPECT_EQ(said->text_.str(), "Something croaks down there. You are far too big to look.");
  }
  // Giddy greed before the shrinking only fizzles.
  ASSERT_NO_FATAL_FAILURE(walk.UsePotionAt(kGiddyGreedy, kOnTheFloor));
  walk.game().RunFor(2000);
  EXPECT_EQ(layer.GetScriptVar("BFI3_SPRITE_RELEASED"), 0);
  EXPECT_EQ(layer.ActiveZoom, -1);

  // Drunk: the smoke, the dive, and the close-up in front with the frogs' boast.
  ASSERT_NO_FATAL_FAILURE(walk.ClickPotion(kShrink));
  EXPECT_EQ(layer.GetScriptVar("BFI3_ZOOM_STARTED"), 1);
  walk.game().RunFor(1700);
  walk.Picture("adventure_BFI3_shrinking");
  ASSERT_TRUE(walk.game().RunUntil([&] { return layer.ActiveZoom == 1; }, 4000));
  walk.TalkThrough();  // BFI3_CONVO_2
  walk.Picture("adventure_BFI3_closeup");
  // Once shrunk, a second draught is not taken.
  EXPECT_FALSE(layer.TestPotionWithoutTarget(kShrink));

  // Giddy greed, on nothing in particular: the frogs turn, are thwacked into
  // a heap, and the gathering begins.
  ASSERT_NO_FATAL_FAILURE(walk.UsePotionAt(kGiddyGreedy, kInTheCloseUp));
  EXPECT_EQ(layer.GetScriptVar("BFI3_SPRITE_RELEASED"), 1);
  ASSERT_TRUE(walk.game().RunUntil([&] { return walk.State("BFIP_FROGLOOK04") == 8; }, 2000));
  EXPECT_EQ(walk.State("BFIP_FROGSTART04"), 9);
  walk.game().RunFor(600);
  walk.Picture("adventure_BFI3_sprite");
  ASSERT_TRUE(walk.game().RunUntil([&] { return walk.State("BFIP_FROGPILE") == 8; }, 4000));
  for (int frog = 1; frog <= 7; ++frog) {
    EXPECT_EQ(walk.State(("BFIP_FROGLOOK0" + std::to_string(frog)).c_str()), 9) << frog;
  }
  walk.game().RunFor(300);
  walk.Picture("adventure_BFI3_thwack");
  EXPECT_EQ(CurrentActivityIndex, 0);
  ASSERT_TRUE(walk.game().RunUntil([&] { return CurrentActivityIndex == 1; }, 3000));
  EXPECT_EQ(layer.ActiveZoom, 1) << "the toadstools are gathered close up";
}

// The innkeeper's road: the glasses, used on nothing, carry the player to
// the Rosy Cup's first visit, which the set-up built.
inline void PlayRosy(Walk& walk) {
  CGameZandricLayer& layer = walk.Layer();
  ASSERT_NE(layer.prepared_screen_, nullptr);
  EXPECT_EQ(layer.prepared_scene_, kRosyCup);
  EXPECT_EQ(layer.prepared_visit_, 0);
  walk.TalkThrough();  // BFI4_CONVO_1
  EXPECT_EQ(walk.State("BFI_WAITRESS"), 0);
  walk.Picture("adventure_BFI4_start");
  // Any other potion fizzles, and the inn stays.
  ASSERT_NO_FATAL_FAILURE(walk.UsePotion(kGiddyGreedy, "BFI_WAITRESS"));
  walk.game().RunFor(2000);
  EXPECT_NE(layer.prepared_screen_, nullptr);
  EXPECT_TRUE(layer.ActivityRunning);
  ASSERT_NO_FATAL_FAILURE(walk.ClickPotion(kRoseColoredGlasses));
  walk.game().RunFor(800);
  walk.Picture("adventure_BFI4_rosy");
}

}  // namespace game_test::bfi
