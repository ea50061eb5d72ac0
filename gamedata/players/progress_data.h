// The player's progress through the story, kept twice: the working record
// that the play, lab and map screens change as the player plays, and the
// saved record that the player file stores. A screen commits (working into
// saved) where the story may be resumed; leaving a visit early rolls back
// (saved into working), so whatever was done since the last commit is
// forgotten.
#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "gamedata/players/story_counts.h"
#include "runtime/core/archive.h"

// (scene index, visit index) of a finished visit, and (location, visit
// index) of a map location open for a visit.
using VisitPair = std::pair<int32_t, int32_t>;

struct ProgressRecord {
  // The potion whose ingredients are being collected and which the lab
  // brews next; any value outside 0..13 counts as none.
  int32_t InProgressPotion = kNoPotion;
  int32_t LastAcquiredPotion = kNoPotion;
  bool PotionAcquired[kPotionCount] = {};
  bool PotionCardAcquired[kPotionCount] = {};
  // The map has shown the potion's card.
  bool PotionCardShown[kPotionCount] = {};
  // The scene's location is open.
  bool SceneFlags[kSceneCount] = {};
  std::set<VisitPair> CompletedVisits;
  // The lab visit being played.
  int32_t LabVisitIndex = 0;
  // The ingredients collected for each potion.
  std::set<int32_t> CollectedIngredients[kPotionCount];
  bool LocationFlags[kSceneCount] = {};
  // Open map locations in the order they were opened.
  std::vector<VisitPair> OpenLocations;

  // A fresh record: nothing done, only potion card 0 owned.
  void Reset();
  // Copies every field of `source` into `destination`.
  static void Assign(ProgressRecord& destination, const ProgressRecord& source);
  // Whether every index the record holds lies in its table (the potions may
  // also be none) and every list fits the file's 16-bit numbers: a record
  // read from a file must pass, and one that does not is never written.
  bool IsValid() const;

  bool operator==(const ProgressRecord&) const = default;
};

class CProgressData : public CSMSerializable {
 public:
  CProgressData();

  // The saved record (the working one is never written); loading fills the
  // saved record and copies it into the working one.
  void Serialize(CSMArchive& archive) override;

  // Working into saved, and back.
  void Commit() { ProgressRecord::Assign(Saved, Working); }
  void RollBack() { ProgressRecord::Assign(Working, Saved); }
  void Reset();

  // Queries and changes of the working record.
  bool IsIngredientOfAcquiredPotion(int32_t ingredient) const;
  bool IsIngredientCollected(int32_t ingredient) const;
  void AddIngredientToInProgressPotion(int32_t ingredient);
  void RemoveIngredientFromAllPotions(int32_t ingredient);
  bool IsVisitCompleted(int32_t scene, int32_t visit) const;
  void MarkVisitCompleted(int32_t scene, int32_t visit);
  // Removes the first pair equal to (location, visit); with `append` the
  // pair then goes to the end, so a location opened again moves last.
  void UpdateOpenLocation(int32_t location, int32_t visit, bool append);
  // The visit of the location's first pair; -1 when it is not open.
  int32_t GetOpenLocationVisit(int32_t location) const;
  // Every location flag off and no location open.
  void ClearOpenLocations();

  ProgressRecord Working;
  ProgressRecord Saved;
};
