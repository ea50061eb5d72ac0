// The end of a visit: the travelling music, the visit recorded as done, the
// ingredient won flown to the map, or the next place of the story; and the
// fast transition a script prepares, which cross-fades to the next scene.
#include "frontend/comics/comic_finish_screen.h"
#include "frontend/map/map_screen.h"
#include "frontend/map/story_beats.h"
#include "frontend/transition_map/transition_map.h"
#include "gamedata/players/user_data.h"
#include "gamedata/players/user_list_data.h"
#include "gamedata/scene/scene_visits.h"
#include "gamedata/tables/potion_tables.h"
#include "lab/screen/lab_screen.h"
#include "play/layer/rewards.h"
#include "play/layer/zandric_layer.h"
#include "play/screens/scene_music.h"
#include "play/screens/zandric_screen.h"
#include "platform/files.h"
#include "platform/service.h"
#include "gamedata/players/player_files.h"
#include "runtime/screen/screen_manager.h"
#include "ui/layers/layer.h"

namespace {

// An ingredient that brings two others to the map, and the two.
constexpr int32_t kDoubleIngredient = 35;
constexpr int32_t kDoubleFirst = 18;
constexpr int32_t kDoubleSecond = 44;
constexpr int kFinishingComicFadeMs = 500;
constexpr int kFastTransitionFadeMs = 2500;
// A fast transition to this "scene" leaves the player's place as it is.
constexpr int32_t kNoSceneIndex = 28;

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
  if (delayed_in_progress_potion_ != kNoPotion) {
    SetInProgressPotion(delayed_in_progress_potion_, progress.Working);
    delayed_in_progress_potion_ = kNoPotion;
  }

  const CActivityBase* last = CurrentUser.GetCurrentActivity();
  const int32_t ingredient = last != nullptr ? last->ingredient_ : kNoIngredient;
  // The last activity's ingredient goes to the potion in progress now, the
  // delayed one when there was one (its rewards left it out for this).
  CreditActivityIngredient(ingredient, progress.Working);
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
      manager_->SetOverlayScreen(new CTransitionGameMapScreen(ingredient, kNoIngredient));
    }
  } else if (scene_index_ == 10 && CurrentVisitIndex == 1) {
    // The last visit of the story: it starts again behind the finishing comic.
    CurrentUser.ResetProgress();
    // The finished game is the player's at once: one who quits during the
    // comic does not find the last visit waiting in the file.
    if (UserList.GetCurrentPlayerId() != -1) CurrentUser.Save();
    manager_->CrossFadeToScreen(new CComicFinishScreen(), kFinishingComicFadeMs);
  } else if (CSMScreen* next = NextPlace(scene_index_, CurrentVisitIndex)) {
    manager_->ChangeScreen(next);
  } else {
    manager_->ChangeScreen(new CMapScreen(kNoIngredient, kNoIngredient, false));
  }
  CurrentUser.PendingStoryBeat = ChooseStoryBeat();
  CurrentUser.ResumePlace = story::kResumeMap;
}

// ---- The fast scene transition -----------------------------------------------------------

void CGameZandricLayer::PrepareSceneTransition(int32_t scene_index, int32_t visit_index) {
  if (ProbeMode) {
    ProbeResult = true;
    return;
  }
  prepared_scene_ = scene_index;
  prepared_visit_ = visit_index;
  delete prepared_screen_;
  prepared_screen_ = nullptr;
  // The next screen is built as if the player stood on its visit; it loads
  // without entering the scene (the transition does that).
  const int32_t scene = CurrentSceneIndex;
  const int32_t visit = CurrentVisitIndex;
  const int32_t activity = CurrentActivityIndex;
  MoveTo(scene_index, visit_index);
  auto* next = new CGameZandricScreen(false);
  next->for_transition_ = true;
  next->manager_ = manager_;
  next->CreateLayers();
  next->layers_created_ = true;
  CurrentSceneIndex = scene;
  CurrentVisitIndex = visit;
  CurrentActivityIndex = activity;
  prepared_screen_ = next;
}

void CGameZandricLayer::CompleteSceneTransition() {
  if (ProbeMode || prepared_screen_ == nullptr) return;
  // The visit is over: no click counts, and no potion card is pushed over
  // the next scene while this one fades away.
  ActivityRunning = false;
  CProgressData& progress = CurrentUser.Progress;
  if (const CActivityBase* activity = CurrentUser.GetCurrentActivity())
    ApplyActivityRewards(*activity, progress.Working);
  progress.MarkVisitCompleted(scene_index_, CurrentVisitIndex);
  if (CGameZandricScreen* screen = PlayScreen()) screen->no_save_ = true;
  // What entering the next scene would have done while it loaded.
  MarkSceneEntered(prepared_scene_);
  progress.UpdateOpenLocation(prepared_scene_, prepared_visit_, true);
  CurrentUser.ResumePlace = story::kResumeMap;
  CurrentUser.PendingStoryBeat = 0;
  progress.Commit();
  if (UserList.GetCurrentPlayerId() != -1) CurrentUser.Save();
  if (prepared_scene_ != kNoSceneIndex) MoveTo(prepared_scene_, prepared_visit_);
  // The next scene's save is not for this visit of it.
  platform::Use<platform::Files>().Delete(GetSaveFilePath(CurrentUser.PlayerId, prepared_screen_->GetSceneIndex()).view());
  CGameZandricScreen* next = prepared_screen_;
  prepared_screen_ = nullptr;
  next->for_transition_ = false;
  manager_->CrossFadeToScreen(next, kFastTransitionFadeMs);
}
