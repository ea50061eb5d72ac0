// The story walked on the data's own tables, on one player's progress:
// from the first lab visit to the last, the beats each lab and scene visit
// leads to, the places a beat opens, the visits of SceneVisits.xml with their
// activities' ingredients, every open visit played before the next lab
// visit, its ingredients credited to the potion in progress. It tells what
// each recipe lacks at its lab visit, and what the player has just before a
// lab visit's brew (a player seeded for a chapter of the story starts there).
#pragma once

#include <algorithm>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/map/ingredient_list.h"
#include "frontend/map/scene_indexes.h"
#include "frontend/map/story_beats.h"
#include "gamedata/players/progress_data.h"
#include "gamedata/scene/scene_visits.h"
#include "gamedata/tables/potion_tables.h"
#include "gamedata/tables/scene_codes.h"

namespace game_test {

// The ingredient that brings two others to the map, and the two (as the
// end of a scene visit credits them).
inline constexpr int32_t kDoubleIngredient = 35;
inline constexpr int32_t kDoubleFirst = 18;
inline constexpr int32_t kDoubleSecond = 44;
// An ingredient reward that is handed out without being recorded.
inline constexpr int32_t kUnrecordedIngredient = 1;
// The potion whose brewing leaves the open places as they are.
inline constexpr int32_t kPotionKeepingPlaces = 8;

// The visits that lead straight on to another without the map: by the end
// of the visit, or by a scene's fast transition.
struct Onward {
  VisitPair from;
  VisitPair to;
};
inline constexpr Onward kOnward[] = {
    {{scene::kMDD, 1}, {scene::kFKH, 0}}, {{scene::kSCL, 3}, {scene::kSCN, 0}}, {{scene::kSCN, 1}, {scene::kSCL, 4}}, {{scene::kBDD, 1}, {scene::kBDL, 0}},
    {{scene::kBDD, 2}, {scene::kBDL, 1}}, {{scene::kBFI, 3}, {scene::kRCG, 0}}, {{scene::kBTG, 2}, {scene::kBOB, 0}},
};

// The story walked on one player's progress.
class StoryWalk {
 public:
  explicit StoryWalk(const CXMLSceneVisits& visits) : visits_(visits) {}

  // Walks the whole story; returns, by potion, what its recipe lacks when
  // its lab visit comes.
  std::string Walk() {
    std::ostringstream gaps;
    for (int32_t lab = 0; lab < kLabVisitCount; ++lab) LabVisit(lab, gaps);
    for (const std::string& place : missing_visits_) gaps << place << " is opened but has no visit\n";
    return gaps.str();
  }

  // Walks the story up to lab visit `lab` (0-based), stopping just before
  // its brew: what the player has as the map leads on to that lab visit.
  void WalkTo(int32_t lab) {
    std::ostringstream gaps;
    for (int32_t earlier = 0; earlier < lab; ++earlier) LabVisit(earlier, gaps);
  }
  const CProgressData& Progress() const { return progress_; }
  bool BeatSeen(int32_t beat) const { return seen_[beat]; }
  // The place played last: a scene's visit, or the lab's.
  VisitPair LastPlace() const { return last_place_; }

  // The visits played after each lab visit, with their ingredients.
  std::string Trace() const { return trace_.str(); }

  // A visit whose end opens the lab, not the map.
  static bool LeadsToLab(VisitPair place) { return place == VisitPair{scene::kBTG, 1} || place == VisitPair{scene::kRCG, 0}; }

 private:
  // Lab visit `lab`: its potion brewed (what its recipe lacks written to
  // `gaps`), the beat it leads to, and every visit open before the next.
  void LabVisit(int32_t lab, std::ostringstream& gaps) {
    last_place_ = {kLabSceneIndex, lab};
    if (int32_t brewed = BrewedAt(lab); story::IsPotion(brewed)) Brew(brewed, gaps);
    Tell(ChooseStoryBeat(kLabSceneIndex, lab, progress_, seen_));
    // The next potion that asks for anything is in progress, its card won
    // (a visit that gives the card puts it in progress); one that asks for
    // nothing is put in progress on the way to its lab visit.
    const int32_t next = NextAsking(lab);
    progress_.Working.InProgressPotion = next;
    trace_ << "after lab visit " << lab + 1 << ", " << PotionNameByIndex(next) << ":";
    // The lab visit's own rewards, given as it completes.
    if (const CSceneVisit* visit = visits_.GetVisit(kLabSceneIndex, lab)) Gather(*visit);
    if (story::IsPotion(next)) progress_.Working.PotionCardAcquired[next] = true;
    KeepCredits();
    StoryWalk start(visits_);
    start.CopyStory(*this);
    PlayOpenVisits();
    KeepSurelyPlayed(start, lab + 1);
    trace_ << "\n";
  }

  // What a visit credited to the potion in progress.
  struct Credited {
    int32_t potion;
    int32_t ingredient;
  };

  void CopyStory(const StoryWalk& other) {
    ProgressRecord::Assign(progress_.Working, other.progress_.Working);
    std::copy(std::begin(other.seen_), std::end(other.seen_), std::begin(seen_));
  }

  // The credits so far are surely the player's (the lab visit's own).
  void KeepCredits() {
    for (const Credited& credit : credits_) kept_[credit.potion].insert(credit.ingredient);
    credits_.clear();
    played_.clear();
  }

  // A visit played before lab visit `lab` (0-based) is surely played when
  // the story cannot reach that lab visit without it: it is the way into
  // the lab, or without it the potion brewed there lacks an ingredient. What
  // it credited stays collected once its potion is made (the lab then holds
  // it); what an optional visit gave may as well have been left behind.
  // A recipe the time leaves lacking keeps nothing more: its gap is told.
  void KeepSurelyPlayed(const StoryWalk& start, int32_t lab) {
    const int32_t potion = lab < kLabVisitCount ? BrewedAt(lab) : kNoPotion;
    const bool complete = !story::IsPotion(potion) || Completes(potion);
    for (const auto& [place, credits] : played_) {
      bool surely = LeadsToLab(place) || !story::IsPotion(potion);
      if (!surely && complete) {
        StoryWalk without(visits_);
        without.CopyStory(start);
        without.skipped_ = place;
        without.PlayOpenVisits();
        surely = !without.Completes(potion);
      }
      if (!surely) continue;
      for (const Credited& credit : credits) kept_[credit.potion].insert(credit.ingredient);
    }
    credits_.clear();
    played_.clear();
  }

  // Whether the potion's recipe is gathered, as the map asks it (with the
  // potion in progress, whose collected set the map reads).
  bool Completes(int32_t potion) {
    const int32_t in_progress = progress_.Working.InProgressPotion;
    progress_.Working.InProgressPotion = potion;
    constexpr int32_t kNothingArriving[2] = {kNoIngredient, kNoIngredient};
    const bool complete = IsPotionReadyForLab(kNothingArriving, potion, progress_);
    progress_.Working.InProgressPotion = in_progress;
    return complete;
  }

  static int32_t BrewedAt(int32_t lab) {
    for (int32_t potion = 0; potion < kPotionCount; ++potion) {
      if (PotionToLabVisit(potion) == lab) return potion;
    }
    return kNoPotion;
  }

  static int32_t NextAsking(int32_t lab) {
    for (int32_t later = lab + 1; later < kLabVisitCount; ++later) {
      const int32_t potion = BrewedAt(later);
      if (!story::IsPotion(potion)) continue;
      std::vector<int32_t> recipe;
      GetRecipeIngredients(potion, recipe);
      for (int32_t ingredient : recipe) {
        if (!IsSkippedIngredient(potion, ingredient)) return potion;
      }
    }
    return kNoPotion;
  }

  void Brew(int32_t potion, std::ostringstream& gaps) {
    ProgressRecord& working = progress_.Working;
    working.InProgressPotion = potion;
    std::vector<int32_t> recipe;
    GetRecipeIngredients(potion, recipe);
    std::string lacking;
    for (int32_t ingredient : recipe) {
      if (IsSkippedIngredient(potion, ingredient) || progress_.IsIngredientCollected(ingredient)) continue;
      lacking += std::string(" ") + IngredientNames[ingredient];
    }
    if (!lacking.empty()) gaps << PotionNameByIndex(potion) << " (lab visit " << PotionToLabVisit(potion) + 1 << "):" << lacking << "\n";
    // What the potion holds once made, for the recipes after it: its own
    // recipe, which the map asked for, and what the visits surely played on
    // the way to the lab gave; anything else that a visit of its time gave
    // may as well have been left behind, the brewing closing the places not
    // played.
    std::set<int32_t> held(recipe.begin(), recipe.end());
    for (int32_t ingredient : working.CollectedIngredients[potion]) {
      if (kept_[potion].count(ingredient) != 0) held.insert(ingredient);
    }
    working.CollectedIngredients[potion] = held;
    working.PotionAcquired[potion] = true;
    working.InProgressPotion = kNoPotion;
    if (potion != kPotionKeepingPlaces) progress_.ClearOpenLocations();
  }

  void Tell(int32_t beat) {
    if (beat == story::kNoStoryBeat) return;
    seen_[beat] = true;
    std::set<VisitPair> opened;
    story::ApplyStoryBeat(beat, progress_, opened);
    for (const VisitPair& pair : opened) progress_.UpdateOpenLocation(pair.first, pair.second, true);
  }

  // Every open place not yet played is played, and what it leads to, until
  // none is left before the lab.
  void PlayOpenVisits() {
    for (bool played = true; played;) {
      played = false;
      const std::vector<VisitPair> open = progress_.Working.OpenLocations;
      // A visit that leads straight to the lab is played last.
      for (bool to_lab : {false, true}) {
        for (const VisitPair& location : open) {
          const VisitPair place = story::ResolveLocationVisit(location.first, location.second, progress_);
          if (progress_.IsVisitCompleted(place.first, place.second) || LeadsToLab(place) != to_lab ||
              place == skipped_)
            continue;
          Play(place);
          played = true;
          break;
        }
        if (played) break;
      }
    }
  }

  void Play(VisitPair place) {
    if (place == skipped_) return;
    last_place_ = place;
    progress_.MarkVisitCompleted(place.first, place.second);
    const CSceneVisit* visit = visits_.GetVisit(place.first, place.second);
    if (visit == nullptr) {
      missing_visits_.insert(std::string(SceneCodes[place.first]) + " " + std::to_string(place.second + 1));
    } else {
      trace_ << " " << SceneCodes[place.first] << place.second + 1;
      Gather(*visit);
      played_.push_back({place, credits_});
      credits_.clear();
    }
    Tell(ChooseStoryBeat(place.first, place.second, progress_, seen_));
    for (const Onward& onward : kOnward) {
      if (place == onward.from) Play(onward.to);
    }
  }

  // The visit's activities: the potion each puts in progress, the
  // ingredient it gives.
  void Gather(const CSceneVisit& visit) {
    for (const auto& activity : visit.activities_) {
      if (activity->has_in_progress_potion_) progress_.Working.InProgressPotion = activity->in_progress_potion_;
      if (activity->ingredient_ < kIngredientCount) trace_ << " " << IngredientNames[activity->ingredient_];
      Credit(activity->ingredient_);
    }
    trace_ << ";";
  }

  void Credit(int32_t ingredient) {
    ProgressRecord& working = progress_.Working;
    if (!story::IsPotion(working.InProgressPotion) || ingredient == kUnrecordedIngredient) return;
    if (ingredient < 0 || ingredient >= kIngredientCount) return;
    std::set<int32_t>& collected = working.CollectedIngredients[working.InProgressPotion];
    collected.insert(ingredient);
    credits_.push_back({working.InProgressPotion, ingredient});
    if (ingredient == kDoubleIngredient) {
      collected.insert({kDoubleFirst, kDoubleSecond});
      credits_.push_back({working.InProgressPotion, kDoubleFirst});
      credits_.push_back({working.InProgressPotion, kDoubleSecond});
    }
  }

  const CXMLSceneVisits& visits_;
  std::ostringstream trace_;
  CProgressData progress_;
  bool seen_[story::kStoryBeatSlots] = {};
  std::set<std::string> missing_visits_;
  VisitPair last_place_{kLabSceneIndex, 0};
  // A visit a walk plays as if it were never there.
  VisitPair skipped_ = {-1, -1};
  // The credits of the visit being gathered, then of each visit played
  // since the last lab visit.
  std::vector<Credited> credits_;
  std::vector<std::pair<VisitPair, std::vector<Credited>>> played_;
  // By potion, the credits of the visits surely played.
  std::set<int32_t> kept_[kPotionCount];
};

}  // namespace game_test
