// The end of a visit: the travelling music, the visit recorded as done, the
// ingredient won flown to the map, or the next place of the story.
#include "frontend/comics/comic_finish_screen.h"
#include "gamedata/players/user_data.h"
#include "gamedata/players/user_list_data.h"
#include "gamedata/scene/scene_visits.h"
#include "gamedata/tables/potion_tables.h"
#include "play/layer/rewards.h"
#include "play/layer/zandric_layer.h"
#include "play/screens/scene_music.h"
#include "play/screens/zandric_screen.h"
#include "play/stand_ins/next_screens.h"
#include "runtime/screen/screen_manager.h"
#include "ui/layers/layer.h"

namespace {

// An ingredient that brings two others to the map, and the two.
constexpr int32_t kDoubleIngredient = 35;
constexpr int32_t kDoubleFirst = 18;
constexpr int32_t kDoubleSecond = 44;
// An ingredient reward the potion in progress does not take.
constexpr int32_t kUnrecordedIngredient = 1;
constexpr int kFinishingComicFadeMs = 500;

void MoveTo(int32_t scene, int32_t visit) {
  CurrentSceneIndex = scene;
  CurrentVisitIndex = visit;
  CurrentActivityIndex = 0;
}

// The place after a visit that leads straight on; null for the map.
CSMScreen* NextPlace(int32_t scene, int32_t visit) {
  CProgressData& progress = CurrentUser.Progress;
  if (scene == 6 && visit == 1) {
    MoveTo(kLabSceneIndex, PotionToLabVisit(8));
    return new CGameLabScreen(false);
  }
  if (scene == 15 && visit == 1) {
    progress.UpdateOpenLocation(15, 1, false);
    progress.UpdateOpenLocation(10, 0, true);
    progress.Working.SceneFlags[10] = true;
    MoveTo(10, 0);
    return new CGameZandricScreen(false);
  }
  if (scene == 22 && visit == 3) {
    MoveTo(23, 0);
    return new CGameZandricScreen(false);
  }
  if (scene == 23 && visit == 1) {
    progress.UpdateOpenLocation(23, 1, false);
    progress.UpdateOpenLocation(22, 4, true);
    MoveTo(22, 4);
    return new CGameZandricScreen(false);
  }
  if (scene == 21 && visit == 0) {
    MoveTo(kLabSceneIndex, 14);
    return new CGameLabScreen(false);
  }
  return nullptr;
}

}  // namespace

void CGameZandricLayer::LeaveScene() {
  if (ProbeMode) return;
  CGameZandricScreen* screen = PlayScreen();
  if (screen != nullptr && !screen->no_save_) {
    screen->no_save_ = true;
    OnLeaveScene();
    PlayTravellingMusic();
    if (UserList.GetCurrentPlayerId() != -1) CurrentUser.Save();
  }
  ActivityRunning = false;
  CProgressData& progress = CurrentUser.Progress;
  progress.MarkVisitCompleted(scene_index_, CurrentVisitIndex);
  if (delayed_in_progress_potion_ != kNoPotion)
    SetInProgressPotion(delayed_in_progress_potion_, progress.Working);

  const CActivityBase* last = CurrentUser.GetCurrentActivity();
  const int32_t ingredient = last != nullptr ? last->ingredient_ : kNoIngredient;
  if (ingredient >= 0 && ingredient < kNoIngredient) {
    if (screen != nullptr) {
      if (screen->menu_button_layer_ != nullptr) screen->menu_button_layer_->SetEnabled(false);
      if (screen->map_button_layer_ != nullptr) screen->map_button_layer_->SetEnabled(false);
    }
    if (ingredient == kDoubleIngredient) {
      const int32_t potion = progress.Working.InProgressPotion;
      if (story::IsPotion(potion)) {
        progress.Working.CollectedIngredients[potion].insert(kDoubleFirst);
        progress.Working.CollectedIngredients[potion].insert(kDoubleSecond);
      }
      manager_->SetOverlayScreen(new CTransitionGameMapScreen(kDoubleFirst, kDoubleSecond));
    } else {
      if (ingredient != kUnrecordedIngredient) progress.AddIngredientToInProgressPotion(ingredient);
      manager_->SetOverlayScreen(new CTransitionGameMapScreen(ingredient, kNoIngredient));
    }
  } else if (scene_index_ == 10 && CurrentVisitIndex == 1) {
    // The last visit of the story: it starts again behind the finishing comic.
    CurrentUser.ResetProgress();
    manager_->CrossFadeToScreen(new CComicFinishScreen(), kFinishingComicFadeMs);
  } else if (CSMScreen* next = NextPlace(scene_index_, CurrentVisitIndex)) {
    manager_->ChangeScreen(next);
  } else {
    manager_->ChangeScreen(new CMapScreen(kNoIngredient, kNoIngredient, false));
  }
  CurrentUser.PendingStoryBeat = ChooseStoryBeat();
  CurrentUser.ResumePlace = story::kResumeMap;
}
