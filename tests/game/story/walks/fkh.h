// The walk-throughs of Foxkettle Hut, played by clicks at drawn pixels: by the
// scene's own script test and by the story run.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/play_route.h"
#include "game/scene_walk.h"
#include "gamedata/players/user_data.h"
#include "gamedata/tables/potion_tables.h"
#include "lab/potion_inventory/potion_inventory_layer.h"
#include "play/bar/adventure_ui_layer.h"
#include "play/panels/inventory_panels.h"
#include "runtime/resources/resource_manager.h"

namespace game_test::fkh {

constexpr int32_t kResolveDissolve = 0;
constexpr int32_t kStickyFingers = 11;
constexpr int32_t kTwitterpatedDragon = 13;

const char* const kTreasures[] = {"FKH_SPHINX",          "FKH_MERLINSMASK",    "FKH_BOOKOFENCHANTMENTS",
                                  "FKH_EMPERORROBES",    "FKH_COPPERHORSE",    "FKH_RUBYHELM",
                                  "FKH_SAPPHIRECHALICE", "FKH_SILVERHAMMER",   "FKH_CRYSTALPEGASUS",
                                  "FKH_DRAGONMACE",      "FKH_GARGOYLESHIELD", "FKH_GOLDENCLAW"};
const char* const kWalled[] = {"FKH_RUBYHELM", "FKH_SAPPHIRECHALICE", "FKH_SILVERHAMMER", "FKH_CRYSTALPEGASUS",
                               "FKH_DRAGONMACE", "FKH_GARGOYLESHIELD"};

// The dragons show these pictures, all others of theirs hidden.
inline void ExpectDragons(Walk& walk, std::initializer_list<const char*> shown) {
  for (const char* pose : {"FKH_01DRAGON01", "FKH_01DRAGON02", "FKH_01DRAGON03", "FKH_01DRAGONWIN",
                           "FKH_02DRAGON01", "FKH_02DRAGON02", "FKH_02DRAGONWIN", "FKH_03DRAGON01",
                           "FKH_03DRAGON02", "FKH_03DRAGONWIN"}) {
    const bool expected = std::find_if(shown.begin(), shown.end(), [&](const char* s) {
                            return std::string(s) == pose;
                          }) != shown.end();
    EXPECT_EQ(walk.State(pose), expected ? 8 : 9) << pose;
  }
}

// The bunny picked up from where it sits and set on the ledge.
inline void MoveBunny(Walk& walk, const char* bunny, const char* ledge) {
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn(bunny));
  EXPECT_EQ(walk.State(bunny), 5);
  ExpectDragons(walk, {"FKH_01DRAGON01", "FKH_02DRAGON01", "FKH_03DRAGON01"});
  ASSERT_NO_FATAL_FAILURE(walk.TakeFromBar(bunny));
  ASSERT_NO_FATAL_FAILURE(walk.UseHeldOn(ledge));
  walk.game().RunFor(300);
}

inline void PlayHoard(Walk& walk) {
  CGameZandricLayer& layer = walk.Layer();
  CGameZandricScreen& screen = walk.Screen();
  walk.TalkThrough();  // FKH2_CONVO_1
  ExpectDragons(walk, {"FKH_01DRAGON01", "FKH_02DRAGON01", "FKH_03DRAGON01"});
  for (const char* treasure : kTreasures) EXPECT_EQ(walk.State(treasure), 8) << treasure;
  walk.game().RunFor(600);
  walk.Picture("adventure_FKH2_start");

  // Sticky fingers while the dragons watch only fizzle.
  ASSERT_NO_FATAL_FAILURE(walk.UsePotion(kStickyFingers, "FKH_CRACKS01"));
  walk.game().RunFor(1500);
  EXPECT_EQ(walk.State("FKH_CRACKS01"), 0);
  EXPECT_EQ(walk.State("FKH_RUBYHELM"), 8);

  // The first ledge turns only the red dragon lovesick; the potion is gone.
  ASSERT_NO_FATAL_FAILURE(walk.UsePotion(kTwitterpatedDragon, "FKH_LEDGE01"));
  EXPECT_EQ(walk.State("FKH_TWITTERPATED01"), 0);
  ExpectDragons(walk, {"FKH_01DRAGON03", "FKH_02DRAGON01", "FKH_03DRAGON01"});
  walk.game().RunFor(800);
  EXPECT_FALSE(screen.potion_inventory_->slots_[kTwitterpatedDragon].present);
  walk.Picture("adventure_FKH2_bunny");
  // The bunny moved by hand: the fourth ledge takes the green and the blue.
  ASSERT_NO_FATAL_FAILURE(MoveBunny(walk, "FKH_TWITTERPATED01", "FKH_LEDGE04"));
  EXPECT_EQ(walk.State("FKH_TWITTERPATED01"), 9);
  EXPECT_EQ(walk.State("FKH_TWITTERPATED03"), 0);
  ExpectDragons(walk, {"FKH_01DRAGON01", "FKH_02DRAGON02", "FKH_03DRAGON02"});
  EXPECT_EQ(layer.GetScriptVar("FKH_DRAGONS_DISTRACTED"), 0);
  for (const char* treasure : kTreasures) EXPECT_EQ(walk.State(treasure), 8) << treasure;
  // The fifth takes all three, and the hunt begins.
  ASSERT_NO_FATAL_FAILURE(MoveBunny(walk, "FKH_TWITTERPATED03", "FKH_LEDGE05"));
  ExpectDragons(walk, {"FKH_01DRAGONWIN", "FKH_02DRAGONWIN", "FKH_03DRAGONWIN"});
  EXPECT_EQ(layer.GetScriptVar("FKH_DRAGONS_DISTRACTED"), 1);
  EXPECT_EQ(walk.State("FKH_TWITTERPATED02"), 8);
  EXPECT_EQ(walk.State("FKH_LEDGE01"), 8);
  for (const char* treasure : kTreasures) {
    const bool walled = std::find(std::begin(kWalled), std::end(kWalled), std::string(treasure)) != std::end(kWalled);
    EXPECT_EQ(walk.State(treasure), walled ? 8 : 3) << treasure;
  }
  walk.game().RunFor(1500);
  ASSERT_TRUE(screen.large_panel_->IsVisible());
  EXPECT_EQ(screen.large_panel_->RowText(0), CSMString("Sphinx"));
  walk.Picture("adventure_FKH2_hunt");

  // Sticky fingers now break the walls; a walled treasure can be taken only
  // once its wall has crumbled.
  for (const char* crack : {"FKH_CRACKS01", "FKH_CRACKS02", "FKH_CRACKS03"}) {
    ASSERT_NO_FATAL_FAILURE(walk.UsePotion(kStickyFingers, crack));
    EXPECT_EQ(walk.State(crack), 9);
  }
  EXPECT_EQ(walk.State("FKH_GARGOYLESHIELD"), 8);
  ASSERT_TRUE(walk.game().RunUntil([&] { return walk.State("FKH_GARGOYLESHIELD") == 3; }, 3000));
  EXPECT_EQ(walk.State("FKH_PLASTER01"), 8);
  EXPECT_EQ(walk.State("FKH_HOLESHADOW"), 8);
  walk.Picture("adventure_FKH2_walls");

  // Any order: the last of the table first.
  for (int t = 11; t >= 0; --t) {
    ASSERT_NO_FATAL_FAILURE(walk.ClickOn(kTreasures[t]));
    EXPECT_EQ(walk.State(kTreasures[t]), 9) << kTreasures[t];
    walk.game().RunFor(200);
    if (t > 0) {
      EXPECT_EQ(CurrentActivityIndex, 0);
    }
  }
  EXPECT_TRUE(screen.large_panel_->IsRowStruck(11));
}

}  // namespace game_test::fkh
