// Leaving a scene and the commands scripts send the play layer, on Brambleby
// Mill: where a finished visit leads and what it changes in the progress, a
// potion put off for the visit's end, the potion card's screen, and the
// fast transition to a scene built ahead.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "frontend/comics/comic_finish_screen.h"
#include "frontend/overlay/effects_overlay_screen.h"
#include "gamedata/players/player_files.h"
#include "gamedata/tables/potion_tables.h"
#include "gamedata/tables/scene_codes.h"
#include "play/layer/script_records.h"
#include "play/stand_ins/next_screens.h"
#include "lab/cards/potion_card_layer.h"
#include "play_route.h"
#include "runtime/screen/screen_manager.h"

namespace {

using game_test::kBrambleby;
using game_test::OpenVisit;

GameCommand Command(const char* name, const char* argument = "", int32_t value1 = 0, int32_t value2 = 0) {
  GameCommand command;
  command.name = name;
  command.argument = argument;
  command.value1 = value1;
  command.value2 = value2;
  return command;
}

bool HasOpenLocation(const ProgressRecord& progress, int32_t location, int32_t visit) {
  return std::find(progress.OpenLocations.begin(), progress.OpenLocations.end(), VisitPair{location, visit}) !=
         progress.OpenLocations.end();
}

class LeaveSceneTest : public game_test::PlayerGameTest {
 protected:
  void Open(int32_t visit) {
    screen_ = OpenVisit(*game_, kBrambleby, visit);
    ASSERT_NE(screen_, nullptr) << game_->DescribeScreens();
  }
  CGameZandricLayer& Layer() { return *screen_->main_layer_; }
  std::filesystem::path SavePath(int32_t scene) {
    return game_->players_folder() / (std::to_string(CurrentUser.PlayerId) + "_" + std::to_string(scene) + ".sav");
  }

  CGameZandricScreen* screen_ = nullptr;
};

// Every row of the table: the place the visit leads to, and the changes of
// the progress on the way. The play layer stands on the row's visit, whose
// last activity brings no ingredient.
TEST_F(LeaveSceneTest, AFinishedVisitLeadsWhereTheStoryGoesOn) {
  enum class Next { kLab, kScene, kFinishingComic, kMap };
  struct Row {
    const char* what;
    int32_t scene, visit;
    Next next;
    int32_t next_scene, next_visit;
  };
  const Row rows[] = {
      {"BTG, second visit: the lab", 6, 1, Next::kLab, kLabSceneIndex, PotionToLabVisit(8)},
      {"MDD, second visit: FKH", 15, 1, Next::kScene, 10, 0},
      {"SCL, fourth visit: SCN", 22, 3, Next::kScene, 23, 0},
      {"SCN, second visit: SCL's fifth", 23, 1, Next::kScene, 22, 4},
      {"RCG, first visit: the lab's fifteenth", 21, 0, Next::kLab, kLabSceneIndex, 14},
      {"FKH, second visit: the end of the story", 10, 1, Next::kFinishingComic, 0, 0},
      {"any other: the map", kBrambleby, 0, Next::kMap, kBrambleby, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_NO_FATAL_FAILURE(Open(0));
    ProgressRecord& progress = CurrentUser.Progress.Working;
    progress.OpenLocations = {{row.scene, row.visit}, {1, 0}};
    progress.SceneFlags[10] = false;
    progress.PotionCardAcquired[5] = true;
    CurrentSceneIndex = row.scene;
    CurrentVisitIndex = row.visit;
    Layer().scene_index_ = row.scene;
    Layer().LeaveScene();
    EXPECT_TRUE(screen_->no_save_);
    EXPECT_FALSE(Layer().ActivityRunning);
    EXPECT_EQ(CurrentUser.ResumePlace, story::kResumeMap);
    auto arrived = [&] {
      CSMScreen* top = game_->TopScreen();
      if (top == nullptr || top == screen_) return false;
      switch (row.next) {
        case Next::kLab:
          return dynamic_cast<CGameLabScreen*>(top) != nullptr;
        case Next::kScene:
          return dynamic_cast<CGameZandricScreen*>(top) != nullptr;
        case Next::kFinishingComic:
          return dynamic_cast<CComicFinishScreen*>(top) != nullptr;
        case Next::kMap:
          return dynamic_cast<CMapScreen*>(top) != nullptr;
      }
      return false;
    };
    ASSERT_TRUE(game_->RunUntil(arrived)) << game_->DescribeScreens();
    if (row.next == Next::kFinishingComic) {
      // The story starts again.
      EXPECT_TRUE(CurrentUser.Progress.Working.CompletedVisits.empty());
      EXPECT_FALSE(CurrentUser.Progress.Working.PotionCardAcquired[5]);
      // So does the player's file, the name kept.
      CUserData saved;
      ASSERT_TRUE(saved.Load(CurrentUser.PlayerId));
      EXPECT_EQ(saved.Name, "Ada");
      EXPECT_TRUE(saved.Progress.Saved.CompletedVisits.empty());
      EXPECT_FALSE(saved.Progress.Saved.PotionCardAcquired[5]);
      EXPECT_FALSE(saved.IntroComicSeen);
      game_test::Settle(*game_);
      continue;
    }
    EXPECT_EQ(progress.CompletedVisits.count({row.scene, row.visit}), 1u);
    EXPECT_EQ(CurrentSceneIndex, row.next_scene);
    EXPECT_EQ(CurrentVisitIndex, row.next_visit);
    EXPECT_EQ(CurrentActivityIndex, 0);
    // The two rows that move a map location on.
    const bool moves = row.scene == 15 || row.scene == 23;
    EXPECT_EQ(HasOpenLocation(progress, row.scene, row.visit), !moves);
    if (moves) {
      EXPECT_EQ(progress.OpenLocations.back(), (VisitPair{row.next_scene, row.next_visit}));
    }
    EXPECT_EQ(progress.SceneFlags[10], row.scene == 15);
    game_test::Settle(*game_);
  }
}

// A potion put off for the end of the visit takes over then, and the
// visit's ingredient goes to it alone.
TEST_F(LeaveSceneTest, APotionPutOffForTheVisitsEndTakesItsIngredient) {
  const int32_t snake_eyes = FindIngredientIndex("INGREDIENT_SNAKE_EYES");
  const int32_t first = 2;
  const int32_t delayed = 6;
  CurrentUser.Progress.Working.InProgressPotion = first;
  CurrentUser.Progress.Commit();
  ASSERT_NO_FATAL_FAILURE(Open(1));
  Layer().OnGameCommand(Command("SET_IN_PROGRESS_POTION", "DELAYED", delayed));
  EXPECT_EQ(CurrentUser.Progress.Working.InProgressPotion, first);
  // The gathering, the visit's only activity, ends.
  Layer().StartNextActivity();
  const ProgressRecord& saved = CurrentUser.Progress.Saved;
  EXPECT_EQ(saved.InProgressPotion, delayed);
  EXPECT_EQ(saved.CollectedIngredients[delayed].count(snake_eyes), 1u);
  EXPECT_EQ(saved.CollectedIngredients[first].count(snake_eyes), 0u) << "credited to the potion it replaced";
  EXPECT_EQ(Layer().delayed_in_progress_potion_, kNoPotion);
  ASSERT_NE(game_->WaitForScreen<CMapScreen>(), nullptr) << game_->DescribeScreens();
}

// What each command does, and that in a probe the commands that would act
// only say so.
TEST_F(LeaveSceneTest, CommandsActAndAProbeOnlyMarksThem) {
  ASSERT_NO_FATAL_FAILURE(Open(0));
  CGameZandricLayer& layer = Layer();
  struct Row {
    GameCommand command;
    bool marks;
  };
  const Row rows[] = {
      {Command("NEXT_ACTIVITY"), true},
      {Command("ACQUIRE_POTION_CARD", "", 4), true},
      {Command("POTION_CARD_PUSH_SCREEN", "true", 4), true},
      {Command("DO_FAST_SCENE_TRANSITION"), true},
      {Command("SET_IN_PROGRESS_POTION", "", 4), true},
      {Command("SHOW_HINT_DIALOG", "Data\\HintSIncorrectClicks.xml", 0x80), false},
      {Command("SHOW_ANIMATED_HINT_DIALOG", "Data\\HintSIncorrectClicks.xml", 0x80), false},
      {Command("REMOVE_POTION_FROM_INVENTORY", "", 4), true},
      {Command("ADD_POTION_TO_INVENTORY", "", 4), true},
      {Command("FLASH_CROW_FACE"), true},
      {Command("NO_SUCH_COMMAND"), false},
  };
  const size_t screens = game_->Screens().size();
  layer.ProbeMode = true;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command.name.c_str());
    layer.ProbeResult = false;
    layer.OnGameCommand(row.command);
    EXPECT_EQ(layer.ProbeResult, row.marks);
  }
  layer.ProbeMode = false;
  // Nothing of the probe changed the game.
  game_->Frames(3);
  EXPECT_EQ(game_->Screens().size(), screens);
  EXPECT_TRUE(layer.ActivityRunning);
  EXPECT_FALSE(CurrentUser.Progress.Working.PotionCardAcquired[4]);
  EXPECT_NE(CurrentUser.Progress.Working.InProgressPotion, 4);
  EXPECT_EQ(layer.pending_potion_card_, nullptr);

  // And played.
  layer.OnGameCommand(Command("ACQUIRE_POTION_CARD", "", 4));
  EXPECT_TRUE(CurrentUser.Progress.Working.PotionCardAcquired[4]);
  layer.OnGameCommand(Command("SET_IN_PROGRESS_POTION", "", 4));
  EXPECT_EQ(CurrentUser.Progress.Working.InProgressPotion, 4);
  // Indexes outside the potions change nothing.
  layer.OnGameCommand(Command("ACQUIRE_POTION_CARD", "", 99));
  layer.OnGameCommand(Command("SET_IN_PROGRESS_POTION", "", -3));
  EXPECT_EQ(CurrentUser.Progress.Working.InProgressPotion, 4);
  // The command with its end of the adventure: the search is the visit's
  // only activity, so the visit ends.
  layer.OnGameCommand(Command("NEXT_ACTIVITY"));
  EXPECT_FALSE(layer.ActivityRunning);
  EXPECT_EQ(CurrentUser.Progress.Saved.CompletedVisits.count({kBrambleby, 0}), 1u);
  ASSERT_NE(game_->WaitForScreen<CMapScreen>(), nullptr) << game_->DescribeScreens();
}

// The card of a potion comes over the scene at the next tick; closing it
// closes only the card, however often it is asked.
TEST_F(LeaveSceneTest, ThePotionCardComesAtTheNextTickAndClosingItClosesNothingElse) {
  ASSERT_NO_FATAL_FAILURE(Open(0));
  CGameZandricLayer& layer = Layer();
  // Closing with no card up leaves the scene alone.
  layer.OnGameCommand(Command("POTION_CARD_PUSH_SCREEN", "false", 3));
  ASSERT_TRUE(game_test::Settle(*game_));
  EXPECT_EQ(game_->TopScreen(), screen_);

  layer.OnGameCommand(Command("POTION_CARD_PUSH_SCREEN", "true", 3));
  ASSERT_NE(layer.pending_potion_card_, nullptr);
  auto* card = game_->WaitForScreen<CPotionCardScreen>();
  ASSERT_NE(card, nullptr) << game_->DescribeScreens();
  EXPECT_EQ(card->potion_, 3);
  EXPECT_EQ(layer.pending_potion_card_, nullptr);
  ASSERT_TRUE(game_test::Settle(*game_));
  // Twice, as a double click on the card sends it.
  layer.OnGameCommand(Command("POTION_CARD_PUSH_SCREEN", "false", 3));
  layer.OnGameCommand(Command("POTION_CARD_PUSH_SCREEN", "false", 3));
  ASSERT_TRUE(game_test::Settle(*game_));
  EXPECT_EQ(game_->TopScreen(), screen_) << game_->DescribeScreens();
  EXPECT_EQ(game_->Screens().size(), 1u) << game_->DescribeScreens();
}

// A scene built ahead loads while this one goes on and changes nothing of
// the player's yet; the transition hands it over with this visit done.
TEST_F(LeaveSceneTest, AFastTransitionCommitsOnlyWhenItHandsTheSceneOver) {
  ASSERT_NO_FATAL_FAILURE(Open(0));
  CGameZandricLayer& layer = Layer();
  // Without a prepared scene the command does nothing.
  layer.OnGameCommand(Command("DO_FAST_SCENE_TRANSITION"));
  game_->Frames(3);
  EXPECT_TRUE(layer.ActivityRunning);
  EXPECT_EQ(game_->TopScreen(), screen_);
  EXPECT_FALSE(screen_->no_save_);

  // An unfinished visit's save of the next place, and a change of this
  // visit not committed yet.
  { std::ofstream(SavePath(kBrambleby)) << "an earlier visit"; }
  CurrentUser.Progress.Working.PotionCardAcquired[9] = true;
  CurrentUser.Progress.Working.SceneFlags[kBrambleby] = false;
  CurrentUser.Progress.Working.OpenLocations.clear();
  // A second prepare frees the first screen.
  layer.PrepareSceneTransition(kBrambleby, 0);
  layer.PrepareSceneTransition(kBrambleby, 1);
  ASSERT_NE(layer.prepared_screen_, nullptr);
  EXPECT_TRUE(layer.prepared_screen_->layers_created_);
  // Nothing was committed, entered or deleted, and the player still stands
  // on this visit.
  EXPECT_FALSE(CurrentUser.Progress.Saved.PotionCardAcquired[9]);
  EXPECT_FALSE(CurrentUser.Progress.Working.SceneFlags[kBrambleby]);
  EXPECT_TRUE(std::filesystem::exists(SavePath(kBrambleby)));
  EXPECT_EQ(CurrentVisitIndex, 0);
  EXPECT_EQ(CurrentSceneIndex, kBrambleby);
  game_->Frames(5);
  EXPECT_TRUE(layer.ActivityRunning);

  CGameZandricScreen* next = layer.prepared_screen_;
  layer.OnGameCommand(Command("DO_FAST_SCENE_TRANSITION", "PE_BRIGHTIDEA", 512, 384));
  EXPECT_EQ(layer.prepared_screen_, nullptr);
  EXPECT_NE(dynamic_cast<CEffectsOverlayScreen*>(game_->Manager().OverlayScreen()), nullptr);
  const ProgressRecord& saved = CurrentUser.Progress.Saved;
  EXPECT_EQ(saved.CompletedVisits.count({kBrambleby, 0}), 1u);
  EXPECT_TRUE(saved.PotionCardAcquired[9]);
  EXPECT_TRUE(saved.SceneFlags[kBrambleby]);
  EXPECT_EQ(saved.OpenLocations.back(), (VisitPair{kBrambleby, 1}));
  EXPECT_EQ(CurrentVisitIndex, 1);
  EXPECT_EQ(CurrentUser.ResumePlace, story::kResumeMap);
  EXPECT_FALSE(std::filesystem::exists(SavePath(kBrambleby)));
  CUserData file;
  ASSERT_TRUE(file.Load(CurrentUser.PlayerId));
  EXPECT_EQ(file.Progress.Saved.CompletedVisits.count({kBrambleby, 0}), 1u);

  // The old scene fades away and writes no save; the new one plays.
  ASSERT_TRUE(game_->RunUntil([&] { return game_->Screens() == std::vector<CSMScreen*>{next}; }))
      << game_->DescribeScreens();
  ASSERT_TRUE(game_test::Settle(*game_));
  EXPECT_FALSE(std::filesystem::exists(SavePath(kBrambleby)));
  EXPECT_TRUE(next->main_layer_->ActivityRunning);
}

}  // namespace
