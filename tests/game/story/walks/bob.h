// The walk-throughs of Bobbin Bridge, played by clicks at drawn pixels: by the
// scene's own script test and by the story run.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/play_route.h"
#include "game/scene_walk.h"
#include "gamedata/players/user_data.h"
#include "gamedata/tables/potion_tables.h"
#include "play/panels/inventory_panels.h"
#include "runtime/resources/resource_manager.h"

namespace game_test::bob {

constexpr int32_t kResolveDissolve = 0;
constexpr int32_t kSweetDreams = 5;
constexpr int32_t kPleasantDelusions = 8;

const char* const kPotionDoors[] = {"BOB_DOOR02", "BOB_DOOR03", "BOB_DOOR06", "BOB_DOOR07", "BOB_DOOR09"};
const char* const kDecoys[] = {"BOB_DOOR01", "BOB_DOOR04", "BOB_DOOR05", "BOB_DOOR08"};

inline std::string Tooth(int n) {
  char name[32];
  std::snprintf(name, sizeof name, "BOBP%d_TOOTH%02d", (n - 1) / 5 + 1, n);
  return name;
}

// Every door is burst open in turn and its cupboard emptied.
inline void PlayLarder(Walk& walk) {
  CGameZandricLayer& layer = walk.Layer();
  walk.TalkThrough();  // BOB1_CONVO_INTRO
  for (const char* decoy : kDecoys) EXPECT_EQ(walk.State(decoy), 3) << decoy;
  for (const char* door : kPotionDoors) EXPECT_EQ(walk.State(door), 0) << door;
  walk.Picture("adventure_BOB1_start");
  // A plain door and another potion on a door only fizzle.
  ASSERT_NO_FATAL_FAILURE(walk.UsePotion(kPleasantDelusions, "BOB_DOOR01"));
  ASSERT_NO_FATAL_FAILURE(walk.UsePotion(kSweetDreams, "BOB_DOOR02"));
  walk.game().RunFor(1500);
  EXPECT_EQ(layer.ActiveZoom, -1);
  EXPECT_EQ(walk.State("BOB_DOOR01"), 3);
  EXPECT_EQ(walk.State("BOB_DOOR02"), 0);

  for (int n = 0; n < 5; ++n) {
    SCOPED_TRACE(kPotionDoors[n]);
    const uint32_t closed = walk.PixelOn(kPotionDoors[n]);
    ASSERT_NO_FATAL_FAILURE(walk.UsePotion(kPleasantDelusions, kPotionDoors[n]));
    // From the bang on, the other closed doors take no potion.
    for (int other = n + 1; other < 5; ++other) EXPECT_EQ(walk.State(kPotionDoors[other]), 4);
    ASSERT_TRUE(walk.game().RunUntil([&] { return layer.ActiveZoom == n + 1; }, 3000));
    walk.game().RunFor(600);
    if (n == 0) {
      EXPECT_EQ(walk.Screen().small_panel_->count_, 25);
      walk.Picture("adventure_BOB1_closeup");
    }
    // A potion dropped where the next door is drawn, behind the close-up,
    // does nothing.
    if (n + 1 < 5) {
      ASSERT_NO_FATAL_FAILURE(walk.UsePotionAt(kPleasantDelusions, walk.CentreOf(kPotionDoors[n + 1])));
      walk.game().RunFor(800);
      EXPECT_EQ(layer.ActiveZoom, n + 1);
      EXPECT_EQ(walk.State(kPotionDoors[n + 1]), 4);
    }
    for (int t = n * 5 + 1; t <= n * 5 + 5; ++t) {
      ASSERT_NO_FATAL_FAILURE(walk.ClickOn(Tooth(t).c_str()));
      walk.game().RunFor(250);
      // Only the last tooth of the cupboard zooms out.
      if (t < n * 5 + 5) {
        EXPECT_EQ(layer.ActiveZoom, n + 1);
      }
    }
    EXPECT_EQ(walk.Screen().small_panel_->count_, 20 - n * 5);
    EXPECT_EQ(layer.ActiveZoom, -1);
    if (n == 4) break;
    ASSERT_TRUE(walk.game().RunUntil([&] { return walk.State(kPotionDoors[n]) == 8; }, 3000));
    // The door shows open: the emptied cupboard, not the door's tooth mark.
    EXPECT_NE(walk.PixelOn(kPotionDoors[n]), closed);
    if (n == 0) walk.Picture("adventure_BOB1_door_open");
    for (int other = n + 1; other < 5; ++other) EXPECT_EQ(walk.State(kPotionDoors[other]), 0);
    // The adventure goes on until the fifth cupboard is empty.
    EXPECT_EQ(CurrentActivityIndex, 0);
    EXPECT_TRUE(layer.ActivityRunning);
  }
}

}  // namespace game_test::bob
