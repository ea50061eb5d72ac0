/*
 * Holds the story progress in two records and moves it to and from the player file. The queries
 * and changes made during play touch Working, while Serialize touches Saved, so working changes
 * reach the file only after a Commit. The stream carries no field names: the order of calls in
 * Serialize is the file's layout and has to be the same for both directions. Loading takes the
 * numbers as they come, and IsValid is the separate step that judges them before they are used as
 * indices.
 */
#include "gamedata/players/progress_data.h"

#include <algorithm>

#include "gamedata/players/record_fields.h"

namespace {

// The file counts lists in 16 signed bits.
constexpr size_t kMaxPairs = 32767;

bool FitsInt16(int32_t value) {
  return value >= -32768 && value <= 32767;
}

void SerializePairs(CSMArchive& archive, int32_t count, const VisitPair* pairs) {
  SerializeInt16(archive, count);
  for (int32_t i = 0; i < count; ++i) {
    // SerializeInt16 takes a reference that it could also write to, so each constant pair is
    // copied first.
    VisitPair pair = pairs[i];
    SerializeInt16(archive, pair.first);
    SerializeInt16(archive, pair.second);
  }
}

// Reads a count and that many pairs, handing each to `add`.
template <class Add>
void LoadPairs(CSMArchive& archive, Add add) {
  int32_t count = 0;
  SerializeInt16(archive, count);
  if (count < 0) {
    archive.MarkCorrupt();
    return;
  }
  // A count larger than the rest of the stream ends with the stream, instead of adding thousands
  // of pairs that were never stored.
  for (int32_t i = 0; i < count && !archive.AtEnd(); ++i) {
    VisitPair pair;
    SerializeInt16(archive, pair.first);
    SerializeInt16(archive, pair.second);
    add(pair);
  }
}

}  // namespace

void ProgressRecord::Reset() {
  *this = ProgressRecord();
  // The start values have every card off, so this must follow the assignment, which would clear it
  // again.
  PotionCardAcquired[0] = true;
}

void ProgressRecord::Assign(ProgressRecord& destination, const ProgressRecord& source) {
  if (&destination != &source) destination = source;
}

bool ProgressRecord::IsValid() const {
  // Of the values outside the table only kNoPotion passes. CUserData::Save turns any other
  // InProgressPotion into kNoPotion before it asks.
  auto potion_or_none = [](int32_t potion) { return story::IsPotion(potion) || potion == kNoPotion; };
  if (!potion_or_none(InProgressPotion) || !potion_or_none(LastAcquiredPotion)) return false;
  if (LabVisitIndex < 0 || LabVisitIndex >= story::kVisitLimit) return false;
  for (const std::set<int32_t>& collected : CollectedIngredients) {
    // A set is sorted, so its first and last members bound all the others. The test for empty
    // comes first because an empty set has neither.
    if (!collected.empty() && (*collected.begin() < 0 || *collected.rbegin() >= kIngredientCount))
      return false;
  }
  if (OpenLocations.size() > kMaxPairs || CompletedVisits.size() > kMaxPairs) return false;
  // Locations index the map's tables; their visits are the map's own
  // numbers (with its special ones) and are only compared, as are the
  // finished visits.
  for (const VisitPair& open : OpenLocations) {
    if (!story::IsScene(open.first) || !FitsInt16(open.second)) return false;
  }
  for (const VisitPair& done : CompletedVisits) {
    if (!FitsInt16(done.first) || !FitsInt16(done.second)) return false;
  }
  return true;
}

CProgressData::CProgressData() {
  Reset();
}

void CProgressData::Reset() {
  Working.Reset();
  Saved.Reset();
}

void CProgressData::Serialize(CSMArchive& archive) {
  ProgressRecord& record = Saved;
  SerializeInt16(archive, record.InProgressPotion);
  SerializeInt16(archive, record.LastAcquiredPotion);
  // The four fields of one potion lie together, potion after potion, so another kPotionCount would
  // shift everything behind them in the file.
  for (int potion = 0; potion < kPotionCount; ++potion) {
    SerializeBool(archive, record.PotionAcquired[potion]);
    SerializeBool(archive, record.PotionCardAcquired[potion]);
    SerializeBool(archive, record.PotionCardShown[potion]);
    SerializeIdSet(archive, record.CollectedIngredients[potion]);
  }
  for (int scene = 0; scene < kSceneCount; ++scene) {
    SerializeBool(archive, record.SceneFlags[scene]);
    SerializeBool(archive, record.LocationFlags[scene]);
  }
  if (archive.IsStoring()) {
    SerializePairs(archive, static_cast<int32_t>(record.OpenLocations.size()), record.OpenLocations.data());
    // SerializePairs needs pairs that lie side by side in memory, which a set does not offer. The
    // copy keeps the set's ascending order.
    std::vector<VisitPair> completed(record.CompletedVisits.begin(), record.CompletedVisits.end());
    SerializePairs(archive, static_cast<int32_t>(completed.size()), completed.data());
  } else if (archive.IsLoading()) {
    // LoadPairs only adds, so both lists are emptied first; otherwise the pairs of an earlier
    // record would remain.
    record.OpenLocations.clear();
    LoadPairs(archive, [&](const VisitPair& pair) { record.OpenLocations.push_back(pair); });
    record.CompletedVisits.clear();
    LoadPairs(archive, [&](const VisitPair& pair) { record.CompletedVisits.insert(pair); });
  }
  SerializeInt16(archive, record.LabVisitIndex);
  // This runs even when the stream was corrupt. CUserData::ReadValidRecord therefore loads into a
  // record of its own and drops it if a check fails.
  if (archive.IsLoading()) RollBack();
}

bool CProgressData::IsIngredientOfAcquiredPotion(int32_t ingredient) const {
  for (int potion = 0; potion < kPotionCount; ++potion) {
    if (Working.PotionAcquired[potion] && Working.CollectedIngredients[potion].count(ingredient) != 0) return true;
  }
  return false;
}

bool CProgressData::IsIngredientCollected(int32_t ingredient) const {
  int32_t potion = Working.InProgressPotion;
  // The range test has to come before the index, since InProgressPotion may be kNoPotion. In that
  // case only the acquired potions can answer.
  if (story::IsPotion(potion) && Working.CollectedIngredients[potion].count(ingredient) != 0) return true;
  return IsIngredientOfAcquiredPotion(ingredient);
}

void CProgressData::AddIngredientToInProgressPotion(int32_t ingredient) {
  int32_t potion = Working.InProgressPotion;
  if (story::IsPotion(potion)) Working.CollectedIngredients[potion].insert(ingredient);
}

// Acquired potions lose the ingredient too, so IsIngredientCollected then answers false for it
// until it is added again.
void CProgressData::RemoveIngredientFromAllPotions(int32_t ingredient) {
  for (std::set<int32_t>& collected : Working.CollectedIngredients) collected.erase(ingredient);
}

bool CProgressData::IsVisitCompleted(int32_t scene, int32_t visit) const {
  return Working.CompletedVisits.count({scene, visit}) != 0;
}

void CProgressData::MarkVisitCompleted(int32_t scene, int32_t visit) {
  Working.CompletedVisits.insert({scene, visit});
}

// With (2,0) and (5,1) open, updating (2,0) with append gives (5,1), (2,0); without append only
// (5,1) is left. The visit is part of the comparison, so updating (2,1) leaves (2,0) in place and
// location 2 can be listed twice. GetOpenLocationVisit then answers the pair nearer the front.
void CProgressData::UpdateOpenLocation(int32_t location, int32_t visit, bool append) {
  std::vector<VisitPair>& open = Working.OpenLocations;
  auto found = std::find(open.begin(), open.end(), VisitPair(location, visit));
  if (found != open.end()) open.erase(found);
  if (append) open.emplace_back(location, visit);
}

int32_t CProgressData::GetOpenLocationVisit(int32_t location) const {
  for (const VisitPair& open : Working.OpenLocations) {
    if (open.first == location) return open.second;
  }
  return -1;
}

void CProgressData::ClearOpenLocations() {
  std::fill(std::begin(Working.LocationFlags), std::end(Working.LocationFlags), false);
  Working.OpenLocations.clear();
}
