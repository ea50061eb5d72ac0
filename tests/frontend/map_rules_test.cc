// The map's rules apart from its screen: which story beat follows which
// place, what a beat does to the open locations, the picture table's
// entries, where SCN's special visits lead, and what the ingredient list
// counts as collected.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "frontend/map/ingredient_list.h"
#include "frontend/map/map_location_table.h"
#include "frontend/map/scene_indexes.h"
#include "frontend/map/story_beats.h"
#include "gamedata/players/progress_data.h"
#include "gamedata/tables/potion_tables.h"
#include "gamedata/tables/scene_codes.h"

namespace {

using namespace scene;
constexpr int32_t kLab = kLabSceneIndex;

TEST(StoryBeats, EachPlaceChoosesItsBeat) {
  struct Case {
    int32_t beat;
    int32_t scene, visit;
    std::vector<VisitPair> completed;
    bool card_of_potion_1 = false;
  };
  const Case cases[] = {
      {1, kLab, 0, {}},
      {2, kLab, 1, {}},
      {3, kGUH, 0, {}, true},
      {4, kLab, 2, {}},
      {4, kSRO, 2, {}},
      {5, kSRO, 2, {{kSRO, 2}}},
      {6, kLab, 3, {}},
      {7, kLab, 4, {}},
      {8, kRSM, 1, {{kRSM, 1}}},
      {9, kLab, 5, {}},
      {10, kLab, 6, {}},
      {11, kLab, 7, {}},
      {12, kLab, 8, {}},
      {13, kCCL, 1, {{kCCL, 1}}},
      {14, kLab, 9, {}},
      {15, kDVI, 2, {{kDVI, 2}}},
      {16, kFRP, 0, {{kPRS, 0}, {kTKS, 1}, {kFRP, 0}}},
      {16, kPRS, 0, {{kPRS, 0}, {kTKS, 1}, {kFRP, 0}}},
      {16, kTKS, 1, {{kPRS, 0}, {kTKS, 1}, {kFRP, 0}}},
      {17, kSCL, 2, {{kSCL, 2}}},
      {18, kLab, 10, {}},
      {19, kLab, 11, {}},
      {20, kSCL, 4, {{kSCL, 4}}},
      {21, kLab, 12, {}},
      {22, kLab, 13, {}},
      {23, kLab, 14, {}},
      {24, kLab, 15, {}},
      // The conditions that are not met give no beat.
      {0, kGUH, 0, {}, false},
      {0, kRSM, 1, {}},
      {0, kCCL, 1, {}},
      {0, kDVI, 2, {}},
      {0, kFRP, 0, {{kFRP, 0}, {kPRS, 0}}},
      {0, kSCL, 2, {}},
      {0, kSCL, 4, {}},
      // Places without a beat.
      {0, kBMB, 0, {{kBMB, 0}}},
      {0, kSRO, 1, {{kSRO, 1}}},
      {0, kLab, 16, {}},
      {0, kLab, -1, {}},
      {0, 28, 0, {}},
  };
  for (const Case& c : cases) {
    CProgressData progress;
    for (const VisitPair& done : c.completed) progress.MarkVisitCompleted(done.first, done.second);
    progress.Working.PotionCardAcquired[1] = c.card_of_potion_1;
    bool seen[story::kStoryBeatSlots] = {};
    EXPECT_EQ(ChooseStoryBeat(c.scene, c.visit, progress, seen), c.beat)
        << "scene " << c.scene << " visit " << c.visit;
    // A beat already seen is never chosen again.
    if (c.beat != 0) {
      seen[c.beat] = true;
      EXPECT_EQ(ChooseStoryBeat(c.scene, c.visit, progress, seen), 0) << "beat " << c.beat << " seen";
    }
  }
}

// Every beat's row: what it arrives with and what it opens.
TEST(StoryBeats, TheTableOfBeats) {
  for (int32_t beat = 1; beat <= story::kStoryBeatCount; ++beat) {
    const story::StoryBeat& row = story::GetStoryBeat(beat);
    const bool bowl_alone = beat == 9 || beat == 10 || beat == 11 || beat == 14 || beat == 15 || beat == 18 ||
                            beat == 19 || beat == 24;
    EXPECT_EQ(row.conversation == nullptr, bowl_alone) << beat;
    EXPECT_EQ(row.opening_count == 0, beat == 13) << beat;
  }
  EXPECT_EQ(story::GetStoryBeat(3).delay, 250);
  EXPECT_EQ(story::GetStoryBeat(5).delay, 4000);
  EXPECT_TRUE(story::GetStoryBeat(5).appear);
  EXPECT_EQ(story::GetStoryBeat(16).delay, 3000);
  EXPECT_TRUE(story::GetStoryBeat(16).appear);
  EXPECT_FALSE(story::GetStoryBeat(1).appear);
  EXPECT_EQ(story::GetStoryBeat(1).delay, -1);
  for (int32_t none : {0, -1, 25, 1000}) {
    EXPECT_EQ(story::GetStoryBeat(none).conversation, nullptr) << none;
    EXPECT_EQ(story::GetStoryBeat(none).opening_count, 0) << none;
  }
}

// A progress with a few locations open and ingredients collected for two
// potions.
CProgressData FixtureProgress() {
  CProgressData progress;
  for (VisitPair open : {VisitPair{kBMB, 0}, VisitPair{kBTG, 1}, VisitPair{kGUH, 0}, VisitPair{kSRO, 1}}) {
    progress.Working.LocationFlags[open.first] = true;
    progress.UpdateOpenLocation(open.first, open.second, true);
  }
  for (int32_t potion : {3, 9}) {
    progress.Working.CollectedIngredients[potion] = {5, 18, 44, 45};
  }
  return progress;
}

std::vector<VisitPair> Open(const CProgressData& progress) {
  return progress.Working.OpenLocations;
}

TEST(StoryBeats, ABeatChangesTheOpenLocations) {
  std::set<VisitPair> fresh;
  // A beat that adds: the open list stays, the new pairs are for the
  // reveal (the map writes them when it reveals).
  CProgressData adds = FixtureProgress();
  story::ApplyStoryBeat(6, adds, fresh);
  EXPECT_EQ(Open(adds), Open(FixtureProgress()));
  EXPECT_EQ(fresh, (std::set<VisitPair>{{kBMB, 0}, {kNBF, 0}, {kWWS, 0}, {kBDD, 1}, {kADA, 1}}));
  // A beat that clears: nothing stays open but what it opens.
  CProgressData clears = FixtureProgress();
  story::ApplyStoryBeat(3, clears, fresh);
  EXPECT_TRUE(Open(clears).empty());
  EXPECT_FALSE(clears.Working.LocationFlags[kBMB]);
  EXPECT_EQ(fresh, (std::set<VisitPair>{{kGUH, 1}, {kCCL, 0}, {kMMG, 0}, {kADA, 0}}));
  // Beat 12 moves BTG on to its third visit at once, at the end of the list.
  CProgressData moves = FixtureProgress();
  story::ApplyStoryBeat(12, moves, fresh);
  EXPECT_EQ(Open(moves), (std::vector<VisitPair>{{kBMB, 0}, {kGUH, 0}, {kSRO, 1}, {kBTG, 2}}));
  EXPECT_EQ(fresh, (std::set<VisitPair>{{kCCL, 1}}));
  // Beat 23 also takes three ingredients out of every potion's set.
  CProgressData dragon = FixtureProgress();
  story::ApplyStoryBeat(23, dragon, fresh);
  EXPECT_TRUE(Open(dragon).empty());
  for (int32_t potion : {3, 9}) EXPECT_EQ(dragon.Working.CollectedIngredients[potion], std::set<int32_t>{5});
  EXPECT_EQ(fresh, (std::set<VisitPair>{{kTKS, 2}, {kWWS, 2}, {kSRO, 3}}));
  // Beats 13 and 0 change nothing and open nothing.
  for (int32_t quiet : {13, 0}) {
    CProgressData same = FixtureProgress();
    fresh = {{kADA, 0}};
    story::ApplyStoryBeat(quiet, same, fresh);
    EXPECT_TRUE(fresh.empty()) << quiet;
    EXPECT_EQ(same.Working, FixtureProgress().Working) << quiet;
  }
}

TEST(MapTable, EntryOfEachLocation) {
  struct Case {
    int32_t location, visit, entry;
  };
  const Case cases[] = {
      {kADA, 0, 0},  {kQMA, 3, 19}, {kRSM, 0, 20}, {kRSM, 1, 21}, {kRSM, 2, 22},
      // RSM's visits outside its three pictures take the nearest.
      {kRSM, 3, 22}, {kRSM, -1, 20}, {kRSM, 101, 22},
      {kRCG, 0, 23}, {kSCL, 2, 24}, {kSCN, 100, 25}, {kSCN, 101, 25}, {kTRB, 1, 28}, {kWWS, 2, 29},
      // Numbers that name no location.
      {28, 0, -1},   {29, 0, -1},   {-1, 0, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(map_table::EntryIndex(c.location, c.visit), c.entry) << c.location << " visit " << c.visit;
  }
  // The pictures the entries share.
  EXPECT_STREQ(map_table::kEntries[kRCG + 2].colour_image, map_table::kEntries[kBFI].colour_image);
  EXPECT_STREQ(map_table::kEntries[kTRB + 2].bw_image, "IMG_MAP_SCLFILL");
}

TEST(MapTable, SpecialVisitsAndTheirIngredients) {
  CProgressData progress;
  EXPECT_EQ(story::ResolveLocationVisit(kSCN, 100, progress), (VisitPair{kSCL, 2}));
  EXPECT_EQ(story::ResolveLocationVisit(kSCN, 101, progress), (VisitPair{kSCL, 3}));
  EXPECT_EQ(story::ResolveLocationVisit(kSCN, 1, progress), (VisitPair{kSCN, 1}));
  EXPECT_EQ(story::ResolveLocationVisit(kSCL, 100, progress), (VisitPair{kSCL, 100}));
  progress.MarkVisitCompleted(kSCL, 3);
  EXPECT_EQ(story::ResolveLocationVisit(kSCN, 101, progress), (VisitPair{kSCN, 0}));

  struct Case {
    int32_t location, visit, ingredient;
  };
  const Case cases[] = {
      {kBDD, 1, 5},  {kBDD, 2, 10},  {kBTG, 1, 27}, {kBTG, 2, 27}, {kMDD, 1, 20},
      {kSCL, 2, 37}, {kSCL, 3, 37},  {kSCN, 100, 37},
      // Without the story's visits, nothing else yields an ingredient.
      {kBDD, 0, kNoIngredient}, {kSCN, 101, kNoIngredient}, {kBMB, 1, kNoIngredient},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(map_table::LocationIngredient(c.location, c.visit, progress, nullptr), c.ingredient)
        << c.location << " visit " << c.visit;
  }
}

TEST(IngredientList, WhatCountsAsCollected) {
  // Potion 1: slots 58 12 6 14 21 2, of which 2 and 58 the lab has.
  CProgressData progress;
  progress.Working.InProgressPotion = 1;
  progress.AddIngredientToInProgressPotion(12);
  progress.AddIngredientToInProgressPotion(6);
  // Potion 0, made already, had 57.
  progress.Working.PotionAcquired[0] = true;
  progress.Working.CollectedIngredients[0] = {57};
  const int32_t none[2] = {kNoIngredient, kNoIngredient};
  const int32_t arriving[2] = {12, kNoIngredient};
  struct Case {
    int32_t ingredient;
    const int32_t (&pending)[2];
    bool collected;
  };
  const Case cases[] = {
      {12, none, true},      {12, arriving, false},  // still flying to the list
      {6, none, true},       {58, none, true},       // the lab has it
      {2, arriving, true},   {14, none, false},      {57, none, true},  // of a potion made
      {21, none, false},     {kNoIngredient, none, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsIngredientCollectedOnMap(c.ingredient, c.pending, 1, progress), c.collected) << c.ingredient;
  }
  // The lab waits for every slot.
  EXPECT_FALSE(IsPotionReadyForLab(none, 1, progress));
  progress.AddIngredientToInProgressPotion(14);
  EXPECT_FALSE(IsPotionReadyForLab(none, 1, progress));
  progress.AddIngredientToInProgressPotion(21);
  EXPECT_TRUE(IsPotionReadyForLab(none, 1, progress));
  EXPECT_FALSE(IsPotionReadyForLab(arriving, 1, progress)) << "an ingredient still arriving";
  EXPECT_FALSE(IsPotionReadyForLab(none, kNoPotion, progress)) << "no potion in progress";
}

}  // namespace
