// The rules of scene play that stand apart from the screen: what an
// activity gives when it ends, which music a place plays, when wild clicks
// bring the penalty, and what a row of the find list says.
#include <gtest/gtest.h>

#include <string>

#include "gamedata/players/progress_data.h"
#include "gamedata/scene/scene_objects.h"
#include "gamedata/scene/scene_visits.h"
#include "gamedata/tables/potion_tables.h"
#include "play/layer/rapid_clicks.h"
#include "play/layer/rewards.h"
#include "play/panels/inventory_panels.h"
#include "play/screens/scene_music.h"
#include "runtime/resources/resource_manager.h"

namespace {

int32_t Ingredient(const char* name) {
  return FindIngredientIndex(name);
}

// The first potion whose recipe holds an ingredient the lab has from the
// start, and that ingredient.
bool PotionWithSkippedIngredient(int32_t& potion, int32_t& skipped) {
  // The loop counter is the caller's own variable, so on a match it already holds the potion
  // found. When nothing matches, potion is left at kPotionCount, skipped is untouched and the
  // result is false, so neither may be used as an index without checking the result.
  for (potion = 0; potion < kPotionCount; ++potion) {
    for (int32_t ingredient : SkippedIngredients[potion]) {
      if (ingredient != kNoIngredient) {
        skipped = ingredient;
        return true;
      }
    }
  }
  return false;
}

TEST(ActivityRewards, GoIntoTheProgress) {
  const int32_t dandelions = Ingredient("INGREDIENT_DANDELIONS");
  struct Case {
    const char* what;
    int32_t ingredient;
    int32_t card;
    int32_t potion;
    // Also the index of the set that is checked, so a case with collected true must name a real
    // potion here and not kNoPotion.
    int32_t in_progress_before;
    // Expected: the in-progress potion's collected set holds the ingredient,
    // and the card and potion marks.
    bool collected;
  };
  const Case cases[] = {
      {"an ingredient for the potion in progress", dandelions, kNoPotion, kNoPotion, 3, true},
      {"an ingredient without a potion in progress", dandelions, kNoPotion, kNoPotion, kNoPotion, false},
      {"the ingredient 1, never recorded", 1, kNoPotion, kNoPotion, 3, false},
      {"no ingredient", kNoIngredient, kNoPotion, kNoPotion, 3, false},
      {"a card", kNoIngredient, 5, kNoPotion, kNoPotion, false},
      {"a potion", kNoIngredient, kNoPotion, 7, kNoPotion, false},
  };
  for (const Case& c : cases) {
    ProgressRecord progress;
    progress.Reset();
    progress.InProgressPotion = c.in_progress_before;
    CActivityHiddenObject activity;
    activity.ingredient_ = c.ingredient;
    activity.potion_card_ = c.card;
    activity.potion_ = c.potion;
    ApplyActivityRewards(activity, progress);
    // The sum runs over the sets of all potions, so an ingredient that lands with the wrong potion
    // is noticed too: the right set must hold it, and the total must be exactly 1.
    size_t collected = 0;
    for (const auto& set : progress.CollectedIngredients) collected += set.size();
    if (c.collected) {
      EXPECT_EQ(progress.CollectedIngredients[c.in_progress_before].count(c.ingredient), 1u) << c.what;
      EXPECT_EQ(collected, 1u) << c.what;
    } else {
      EXPECT_EQ(collected, 0u) << c.what;
    }
    if (c.card != kNoPotion) {
      EXPECT_TRUE(progress.PotionCardAcquired[c.card]) << c.what;
    }
    // LastAcquiredPotion follows the potion and not the card: the case with card 5 still expects
    // kNoPotion here, the one with potion 7 expects 7.
    if (c.potion != kNoPotion) {
      EXPECT_TRUE(progress.PotionAcquired[c.potion]) << c.what;
      EXPECT_EQ(progress.LastAcquiredPotion, c.potion) << c.what;
    } else {
      EXPECT_EQ(progress.LastAcquiredPotion, kNoPotion) << c.what;
    }
  }
}

TEST(ActivityRewards, APotionSetInProgressHasItsSkippedIngredientsAtOnce) {
  int32_t potion = 0;
  int32_t skipped = 0;
  ASSERT_TRUE(PotionWithSkippedIngredient(potion, skipped));
  ProgressRecord progress;
  progress.Reset();
  // The potion comes with the activity, and its ingredient goes to it.
  CActivityHiddenObject activity;
  // The potion has to be set before the ingredient is handed out. As the cases above show, an
  // ingredient given while no potion is in progress is recorded nowhere, and the count of it below
  // would then be 0.
  activity.has_in_progress_potion_ = true;
  activity.in_progress_potion_ = potion;
  activity.ingredient_ = Ingredient("INGREDIENT_DANDELIONS");
  ApplyActivityRewards(activity, progress);
  EXPECT_EQ(progress.InProgressPotion, potion);
  EXPECT_EQ(progress.CollectedIngredients[potion].count(skipped), 1u);
  EXPECT_EQ(progress.CollectedIngredients[potion].count(activity.ingredient_), 1u);
  // None in progress takes nothing.
  SetInProgressPotion(kNoPotion, progress);
  EXPECT_EQ(progress.InProgressPotion, kNoPotion);
}

TEST(SceneMusic, TheSecondVisitOfTheWetlandsHearsOnlyItsBirdsong) {
  struct Case {
    int32_t scene;
    int32_t visit;
    size_t tracks;
    const char* first_track;
    const char* ambience;
    size_t one_shots;
  };
  // Visits count from 0, so the second visit is visit 1. Scene 0 has a single track on visit 1 and
  // the usual fifteen on visit 0, while its ambience and its eleven one-shots stay the same.
  const Case cases[] = {
      {0, 1, 1, "MUSIC_ADA_BIRDS", "ENV_WETLANDS", 11}, {0, 0, 15, "MUSIC_1", "ENV_WETLANDS", 11},
      {3, 0, 15, "MUSIC_1", "ENV_FOREST", 11},          {4, 2, 15, "MUSIC_1", "ENV_CAVE", 10},
      {28, 0, 15, "MUSIC_1", "ENV_FOREST", 0},          {29, 1, 15, "MUSIC_1", "ENV_LAB", 10},
      {57, 0, 15, "MUSIC_1", "ENV_FOREST", 0},
  };
  for (const Case& c : cases) {
    const SceneMusic music = ChooseSceneMusic(c.scene, c.visit);
    // The size is asserted, not just expected, because the next lines read the first track and its
    // time, which an empty list does not have.
    ASSERT_EQ(music.tracks.size(), c.tracks) << c.scene;
    EXPECT_EQ(music.tracks[0], CSMResourceManager::GetResourceId(c.first_track)) << c.scene;
    EXPECT_EQ(music.seconds[0], c.tracks == 1 ? 44 : 45) << c.scene;
    ASSERT_EQ(music.ambience.size(), 1u);
    EXPECT_EQ(music.ambience[0], CSMResourceManager::GetResourceId(c.ambience)) << c.scene;
    EXPECT_EQ(music.one_shots.size(), c.one_shots) << c.scene;
  }
  // The fifteen tracks in order, with their times; the unnamed one-shots
  // keep their numbers.
  const SceneMusic travel = ChooseSceneMusic(3, 0);
  EXPECT_EQ(travel.tracks[14], CSMResourceManager::GetResourceId("MUSIC_15"));
  EXPECT_EQ(travel.seconds[4], 68);
  EXPECT_EQ(ChooseSceneMusic(11, 0).one_shots[3], 1705);
  EXPECT_EQ(ChooseSceneMusic(22, 0).one_shots[1], 1721);
}

// The cases pin the window from both sides: misses at 1000 and 2499 lie 1499 apart and bring the
// penalty, misses at 0 and 1500 do not.
TEST(RapidClicks, FourMissesWithinTheWindowBringThePenalty) {
  struct Case {
    const char* what;
    std::vector<int32_t> times;
    bool counting;
    // The index of the miss that brings the penalty, -1 for none.
    int penalty_at;
  };
  const Case cases[] = {
      {"four quick misses", {0, 300, 600, 900}, true, 3},
      {"three quick misses", {0, 300, 600}, true, -1},
      {"four misses a little too slow", {0, 500, 1000, 1500}, true, -1},
      {"the last four of five count", {0, 2000, 2300, 2600, 2900}, true, 4},
      {"just within the window", {1000, 1100, 1200, 2499}, true, 3},
      {"a layer without the penalty", {0, 100, 200, 300, 400}, false, -1},
  };
  for (const Case& c : cases) {
    // A new ring for each case, since the times start over and misses left from the case before
    // would be counted in.
    RapidClickRing ring;
    int penalty = -1;
    for (size_t i = 0; i < c.times.size(); ++i) {
      // Record stands first in the condition so that it sees each miss, also those after the
      // penalty. With five misses at 0, 2000, 2300, 2600 and 2900 the fourth closes a span of 2600
      // and gives nothing; the fifth closes one of 900, so the index is 4.
      if (ring.Record(c.times[i], c.counting) && penalty < 0) penalty = static_cast<int>(i);
    }
    EXPECT_EQ(penalty, c.penalty_at) << c.what;
  }
}

TEST(FindListRows, AGroupOfThreeCountsDownThenShowsItsTotal) {
  CCollectionObject leader;
  CCollectionObject second;
  CCollectionObject third;
  leader.display_name_ = "Feathers";
  leader.group_ = 1;
  second.group_ = third.group_ = 2;
  // The group is a chain of plain pointers from the leader on. The row is described from the
  // leader, so its count has to follow these links.
  leader.next_in_group_ = &second;
  second.next_in_group_ = &third;
  const char* texts[] = {"Feathers (3)", "Feathers (2)", "Feathers (1)", "Feathers (3)"};
  // The leader is found second, not last, to show that the row keeps its name and its count while
  // the leader itself is already hidden.
  CCollectionObject* pieces[] = {&second, &leader, &third};
  // Four rounds for three pieces: each round checks the row first and then hides one piece, and
  // the last round only checks. With none left the text goes back to the total, "Feathers (3)".
  for (int found = 0; found <= 3; ++found) {
    const FindRow row = DescribeFindRow(&leader);
    EXPECT_EQ(row.total, 3);
    EXPECT_EQ(row.left, 3 - found);
    EXPECT_EQ(row.text.str(), texts[found]);
    if (found < 3) pieces[found]->visible_ = false;
  }
  // A single object, and an empty row.
  CCollectionObject key;
  key.display_name_ = "Iron Key";
  EXPECT_EQ(DescribeFindRow(&key).text.str(), "Iron Key");
  key.visible_ = false;
  EXPECT_EQ(DescribeFindRow(&key).left, 0);
  EXPECT_EQ(DescribeFindRow(nullptr).total, 0);
}

}  // namespace
