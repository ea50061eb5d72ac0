// The whole story as a player plays it, on one player from the first Play:
// a table of steps (what the player does: the main menu's Play, the name of
// a new player, a comic paged through, a lab visit brewed, a story beat heard
// out on the map, a place on the map clicked, a visit played to its end, an
// ingredient's flight over the map), and a runner that plays them in order
// and checks after each what the player has: the completed visits, the
// potions, the cards and the beats seen, and after a beat the open places.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "comics.h"
#include "frontend/map/map_layer.h"
#include "frontend/map/map_screen.h"
#include "frontend/transition_map/transition_map.h"
#include "gamedata/dialogs/user_name_dlg.h"
#include "gamedata/players/story_counts.h"
#include "lab/screen/lab_screen.h"
#include "game/scene_walk.h"
#include "game/story/adventures.h"
#include "game/story/lab_brews.h"

namespace game_test {

enum class StoryDo {
  Play,        // the main menu's Play
  NewPlayer,   // the new-player dialog: a name typed, OK
  IntroComic,  // the intro comic paged through; the lab opens for visit `visit`
  Lab,         // lab visit `visit` brewed and left for the map; `potion` made, `card` won
  Beat,        // the map tells beat `beat`: its words heard out, its bugs home; `open` afterwards
  Travel,      // a click on the place of `scene` on the map opens its visit `visit`
  Visit,       // the visit on screen played to its end, `ingredient` and `card` won
  Flight,      // the ingredient won flies over the map onto its line
  ToLab,       // the list is complete: the map leads to the lab's visit `visit`
};

struct StoryStep {
  StoryDo what;
  const char* scene = "";                 // Travel, Visit: the scene's code
  int32_t visit = 0;                      // 0-based: the scene's or the lab's visit
  void (*adventure)(Walk&) = nullptr;     // Visit: the adventure it begins with, if not the story's own
  const char* ingredient = nullptr;       // Visit: the ingredient it wins
  int32_t beat = 0;                       // Beat: the story beat told
  int32_t potion = kNoPotion;             // Lab: the potion made
  int32_t card = kNoPotion;               // Lab, Visit: the potion card won
  std::vector<VisitPair> open = {};       // Beat: the open places afterwards
};

inline std::string DescribeStep(const StoryStep& step) {
  static const char* const names[] = {"Play", "NewPlayer", "IntroComic", "Lab", "Beat",
                                      "Travel", "Visit", "Flight", "ToLab"};
  std::ostringstream out;
  out << names[static_cast<int>(step.what)];
  if (step.scene[0] != 0) out << " " << step.scene << " " << step.visit + 1;
  if (step.what == StoryDo::Lab || step.what == StoryDo::ToLab || step.what == StoryDo::IntroComic)
    out << " lab visit " << step.visit + 1;
  if (step.what == StoryDo::Beat) out << " " << step.beat;
  return out.str();
}

// What the player has, as the story so far gives it.
struct StoryLedger {
  std::set<VisitPair> completed;
  std::set<int32_t> potions;
  std::set<int32_t> cards;
  std::set<int32_t> beats;

  // The working progress, or with `saved` the one last committed.
  static StoryLedger Of(const CUserData& user, bool saved = false) {
    StoryLedger ledger;
    const ProgressRecord& progress = saved ? user.Progress.Saved : user.Progress.Working;
    ledger.completed = progress.CompletedVisits;
    for (int32_t potion = 0; potion < kPotionCount; ++potion) {
      if (progress.PotionAcquired[potion]) ledger.potions.insert(potion);
      if (progress.PotionCardAcquired[potion]) ledger.cards.insert(potion);
    }
    for (int32_t beat = 1; beat <= story::kStoryBeatCount; ++beat) {
      if (user.StoryBeatSeen[beat]) ledger.beats.insert(beat);
    }
    return ledger;
  }
  bool operator==(const StoryLedger&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const StoryLedger& ledger) {
  out << "completed {";
  for (const VisitPair& pair : ledger.completed) out << " " << SceneCodes[pair.first] << pair.second + 1;
  out << " } potions {";
  for (int32_t potion : ledger.potions) out << " " << potion;
  out << " } cards {";
  for (int32_t card : ledger.cards) out << " " << card;
  out << " } beats {";
  for (int32_t beat : ledger.beats) out << " " << beat;
  return out << " }";
}

inline std::string DescribePlaces(const std::vector<VisitPair>& places) {
  std::string text;
  for (const VisitPair& pair : places)
    text += " " + std::string(SceneCodes[pair.first]) + std::to_string(pair.second + 1);
  return text;
}

// The point nearest the middle of the place's colour picture at which the
// map's hit test finds the place.
inline std::optional<POINT> PointOnPlace(CMapLayer& map, const MapLocation& place) {
  const int cx = place.colour_position.x + place.colour_width / 2;
  const int cy = place.colour_position.y + place.colour_height / 2;
  std::optional<POINT> best;
  long best_distance = 0;
  for (int y = place.colour_position.y; y < place.colour_position.y + place.colour_height; y += 6) {
    for (int x = place.colour_position.x; x < place.colour_position.x + place.colour_width; x += 6) {
      if (x < 0 || y < 0 || x >= 1024 || y >= 768 || !place.HitTest(map, x, y)) continue;
      const long distance = static_cast<long>(x - cx) * (x - cx) + static_cast<long>(y - cy) * (y - cy);
      if (!best || distance < best_distance) {
        best = POINT{x, y};
        best_distance = distance;
      }
    }
  }
  return best;
}

// Plays the story's steps on one game, keeping the ledger of what each
// step gives.
class StoryRun {
 public:
  explicit StoryRun(GameDriver& game) : game_(&game) {}

  const StoryLedger& Expected() const { return expected_; }
  // A story taken up from a player who has this already.
  void StartFrom(const StoryLedger& ledger) { expected_ = ledger; }
  GameDriver& game() { return *game_; }
  // The same story goes on in a game started again on the same home.
  void Restart(GameDriver& game) { game_ = &game; }

  void PlayStep(const StoryStep& step) {
    SCOPED_TRACE(DescribeStep(step));
    switch (step.what) {
      case StoryDo::Play:
        ASSERT_TRUE(game_->Click("BTN_MAIN_PLAY")) << game_->DescribeScreens();
        ASSERT_TRUE(Settle(*game_));
        // No player yet: nothing to check.
        return;
      case StoryDo::NewPlayer:
        ASSERT_NE(game_->Top<CUserNameDlg>(), nullptr) << game_->DescribeScreens();
        game_->Type("Ada");
        ASSERT_TRUE(game_->Click("BTN_OK"));
        ASSERT_NE(game_->WaitForScreen<CComicScreen>(), nullptr) << game_->DescribeScreens();
        // A new game knows the card of its first potion.
        expected_.cards.insert(0);
        break;
      case StoryDo::IntroComic:
        ASSERT_NO_FATAL_FAILURE(PageThroughTheIntroComic(*game_));
        ASSERT_NO_FATAL_FAILURE(ArriveInTheLab(step.visit));
        EXPECT_TRUE(CurrentUser.IntroComicSeen);
        break;
      case StoryDo::Lab:
        ASSERT_NO_FATAL_FAILURE(BrewLab(step));
        break;
      case StoryDo::Beat:
        ASSERT_NO_FATAL_FAILURE(HearTheBeat(step));
        break;
      case StoryDo::Travel:
        ASSERT_NO_FATAL_FAILURE(Travel(step));
        break;
      case StoryDo::Visit:
        ASSERT_NO_FATAL_FAILURE(PlayVisit(step));
        break;
      case StoryDo::Flight:
        ASSERT_NO_FATAL_FAILURE(Fly());
        break;
      case StoryDo::ToLab:
        ASSERT_NO_FATAL_FAILURE(ArriveInTheLab(step.visit));
        break;
    }
    EXPECT_EQ(StoryLedger::Of(CurrentUser), expected_);
  }

  // The map on top, faded in, its layer.
  CMapLayer* Map() {
    auto* map = game_->Top<CMapScreen>();
    return map != nullptr ? map->map_layer_ : nullptr;
  }

 private:
  void ArriveInTheLab(int32_t visit) {
    auto* lab = game_->WaitForScreen<CGameLabScreen>(20000);
    ASSERT_NE(lab, nullptr) << game_->DescribeScreens();
    ASSERT_TRUE(Settle(*game_));
    EXPECT_EQ(CurrentSceneIndex, kLabSceneIndex);
    EXPECT_EQ(CurrentVisitIndex, visit);
    game_->SavePicture("story_lab" + std::to_string(visit + 1));
  }

  void BrewLab(const StoryStep& step) {
    ASSERT_NO_FATAL_FAILURE(BrewLabVisit(*game_, step.visit));
    ASSERT_NE(game_->WaitForScreen<CMapScreen>(20000), nullptr) << game_->DescribeScreens();
    // A lab visit is not one of the completed visits: its potion tells it.
    if (step.potion != kNoPotion) expected_.potions.insert(step.potion);
    if (step.card != kNoPotion) expected_.cards.insert(step.card);
  }

  void HearTheBeat(const StoryStep& step) {
    CMapLayer* map = Map();
    ASSERT_NE(map, nullptr) << game_->DescribeScreens();
    ASSERT_TRUE(Settle(*game_));
    EXPECT_EQ(map->story_beat_, step.beat);
    // Its words, a click for each line, until the map has told it all.
    for (int clicks = 0; map->IsTellingStory(); ++clicks) {
      ASSERT_LT(clicks, 60) << "the beat is never told to its end";
      if (!game_->RunUntil([&] { return !map->IsTellingStory() || map->effects_layer_->IsShowingLine(); }, 30000))
        break;
      if (!map->IsTellingStory()) break;
      game_->RunFor(800);
      game_->Click(600, 560);
    }
    ASSERT_FALSE(map->IsTellingStory());
    game_->SavePicture("story_beat" + std::to_string(step.beat));
    expected_.beats.insert(step.beat);
    const std::vector<VisitPair>& open = CurrentUser.Progress.Working.OpenLocations;
    std::set<VisitPair> have(open.begin(), open.end());
    std::set<VisitPair> want(step.open.begin(), step.open.end());
    EXPECT_EQ(have, want) << "open:" << DescribePlaces(open) << "; expected:" << DescribePlaces(step.open);
    for (const VisitPair& pair : step.open) {
      if (pair.first >= kSceneCount) continue;
      EXPECT_TRUE(map->GetLocation(pair.first)->IsOpen(*map)) << SceneCodes[pair.first];
    }
  }

  void Travel(const StoryStep& step) {
    CMapLayer* map = Map();
    ASSERT_NE(map, nullptr) << game_->DescribeScreens();
    ASSERT_TRUE(Settle(*game_));
    ASSERT_TRUE(game_->RunUntil([&] { return !map->IsTellingStory() && !map->arrivals_pending_; }, 20000));
    const int32_t scene = FindSceneIndex(step.scene);
    const MapLocation* place = map->GetLocation(scene);
    ASSERT_NE(place, nullptr) << step.scene;
    ASSERT_TRUE(place->IsOpen(*map)) << step.scene << " is not open on the map";
    const std::optional<POINT> at = PointOnPlace(*map, *place);
    ASSERT_TRUE(at.has_value()) << step.scene << " takes no click on the map";
    game_->MoveMouse(at->x, at->y);
    game_->RunFor(200);
    game_->Click(at->x, at->y);
    ASSERT_NO_FATAL_FAILURE(ArriveInTheScene(step));
  }

  void ArriveInTheScene(const StoryStep& step) {
    auto* screen = game_->WaitForScreen<CGameZandricScreen>(20000);
    ASSERT_NE(screen, nullptr) << game_->DescribeScreens();
    ASSERT_EQ(dynamic_cast<CGameLabScreen*>(screen), nullptr) << "the lab came, not " << step.scene;
    ASSERT_TRUE(Settle(*game_));
    EXPECT_EQ(CurrentSceneIndex, FindSceneIndex(step.scene));
    EXPECT_EQ(CurrentVisitIndex, step.visit);
  }

  void PlayVisit(const StoryStep& step) {
    ASSERT_NO_FATAL_FAILURE(StartVisit(step));
    auto* screen = game_->Top<CGameZandricScreen>();
    const std::string name = std::string("story_") + step.scene + std::to_string(step.visit + 1);
    AdventureWalk adventure = step.adventure != nullptr ? step.adventure : StoryAdventure(step.scene, step.visit);
    ASSERT_NO_FATAL_FAILURE(PlayOpenedVisit(*game_, *screen, adventure, step.ingredient != nullptr, name));
    ASSERT_NO_FATAL_FAILURE(EndVisit(step, screen));
  }

 public:
  // A visit's start and end, for a visit played in parts: the scene of the
  // step on top, and the potion its ingredient goes to.
  void StartVisit(const StoryStep& step) {
    auto* screen = game_->Top<CGameZandricScreen>();
    ASSERT_NE(screen, nullptr) << game_->DescribeScreens();
    ASSERT_EQ(CurrentSceneIndex, FindSceneIndex(step.scene));
    ASSERT_EQ(CurrentVisitIndex, step.visit);
    visit_potion_ = CurrentUser.Progress.Working.InProgressPotion;
  }
  // The visit on top ends (or `played`, the visit's screen, has ended
  // already, as one that leads straight on to another); it is done, with its
  // rewards, in the player's file.
  void EndVisit(const StoryStep& step, CGameZandricScreen* played = nullptr) {
    auto* screen = played != nullptr ? played : game_->Top<CGameZandricScreen>();
    ASSERT_TRUE(game_->RunUntil([&] { return game_->TopScreen() != screen; }, 20000))
        << step.scene << " " << step.visit + 1 << " does not end";
    expected_.completed.insert({FindSceneIndex(step.scene), step.visit});
    if (step.card != kNoPotion) expected_.cards.insert(step.card);
    if (step.ingredient != nullptr) {
      const int32_t ingredient = FindIngredientIndex(step.ingredient);
      ASSERT_NE(ingredient, kNoIngredient) << step.ingredient;
      // A visit that wins the card of the next potion puts it in progress
      // as it ends, and its ingredient goes to that potion.
      const int32_t potion =
          story::IsPotion(visit_potion_) ? visit_potion_ : CurrentUser.Progress.Working.InProgressPotion;
      ASSERT_TRUE(story::IsPotion(potion)) << "no potion in progress for " << step.ingredient;
      EXPECT_EQ(CurrentUser.Progress.Working.CollectedIngredients[potion].count(ingredient), 1u)
          << step.ingredient;
    }
    EXPECT_EQ(CurrentUser.Progress.Saved.CompletedVisits.count({FindSceneIndex(step.scene), step.visit}), 1u)
        << "the visit is not saved as done";
  }

 private:
  void Fly() {
    ASSERT_TRUE(game_->RunUntil([&] { return game_->Manager().OverlayScreen() != nullptr || Map() != nullptr; }, 10000));
    CMapScreen* map = game_->WaitForScreen<CMapScreen>(10000);
    ASSERT_NE(map, nullptr) << game_->DescribeScreens();
    ASSERT_TRUE(game_->RunUntil([&] { return game_->Manager().OverlayScreen() == nullptr; }, 15000))
        << "the flight does not end";
    ASSERT_TRUE(game_->RunUntil([&] { return !map->map_layer_->arrivals_pending_; }, 5000));
  }

  GameDriver* game_;
  StoryLedger expected_;
  int32_t visit_potion_ = kNoPotion;
};

}  // namespace game_test
