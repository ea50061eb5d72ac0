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

namespace {

using game_test::FrontDoorGame;
using game_test::GameDriver;
using game_test::Id;
using game_test::ProbeRow;
using game_test::VisitRow;
using game_test::Walk;

constexpr int32_t kResolveDissolve = 0;
constexpr int32_t kSweetDreams = 5;
constexpr int32_t kLuckyBunny = 6;
constexpr int32_t kNarcissus = 9;

// The quarter-master falls asleep on a lollipop, and his card is taken.
void PlayStores(Walk& walk) {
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
void PlayNook(Walk& walk) {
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

const VisitRow kVisits[] = {
    {"QMA", 0, &PlayStores, "INGREDIENT_LILAC_NECTAR", kLuckyBunny, -1, 0},
    {"QMA", 1, nullptr, "INGREDIENT_GRUGACH_HAMMER", kNoPotion, -1, 0},
    {"QMA", 2, nullptr, "INGREDIENT_CLOTHES_PINS", kNoPotion, -1, 0},
    {"SCN", 0, nullptr, "INGREDIENT_MERMAID_HAIR", kNoPotion, -1, 0},
    {"SCN", 1, &PlayNook, nullptr, kNoPotion, 22, 4},
};

class StoresAndNookTest : public ::testing::TestWithParam<VisitRow> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    game_test::MakeCurrentPlayer("Ada");
    // The shelf shows once the first potion is brewed.
    for (int32_t potion : {kResolveDissolve, kSweetDreams, kNarcissus})
      CurrentUser.Progress.Working.PotionAcquired[potion] = true;
  }
  FrontDoorGame game_;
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
