// The walk-throughs of the primrose shore and the manor, played by clicks at drawn pixels: by the
// scene's own script test and by the story run.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/scene_walk.h"
#include "play/hints/blink_highlight.h"

namespace game_test::manor_spring_shore {

constexpr int32_t kResolveDissolve = 0;
constexpr int32_t kHoiPolloi = 3;
constexpr int32_t kGiddyGreedy = 4;

// Rosestone Manor: the raven steals the potion at the end of the first
// conversation; the cage is opened with the key, baited with the dragon's
// eye, and the raven is caught and drops the potion.
inline void CatchTheRaven(Walk& walk) {
  EXPECT_EQ(walk.State("RSM_RAVENTHIEF"), 9);
  EXPECT_EQ(walk.State("RSM_RESTLESSBODY"), 8);
  walk.Picture("adventure_RSM2_start");
  // The raven's taunt follows the theft at once, so both are clicked through.
  ASSERT_NO_FATAL_FAILURE(walk.TalkThrough());  // RSM2_CONVO_1, RSM2_CONVO_2
  ASSERT_TRUE(walk.WaitForState("RSM_RAVENTHIEF", 0, 2000));
  EXPECT_EQ(walk.State("RSM_RAVENPERCH"), 9);
  EXPECT_FALSE(walk.Screen().potion_inventory_->IsPotionPresent(kHoiPolloi)) << "the raven took nothing";
  walk.Picture("adventure_RSM2_theft");
  // The card does nothing while the thief sits in the scene.
  walk.ClickOn("RSM_POTIONCARD");
  EXPECT_EQ(walk.State("RSM_POTIONCARD"), 0);
  // The closed cage opens only with its key.
  walk.ClickOn("RSM_CAGECLOSED");
  EXPECT_EQ(walk.State("RSM_CAGECLOSED"), 0);
  walk.ClickOn("RSM_KEY");
  EXPECT_EQ(walk.State("RSM_KEY"), 5);
  ASSERT_NO_FATAL_FAILURE(walk.TakeFromBar("RSM_KEY"));
  walk.ClickOn("RSM_CAGECLOSED");
  EXPECT_EQ(walk.State("RSM_KEY"), 10);
  EXPECT_EQ(walk.State("RSM_CAGEOPENMASK"), 1);
  EXPECT_EQ(walk.State("RSM_BUTTERFLY01"), 9);
  ASSERT_TRUE(walk.WaitForState("RSM_CAGEOPEN", 0, 2000));
  walk.game().RunFor(300);
  walk.Picture("adventure_RSM2_cage_open");
  walk.ClickOn("RSM_STATUE");
  EXPECT_EQ(walk.State("RSM_JADEEYE"), 5);
  EXPECT_EQ(walk.State("RSM_EMPTYEYE"), 8);
  ASSERT_NO_FATAL_FAILURE(walk.TakeFromBar("RSM_JADEEYE"));
  walk.ClickOn("RSM_CAGEOPENMASK");
  EXPECT_EQ(walk.State("RSM_JADEEYE"), 10);
  ASSERT_TRUE(walk.WaitForState("RSM_RAVENCURIOUS", 8, 3000));
  EXPECT_EQ(walk.State("RSM_RAVENTHIEF"), 9);
  ASSERT_TRUE(walk.WaitForState("RSM_RAVENCAGED", 8, 4000));
  ASSERT_TRUE(walk.WaitForState("RSM_CAGECLOSED", 8, 2000));
  EXPECT_EQ(walk.State("RSM_CAGEOPENMASK"), 9);
  // The potion is takeable only once its drop has ended.
  ASSERT_TRUE(walk.WaitForState("RSM_HOIPOLLOI", 0, 3000));
  walk.game().RunFor(300);
  walk.Picture("adventure_RSM2_caught");
}

// The card is clicked, its screen opens for card 4 and closes: nothing yet.
inline void TakeTheCard(Walk& walk) {
  walk.ClickOn("RSM_POTIONCARD");
  EXPECT_EQ(walk.State("RSM_POTIONCARD"), 9);
  EXPECT_TRUE(CurrentUser.Progress.Working.PotionCardAcquired[kGiddyGreedy]) << "the card was not acquired first";
  ASSERT_NO_FATAL_FAILURE(walk.CloseCard(kGiddyGreedy));
}

inline void TakeThePotion(Walk& walk) {
  walk.ClickOn("RSM_HOIPOLLOI");
  EXPECT_EQ(walk.State("RSM_HOIPOLLOI"), 9);
  EXPECT_EQ(walk.Var("RSM_HOIPOLLOI_RETRIEVED"), 1);
  EXPECT_TRUE(walk.Screen().potion_inventory_->IsPotionPresent(kHoiPolloi));
}

// The card first: taking the potion afterwards ends the visit.
inline void ManorCardFirst(Walk& walk) {
  ASSERT_NO_FATAL_FAILURE(CatchTheRaven(walk));
  ASSERT_NO_FATAL_FAILURE(TakeTheCard(walk));
  walk.game().RunFor(1500);
  EXPECT_EQ(walk.Talking(), "") << "the card's closing spoke before the potion was back";
  EXPECT_EQ(CurrentActivityIndex, 0);
  ASSERT_NO_FATAL_FAILURE(TakeThePotion(walk));
  EXPECT_EQ(walk.Talking(), "RSM2_CONVO_3");
  walk.TalkThrough();
}

// The potion first: the card blinks through the gardener's words, and the
// card's closing ends the visit.
inline void ManorPotionFirst(Walk& walk) {
  ASSERT_NO_FATAL_FAILURE(CatchTheRaven(walk));
  ASSERT_NO_FATAL_FAILURE(TakeThePotion(walk));
  EXPECT_EQ(walk.Talking(), "RSM2_CONVO_CARD");
  ASSERT_NE(walk.Layer().blink_, nullptr);
  EXPECT_TRUE(walk.Layer().blink_->IsRunning()) << "the card does not blink";
  walk.TalkThrough();
  EXPECT_FALSE(walk.Layer().blink_->IsRunning()) << "the card still blinks";
  EXPECT_EQ(CurrentActivityIndex, 0);
  ASSERT_NO_FATAL_FAILURE(TakeTheCard(walk));
  ASSERT_TRUE(walk.game().RunUntil([&] { return walk.Talking() == "RSM2_CONVO_3"; }, 3000));
  walk.TalkThrough();
}

// Pebble Shore: Primrose asked, a wrong potion fizzles, hoi polloi makes
// her kind, one primrose returned goes back into the tray, and all twelve are
// potted.
inline void PotThePrimroses(Walk& walk) {
  walk.TalkThrough();  // PRS1_CONVO_1
  walk.Picture("adventure_PRS1_start");
  walk.ClickOn("PRS_PRIMROSE");
  EXPECT_EQ(walk.Talking(), "PRS1_CONVO_2");
  EXPECT_EQ(walk.Var("SHOWED_PRS1_CONVO_2"), 1);
  walk.TalkThrough();
  ASSERT_NO_FATAL_FAILURE(walk.UsePotion(kResolveDissolve, "PRS_PRIMROSE"));
  walk.game().RunFor(600);
  EXPECT_EQ(walk.State("PRS_PRIMROSE"), 0) << "a wrong potion changed her";
  EXPECT_EQ(walk.Var("PRS_HOI_POLLOI_USED"), 0);
  ASSERT_NO_FATAL_FAILURE(walk.UsePotion(kHoiPolloi, "PRS_PRIMROSE"));
  EXPECT_EQ(walk.Var("PRS_HOI_POLLOI_USED"), 1);
  EXPECT_EQ(walk.State("PRS_PRIMROSE"), 8);
  EXPECT_EQ(walk.State("PRS_PERSNICKETY"), 8);
  ASSERT_TRUE(walk.WaitForState("PRS_APRIMROSE12", 3, 2000));
  EXPECT_EQ(walk.State("PRS_POT12"), 0);
  walk.TalkThrough();  // PRS1_CONVO_3, two seconds on
  walk.Picture("adventure_PRS1_primroses");
  // A primrose let go where no pot is goes back into the tray.
  walk.ClickOn("PRS_APRIMROSE01");
  EXPECT_EQ(walk.State("PRS_APRIMROSE01"), 9);
  EXPECT_EQ(walk.Held(), game_test::Id("PRS_PRIMROSE01HELD"));
  EXPECT_EQ(walk.State("PRS_APRIMROSE02"), 4) << "another primrose can be picked while one is held";
  // The return flight's end, as the bar reports it.
  walk.Layer().OnInSceneInventoryReturn(game_test::Id("PRS_PRIMROSE01HELD"));
  EXPECT_EQ(walk.State("PRS_APRIMROSE01"), 3) << "the held primrose did not go back";
  EXPECT_EQ(walk.State("PRS_PRIMROSE01HELD"), 9);
  EXPECT_EQ(walk.State("PRS_APRIMROSE02"), 3);
  static const char* const kPairs[][2] = {
      {"PRS_APRIMROSE01", "PRS_POT05"}, {"PRS_APRIMROSE02", "PRS_POT01"}, {"PRS_APRIMROSE03", "PRS_POT12"},
      {"PRS_APRIMROSE04", "PRS_POT02"}, {"PRS_APRIMROSE05", "PRS_POT03"}, {"PRS_APRIMROSE06", "PRS_POT04"},
      {"PRS_APRIMROSE07", "PRS_POT06"}, {"PRS_APRIMROSE08", "PRS_POT07"}, {"PRS_APRIMROSE09", "PRS_POT08"},
      {"PRS_APRIMROSE10", "PRS_POT09"}, {"PRS_APRIMROSE11", "PRS_POT10"}, {"PRS_APRIMROSE12", "PRS_POT11"},
  };
  for (const auto& [primrose, pot] : kPairs) {
    SCOPED_TRACE(primrose);
    walk.game().RunFor(300);
    walk.ClickOn(primrose);
    ASSERT_EQ(walk.State(primrose), 9);
    walk.game().RunFor(300);
    walk.ClickOn(pot);
    EXPECT_EQ(walk.State(pot), 8);
    EXPECT_EQ(walk.State((std::string(pot) + "PR").c_str()), 8);
    if (pot == kPairs[0][1]) walk.Picture("adventure_PRS1_planting");
  }
  EXPECT_EQ(walk.State("PRS_PRIMROSE"), 0);
  walk.game().RunFor(300);
  walk.Picture("adventure_PRS1_potted");
  walk.TalkThrough();  // PRS1_CONVO_4
}

}  // namespace game_test::manor_spring_shore
