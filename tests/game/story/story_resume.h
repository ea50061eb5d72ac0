// The story cut short: at a point of the story the player quits the game (as
// the window's close does: the shell's end writes the settings, the player
// and the interrupted visit), the game is started again on the same home,
// and the main menu's Play goes on where the player was. What the player had
// at the quit, the player has again: no potion, card, ingredient, completed
// visit or item in the bar lost or doubled.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "story_run.h"
#include "trb_visits.h"

namespace game_test {

// What the player has at a moment of the story.
struct StorySnapshot {
  StoryLedger ledger;
  std::vector<std::set<int32_t>> collected;
  std::set<VisitPair> open;
  int32_t in_progress = kNoPotion;
  // The scene on top: the items in its bar (sorted) and the pieces of its
  // gathering or search still to find.
  std::vector<int32_t> bar;
  size_t pieces_left = 0;

  static StorySnapshot Take(GameDriver& game) {
    StorySnapshot snapshot;
    snapshot.ledger = StoryLedger::Of(CurrentUser);
    const ProgressRecord& progress = CurrentUser.Progress.Working;
    snapshot.collected.assign(std::begin(progress.CollectedIngredients), std::end(progress.CollectedIngredients));
    snapshot.open.insert(progress.OpenLocations.begin(), progress.OpenLocations.end());
    snapshot.in_progress = progress.InProgressPotion;
    auto* scene = game.Top<CGameZandricScreen>();
    if (scene != nullptr && scene->bar_ != nullptr) {
      for (const InventorySlot& slot : scene->bar_->slots_) {
        if (slot.item != -1) snapshot.bar.push_back(slot.item);
      }
      std::sort(snapshot.bar.begin(), snapshot.bar.end());
      snapshot.pieces_left = ClickablePieces(*scene->main_layer_).size();
    }
    return snapshot;
  }
  // The same story; with `scene`, the same scene too.
  bool Same(const StorySnapshot& other, bool scene) const {
    const bool story = ledger == other.ledger && collected == other.collected && open == other.open &&
                       in_progress == other.in_progress;
    return story && (!scene || (bar == other.bar && pieces_left == other.pieces_left));
  }
};

inline std::ostream& operator<<(std::ostream& out, const StorySnapshot& snapshot) {
  out << snapshot.ledger << " in progress " << snapshot.in_progress << " collected {";
  for (size_t potion = 0; potion < snapshot.collected.size(); ++potion) {
    for (int32_t ingredient : snapshot.collected[potion]) out << " " << potion << ":" << ingredient;
  }
  out << " } open {";
  for (const VisitPair& pair : snapshot.open) out << " " << SceneCodes[pair.first] << pair.second + 1;
  out << " } bar {";
  for (int32_t item : snapshot.bar) out << " " << item;
  return out << " } pieces left " << snapshot.pieces_left;
}

// Where Play goes on after the restart.
enum class ResumesIn { Scene, Lab, Map };

// A point at which the story is cut: the story step it cuts (the first of
// its kind, scene and visit), what of the step is played before the quit
// (null: nothing, the quit comes before the step) and the rest of it after
// the restart (null: the whole step).
struct ResumeRow {
  const char* what;
  StoryDo at;
  const char* scene;
  int32_t visit;
  void (*before)(StoryRun&, const StoryStep&);
  void (*after)(StoryRun&, const StoryStep&);
  ResumesIn resumes;
  // The interrupted scene comes back as it was left (a gathering, a
  // search); an adventure starts again from its beginning, with only the
  // story's progress kept.
  bool scene_kept = false;
};

// The Troll Bridge adventure: quit with the key in the bar and the owl's
// word about it heard; after the restart the troll begins again, the key
// lies where it was, and the hint about adventures is not shown twice.
inline constexpr size_t kTrbHintStep = 1;
inline constexpr size_t kTrbCutStep = 8;
inline void TrbBeforeTheQuit(StoryRun& run, const StoryStep& step) {
  ASSERT_NO_FATAL_FAILURE(run.StartVisit(step));
  Walk walk(run.game(), *run.game().Top<CGameZandricScreen>());
  ASSERT_NO_FATAL_FAILURE(PlayTrbAdventureSteps(walk, 0, kTrbCutStep));
  ASSERT_EQ(walk.State("TRB_KEY"), kStateInventory);
}
inline void TrbAfterTheRestart(StoryRun& run, const StoryStep& step) {
  ASSERT_NO_FATAL_FAILURE(run.StartVisit(step));
  Walk walk(run.game(), *run.game().Top<CGameZandricScreen>());
  EXPECT_EQ(walk.State("TRB_KEY"), 0);
  EXPECT_EQ(walk.Held(), -1);
  ASSERT_NO_FATAL_FAILURE(PlayTrbAdventureSteps(walk, 0, kTrbHintStep));
  ASSERT_NO_FATAL_FAILURE(PlayTrbAdventureSteps(walk, kTrbHintStep + 1, TrbVisits()[0].steps.size()));
  ASSERT_NO_FATAL_FAILURE(run.EndVisit(step));
}

// A gathering: quit with half its pieces found.
inline void HalfTheGatheringBeforeTheQuit(StoryRun& run, const StoryStep& step) {
  ASSERT_NO_FATAL_FAILURE(run.StartVisit(step));
  GameDriver& game = run.game();
  CGameZandricLayer& layer = *game.Top<CGameZandricScreen>()->main_layer_;
  game.RunFor(1200);
  const std::vector<CCollectionObject*> pieces = ClickablePieces(layer);
  ASSERT_GE(pieces.size(), 4u);
  for (size_t i = 0; i < pieces.size() / 2; ++i) {
    ASSERT_NO_FATAL_FAILURE(ClickObject(game, layer, *pieces[i]));
    game.RunFor(300);
  }
}
inline void TheRestOfTheGatheringAfterTheRestart(StoryRun& run, const StoryStep& step) {
  ASSERT_NO_FATAL_FAILURE(run.StartVisit(step));
  GameDriver& game = run.game();
  CGameZandricLayer& layer = *game.Top<CGameZandricScreen>()->main_layer_;
  game.RunFor(1200);
  game.SavePicture(std::string("story_resumed_") + step.scene + std::to_string(step.visit + 1));
  ASSERT_NO_FATAL_FAILURE(ClickEveryPiece(game, layer));
  ASSERT_NO_FATAL_FAILURE(run.EndVisit(step));
}

inline const std::vector<ResumeRow>& ResumeRows() {
  static const std::vector<ResumeRow> rows = {
      {"in the lab, as the gnome begins", StoryDo::Lab, "", 0, nullptr, nullptr, ResumesIn::Lab},
      {"on the map, after the first beat", StoryDo::Travel, "TRB", 0, nullptr, nullptr, ResumesIn::Map},
      {"in an adventure, the key in the bar", StoryDo::Visit, "TRB", 0, &TrbBeforeTheQuit, &TrbAfterTheRestart,
       ResumesIn::Scene},
      {"in a gathering, half the crystals found", StoryDo::Visit, "BDD", 0, &HalfTheGatheringBeforeTheQuit,
       &TheRestOfTheGatheringAfterTheRestart, ResumesIn::Scene, true},
      {"on the map, after an ingredient's flight", StoryDo::Travel, "SRO", 1, nullptr, nullptr, ResumesIn::Map},
  };
  return rows;
}

// The row that cuts the step, or null.
inline const ResumeRow* CutAt(const StoryStep& step) {
  for (const ResumeRow& row : ResumeRows()) {
    if (row.at == step.what && std::string(row.scene) == step.scene && row.visit == step.visit) return &row;
  }
  return nullptr;
}

// After the restart: the main menu's Play goes on where the player was. A
// player who quit inside a scene goes on from the map, whose place leads
// back into the interrupted visit, read back from its save.
inline void PlayGoesOn(StoryRun& run, const ResumeRow& row, int32_t scene, int32_t visit) {
  GameDriver& game = run.game();
  ASSERT_TRUE(game.Click("BTN_MAIN_PLAY")) << game.DescribeScreens();
  switch (row.resumes) {
    case ResumesIn::Scene: {
      ASSERT_NE(game.WaitForScreen<CMapScreen>(20000), nullptr) << game.DescribeScreens();
      ASSERT_NO_FATAL_FAILURE(run.PlayStep({.what = StoryDo::Travel, .scene = SceneCodes[scene], .visit = visit}));
      auto* screen = game.Top<CGameZandricScreen>();
      ASSERT_NE(screen, nullptr) << game.DescribeScreens();
      EXPECT_TRUE(screen->restore_) << "the interrupted visit was not read back";
      break;
    }
    case ResumesIn::Lab:
      ASSERT_NE(game.WaitForScreen<CGameLabScreen>(20000), nullptr) << game.DescribeScreens();
      break;
    case ResumesIn::Map: {
      auto* map = game.WaitForScreen<CMapScreen>(20000);
      ASSERT_NE(map, nullptr) << game.DescribeScreens();
      ASSERT_TRUE(Settle(game));
      EXPECT_FALSE(map->map_layer_->IsTellingStory()) << "a beat told before is told again";
      break;
    }
  }
  ASSERT_TRUE(Settle(game));
  EXPECT_EQ(CurrentSceneIndex, scene);
  EXPECT_EQ(CurrentVisitIndex, visit);
}

}  // namespace game_test
