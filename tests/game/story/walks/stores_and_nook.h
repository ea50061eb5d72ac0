// The walk-throughs of the stores and the sea nook, played by clicks at drawn pixels: by the
// scene's own script test and by the story run.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/scene_walk.h"

namespace game_test::stores_and_nook {

constexpr int32_t kResolveDissolve = 0;
constexpr int32_t kSweetDreams = 5;
constexpr int32_t kLuckyBunny = 6;
constexpr int32_t kNarcissus = 9;

// The quarter-master falls asleep on a lollipop, and his card is taken.
inline void PlayStores(Walk& walk) {
  walk.TalkThrough();  // QMA1_CONVO_1
  // The lilac's nectar waits for its gathering.
  EXPECT_FALSE(walk.Layer().scene()->FindObject(Id("QMA_LILAC1"))->IsVisible());
  EXPECT_EQ(walk.State("QMA_POTIONCARD"), 9);
  walk.Picture("adventure_QMA1_start");
  const uint32_t without_lollipop = walk.PixelOn("QMA_LOLLIPOP");
  ASSERT_NO_FATAL_FAILURE(walk.UsePotion(kSweetDreams, "QMA_QUARTERSTANDING"));
  walk.game().RunFor(400);
  EXPECT_EQ(walk.State("QMA_LOLLIPOP"), 8);
  EXPECT_NE(walk.PixelOn("QMA_LOLLIPOP"), without_lollipop) << "the lollipop is not drawn";
  walk.Picture("adventure_QMA1_lollipop");
  walk.TalkThrough();  // QMA1_CONVO_2, then sleep, and the card
  ASSERT_TRUE(walk.game().RunUntil([&] { return walk.State("QMA_POTIONCARD") == 0; }, 4000));
  EXPECT_EQ(walk.State("QMA_QUARTERSTANDING"), 9);
  EXPECT_EQ(walk.State("QMA_QUARTERSLEEPING"), 8);
  EXPECT_EQ(walk.State("QMA_LILAC10ADV"), 8);
  walk.TalkThrough();  // QMA1_CONVO_3
  walk.Picture("adventure_QMA1_asleep");
  walk.ClickOn("QMA_POTIONCARD");
  EXPECT_EQ(walk.State("QMA_POTIONCARD"), 9);
  walk.game().RunFor(1500);
  walk.Picture("adventure_QMA1_card");
  EXPECT_EQ(CurrentActivityIndex, 0) << "the card's presentation ends the adventure five seconds on";
  walk.game().RunFor(4000);
}

// The nereids are caught in the mirror, and the saber cuts the submersible
// free.
inline void PlayNook(Walk& walk) {
  walk.TalkThrough();  // SCN2_CONVO_1
  walk.Picture("adventure_SCN2_start");
  // Before the nereids are caught the submersible is the layer's to answer.
  walk.ClickOn("SCN_SUBMERSIBLE");
  // A wrong potion on the rock only fizzles.
  ASSERT_NO_FATAL_FAILURE(walk.UsePotion(kSweetDreams, "SCN_MIRRORMASK"));
  walk.game().RunFor(2500);
  EXPECT_EQ(walk.State("SCN_MIRRORMASK"), 1);
  EXPECT_EQ(walk.State("SCN_NARCISUSSMIRROR"), 9);
  EXPECT_EQ(walk.State("SCN_NEREID01"), 0);
  ASSERT_NO_FATAL_FAILURE(walk.UsePotion(kNarcissus, "SCN_MIRRORMASK"));
  walk.game().RunFor(300);
  const uint32_t empty_mirror = walk.PixelOn("SCN_REFLECTION");
  EXPECT_EQ(walk.State("SCN_MIRRORMASK"), 9);
  EXPECT_EQ(walk.State("SCN_NARCISUSSMIRROR"), 8);
  // The nereids are caught; the saber falls and can be taken at its end.
  // The nereids are drawn on their way into the mirror, with its swirl.
  ASSERT_TRUE(walk.game().RunUntil([&] { return walk.State("SCN_NEREID01") == 9; }, 8000));
  walk.game().RunFor(300);
  for (const char* flight : {"SCN_ANI_NEREID01", "SCN_ANI_NEREID02", "SCN_ANI_NEREIDTRAPPED01"}) {
    EXPECT_TRUE(walk.Drawing(flight)) << flight;
  }
  walk.Picture("adventure_SCN2_nereids_caught");
  ASSERT_TRUE(walk.game().RunUntil([&] { return walk.State("SCN_SABER") == 0; }, 8000));
  EXPECT_EQ(walk.State("SCN_NEREID01"), 9);
  walk.game().RunFor(2500);
  EXPECT_EQ(walk.State("SCN_REFLECTION"), 8);
  EXPECT_NE(walk.PixelOn("SCN_REFLECTION"), empty_mirror) << "the reflection is not drawn";
  walk.Picture("adventure_SCN2_trapped");
  walk.ClickOn("SCN_SABER");
  EXPECT_EQ(walk.State("SCN_SABER"), 5);
  ASSERT_NO_FATAL_FAILURE(walk.TakeFromBar("SCN_SABER"));
  walk.ClickOn("SCN_SUBMERSIBLE");
  EXPECT_EQ(walk.State("SCN_SABER"), 10);
  EXPECT_EQ(walk.State("SCN_SUBMERSIBLE"), 9);
  walk.game().RunFor(300);
  walk.Picture("adventure_SCN2_cut");
}

}  // namespace game_test::stores_and_nook
