// The lab visits' walk-throughs: a visit opened from the story's progress
// and played as a player plays it, by clicks at drawn pixels, with the
// brews' steps (story/lab_brews.h).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gamedata/players/story_counts.h"
#include "gamedata/tables/potion_tables.h"
#include "lab/book/book_layer.h"
#include "lab/layer/lab_layer.h"
#include "lab/screen/lab_screen.h"
#include "lab/visits/lab_visits.h"
#include "play/bar/adventure_ui_layer.h"
#include "play/effects/effects_layer.h"
#include "play/hints/blink_highlight.h"
#include "play/hints/hint_dlg.h"
#include "play/stand_ins/next_screens.h"
#include "play_route.h"
#include "runtime/resources/resource_manager.h"
#include "story/lab_brews.h"

namespace game_test {

class LabVisitWalk : public PlayerGameTest {
 protected:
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
    ASSERT_NO_FATAL_FAILURE(OpenTheLab(visit));
  }
  // The progress the story gives a visit, by its brew: every potion of an
  // earlier visit made, the ingredients of the one it brews collected.
  void OpenAsTheStoryLeavesIt(int32_t visit) {
    const LabBrew& brew = LabBrewFor(visit);
    ProgressRecord& progress = CurrentUser.Progress.Working;
    progress = ProgressRecord{};
    for (int32_t earlier = 1; earlier < brew.visit; ++earlier) {
      const int32_t made = LabVisitPotion(earlier);
      if (!story::IsPotion(made)) continue;
      progress.PotionAcquired[made] = true;
      progress.PotionCardAcquired[made] = true;
      Collect(progress, made);
    }
    for (int32_t p : {brew.entry_potion, brew.potion}) {
      if (!story::IsPotion(p)) continue;
      // The card of the potion in progress came before, unless the visit
      // gives it.
      progress.PotionCardAcquired[p] = p == brew.entry_potion && p != brew.card;
      Collect(progress, p);
    }
    progress.InProgressPotion = brew.entry_potion;
    CurrentUser.Progress.Commit();
    ASSERT_NO_FATAL_FAILURE(OpenTheLab(visit));
  }
  CGameLabLayer& Lab() { return *screen_->LabLayer(); }
  CGameEffectsLayer& Effects() { return *Lab().effects_; }
  int State(const char* name) { return Lab().GetObjectState(name); }
  LabPlayer& Player() { return *player_; }
  // The item on the pointer, -1 when none.
  int32_t Held() { return screen_->bar_->HeldItem(); }
  static int32_t Id(const char* name) { return CSMResourceManager::GetResourceId(name); }
  const LabVisitScript& Script() { return LabVisitScriptFor(CurrentVisitIndex); }
  // A drawn pixel of a lab object.
  POINT PointOnObject(const char* name) {
    const CGameBaseObject* object = Lab().scene()->FindObject(Id(name));
    std::optional<POINT> at = object != nullptr ? PointOn(Lab(), *object) : std::nullopt;
    EXPECT_TRUE(at.has_value()) << name;
    return at.value_or(POINT{0, 0});
  }
  void ClickObject(const char* name) { player_->ClickObject(name); }
  // The lab points the player at something by its blink.
  bool Blinking() { return Lab().blink_ != nullptr && Lab().blink_->IsRunning(); }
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

  // The visit's lab, on the progress as the test has set it.
  void OpenTheLab(int32_t visit) {
    screen_ = OpenVisit(*game_, kLabSceneIndex, visit, new CGameLabScreen(false));
    ASSERT_NE(screen_, nullptr) << game_->DescribeScreens();
    player_ = std::make_unique<LabPlayer>(*game_, screen_);
    player_->picture_visit = visit + 1;
  }

  CGameLabScreen* screen_ = nullptr;
  std::unique_ptr<LabPlayer> player_;

 private:
  // The potion a lab visit index brews, by the lab's visit table.
  static int32_t LabVisitPotion(int32_t visit) {
    for (int32_t p = 0; p < kPotionCount; ++p) {
      if (PotionToLabVisit(p) == visit) return p;
    }
    return kNoPotion;
  }
  static void Collect(ProgressRecord& progress, int32_t potion) {
    for (int32_t ingredient : RecipeIngredients[potion]) {
      if (ingredient != kNoIngredient) progress.CollectedIngredients[potion].insert(ingredient);
    }
  }
};

}  // namespace game_test
