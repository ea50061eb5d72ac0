// The walk-throughs of Adalwyn Abbey, the Crescent Library and the Moonlit Dell, played by clicks at drawn pixels: by the
// scene's own script test and by the story run.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/scene_walk.h"
#include "play/hints/hint_text_effect.h"

namespace game_test::ada_ccl_mdd {

constexpr int32_t kResolveDissolve = 0;
constexpr int32_t kHoiPolloi = 3;
constexpr int32_t kSweetDreams = 5;
constexpr int32_t kCryUncle = 7;

// The item, taken from the bar unless it is already held, used on the
// object.
inline void Use(Walk& walk, const char* item, const char* object) {
  if (walk.Held() != Id(item)) {
    ASSERT_NO_FATAL_FAILURE(walk.TakeFromBar(item));
  }
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn(object));
}

// ---- Adalwyn Abbey ------------------------------------------------------------------------------

// The hut is unlocked and the three eggs go back to their nests.
inline void CalmTheParrots(Walk& walk) {
  // The door does not open by hand, and an upset parrot only squawks.
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("ADA_DOORLOCKED"));
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("ADA_PARROTGREENUPSET01"));
  EXPECT_EQ(walk.State("ADA_DOORLOCKED"), 0);
  EXPECT_EQ(walk.State("ADA_PARROTGREENUPSET01"), 0);
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("ADA_KEY"));
  EXPECT_EQ(walk.State("ADA_KEY"), 5);
  ASSERT_NO_FATAL_FAILURE(Use(walk, "ADA_KEY", "ADA_LOCK"));
  EXPECT_EQ(walk.State("ADA_KEY"), 10);
  ASSERT_TRUE(walk.WaitForState("ADA_DOORLOCKED", 9));
  ASSERT_TRUE(walk.WaitForState("ADA_DOOROPEN", 8));
  EXPECT_EQ(walk.State("ADA_LOCK"), 8);
  walk.game().RunFor(300);
  walk.Picture("adventure_ADA2_hut_open");
  struct Egg {
    const char* egg;
    const char* nest;
    const char* wrong_nest;
    const char* calm;
  };
  for (const Egg& egg : {Egg{"ADA_PINKEGG", "ADA_NESTPINK", "ADA_NESTBLUE", "ADA_PARROTSPINKCALM"},
                         Egg{"ADA_GREENEGG", "ADA_NESTGREEN", "ADA_NESTPINK", "ADA_PARROTSGREENCALM"},
                         Egg{"ADA_BLUEEGG", "ADA_NESTBLUE", "ADA_NESTGREEN", "ADA_PARROTBLUECALM"}}) {
    SCOPED_TRACE(egg.egg);
    ASSERT_NO_FATAL_FAILURE(walk.ClickOn(egg.egg));
    EXPECT_EQ(walk.State(egg.egg), 5);
    // Each egg fits only the nest of its colour.
    if (walk.State(egg.wrong_nest) == 0) {
      ASSERT_NO_FATAL_FAILURE(Use(walk, egg.egg, egg.wrong_nest));
      EXPECT_EQ(walk.State(egg.egg), 5);
      EXPECT_EQ(walk.State(egg.wrong_nest), 0);
      walk.game().RunFor(1500);
    }
    ASSERT_NO_FATAL_FAILURE(Use(walk, egg.egg, egg.nest));
    EXPECT_EQ(walk.State(egg.egg), 10);
    EXPECT_EQ(walk.State(egg.nest), 8);
    ASSERT_TRUE(walk.WaitForState(egg.calm, 8, 2000));
  }
  EXPECT_EQ(walk.State("ADA_PARROTPINKTAIL01"), 9);
}

// Fish food on the pond, the net through the fish, the haul to the flamingo.
inline void FeedTheFlamingo(Walk& walk) {
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("ADA_FLAMINGOFLUSTERED02"));
  EXPECT_EQ(walk.State("ADA_FLAMINGOFLUSTERED02"), 0);
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("ADA_FISHFOOD"));
  ASSERT_NO_FATAL_FAILURE(Use(walk, "ADA_FISHFOOD", "ADA_WATERMASK"));
  EXPECT_EQ(walk.State("ADA_FISHFOOD"), 10);
  EXPECT_EQ(walk.State("ADA_WATERMASK"), 9);
  ASSERT_TRUE(walk.WaitForState("ADA_FISH03", 0));
  walk.Picture("adventure_ADA2_fish");
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("ADA_FISHINGNET"));
  ASSERT_NO_FATAL_FAILURE(Use(walk, "ADA_FISHINGNET", "ADA_FISH02"));
  EXPECT_EQ(walk.State("ADA_FISHINGNET"), 10);
  // All three fish go, whichever was scooped; the haul flies into the bar.
  ASSERT_TRUE(walk.WaitForState("ADA_FISH01", 9, 3000));
  EXPECT_EQ(walk.State("ADA_FISH03"), 9);
  ASSERT_TRUE(walk.WaitForState("ADA_FISHHAUL", 5));
  ASSERT_NO_FATAL_FAILURE(Use(walk, "ADA_FISHHAUL", "ADA_FLAMINGOFLUSTERED02"));
  // The haul is eaten: it leaves the bar and the pointer.
  EXPECT_EQ(walk.Screen().bar_->FindItemSlot(Id("ADA_FISHHAUL")), nullptr);
  EXPECT_EQ(walk.Held(), -1);
  if (CurrentActivityIndex == 0) {
    EXPECT_EQ(walk.Layer().GetScriptVar("ADA_FLAMINGOASLEEP02"), 1);
    ASSERT_TRUE(walk.WaitForState("ADA_FLAMINGOSLEEPING02", 8, 2000));
  }
}

inline void PlayDell(Walk& walk, bool flamingo_first) {
  walk.TalkThrough();  // ADA2_CONVO_INTRO
  EXPECT_EQ(walk.State("ADA_WATERMASK"), 1);
  walk.Picture("adventure_ADA2_start");
  if (flamingo_first) {
    ASSERT_NO_FATAL_FAILURE(FeedTheFlamingo(walk));
    walk.game().RunFor(1000);
    EXPECT_EQ(CurrentActivityIndex, 0) << "the parrots are still upset";
    ASSERT_NO_FATAL_FAILURE(CalmTheParrots(walk));
  } else {
    ASSERT_NO_FATAL_FAILURE(CalmTheParrots(walk));
    walk.game().RunFor(1000);
    EXPECT_EQ(CurrentActivityIndex, 0) << "the flamingo is still awake";
    walk.Picture("adventure_ADA2_parrots_calm");
    ASSERT_NO_FATAL_FAILURE(FeedTheFlamingo(walk));
  }
  walk.Picture("adventure_ADA2_done");
  // The last step ended the adventure, once: its gathering stays on.
  ASSERT_TRUE(walk.game().RunUntil([] { return CurrentActivityIndex == 1; }, 3000));
  walk.game().RunFor(1500);
  EXPECT_EQ(CurrentActivityIndex, 1) << "the adventure ended more than once";
}
inline void PlayDellParrotsFirst(Walk& walk) { PlayDell(walk, false); }
inline void PlayDellFlamingoFirst(Walk& walk) { PlayDell(walk, true); }

// ---- The Library ---------------------------------------------------------------------------

// One pair tricked: the item taken (from its source when it has one) and
// given to the predator; until the pair has grumbled every click is
// swallowed; then the pair fades away.
struct Trick {
  const char* source;  // clicked to give the item, else null (the item itself is taken)
  const char* item;
  const char* target;
  const char* other;   // the pair's other predator
  const char* swallowed;  // an item whose click is swallowed while the trick plays
};
constexpr Trick kJackals{"CCL_MARBLES", "CCL_TRICKMARBLE", "CCL_JACKAL01", "CCL_JACKAL02", "CCL_TURKEYLEG"};
constexpr Trick kCoyotes{nullptr, "CCL_LOADEDDICE", "CCL_COYOTE01", "CCL_COYOTE02", "CCL_CROOKEDCUE"};
constexpr Trick kDingos{nullptr, "CCL_CROOKEDCUE", "CCL_DINGO02", "CCL_DINGO01", "CCL_MARBLES"};

inline void PlayTrick(Walk& walk, const Trick& trick) {
  SCOPED_TRACE(trick.item);
  // The predator is not fooled by an empty hand.
  if (walk.Held() == -1) {
    ASSERT_NO_FATAL_FAILURE(walk.ClickOn(trick.target));
    EXPECT_EQ(walk.State(trick.target), 0);
  }
  if (walk.State(trick.item) != 5) {
    ASSERT_NO_FATAL_FAILURE(walk.ClickOn(trick.source != nullptr ? trick.source : trick.item));
  }
  EXPECT_EQ(walk.State(trick.item), 5);
  ASSERT_NO_FATAL_FAILURE(Use(walk, trick.item, trick.target));
  EXPECT_EQ(walk.State(trick.item), 10);
  EXPECT_EQ(walk.State(trick.target), 8);
  EXPECT_EQ(walk.Layer().GetScriptVar("CCL2_BUSY"), 1);
  // While the trick plays out, a click that would take an item does nothing.
  walk.game().RunFor(600);
  const int before = walk.State(trick.swallowed);
  if (before == 0) {
    ASSERT_NO_FATAL_FAILURE(walk.ClickOn(trick.swallowed));
    EXPECT_EQ(walk.State(trick.swallowed), before);
  }
  // The pair grumbles after the howl and its mimic.
  ASSERT_TRUE(walk.game().RunUntil([&] { return walk.Screen().effects_->IsShowingLine(); }, 10000));
  walk.TalkThrough();
  EXPECT_EQ(walk.Layer().GetScriptVar("CCL2_BUSY"), 2);
  ASSERT_TRUE(walk.WaitForState(trick.target, 9, 2000));
  EXPECT_EQ(walk.State(trick.other), 9);
}

inline void BaitTheCrate(Walk& walk) {
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("CCL_TURKEYLEG"));
  ASSERT_NO_FATAL_FAILURE(Use(walk, "CCL_TURKEYLEG", "CCL_CRATE"));
  EXPECT_EQ(walk.State("CCL_TURKEYLEG"), 10);
  EXPECT_EQ(walk.State("CCL_CRATE"), 8);
  ASSERT_TRUE(walk.WaitForState("CCL_TURKEYBAIT", 8, 2000));
}

inline void PlayLibrary(Walk& walk, bool bait_first) {
  ASSERT_TRUE(walk.game().RunUntil([&] { return walk.Screen().effects_->IsShowingLine(); }, 5000));
  walk.game().RunFor(1000);
  walk.Picture("adventure_CCL2_talk");
  walk.TalkThrough();  // CCL2_CONVO_1
  walk.Picture("adventure_CCL2_start");
  if (bait_first) {
    ASSERT_NO_FATAL_FAILURE(BaitTheCrate(walk));
    walk.game().RunFor(1500);
    EXPECT_EQ(walk.State("CCL_KIDUHIDING"), 8) << "the kidu stays hidden while the predators watch";
    EXPECT_EQ(walk.State("CCL_CRATELID"), 8);
    // The loaded dice go into the bar even with the cue in hand.
    ASSERT_NO_FATAL_FAILURE(walk.ClickOn("CCL_CROOKEDCUE"));
    ASSERT_NO_FATAL_FAILURE(walk.TakeFromBar("CCL_CROOKEDCUE"));
    ASSERT_NO_FATAL_FAILURE(walk.ClickOn("CCL_LOADEDDICE"));
    EXPECT_EQ(walk.State("CCL_LOADEDDICE"), 5);
    for (const Trick* trick : {&kDingos, &kCoyotes, &kJackals}) ASSERT_NO_FATAL_FAILURE(PlayTrick(walk, *trick));
  } else {
    for (const Trick* trick : {&kJackals, &kCoyotes}) ASSERT_NO_FATAL_FAILURE(PlayTrick(walk, *trick));
    walk.game().RunFor(800);
    walk.Picture("adventure_CCL2_two_pairs_gone");
    ASSERT_NO_FATAL_FAILURE(PlayTrick(walk, kDingos));
  }
  // The third pair gone: the mockingbird shows, and the kidu comes out.
  EXPECT_EQ(walk.State("CCL_MOCKINGBIRD"), 8);
  ASSERT_TRUE(walk.WaitForState("CCL_KIDUHIDING", 9, 2000));
  if (!bait_first) {
    EXPECT_EQ(walk.State("CCL_KIDUCURIOUS"), 0);
    walk.Picture("adventure_CCL2_kidu_out");
    ASSERT_NO_FATAL_FAILURE(BaitTheCrate(walk));
  }
  // The kidu climbs in and the crate shuts; the presentation ends the adventure.
  ASSERT_TRUE(walk.WaitForState("CCL_CRATECLOSED", 8, 3000));
  EXPECT_EQ(walk.State("CCL_KIDUCURIOUS"), 9);
  EXPECT_EQ(walk.State("CCL_CRATELID"), 9);
  walk.game().RunFor(1200);
  walk.Picture("adventure_CCL2_caught");
  EXPECT_EQ(CurrentActivityIndex, 0) << "the presentation is still on";
}
inline void PlayLibraryBaitLast(Walk& walk) { PlayLibrary(walk, false); }
inline void PlayLibraryBaitFirst(Walk& walk) { PlayLibrary(walk, true); }

// ---- Meadow Dairy --------------------------------------------------------------------------

// The sprites of the first visit's gathering are out.
inline bool SpritesShown(Walk& walk) {
  return walk.Layer().scene()->FindObject(Id("MDD_SPRITE1"))->IsVisible();
}

// Hoi polloi cheers the mischief-maker up until it sleeps; its card is taken.
inline void PlayMischief(Walk& walk) {
  walk.TalkThrough();  // MDD1_CONVO_1
  EXPECT_EQ(walk.State("MDD_CLONESHALT"), 9);
  EXPECT_EQ(walk.State("MDD_BRIDGE"), 8);
  EXPECT_FALSE(SpritesShown(walk)) << "the sprites hide until the potion works";
  walk.Picture("adventure_MDD1_start");
  // A wrong potion fizzles, and nothing changes.
  ASSERT_NO_FATAL_FAILURE(walk.UsePotion(kResolveDissolve, "MDD_MISCHIEFHALT"));
  ASSERT_NE(walk.Screen().effects_->text_popup_, nullptr);
  EXPECT_EQ(walk.Screen().effects_->text_popup_->text_.str(), "That is not the right potion for this.");
  walk.game().RunFor(2500);
  EXPECT_EQ(walk.State("MDD_MISCHIEFHALT"), 0);
  EXPECT_FALSE(SpritesShown(walk));
  EXPECT_EQ(walk.State("MDD_POTIONCARD"), 9);
  ASSERT_NO_FATAL_FAILURE(walk.UsePotion(kHoiPolloi, "MDD_MISCHIEFHALT"));
  ASSERT_TRUE(walk.WaitForState("MDD_MISCHIEFSTAND", 8, 2000));
  EXPECT_EQ(walk.State("MDD_MISCHIEFHALT"), 9);
  EXPECT_TRUE(SpritesShown(walk));
  walk.Picture("adventure_MDD1_standing");
  walk.TalkThrough();  // MDD1_CONVO_2, then it falls asleep and the card shows
  ASSERT_TRUE(walk.WaitForState("MDD_POTIONCARD", 0, 3000));
  EXPECT_EQ(walk.State("MDD_MISCHIEFASLEEP"), 8);
  EXPECT_EQ(walk.State("MDD_SHADOWOL"), 8);
  walk.TalkThrough();  // MDD1_CONVO_3
  walk.Picture("adventure_MDD1_asleep");
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("MDD_POTIONCARD"));
  EXPECT_EQ(walk.State("MDD_POTIONCARD"), 9);
  walk.game().RunFor(1500);
  walk.Picture("adventure_MDD1_card");
  EXPECT_EQ(CurrentActivityIndex, 0) << "the card's presentation ends the adventure five seconds on";
  walk.game().RunFor(4000);
}

// Cry uncle sets the clones quarrelling; then the bridge is free.
inline void PlayClones(Walk& walk) {
  walk.TalkThrough();  // MDD2_CONVO_1
  EXPECT_EQ(walk.State("MDD_BRIDGE"), 0);
  walk.Picture("adventure_MDD2_start");
  // The bridge does nothing while the clones stand on it.
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("MDD_BRIDGE"));
  walk.game().RunFor(1500);
  EXPECT_EQ(CurrentActivityIndex, 0);
  ASSERT_NO_FATAL_FAILURE(walk.UsePotion(kHoiPolloi, "MDD_CLONESHALT"));
  walk.game().RunFor(2500);
  EXPECT_EQ(walk.State("MDD_CLONESHALT"), 0);
  EXPECT_EQ(walk.Layer().GetScriptVar("MDD2_POTION_USED"), 0);
  ASSERT_NO_FATAL_FAILURE(walk.UsePotion(kCryUncle, "MDD_CLONESHALT"));
  EXPECT_EQ(walk.Layer().GetScriptVar("MDD2_POTION_USED"), 1);
  ASSERT_TRUE(walk.WaitForState("MDD_CLONEFIGHT02", 8, 3000));
  EXPECT_EQ(walk.State("MDD_CLONESHALT"), 9);
  EXPECT_EQ(walk.State("MDD_MISCHIEFFIGHT"), 8);
  walk.TalkThrough();  // MDD2_CONVO_2
  walk.Picture("adventure_MDD2_quarrel");
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("MDD_BRIDGE"));
}

}  // namespace game_test::ada_ccl_mdd
