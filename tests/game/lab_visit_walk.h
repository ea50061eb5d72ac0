// The lab visits' walk-throughs: a visit opened from the story's progress
// and played as a player plays it, by clicks at drawn pixels, with the
// brews' steps (story/lab_brews.h).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
#include "story/lab_brews.h"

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
    player_ = std::make_unique<LabPlayer>(*game_, screen_);
    player_->picture_visit = visit + 1;
  }
  CGameLabLayer& Lab() { return *screen_->LabLayer(); }
  CGameEffectsLayer& Effects() { return *Lab().effects_; }
  int State(const char* name) { return Lab().GetObjectState(name); }
  LabPlayer& Player() { return *player_; }
  // The revealed ingredients are on the shelf and the recipe book, which
  // opens by itself, has been looked at and closed.
  void ArriveAtTheShelf() { player_->PlayOpening(LabBrewFor(CurrentVisitIndex)); }
  void Play(const LabStep& step) { player_->Play(step); }
  // The steps [from, to) of a list.
  void Play(const std::vector<LabStep>& steps, size_t from = 0, size_t to = SIZE_MAX) {
    player_->PlayAll(steps, from, to);
  }
  // The first spoiled potion is explained once; OK goes back to the lab.
  void DismissTheSpoiledHint(const char* picture) {
    ASSERT_TRUE(game_->RunUntil([&] { return game_->Top<CHintDlg>() != nullptr; }, 3000));
    ASSERT_TRUE(Settle(*game_));
    game_->SavePicture(picture);
    ASSERT_TRUE(game_->Click("BTN_OK"));
    ASSERT_TRUE(game_->RunUntil([&] { return game_->TopScreen() == screen_; }, 3000)) << game_->DescribeScreens();
    game_->RunFor(300);
  }
  // The visit's steps after its potion played; then the map leads out.
  void FinishAndLeave(const LabBrew& brew, const std::string& picture) {
    ASSERT_NO_FATAL_FAILURE(Play(brew.after));
    game_->RunFor(900);
    game_->SavePicture(picture);
    ASSERT_NO_FATAL_FAILURE(player_->Leave(brew));
    EXPECT_NE(game_->WaitForScreen<CMapScreen>(), nullptr) << game_->DescribeScreens();
  }

  FrontDoorGame game_;
  CGameLabScreen* screen_ = nullptr;
  std::unique_ptr<LabPlayer> player_;
};

}  // namespace game_test
