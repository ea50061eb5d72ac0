// The walk-throughs of Hazelspring, played by clicks at drawn pixels: by the
// scene's own script test and by the story run.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/scene_walk.h"

namespace game_test::hsp {

constexpr int32_t kResolveDissolve = 0;
constexpr int32_t kSweetDreams = 5;
constexpr int32_t kRoseColoredGlasses = 12;

constexpr const char* kStones[] = {"HSP_STONE01", "HSP_STONE02", "HSP_STONE03", "HSP_STONE04"};
constexpr const char* kCounters[] = {"HSP_STONECOUNTER01", "HSP_STONECOUNTER02", "HSP_STONECOUNTER03",
                                     "HSP_STONECOUNTER04"};
constexpr const char* kSymbols[] = {"HSP_SYMBOL01", "HSP_SYMBOL02", "HSP_SYMBOL03", "HSP_SYMBOL04"};
// The rune each stone shows at each turn.
constexpr const char* kRunes[4][4] = {
    {"HSP_RUNE02BOTTOM", "HSP_RUNE03BOTTOM", "HSP_RUNE04BOTTOM", "HSP_RUNE01BOTTOM"},
    {"HSP_RUNE043RD", "HSP_RUNE013RD", "HSP_RUNE023RD", "HSP_RUNE033RD"},
    {"HSP_RUNE012ND", "HSP_RUNE022ND", "HSP_RUNE032ND", "HSP_RUNE042ND"},
    {"HSP_RUNE03TOP", "HSP_RUNE04TOP", "HSP_RUNE01TOP", "HSP_RUNE02TOP"},
};

// The stone is clicked and has settled: it takes clicks again and shows
// the rune of its new turn, and no other rune of its row.
inline void TurnStone(Walk& walk, int k) {
  const int before = walk.Var(kCounters[k]);
  walk.ClickOn(kStones[k]);
  EXPECT_EQ(walk.State(kStones[k]), 9) << "the stone turns";
  EXPECT_EQ(walk.Var(kCounters[k]), (before + 1) % 4);
  ASSERT_TRUE(walk.game().RunUntil(
      [&] { return walk.State(kStones[k]) != 9 && walk.State(kRunes[k][(before + 1) % 4]) == 8; }, 3000))
      << "stone " << k + 1 << " did not settle";
  for (int t = 0; t < 4; ++t) {
    if (t != (before + 1) % 4) {
      EXPECT_EQ(walk.State(kRunes[k][t]), 9) << kRunes[k][t];
    }
  }
}

// The rubbings, the teapot, the stones and the lightning ash.
inline void PlayRunes(Walk& walk) {
  walk.TalkThrough();  // HSP1_CONVO_INTRO
  EXPECT_EQ(walk.State("HSP_SPELLMAN"), 8);
  EXPECT_EQ(walk.State("HSP_HATPLACED"), 8);
  EXPECT_EQ(walk.State("HSP_SPELLBOOK"), 9);
  EXPECT_EQ(walk.State("HSP_SYMBOLS"), 9);
  walk.Picture("adventure_HSP1_start");
  // Before the pillar wakes its stones do not turn.
  walk.ClickOn("HSP_STONE01");
  EXPECT_EQ(walk.State("HSP_STONE01"), 0);
  EXPECT_EQ(walk.Var("HSP_STONECOUNTER01"), 0);

  walk.ClickOn("HSP_PAPERANDCHARCOAL");
  EXPECT_EQ(walk.State("HSP_PAPERANDCHARCOAL"), 5);
  ASSERT_NO_FATAL_FAILURE(walk.TakeFromBar("HSP_PAPERANDCHARCOAL"));
  for (int k = 0; k < 4; ++k) {
    walk.ClickOn(kSymbols[k]);
    EXPECT_TRUE(walk.Screen().bar_->hidden_ && walk.Screen().bar_->locked_)
        << "the paper is put away while the rubbing is made";
    if (k == 0) {
      // A second symbol cannot be rubbed meanwhile.
      walk.ClickOn(kSymbols[1]);
      EXPECT_EQ(walk.State(kSymbols[1]), 0);
    }
    if (k == 1) walk.Picture("adventure_HSP1_rubbing");
    ASSERT_TRUE(walk.WaitForState(kSymbols[k], 9, 3000));
    EXPECT_EQ(walk.Var("HSP1_RUNESCOLLECTED"), k + 1);
    if (k < 3) {
      EXPECT_EQ(walk.Held(), Id("HSP_PAPERANDCHARCOAL")) << "the paper comes back after rubbing " << k + 1;
    }
  }
  EXPECT_EQ(walk.State("HSP_PAPERANDCHARCOAL"), 10);
  EXPECT_EQ(walk.State("HSP_JUMBLEDSYMBOLS"), 5);
  ASSERT_NO_FATAL_FAILURE(walk.TakeFromBar("HSP_JUMBLEDSYMBOLS"));
  walk.ClickOn("HSP_TEAPOT");
  EXPECT_EQ(walk.State("HSP_JUMBLEDSYMBOLS"), 10);
  EXPECT_EQ(walk.State("HSP_TEAPOT"), 8);
  walk.game().RunFor(3500);
  walk.Picture("adventure_HSP1_steam");
  EXPECT_EQ(walk.State("HSP_SYMBOLS"), 9) << "the stones wake when the steam has gone";
  ASSERT_TRUE(walk.WaitForState("HSP_SYMBOLS", 0, 5000));
  for (int k = 0; k < 4; ++k) EXPECT_EQ(walk.State(kRunes[k][0]), 8) << kRunes[k][0];

  // The stones turn in quarters, round and round; the third goes once
  // about before it stops on its rune. Turns 2, 3, 1, 2 open the pillar.
  for (int i = 0; i < 5; ++i) ASSERT_NO_FATAL_FAILURE(TurnStone(walk, 2));
  for (int i = 0; i < 2; ++i) ASSERT_NO_FATAL_FAILURE(TurnStone(walk, 0));
  for (int i = 0; i < 3; ++i) ASSERT_NO_FATAL_FAILURE(TurnStone(walk, 1));
  ASSERT_NO_FATAL_FAILURE(TurnStone(walk, 3));
  walk.game().RunFor(1500);
  EXPECT_EQ(walk.State("HSP_STONE04"), 0) << "three right stones open nothing";
  EXPECT_EQ(walk.State("HSP_LIGHTNINGASH"), 9);
  ASSERT_NO_FATAL_FAILURE(TurnStone(walk, 3));
  for (const char* stone : kStones) EXPECT_EQ(walk.State(stone), 8) << stone;
  ASSERT_TRUE(walk.WaitForState("HSP_LIGHTNINGASH", 0, 3000));
  EXPECT_EQ(walk.State("HSP_COMPARTMENT"), 8);
  ASSERT_TRUE(walk.WaitForState("HSP_SYMBOLS", 9, 3000));
  walk.game().RunFor(600);
  walk.Picture("adventure_HSP1_open");
  // The stones take no more turns.
  EXPECT_FALSE(walk.Layer().OnObjectClick("HSP_STONE04", CSMString(), 0, 0));
  EXPECT_EQ(walk.Var("HSP_STONECOUNTER04"), 2);

  walk.ClickOn("HSP_LIGHTNINGASH");
  EXPECT_EQ(walk.State("HSP_LIGHTNINGASH"), 9);
  walk.game().RunFor(1500);
  walk.Picture("adventure_HSP1_ash");
  EXPECT_EQ(CurrentActivityIndex, 0) << "the presentation ends the adventure four seconds on";
  walk.game().RunFor(2000);
  EXPECT_TRUE(walk.Layer().ActivityRunning);
  ASSERT_TRUE(walk.game().RunUntil([&] { return !walk.Layer().ActivityRunning; }, 1500));
}

// The spellman gets his wand and his book, casts, and his hat gives up a
// card; then his glasses.
inline void PlaySpellman(Walk& walk) {
  walk.TalkThrough();  // HSP4_CONVO_1
  EXPECT_EQ(walk.State("HSP_STONE01"), 8);
  EXPECT_EQ(walk.State("HSP_SYMBOL01"), 9);
  EXPECT_EQ(walk.State("HSP_PAPERANDCHARCOAL"), 9);
  EXPECT_EQ(walk.State("HSP_HATINHAND"), 8);
  EXPECT_EQ(walk.State("HSP_LEFTHATHAND"), 8);
  walk.Picture("adventure_HSP4_start");

  walk.ClickOn("HSP_WAND");
  ASSERT_NO_FATAL_FAILURE(walk.TakeFromBar("HSP_WAND"));
  walk.ClickOn("HSP_SPELLMAN");
  EXPECT_EQ(walk.State("HSP_WAND"), 10);
  EXPECT_EQ(walk.State("HSP_RIGHTHANDWAND"), 8);
  EXPECT_EQ(walk.State("HSP_RIGHTHANDREST"), 9);
  EXPECT_EQ(walk.State("HSP_SPELLMAN"), 0) << "no spell without the book";
  walk.ClickOn("HSP_SPELLBOOK");
  ASSERT_NO_FATAL_FAILURE(walk.TakeFromBar("HSP_SPELLBOOK"));
  walk.ClickOn("HSP_SPELLMAN");
  EXPECT_EQ(walk.State("HSP_SPELLBOOK"), 10);
  EXPECT_EQ(walk.State("HSP_SPELLMANBOOK"), 8);
  EXPECT_EQ(walk.State("HSP_RIGHTHANDWAND"), 9) << "the wand sweeps";
  EXPECT_EQ(walk.State("HSP_SPELLMAN"), 8);
  walk.game().RunFor(900);
  walk.Picture("adventure_HSP4_spell");
  EXPECT_EQ(walk.State("HSP_HATINHAND"), 8);
  ASSERT_TRUE(walk.WaitForState("HSP_HATINHAND", 0, 4000));
  EXPECT_EQ(walk.State("HSP_RIGHTHANDWAND"), 8);

  walk.ClickOn("HSP_HATINHAND");
  ASSERT_TRUE(walk.WaitForState("HSP_POTIONCARD", 0, 2000));
  EXPECT_EQ(walk.State("HSP_HATREVEAL"), 8);
  walk.game().RunFor(300);
  walk.Picture("adventure_HSP4_hat");
  walk.ClickOn("HSP_POTIONCARD");
  EXPECT_TRUE(CurrentUser.Progress.Working.PotionCardAcquired[kRoseColoredGlasses]);
  EXPECT_EQ(CurrentUser.Progress.Working.InProgressPotion, kRoseColoredGlasses) << "set at once, not on leaving";
  ASSERT_NO_FATAL_FAILURE(walk.CloseCard(kRoseColoredGlasses));
  EXPECT_EQ(walk.State("HSP_GLASSES"), 0);
  walk.TalkThrough();  // HSP4_CONVO_2
  EXPECT_EQ(walk.State("HSP_HATREVEAL"), 9);
  walk.Picture("adventure_HSP4_glasses");
  walk.ClickOn("HSP_GLASSES");
}

}  // namespace game_test::hsp
