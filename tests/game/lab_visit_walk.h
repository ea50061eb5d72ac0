// The lab visits' walk-throughs: a visit opened from the story's progress
// and played as a player plays it, by clicks at drawn pixels.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "gamedata/players/story_counts.h"
#include "lab/book/book_layer.h"
#include "lab/layer/lab_layer.h"
#include "lab/screen/lab_screen.h"
#include "play/bar/adventure_ui_layer.h"
#include "play/effects/effects_layer.h"
#include "play/hints/hint_dlg.h"
#include "play/stand_ins/next_screens.h"
#include "play_route.h"
#include "runtime/resources/resource_manager.h"

namespace game_test {

class LabVisitWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    game_test::MakeCurrentPlayer("Ada");
  }
  // The story so far: every potion before this one is made, its card is
  // known and it is being gathered.
  void Open(int32_t visit, int32_t potion) {
    ProgressRecord& progress = CurrentUser.Progress.Working;
    for (int32_t earlier = 0; earlier < potion; ++earlier) {
      progress.PotionAcquired[earlier] = true;
      progress.PotionCardAcquired[earlier] = true;
    }
    progress.PotionCardAcquired[potion] = true;
    progress.InProgressPotion = potion;
    screen_ = OpenVisit(*game_, kLabSceneIndex, visit, new CGameLabScreen(false));
    ASSERT_NE(screen_, nullptr) << game_->DescribeScreens();
  }
  CGameLabLayer& Lab() { return *screen_->LabLayer(); }
  CGameEffectsLayer& Effects() { return *Lab().effects_; }
  int State(const char* name) { return Lab().GetObjectState(name); }
  void ClickOn(const char* name) {
    const CGameBaseObject* object = Lab().scene()->FindObject(CSMResourceManager::GetResourceId(name));
    ASSERT_NE(object, nullptr) << name;
    std::optional<POINT> at = PointOn(Lab(), *object);
    ASSERT_TRUE(at.has_value()) << name << " takes no click";
    game_->Click(at->x, at->y);
    game_->Frame();
  }
  // The revealed ingredients are on the shelf and the recipe book, which
  // opens by itself, has been looked at and closed.
  void ArriveAtTheShelf() {
    ASSERT_TRUE(game_->RunUntil([&] { return Lab().pending_reveals_.empty(); }, 10000));
    ASSERT_TRUE(game_->RunUntil([&] { return screen_->book_ != nullptr && screen_->book_->alpha_ >= 255; }, 3000));
    game_->Click(512, 720);
    ASSERT_TRUE(game_->RunUntil([&] { return Lab().book_seen_ && !screen_->book_->IsVisible(); }, 3000));
    game_->RunFor(200);
  }
  // A jar from the shelf carried over to an object and let go there.
  void Carry(int32_t ingredient, const char* onto) {
    ClickOn(CGameLabLayer::GetIngredientItemName(ingredient));
    EXPECT_EQ(State(CGameLabLayer::GetIngredientCursorName(ingredient)), kStateInventoryHeld);
    game_->RunFor(CGameBaseUILayer::kClickToCarryMs);
    ClickOn(onto);
  }
  void IntoTheKettle(int32_t ingredient) { Carry(ingredient, "LAB_POT"); }
  // The first spoiled potion is explained once; OK goes back to the lab.
  void DismissTheSpoiledHint(const char* picture) {
    ASSERT_TRUE(game_->RunUntil([&] { return game_->Top<CHintDlg>() != nullptr; }, 3000));
    ASSERT_TRUE(Settle(*game_));
    game_->SavePicture(picture);
    ASSERT_TRUE(game_->Click("BTN_OK"));
    ASSERT_TRUE(game_->RunUntil([&] { return game_->TopScreen() == screen_; }, 3000)) << game_->DescribeScreens();
    game_->RunFor(300);
  }
  // The gnome's words clicked through, a click on the floor for each line.
  void TalkThrough(const char* conversation) {
    ASSERT_TRUE(game_->RunUntil([&] { return Effects().conversation_id_ == conversation; }, 10000));
    for (int click = 0; click < 10 && Effects().conversation_id_ == conversation; ++click) {
      game_->RunFor(1200);
      game_->Click(600, 700);
    }
    ASSERT_TRUE(game_->RunUntil([&] { return Effects().conversation_id_ != conversation; }, 5000));
  }
  // The closing words heard out; then the map leads out.
  void TalkThroughAndLeave(const char* conversation, const std::string& picture) {
    TalkThrough(conversation);
    game_->RunFor(900);
    game_->SavePicture(picture);
    ClickOn("LAB_MAP");
    EXPECT_NE(game_->WaitForScreen<CMapScreen>(), nullptr) << game_->DescribeScreens();
  }

  FrontDoorGame game_;
  CGameLabScreen* screen_ = nullptr;
};


}  // namespace game_test
