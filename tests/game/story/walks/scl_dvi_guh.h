// The walk-throughs of the lake, the dell and the giant's hearth, played by clicks at drawn pixels: by the
// scene's own script test and by the story run.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "game/play_route.h"
#include "game/scene_walk.h"
#include "gamedata/players/user_data.h"
#include "gamedata/scene/scene_visits.h"
#include "gamedata/tables/potion_tables.h"
#include "gamedata/tables/scene_codes.h"
#include "play/stand_ins/next_screens.h"

namespace game_test::scl_dvi_guh {

constexpr int32_t kResolveDissolve = 0;
constexpr int32_t kSweetDreams = 5;
constexpr int32_t kO2U = 10;
constexpr int32_t kStickyFingers = 11;
constexpr int32_t kSwanCreekLake = 22;
constexpr int32_t kSeaNook = 23;
constexpr int32_t kDellOfViolets = 9;
constexpr int32_t kNarcissusCard = 9;
constexpr int32_t kShrinkCard = 1;

// The object clicked into the bar, taken from there and used on the target.
inline void Carry(Walk& walk, const char* item, const char* target) {
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn(item));
  ASSERT_NO_FATAL_FAILURE(walk.TakeFromBar(item));
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn(target));
}

// The card screen of the potion comes once the card is the player's, while
// the adventure still runs; closing it is what ends the adventure.
inline void TakeCard(Walk& walk, int32_t card) {
  ASSERT_NE(walk.game().WaitForScreen<CPotionCardScreen>(), nullptr) << walk.game().DescribeScreens();
  EXPECT_TRUE(CurrentUser.Progress.Working.PotionCardAcquired[card]) << "the card was shown before it was acquired";
  EXPECT_TRUE(walk.Layer().ActivityRunning);
  EXPECT_EQ(CurrentActivityIndex, 0);
  ASSERT_NO_FATAL_FAILURE(walk.CloseCard(card));
}

// ---- Swan Creek Lake --------------------------------------------------------------------------

// The four musicians carried to their pads play their chord; the neugle
// rises with its card.
inline void PlayQuartet(Walk& walk) {
  walk.TalkThrough();  // SCL3_CONVO_1
  EXPECT_EQ(walk.State("SCL_HUGELILYPAD"), 0);
  EXPECT_EQ(walk.State("SCL_NEUGLE"), 9);
  walk.Picture("adventure_SCL3_start");
  // A musician fits only its own pad: the piccolo player goes back to the bar.
  ASSERT_NO_FATAL_FAILURE(Carry(walk, "SCL_PICCOLOPLAYER", "SCL_HUGELILYPAD"));
  walk.game().RunFor(1500);
  EXPECT_EQ(walk.State("SCL_HUGELILYPAD"), 0);
  EXPECT_EQ(walk.State("SCL_BASSOONPLACED"), 9);
  EXPECT_EQ(walk.State("SCL_PICCOLOPLAYER"), 5);
  // The others in any order; the quartet waits for the fourth.
  ASSERT_NO_FATAL_FAILURE(Carry(walk, "SCL_FLUTEPLAYER", "SCL_MEDIUMLILYPAD"));
  ASSERT_NO_FATAL_FAILURE(Carry(walk, "SCL_CLARINETPLAYER", "SCL_LARGELILYPAD"));
  ASSERT_NO_FATAL_FAILURE(Carry(walk, "SCL_BASSOONPLAYER", "SCL_HUGELILYPAD"));
  EXPECT_EQ(walk.State("SCL_BASSOONPLAYER"), 10);
  EXPECT_EQ(walk.State("SCL_HUGELILYPAD"), 8);
  EXPECT_EQ(walk.State("SCL_BASSOONPLACED"), 8);
  walk.game().RunFor(7000);
  EXPECT_EQ(walk.State("SCL_NEUGLE"), 9) << "the neugle came before the quartet was complete";
  ASSERT_NO_FATAL_FAILURE(walk.TakeFromBar("SCL_PICCOLOPLAYER"));
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("SCL_SMALLLILYPAD"));
  EXPECT_EQ(walk.State("SCL_PICCOLOPLACED"), 8);
  walk.game().RunFor(2000);
  walk.Picture("adventure_SCL3_quartet");
  // The neugle rises 6000 ms after the last placement and stays 2000 ms on.
  walk.game().RunFor(3500);
  EXPECT_EQ(walk.State("SCL_NEUGLE"), 9);
  ASSERT_TRUE(walk.game().RunUntil([&] { return walk.State("SCL_NEUGLE") == 8; }, 4000));
  EXPECT_EQ(walk.State("SCL_NEUGLECARD"), 0);
  walk.TalkThrough();  // SCL3_CONVO_2, then the card blinks
  walk.Picture("adventure_SCL3_neugle");
  walk.ClickOn("SCL_NEUGLECARD");
  EXPECT_EQ(walk.State("SCL_NEUGLECARD"), 9);
  ASSERT_NO_FATAL_FAILURE(TakeCard(walk, kO2U));
  EXPECT_EQ(CurrentActivityIndex, 0) << "the adventure ended before the neugle's last words";
  walk.TalkThrough();  // SCL3_CONVO_3
}

// The potion of O2U gives the neugle its bubble; a double click on the
// bubble makes it dive once.
inline void PlayBubble(Walk& walk) {
  walk.TalkThrough();  // SCL4_CONVO_INTRO
  EXPECT_EQ(walk.State("SCL_BASSOONPLAYER"), 9);
  EXPECT_EQ(walk.State("SCL_NEUGLE"), 0);
  walk.Picture("adventure_SCL4_start");
  // A wrong potion on the neugle only fizzles.
  ASSERT_NO_FATAL_FAILURE(walk.UsePotion(kSweetDreams, "SCL_NEUGLE"));
  walk.game().RunFor(1000);
  EXPECT_EQ(walk.State("SCL_NEUGLEBUBBLE"), 9);
  ASSERT_NO_FATAL_FAILURE(walk.UsePotion(kO2U, "SCL_NEUGLE"));
  ASSERT_TRUE(walk.game().RunUntil([&] { return walk.State("SCL_NEUGLEBUBBLE") == 0; }, 2000));
  walk.game().RunFor(300);
  walk.Picture("adventure_SCL4_bubble");
  const CGameBaseObject* bubble = walk.Layer().scene()->FindObject(Id("SCL_NEUGLEBUBBLE"));
  const std::optional<POINT> at = game_test::PointOn(walk.Layer(), *bubble);
  ASSERT_TRUE(at.has_value());
  walk.game().DoubleClick(at->x, at->y);
  walk.game().Frame();
  EXPECT_EQ(walk.State("SCL_NEUGLEBUBBLE"), 8) << "the bubble takes one click";
  walk.game().RunFor(1200);
  EXPECT_EQ(walk.State("SCL_NEUGLE"), 9);
  EXPECT_EQ(walk.State("SCL_NEUGLEBUBBLE"), 9);
}

// The submersible surfaces; its hatch opens on the card and the book.
inline void PlaySubmersible(Walk& walk) {
  EXPECT_EQ(walk.State("SCL_HATCHCLOSED"), 9);
  walk.TalkThrough();  // SCL5_CONVO_1, once the submersible is up
  EXPECT_EQ(walk.State("SCL_SUBMERSIBLE"), 8);
  EXPECT_EQ(walk.State("SCL_HATCHCLOSED"), 0);
  walk.Picture("adventure_SCL5_start");
  walk.ClickOn("SCL_HATCHCLOSED");
  EXPECT_EQ(walk.State("SCL_HATCHOPEN"), 8);
  EXPECT_EQ(walk.State("SCL_CARD"), 8);
  EXPECT_EQ(walk.State("SCL_LITTLEGNOMEFACTS"), 0);
  walk.game().RunFor(300);
  walk.Picture("adventure_SCL5_hatch");
  walk.ClickOn("SCL_LITTLEGNOMEFACTS");
  EXPECT_EQ(walk.State("SCL_LITTLEGNOMEFACTS"), 9);
  EXPECT_EQ(walk.State("SCL_CARD"), 9);
  walk.game().RunFor(1500);
  walk.Picture("adventure_SCL5_book");
  ASSERT_NO_FATAL_FAILURE(TakeCard(walk, kStickyFingers));
}

// ---- The Dell of Violets ---------------------------------------------------------------------

constexpr const char* kBedsInPlayOrder[] = {"DVI_REDBUDS", "DVI_WHITEBUDS", "DVI_PINKBUDS", "DVI_YELLOWBUDS"};
constexpr const char* kBlooms[] = {"DVI_REDBLOOMS", "DVI_WHITEBLOOM", "DVI_PINKBLOOMS", "DVI_YELLOWBLOOMS"};

// The beds watered one after the other with the pitcher held, the
// ladybugs that come out carried to the racetrack, until the close-up of
// the race is in front and its keeper has spoken.
inline void OpenTheRace(Walk& walk) {
  walk.TalkThrough();  // DVI3_CONVO_1
  walk.Picture("adventure_DVI3_start");
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("DVI_PITCHER"));
  ASSERT_NO_FATAL_FAILURE(walk.TakeFromBar("DVI_PITCHER"));
  // A ladybug clicked with the pitcher held is not taken: none is out yet,
  // and the buds want water.
  for (size_t i = 0; i < std::size(kBedsInPlayOrder); ++i) {
    SCOPED_TRACE(kBedsInPlayOrder[i]);
    ASSERT_NO_FATAL_FAILURE(walk.ClickOn(kBedsInPlayOrder[i]));
    walk.game().RunFor(500);
    EXPECT_EQ(walk.State(kBedsInPlayOrder[i]), 0) << "the bed blooms only when the pouring is done";
    walk.game().RunFor(1100);
    EXPECT_EQ(walk.State(kBedsInPlayOrder[i]), 9);
    EXPECT_EQ(walk.State(kBlooms[i]), 8);
    if (i == 0) walk.Picture("adventure_DVI3_watered");
  }
  EXPECT_EQ(walk.State("DVI_PITCHER"), 10) << "the pitcher is used up after the fourth bed";
  walk.game().RunFor(1200);
  for (const char* ladybug : {"DVI_LADYBUG01", "DVI_LADYBUG02", "DVI_LADYBUG03", "DVI_LADYBUG04"})
    EXPECT_EQ(walk.State(ladybug), 0) << ladybug;
  walk.Picture("adventure_DVI3_ladybugs");
  for (const char* ladybug : {"DVI_LADYBUG02", "DVI_LADYBUG04", "DVI_LADYBUG01", "DVI_LADYBUG03"}) {
    SCOPED_TRACE(ladybug);
    EXPECT_EQ(walk.Layer().ActiveZoom, -1) << "the close-up opened before the fourth ladybug";
    ASSERT_NO_FATAL_FAILURE(Carry(walk, ladybug, "DVI_RACETRACK"));
    EXPECT_EQ(walk.State(ladybug), 10);
  }
  EXPECT_EQ(walk.State("DVI_LADYBUGRACING03"), 8);
  EXPECT_EQ(walk.State("DVI_RACETRACK"), 8);
  ASSERT_TRUE(walk.game().RunUntil([&] { return walk.Layer().ActiveZoom == 1; }, 3000));
  walk.TalkThrough();  // DVI3_CONVO_2
  walk.Picture("adventure_DVI3_closeup");
}

// Whether a racer is drawn at the finish of its lane (1..4) in the
// close-up, where only the one on the winner's course is 2700 ms into the
// race: a pixel of a ladybug's red shell there.
inline bool RacerAtFinish(GameDriver& game, int racer) {
  const int lane = 160 + 100 * (racer - 1);
  for (int y = lane - 20; y <= lane + 20; y += 4) {
    for (int x = 770; x <= 840; x += 2) {
      const uint32_t pixel = game.PixelAt(x, y);
      const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
      if (r > 180 && g < 90 && b < 80) return true;
    }
  }
  return false;
}

// The bet on the racer (1..4): the chosen one runs the winner's course and
// comes in first; the keeper speaks only once the last run has ended.
inline void BetOn(Walk& walk, int racer) {
  const std::string name = "DVIP_LADYBUG0" + std::to_string(racer);
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn(name.c_str()));
  EXPECT_EQ(walk.State(name.c_str()), 9);
  walk.game().RunFor(2700);
  if (racer == 1) walk.Picture("adventure_DVI3_race");
  for (int r = 1; r <= 4; ++r) {
    EXPECT_EQ(RacerAtFinish(walk.game(), r), r == racer) << "racer " << r << " with a bet on " << racer;
  }
  walk.game().RunFor(1200);
  CGameZandricScreen& screen = *dynamic_cast<CGameZandricScreen*>(walk.game().TopScreen());
  EXPECT_FALSE(screen.effects_->IsShowingLine()) << "the keeper spoke before the race was over";
  walk.TalkThrough();  // DVI3_CONVO_3
}

inline void PlayDell(Walk& walk) {
  ASSERT_NO_FATAL_FAILURE(OpenTheRace(walk));
  ASSERT_NO_FATAL_FAILURE(BetOn(walk, 1));
  EXPECT_FALSE(CurrentUser.Progress.Working.PotionCardAcquired[kNarcissusCard]) << "the card came before the words";
  ASSERT_NO_FATAL_FAILURE(TakeCard(walk, kNarcissusCard));
}

// ---- Gullible's Hearth -------------------------------------------------------------------------

// The tea brewed step by step, the potion stirred in, the mug handed to
// Gullible, and his book's card taken.
inline void PlayHearth(Walk& walk) {
  walk.TalkThrough();  // GUH1_CONVO_ADVENTURE
  EXPECT_EQ(walk.State("GUH_GULLIBLEMASK"), 1);
  walk.Picture("adventure_GUH1_start");
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("GUH_TEA"));
  EXPECT_EQ(walk.State("GUH_TEA"), 8);
  EXPECT_EQ(walk.State("GUH_TEABAG"), 5);
  ASSERT_NO_FATAL_FAILURE(Carry(walk, "GUH_EMPTYLADLE", "GUH_CAULDRONMASK"));
  EXPECT_EQ(walk.State("GUH_EMPTYLADLE"), 10);
  ASSERT_TRUE(walk.game().RunUntil([&] { return walk.State("GUH_FULLLADLE") == 5; }, 3000));
  // The potion is too soon for an empty cup: it fizzles and nothing changes.
  ASSERT_NO_FATAL_FAILURE(walk.UsePotion(kResolveDissolve, "GUH_CUPEMPTY"));
  walk.game().RunFor(800);
  EXPECT_EQ(walk.State("GUH_CUPEMPTY"), 0);
  EXPECT_EQ(walk.State("GUH_POTIONFILLEDMUG"), 9);
  ASSERT_NO_FATAL_FAILURE(walk.TakeFromBar("GUH_TEABAG"));
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("GUH_CUPEMPTY"));
  EXPECT_EQ(walk.State("GUH_CUPEMPTY"), 9);
  EXPECT_EQ(walk.State("GUH_CUPTEABAG"), 0);
  ASSERT_NO_FATAL_FAILURE(walk.TakeFromBar("GUH_FULLLADLE"));
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("GUH_CUPTEABAG"));
  EXPECT_EQ(walk.State("GUH_FULLLADLE"), 10);
  walk.game().RunFor(700);
  walk.Picture("adventure_GUH1_pour");
  // The tea brews by itself, each picture of the cup over the last.
  ASSERT_TRUE(walk.game().RunUntil([&] { return walk.State("GUH_CUPBREWEDREADY") == 0; }, 5000));
  walk.game().RunFor(700);
  for (const char* cup : {"GUH_CUPTEABAG", "GUH_CUPWATER", "GUH_CUPTEABREW"}) EXPECT_EQ(walk.State(cup), 9) << cup;
  walk.Picture("adventure_GUH1_brewed");
  ASSERT_NO_FATAL_FAILURE(walk.UsePotion(kResolveDissolve, "GUH_CUPBREWEDREADY"));
  walk.game().RunFor(700);
  EXPECT_EQ(walk.State("GUH_CUPBREWEDREADY"), 9);
  EXPECT_EQ(walk.State("GUH_POTIONFILLEDMUG"), 0);
  // The book keeps its secret while Gullible remembers.
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("GUH_BOOK"));
  EXPECT_EQ(walk.State("GUH_OPENBOOK"), 9);
  ASSERT_NO_FATAL_FAILURE(Carry(walk, "GUH_POTIONFILLEDMUG", "GUH_GULLIBLEMASK"));
  EXPECT_EQ(walk.State("GUH_POTIONFILLEDMUG"), 10);
  EXPECT_EQ(walk.State("GUH_GULLIBLEMASK"), 8);
  walk.game().RunFor(600);
  walk.Picture("adventure_GUH1_drinking");
  ASSERT_TRUE(walk.game().RunUntil([&] { return walk.State("GUH_ARMAFTERDRINK") == 8; }, 3000));
  walk.TalkThrough();  // GUH1_CONVO_POTION_CARD
  EXPECT_EQ(walk.State("GUH_GULLIBLEFACE"), 9);
  EXPECT_EQ(walk.State("GUH_EYESDRINK"), 9);
  walk.Picture("adventure_GUH1_forgotten");
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("GUH_BOOK"));
  EXPECT_EQ(walk.State("GUH_OPENBOOK"), 8);
  EXPECT_EQ(walk.State("GUH_POTIONCARD"), 8);
  walk.game().RunFor(700);
  walk.Picture("adventure_GUH1_book");
  // Acquired and shown first; the potion in progress changes only when
  // the scene is left, after the card has closed.
  ASSERT_NO_FATAL_FAILURE(TakeCard(walk, kShrinkCard));
  ASSERT_TRUE(walk.game().RunUntil([&] { return CurrentUser.Progress.Working.InProgressPotion == kShrinkCard; }, 2000));
}

}  // namespace game_test::scl_dvi_guh
