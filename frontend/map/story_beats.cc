/*
 * Decides which story beat follows a finished visit and what that beat changes. ChooseStoryBeat
 * maps a lab visit through a fixed list and a scene visit through conditions on progress, then
 * drops a beat already seen. GetStoryBeat serves rows from a table built on first use, and
 * ApplyStoryBeat edits the progress and lists the pairs to reveal. ResolveLocationVisit later
 * turns the special SCN visits some beats open into real ones.
 */
#include "frontend/map/story_beats.h"

#include <initializer_list>

#include "frontend/map/scene_indexes.h"
#include "gamedata/players/user_data.h"
#include "gamedata/tables/potion_tables.h"
#include "gamedata/tables/scene_codes.h"

namespace story {

namespace {

using namespace scene;

// Beat 23 takes these out of every potion's collected set: dandelions,
// primrose and the rabbit's foot are gathered again later.
constexpr int32_t kBeat23LostIngredients[] = {18, 44, 45};

// The beat of each lab visit (0-based), 0 for none.
constexpr int32_t kLabVisitBeats[kLabVisitCount] = {1, 2, 4, 6, 7, 9, 10, 11, 12, 14, 18, 19, 21, 22, 23, 24};

// One line of the source table; its openings may vary in length, and MakeBeat copies them into the
// fixed array of StoryBeat.
struct Row {
  const char* conversation;
  int32_t delay;
  bool appear;
  bool clear;
  std::initializer_list<VisitPair> openings;
};

// Pairs beyond kMaxBeatOpenings are dropped silently, so a longer row needs a larger limit. Beat 9
// already fills all seven places.
StoryBeat MakeBeat(const Row& row) {
  StoryBeat beat;
  beat.conversation = row.conversation;
  beat.delay = row.delay;
  beat.appear = row.appear;
  beat.clear = row.clear;
  for (const VisitPair& pair : row.openings) {
    if (beat.opening_count < kMaxBeatOpenings) beat.openings[beat.opening_count++] = pair;
  }
  return beat;
}

const StoryBeat* BuildTable() {
  static const Row rows[kStoryBeatCount] = {
      {"LAB1_CONVO_MAP1", -1, false, false, {{kSRO, 1}, {kBFI, 0}, {kBDD, 0}, {kTRB, 0}}},
      {"LAB2_CONVO_MAP1", -1, false, false, {{kGUH, 0}}},
      {"GUH1_CONVO_MAP", 250, false, true, {{kGUH, 1}, {kCCL, 0}, {kMMG, 0}, {kADA, 0}}},
      {"LAB3_CONVO_MAP", -1, false, false, {{kSRO, 2}}},
      {"SRO3_CONVO_MAP", 4000, true, true, {{kHTH, 0}, {kMMG, 1}, {kRSM, 0}, {kHSP, 0}}},
      {"LAB4_CONVO_MAP", -1, false, false, {{kBMB, 0}, {kNBF, 0}, {kWWS, 0}, {kBDD, 1}, {kADA, 1}}},
      {"LAB5_CONVO_MAP", -1, false, false, {{kRSM, 1}}},
      {"RSM2_CONVO_MAP", -1, false, true, {{kBMB, 1}, {kGUH, 2}, {kDVI, 0}, {kSCL, 0}, {kMDD, 0}}},
      {nullptr, -1, false, false, {{kBFI, 2}, {kDVI, 1}, {kTKS, 0}, {kBTG, 0}, {kCCW, 0}, {kTRB, 1}, {kADA, 2}}},
      {nullptr, -1, false, false, {{kBDD, 2}, {kMMG, 2}, {kQMA, 0}, {kHSP, 1}, {kHTH, 1}, {kWWS, 1}}},
      {nullptr, -1, false, false, {{kRSM, 2}, {kBDD, 3}, {kQMA, 1}, {kSCL, 1}, {kBTG, 1}}},
      {"LAB9_CONVO_MAP", -1, false, false, {{kCCL, 1}}},
      {"CCL2_CONVO_MAP", -1, false, false, {}},
      {nullptr, -1, false, false, {{kDVI, 2}}},
      {nullptr, -1, false, true, {{kPRS, 0}, {kTKS, 1}, {kFRP, 0}}},
      {"SCL3_CONVO_MAP_PRE1", 3000, true, false, {{kSCN, kScnSpecialVisitFirst}}},
      {"SCL3_CONVO_MAP2", -1, false, true, {{kMDD, 1}, {kFRP, 1}, {kNBF, 1}, {kPRS, 1}, {kCCW, 1}}},
      {nullptr, -1, false, false, {{kSCN, kScnSpecialVisitSecond}}},
      {nullptr, -1, false, false, {{kSCN, 1}}},
      {"SCL5_CONVO_MAP", -1, false, true, {{kMDD, 2}, {kCCL, 2}, {kHTH, 2}, {kHSP, 2}, {kQMA, 2}}},
      {"LAB13_CONVO_MAP", -1, false, false, {{kHSP, 3}}},
      {"LAB14_CONVO_MAP", -1, false, false, {{kBFI, 3}}},
      {"LAB15_CONVO_MAP", -1, false, true, {{kTKS, 2}, {kWWS, 2}, {kSRO, 3}}},
      {nullptr, -1, false, false, {{kFKH, 1}}},
  };
  static StoryBeat table[kStoryBeatCount + 1];
  // Rows count from 0 and beats from 1: rows[11], the LAB9 conversation, becomes beat 12. Slot 0
  // keeps its defaults and serves as the empty row, so the order of the rows is the numbering of
  // the beats.
  for (int i = 0; i < kStoryBeatCount; ++i) table[i + 1] = MakeBeat(rows[i]);
  return table;
}

// The beat of a scene visit, before the seen flags are asked.
int32_t SceneVisitBeat(int32_t scene, int32_t visit, const CProgressData& progress) {
  // Visits are 0-based here, so done(kSRO, 2) asks about the third visit to SRO.
  auto done = [&](int32_t s, int32_t v) { return progress.IsVisitCompleted(s, v); };
  if (scene == kGUH && visit == 0) return progress.Working.PotionCardAcquired[1] ? 3 : 0;
  // Leaving SRO's third visit unfinished gives beat 4, the same one lab visit 2 gives; the seen
  // flag then keeps it from being told twice. Once the visit is completed, beat 5 follows.
  if (scene == kSRO && visit == 2) return done(kSRO, 2) ? 5 : 4;
  if (scene == kRSM && visit == 1 && done(kRSM, 1)) return 8;
  if (scene == kCCL && visit == 1 && done(kCCL, 1)) return 13;
  if (scene == kDVI && visit == 2 && done(kDVI, 2)) return 15;
  const bool third_trio = (scene == kFRP && visit == 0) || (scene == kPRS && visit == 0) ||
                          (scene == kTKS && visit == 1);
  // The three visits may be finished in any order, and the last one brings the beat. With PRS 0
  // and TKS 1 done, finishing FRP 0 gives 16; after only two of them the result is no beat.
  if (third_trio && done(kPRS, 0) && done(kTKS, 1) && done(kFRP, 0)) return 16;
  // Beat 16 opens SCN with special visit 100, which resolves to SCL visit 2, so its follow-up is
  // looked for under SCL.
  if (scene == kSCL && visit == 2 && done(kSCL, 2)) return 17;
  if (scene == kSCL && visit == 4 && done(kSCL, 4)) return 20;
  return kNoStoryBeat;
}

}  // namespace

const StoryBeat& GetStoryBeat(int32_t beat) {
  static const StoryBeat* table = BuildTable();
  if (beat < 1 || beat > kStoryBeatCount) return table[0];
  return table[beat];
}

void ApplyStoryBeat(int32_t beat, CProgressData& progress, std::set<VisitPair>& new_pairs) {
  new_pairs.clear();
  const StoryBeat& row = GetStoryBeat(beat);
  // Clearing comes before any change to the open locations below, so beat 12's direct update would
  // survive if its row ever cleared too.
  if (row.clear) progress.ClearOpenLocations();
  if (beat == 23) {
    for (int32_t ingredient : kBeat23LostIngredients) progress.RemoveIngredientFromAllPotions(ingredient);
  }
  // The pairs are only collected here, not opened. Being a set, new_pairs holds them in sorted
  // order without duplicates, not in the order of the row.
  for (int i = 0; i < row.opening_count; ++i) new_pairs.insert(row.openings[i]);
  if (beat == 12) {
    // BTG goes on to its third visit at once, without a reveal.
    progress.UpdateOpenLocation(kBTG, 1, false);
    progress.UpdateOpenLocation(kBTG, 2, true);
  }
}

VisitPair ResolveLocationVisit(int32_t location, int32_t visit, const CProgressData& progress) {
  if (location == kSCN && visit == kScnSpecialVisitFirst) return {kSCL, 2};
  if (location == kSCN && visit == kScnSpecialVisitSecond) {
    // The answer changes with progress: the pair (SCN, 101) leads to (SCL, 3) until that visit is
    // completed, and to (SCN, 0) from then on.
    return progress.IsVisitCompleted(kSCL, 3) ? VisitPair{kSCN, 0} : VisitPair{kSCL, 3};
  }
  return {location, visit};
}

}  // namespace story

int32_t ChooseStoryBeat(int32_t scene, int32_t visit, const CProgressData& progress,
                        const bool (&seen)[story::kStoryBeatSlots]) {
  int32_t beat = story::kNoStoryBeat;
  if (scene == kLabSceneIndex) {
    // The range check guards the list of lab beats; a lab visit outside it has no beat. Lab visit
    // 8, for example, gives beat 12.
    if (visit >= 0 && visit < kLabVisitCount) beat = story::kLabVisitBeats[visit];
  } else {
    beat = story::SceneVisitBeat(scene, visit, progress);
  }
  // A seen beat yields none rather than a later one. The test for no beat comes first, so slot 0
  // of the flags is never consulted.
  if (beat != story::kNoStoryBeat && seen[beat]) return story::kNoStoryBeat;
  return beat;
}

int32_t ChooseStoryBeat() {
  return ChooseStoryBeat(CurrentSceneIndex, CurrentVisitIndex, CurrentUser.Progress, CurrentUser.StoryBeatSeen);
}
