// The walk-throughs of Frog Rock Pond, played by clicks at drawn pixels: by the
// scene's own script test and by the story run.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/play_route.h"
#include "game/scene_walk.h"
#include "gamedata/players/user_data.h"
#include "gamedata/tables/potion_tables.h"
#include "play/bar/adventure_ui_layer.h"
#include "play/effects/effects_layer.h"
#include "runtime/resources/resource_manager.h"

namespace game_test::frp {

constexpr int32_t kResolveDissolve = 0;
constexpr int32_t kSweetDreams = 5;


const char* const kLeversUp[] = {"FRPP_LEVER1UP", "FRPP_LEVER2UP", "FRPP_LEVER3UP", "FRPP_LEVER4UP",
                                 "FRPP_LEVER5UP"};
const char* const kLeversDown[] = {"FRPP_LEVER1DOWN", "FRPP_LEVER2DOWN", "FRPP_LEVER3DOWN", "FRPP_LEVER4DOWN",
                                   "FRPP_LEVER5DOWN"};

inline void PullLevers(Walk& walk, std::initializer_list<int> levers) {
  for (int lever : levers) {
    ASSERT_NO_FATAL_FAILURE(walk.ClickOn(kLeversUp[lever]));
    EXPECT_EQ(walk.State(kLeversUp[lever]), 9);
    EXPECT_EQ(walk.State(kLeversDown[lever]), 8);
    walk.game().RunFor(150);
  }
}

// Folly falls asleep, the clockwork opens and the levers stop it.
inline void PlayClock(Walk& walk) {
  CGameZandricLayer& layer = walk.Layer();
  CGameAdventureUILayer& bar = *walk.Screen().bar_;
  walk.TalkThrough();  // FRP1_CONVO_1
  EXPECT_FALSE(layer.scene()->FindObject(Id("FRPP_SAND1"))->IsVisible()) << "the sand waits for the clock";
  EXPECT_EQ(walk.State("FRP_SCREWDRIVER"), 9);
  walk.game().RunFor(700);
  walk.Picture("adventure_FRP1_start");
  // Another potion on Folly only fizzles.
  ASSERT_NO_FATAL_FAILURE(walk.UsePotion(kResolveDissolve, "FRP_FOLLYWORKING"));
  walk.game().RunFor(1500);
  EXPECT_EQ(walk.State("FRP_FOLLYWORKING"), 0);
  EXPECT_EQ(walk.State("FRP_SCREWDRIVER"), 9);

  ASSERT_NO_FATAL_FAILURE(walk.UsePotion(kSweetDreams, "FRP_FOLLYWORKING"));
  EXPECT_EQ(walk.State("FRP_SWEETDREAMS"), 8);
  ASSERT_TRUE(walk.game().RunUntil([&] { return walk.State("FRP_FOLLYSLEEPING") == 8; }, 3000));
  EXPECT_EQ(walk.State("FRP_FOLLYWORKING"), 9);
  EXPECT_EQ(walk.State("FRP_SWEETDREAMS"), 9);

  // The screwdriver opens the glockenspiel and stays on the pointer.
  ASSERT_NO_FATAL_FAILURE(walk.TakeFromBar("FRP_SCREWDRIVER"));
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("FRP_GLOCKENSPIEL"));
  EXPECT_EQ(bar.HeldItem(), Id("FRP_SCREWDRIVER"));
  EXPECT_EQ(walk.State("FRP_CLOCKANI3"), 8) << "the clock's hands stand still";
  ASSERT_TRUE(walk.game().RunUntil([&] { return layer.ActiveZoom == 1; }, 3000));
  walk.game().RunFor(500);
  walk.Picture("adventure_FRP1_closeup");
  // Let go over the bare panel, it says what it is for.
  walk.Screen().effects_->text_popup_ = nullptr;
  walk.game().Click(112 + 60, 50 + 460);
  walk.game().Frame();
  EXPECT_NE(walk.Screen().effects_->text_popup_, nullptr) << "no word about the screws";
  // It went back to the bar; it is taken again once it has landed.
  walk.game().RunFor(1000);
  ASSERT_NO_FATAL_FAILURE(walk.TakeFromBar("FRP_SCREWDRIVER"));

  // The screws come out in any order, the screwdriver staying on the
  // pointer until the last.
  for (const char* screw : {"FRPP_SCREW3", "FRPP_SCREW1", "FRPP_SCREW4", "FRPP_SCREW2"}) {
    ASSERT_NO_FATAL_FAILURE(walk.UseHeldOn(screw));
    EXPECT_EQ(walk.State(screw), 9) << screw;
    if (std::string(screw) != "FRPP_SCREW2") {
      EXPECT_EQ(bar.HeldItem(), Id("FRP_SCREWDRIVER")) << screw;
    }
    walk.game().RunFor(600);
  }
  EXPECT_EQ(walk.State("FRP_SCREWDRIVER"), 10);
  EXPECT_EQ(bar.FindItemSlot(Id("FRP_SCREWDRIVER")), nullptr) << "the screwdriver is used up";
  ASSERT_TRUE(walk.game().RunUntil([&] { return walk.State("FRPP_INSIDE") == 8; }, 2000));
  for (const char* lever : kLeversUp) EXPECT_EQ(walk.State(lever), 0) << lever;
  walk.Picture("adventure_FRP1_open");

  // A wrong order is judged only after the fifth pull, then the levers go
  // back up.
  ASSERT_NO_FATAL_FAILURE(PullLevers(walk, {0, 1, 2, 3}));
  walk.game().RunFor(1500);
  EXPECT_EQ(walk.State("FRPP_LEVER4DOWN"), 8) << "four pulls are no attempt yet";
  ASSERT_NO_FATAL_FAILURE(PullLevers(walk, {4}));
  EXPECT_EQ(layer.GetScriptVar("FRP_LEVER_COUNT"), 5);
  walk.game().RunFor(600);
  EXPECT_EQ(walk.State("FRPP_LEVER5DOWN"), 8);
  ASSERT_TRUE(walk.game().RunUntil([&] { return walk.State("FRPP_LEVER5UP") == 0; }, 2000)) << "no reset";
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(walk.State(kLeversUp[i]), 0);
    EXPECT_EQ(walk.State(kLeversDown[i]), 9);
  }
  EXPECT_EQ(layer.GetScriptVar("FRP_LEVER_COUNT"), 0);
  // The right order, 1, 3, 5, 2, 4, stops the clockwork and closes the clock.
  ASSERT_NO_FATAL_FAILURE(PullLevers(walk, {0, 2, 4, 1, 3}));
  EXPECT_EQ(walk.State("FRPP_GREENLIGHT"), 8);
  EXPECT_EQ(walk.State("FRPP_GEAR1_ANI"), 8);
  EXPECT_EQ(CurrentActivityIndex, 0);
  walk.game().RunFor(300);
  walk.Picture("adventure_FRP1_stopped");
  ASSERT_TRUE(walk.game().RunUntil([&] { return CurrentActivityIndex == 1; }, 3000));
  EXPECT_EQ(walk.State("FRPP_5DANCER"), 8);
}

}  // namespace game_test::frp
