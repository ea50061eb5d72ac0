// The play screen on the data set: Brambleby Mill's search and its
// snake-eye gathering, played by clicks at drawn pixels; the finds and the
// find list, the rapid-click penalty and the hint gauge on layer time, and
// the player's file after the visit.
#include <gtest/gtest.h>

#include <string>

#include "gamedata/resource_name_table.h"
#include "gamedata/scene/scene_visits.h"
#include "gamedata/tables/potion_tables.h"
#include "frontend/game_menu/game_menu_screen.h"
#include "play/hints/hint_dlg.h"
#include "play/panels/inventory_panels.h"
#include "play/stand_ins/next_screens.h"
#include "play_route.h"
#include "runtime/image/image.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/sound/sound_controller.h"

namespace {

using game_test::GameDriver;
using game_test::kBrambleby;
using game_test::OpenVisit;
using game_test::PiecesOf;
using game_test::PointOn;

class PlayScreenTest : public game_test::PlayerGameTest {
 protected:
  CGameZandricLayer& Layer() { return *screen_->main_layer_; }
  void Open(int32_t visit) {
    screen_ = OpenVisit(*game_, kBrambleby, visit);
    ASSERT_NE(screen_, nullptr) << game_->DescribeScreens();
    ASSERT_TRUE(Layer().ActivityRunning);
  }
  // A click on the object where it takes one.
  void ClickOn(const CGameBaseObject& object) { game_test::ClickObject(*game_, Layer(), object); }

  CGameZandricScreen* screen_ = nullptr;
};

TEST_F(PlayScreenTest, TheSearchIsPlayedToItsEndAndTheVisitIsSaved) {
  // Two things asked for in an earlier game leave twelve fresh entries, the
  // group of feathers among them.
  CurrentUser.UsedObjectNames = {"Acorn", "Thimble"};
  Open(0);
  CGameZandricLayer& layer = Layer();
  // The play layer found what its layer files give it.
  EXPECT_NE(layer.rollover_emitter_, nullptr);
  EXPECT_NE(layer.penalty_emitter_, nullptr);
  EXPECT_NE(layer.text_popup_template_, nullptr);
  ASSERT_NE(layer.scene_picture_, nullptr);
  EXPECT_EQ(layer.scene_picture_->width_, 1024);
  // The scene's row of music plays: the tracks and the forest's ambience.
  EXPECT_TRUE(game_->Manager().SoundController->player_active());
  EXPECT_TRUE(game_->Manager().SoundController->HasStream(rid::ENV_FOREST));
  // The search asks for twelve entries; the find list names them.
  CInventoryLargeLayer& list = *screen_->large_panel_;
  int feathers = -1;
  for (size_t row = 0; row < kFindListSize; ++row) {
    ASSERT_NE(layer.FoundSet[row], nullptr) << row;
    EXPECT_FALSE(list.RowText(row).IsEmpty()) << row;
    if (layer.FoundSet[row]->display_name_.str() == "Feathers") feathers = static_cast<int>(row);
  }
  game_->RunFor(2000);
  game_->SavePicture("play_bmb_search");

  // Every piece of every entry, the group of feathers counting down.
  int finds = 0;
  for (size_t row = 0; row < kFindListSize; ++row) {
    std::vector<CGameBaseObject*> pieces = PiecesOf(layer.FoundSet[row]);
    for (size_t piece = 0; piece < pieces.size(); ++piece) {
      if (static_cast<int>(row) == feathers) {
        EXPECT_EQ(list.RowText(row).str(), "Feathers (" + std::to_string(3 - piece) + ")");
      }
      const bool last = row + 1 == kFindListSize && piece + 1 == pieces.size();
      ASSERT_NO_FATAL_FAILURE(ClickOn(*pieces[piece]));
      if (last) break;
      // The piece left the scene and cannot be found again.
      EXPECT_FALSE(pieces[piece]->IsVisible());
      EXPECT_EQ(layer.scene()->FindObjectAt(layer, kAnyObjectKind, pieces[piece]->rect_.left + 2,
                                            pieces[piece]->rect_.top + 2),
                nullptr);
      if (++finds == 3) {
        game_->RunFor(600);
        game_->SavePicture("play_bmb_three_finds");
      }
    }
    if (row + 1 < kFindListSize) {
      EXPECT_TRUE(list.IsRowStruck(row)) << row;
    }
  }
  ASSERT_GE(feathers, 0);
  EXPECT_EQ(list.RowText(static_cast<size_t>(feathers)).str(), "Feathers (3)");

  // The last find ends the visit: the map comes, and the player's file holds
  // the visit done.
  ASSERT_NE(game_->WaitForScreen<CMapScreen>(), nullptr) << game_->DescribeScreens();
  CUserData saved;
  ASSERT_TRUE(saved.Load(CurrentUser.PlayerId));
  EXPECT_EQ(saved.Progress.Saved.CompletedVisits.count({kBrambleby, 0}), 1u);
  EXPECT_TRUE(saved.Progress.Saved.SceneFlags[kBrambleby]);
  EXPECT_EQ(saved.ResumePlace, story::kResumeMap);
}

TEST_F(PlayScreenTest, TheMenuPausesTheSceneAndTheMapButtonLeavesIt) {
  Open(0);
  // The in-game menu over the scene, which is paused while it is up.
  ASSERT_TRUE(game_->Click("BTN_MENU_PAUSE"));
  ASSERT_NE(game_->WaitForScreen<CGameMenuScreen>(), nullptr) << game_->DescribeScreens();
  EXPECT_TRUE(screen_->paused_);
  ASSERT_TRUE(game_test::Settle(*game_));
  ASSERT_TRUE(game_->Click("BTN_CONTINUE"));
  ASSERT_TRUE(game_test::Settle(*game_));
  EXPECT_EQ(game_->TopScreen(), screen_);
  EXPECT_FALSE(screen_->paused_);
  // A find not yet committed is forgotten when the player leaves by the map.
  CurrentUser.Progress.Working.PotionCardAcquired[9] = true;
  ASSERT_TRUE(game_->Click("BTN_MAP"));
  ASSERT_NE(game_->WaitForScreen<CMapScreen>(), nullptr) << game_->DescribeScreens();
  EXPECT_FALSE(CurrentUser.Progress.Working.PotionCardAcquired[9]);
}

TEST_F(PlayScreenTest, FourWildClicksBringThePenaltyForFiveSecondsOfLayerTime) {
  Open(0);
  CGameZandricLayer& layer = Layer();
  // Clicks on the sky hit nothing; three do not make a penalty.
  for (int i = 0; i < 3; ++i) game_->Click(600 + 10 * i, 30);
  game_->Frame();
  EXPECT_FALSE(layer.penalty_cursor_active_);
  game_->Click(640, 30);
  game_->Frame();
  ASSERT_TRUE(layer.penalty_cursor_active_);
  const int began = layer.GetTime();
  EXPECT_NE(CurrentUser.ShownHintBits & hint_bits::kIncorrectClicks, 0u);
  // The first penalty tells the player why, over the play screen; layer
  // time stands still while that is up, and OK takes it away.
  ASSERT_NE(game_->WaitForScreen<CHintDlg>(), nullptr) << game_->DescribeScreens();
  ASSERT_TRUE(game_test::Settle(*game_));
  const int frozen = layer.GetTime();
  game_->RunFor(1000);
  EXPECT_EQ(layer.GetTime(), frozen);
  ASSERT_TRUE(game_->Click("BTN_OK"));
  ASSERT_TRUE(game_test::Settle(*game_));
  ASSERT_EQ(game_->TopScreen(), screen_) << game_->DescribeScreens();
  // While it runs a click on a thing to find finds nothing.
  CGameBaseObject* entry = layer.FoundSet[0];
  std::optional<POINT> at = PointOn(layer, *entry);
  ASSERT_TRUE(at.has_value());
  game_->Click(at->x, at->y);
  game_->Frame();
  EXPECT_TRUE(entry->IsVisible());
  // Meanwhile there is no cursor; it comes back 5000 ms of layer time after
  // the penalty began.
  EXPECT_EQ(layer.cursor_shape_, kCursorNone);
  ASSERT_TRUE(game_->RunUntil([&] { return layer.GetTime() - began >= 4900; }));
  EXPECT_TRUE(layer.penalty_cursor_active_);
  ASSERT_TRUE(game_->RunUntil([&] { return layer.GetTime() - began >= 5100; }));
  EXPECT_FALSE(layer.penalty_cursor_active_);
  EXPECT_EQ(layer.cursor_shape_, kCursorArrow);
}

TEST_F(PlayScreenTest, TheOwlGivesAHintAndTheGaugeRechargesOnLayerTime) {
  Open(0);
  CGameZandricLayer& layer = Layer();
  SceneObjectWalk walk;
  CHintObject* owl = layer.scene()->FirstHintObject(walk);
  ASSERT_NE(owl, nullptr);
  // The pointer over the owl shows the hand and its glow.
  std::optional<POINT> at = PointOn(layer, *owl);
  ASSERT_TRUE(at.has_value());
  game_->MoveMouse(at->x, at->y);
  game_->Frame();
  EXPECT_TRUE(layer.hand_cursor_);
  EXPECT_EQ(layer.cursor_shape_, kCursorHand);
  game_->Click(at->x, at->y);
  game_->Frame();
  EXPECT_TRUE(layer.gauge_charging_);
  EXPECT_TRUE(owl->has_overlay_);
  EXPECT_GT(CurrentUser.HintRechargeLeft, 19000);
  // Charging, the owl is no hint spot.
  EXPECT_FALSE(layer.hand_cursor_);
  game_->RunFor(10000);
  EXPECT_TRUE(layer.gauge_charging_);
  EXPECT_LT(CurrentUser.HintRechargeLeft, 11000);
  game_->RunFor(10500);
  EXPECT_FALSE(layer.gauge_charging_);
  EXPECT_EQ(CurrentUser.HintRechargeLeft, -1);
  EXPECT_FALSE(owl->has_overlay_);
}

TEST_F(PlayScreenTest, AGaugeLeftChargingResumesWithItsTimeLeft) {
  CurrentUser.HintRechargeLeft = 3000;
  Open(0);
  CGameZandricLayer& layer = Layer();
  // The gauge charges from the layer's start on, for the time left.
  EXPECT_TRUE(layer.gauge_charging_);
  EXPECT_EQ(layer.gauge_full_time_, 3000);
  ASSERT_TRUE(game_->RunUntil([&] { return layer.GetTime() >= 2900; }));
  EXPECT_TRUE(layer.gauge_charging_);
  EXPECT_LE(CurrentUser.HintRechargeLeft, 100);
  ASSERT_TRUE(game_->RunUntil([&] { return layer.GetTime() >= 3050; }));
  EXPECT_FALSE(layer.gauge_charging_);
  EXPECT_EQ(CurrentUser.HintRechargeLeft, -1);
}

TEST_F(PlayScreenTest, TheSnakeEyesAreGatheredForThePotionInProgress) {
  const int32_t snake_eyes = FindIngredientIndex("INGREDIENT_SNAKE_EYES");
  // A potion whose recipe asks for snake eyes is being collected for.
  int32_t potion = kNoPotion;
  for (int32_t p = 0; p < kPotionCount && potion == kNoPotion; ++p) {
    if (IsRecipeIngredient(p, snake_eyes)) potion = p;
  }
  ASSERT_NE(potion, kNoPotion);
  CurrentUser.Progress.Working.InProgressPotion = potion;
  CurrentUser.Progress.Commit();
  Open(1);
  CGameZandricLayer& layer = Layer();
  CInventorySmallLayer& panel = *screen_->small_panel_;
  EXPECT_TRUE(panel.IsVisible());
  EXPECT_EQ(panel.caption_.str(), "Snake Eyes");
  EXPECT_EQ(panel.count_, 5);
  EXPECT_EQ(panel.icon_, rid::IMG_INGREDIENT_CARD_ANGELICA + snake_eyes);
  const std::vector<CCollectionObject*> pieces = game_test::ClickablePieces(layer);
  ASSERT_EQ(pieces.size(), 5u);
  // The panel slides up in a second; the find list is not shown.
  game_->RunFor(1200);
  EXPECT_FALSE(screen_->large_panel_->IsVisible());
  game_->SavePicture("play_bmb_gathering");
  for (size_t i = 0; i < pieces.size(); ++i) {
    ASSERT_NO_FATAL_FAILURE(ClickOn(*pieces[i]));
    if (i + 1 < pieces.size()) {
      EXPECT_EQ(panel.count_, static_cast<int>(4 - i));
    }
  }
  // The ingredient flies to the map, and the player's file has it.
  ASSERT_NE(game_->WaitForScreen<CMapScreen>(), nullptr) << game_->DescribeScreens();
  CUserData saved;
  ASSERT_TRUE(saved.Load(CurrentUser.PlayerId));
  EXPECT_EQ(saved.Progress.Saved.CollectedIngredients[potion].count(snake_eyes), 1u);
  EXPECT_EQ(saved.Progress.Saved.CompletedVisits.count({kBrambleby, 1}), 1u);
}

}  // namespace
