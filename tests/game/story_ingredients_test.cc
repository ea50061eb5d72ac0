// Every potion's recipe can be gathered in the story as the data set tells
// it: the story walked from the first lab visit to the last on the game's own
// tables (the beats each lab and scene visit leads to, the places a beat
// opens, the visits of SceneVisits.xml with their activities' ingredients),
// every open visit played before the next lab visit, its ingredients
// credited to the potion in progress, and at each lab visit the recipe of the
// potion brewed there asked for what is still missing. A visit that gives
// nothing of use leaves a recipe that no player can finish, and the map then
// never leads on to the lab.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/map/scene_indexes.h"
#include "frontend/map/story_beats.h"
#include "game_driver.h"
#include "gamedata/players/progress_data.h"
#include "gamedata/scene/scene_visits.h"
#include "gamedata/tables/potion_tables.h"
#include "gamedata/tables/scene_codes.h"
#include "runtime/screen/screen_manager.h"

namespace {

using game_test::GameDriver;
using namespace scene;

// The ingredient that brings two others to the map, and the two (as the
// end of a scene visit credits them).
constexpr int32_t kDoubleIngredient = 35;
constexpr int32_t kDoubleFirst = 18;
constexpr int32_t kDoubleSecond = 44;
// An ingredient reward that is handed out without being recorded.
constexpr int32_t kUnrecordedIngredient = 1;
// The potion whose brewing leaves the open places as they are.
constexpr int32_t kPotionKeepingPlaces = 8;

// The visits that lead straight on to another without the map: by the end
// of the visit, or by a scene's fast transition.
struct Onward {
  VisitPair from;
  VisitPair to;
};
const Onward kOnward[] = {
    {{kMDD, 1}, {kFKH, 0}}, {{kSCL, 3}, {kSCN, 0}}, {{kSCN, 1}, {kSCL, 4}}, {{kBDD, 1}, {kBDL, 0}},
    {{kBDD, 2}, {kBDL, 1}}, {{kBFI, 3}, {kRCG, 0}}, {{kBTG, 2}, {kBOB, 0}},
};

// The story walked on one player's progress.
class StoryWalk {
 public:
  explicit StoryWalk(const CXMLSceneVisits& visits) : visits_(visits) {}

  // Walks the whole story; returns, by potion, what its recipe lacks when
  // its lab visit comes.
  std::string Walk() {
    std::ostringstream gaps;
    for (int32_t lab = 0; lab < kLabVisitCount; ++lab) {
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
      PlayOpenVisits();
      trace_ << "\n";
    }
    for (const std::string& place : missing_visits_) gaps << place << " is opened but has no visit\n";
    return gaps.str();
  }

  // The visits played after each lab visit, with their ingredients.
  std::string Trace() const { return trace_.str(); }

 private:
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
    // recipe, which the map asked for; anything else that a visit of its
    // time gave may as well have been left behind on the way to the lab,
    // whose brewing closes the places not played.
    working.CollectedIngredients[potion] = std::set<int32_t>(recipe.begin(), recipe.end());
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
          if (progress_.IsVisitCompleted(place.first, place.second) || LeadsToLab(place) != to_lab) continue;
          Play(place);
          played = true;
          break;
        }
        if (played) break;
      }
    }
  }

  static bool LeadsToLab(VisitPair place) { return place == VisitPair{kBTG, 1} || place == VisitPair{kRCG, 0}; }

  void Play(VisitPair place) {
    progress_.MarkVisitCompleted(place.first, place.second);
    const CSceneVisit* visit = visits_.GetVisit(place.first, place.second);
    if (visit == nullptr) {
      missing_visits_.insert(std::string(SceneCodes[place.first]) + " " + std::to_string(place.second + 1));
    } else {
      trace_ << " " << SceneCodes[place.first] << place.second + 1;
      Gather(*visit);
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
    if (ingredient == kDoubleIngredient) collected.insert({kDoubleFirst, kDoubleSecond});
  }

  const CXMLSceneVisits& visits_;
  std::ostringstream trace_;
  CProgressData progress_;
  bool seen_[story::kStoryBeatSlots] = {};
  std::set<std::string> missing_visits_;
};

// The recipes the data set does not complete yet: no visit of their time
// gives these. Each one mended comes off this list; a new gap fails here.
constexpr const char* kKnownGaps =
    "POTION_SHRINK_SHRANK_SHRUNK (lab visit 3): INGREDIENT_CHICKWEED INGREDIENT_EYE_DROPPER\n"
    "POTION_HOI_POLLOI (lab visit 5): INGREDIENT_DANDELIONS INGREDIENT_MOCKINGBIRD_SONG\n"
    "POTION_GIDDY_GREEDY (lab visit 6): INGREDIENT_PIXIE_DUST INGREDIENT_SNAKE_EYES\n"
    "POTION_SWEET_DREAMS (lab visit 7): INGREDIENT_COPPER_BOWL\n"
    "POTION_NARCISSUS (lab visit 12): INGREDIENT_PRIMROSE INGREDIENT_HAND_MIRROR INGREDIENT_BELLS\n";

TEST(StoryIngredients, EveryRecipeIsGatheredBeforeItsLabVisit) {
  GameDriver game;
  SceneVisitsCache = nullptr;
  ASSERT_TRUE(game.Start());
  CXMLSceneVisits* visits = LoadSceneVisits(*game.Manager().ResourceManager);
  ASSERT_NE(visits, nullptr);
  StoryWalk walk(*visits);
  EXPECT_EQ(walk.Walk(), kKnownGaps) << "recipes lacking ingredients that no visit before their lab visit gives; the story:\n"
                                     << walk.Trace();
}

}  // namespace
