// The activities of a visit: setting each up and starting it, arming the
// idle-hint timers, and passing from a finished activity to the next with
// its rewards.
#include "gamedata/players/user_data.h"
#include "gamedata/players/user_list_data.h"
#include "gamedata/resource_name_table.h"
#include "gamedata/scene/scene_visits.h"
#include "play/layer/rewards.h"
#include "play/layer/zandric_layer.h"
#include "play/panels/inventory_panels.h"
#include "play/screens/zandric_screen.h"
#include "play/bar/adventure_ui_layer.h"
#include "runtime/draw/draw_state.h"
#include "runtime/resources/resource_manager.h"

namespace {

// The ingredient cards, in ingredient order.
constexpr int kIngredientCardBase = rid::IMG_INGREDIENT_CARD_ANGELICA;
// The idle-hint timers fire every second, for a long while.
constexpr int kHintTimerInterval = 1000;
constexpr int kHintTimerFirings = 10000;
// The sound of the small panel sliding in.
constexpr int kPanelSoundDelayMs = 500;

std::vector<int32_t> IdsOf(const std::vector<CSMString>& names) {
  std::vector<int32_t> ids;
  for (const CSMString& name : names) ids.push_back(CSMResourceManager::GetResourceId(name.view()));
  return ids;
}

}  // namespace

void CGameZandricLayer::ArmHintTimers(const CActivityBase& activity) {
  const uint32_t shown = CurrentUser.ShownHintBits;
  if ((shown & hint_bits::kReminder) == 0)
    AddTimer(play_timer::kReminderHint, kHintTimerInterval, kHintTimerFirings, 0);
  if (activity.GetKind() != kAdventureActivity) return;
  if ((shown & hint_bits::kRollover) == 0)
    AddTimer(play_timer::kRolloverHint, kHintTimerInterval, kHintTimerFirings, 0);
  if ((shown & hint_bits::kInventory) == 0)
    AddTimer(play_timer::kInventoryHint, kHintTimerInterval, kHintTimerFirings, 0);
}

void CGameZandricLayer::StartCurrentActivity() {
  ActivityRunning = true;
  CActivityBase* activity = CurrentUser.GetCurrentActivity();
  if (activity == nullptr) return;
  switch (activity->GetKind()) {
    case kAdventureActivity:
      StartAdventureActivity(*activity);
      break;
    case kHiddenObjectActivity:
      StartHiddenObjectActivity();
      break;
    case kIngredientCollectionActivity:
      StartIngredientActivity(*activity);
      break;
  }
  // The lab's first visit teaches by itself.
  if (scene_index_ == kLabSceneIndex && CurrentVisitIndex == 0) return;
  ResetIdleClocks();
  ArmHintTimers(*activity);
}

void CGameZandricLayer::StartNextActivity() {
  ClearRollover();
  restored_ = false;
  ResetIdleClocks();
  CActivityBase* finished = CurrentUser.GetCurrentActivity();
  const bool advanced = CurrentUser.AdvanceActivity();
  if (finished != nullptr) {
    if (finished->GetKind() == kAdventureActivity && !ProbeMode && bar_ != nullptr) bar_->HideGoalText();
    // The visit's last ingredient waits for the end of the visit, which
    // gives it to the potion in progress then (a potion put off for the
    // visit's end comes first), and to that potion only.
    ApplyActivityRewards(*finished, CurrentUser.Progress.Working, advanced);
  }
  if (!advanced) {
    LeaveScene();
    CurrentUser.Progress.Commit();
    // The player file holds the finished visit and its rewards at once, not
    // only after the next save.
    if (UserList.GetCurrentPlayerId() != -1) CurrentUser.Save();
    return;
  }
  CurrentUser.Progress.Commit();
  CActivityBase* next = CurrentUser.GetCurrentActivity();
  if (next == nullptr) return;
  switch (next->GetKind()) {
    case kAdventureActivity:
      SetUpAdventureActivity();
      StartAdventureActivity(*next);
      break;
    case kHiddenObjectActivity:
      SetUpHiddenObjectActivity(*next);
      StartHiddenObjectActivity();
      break;
    case kIngredientCollectionActivity:
      scene_->ActivateVisitObjects();
      StartIngredientActivity(*next);
      break;
  }
  RenderScene(false, nullptr);
  RedrawNeeded = 1;
}

void CGameZandricLayer::SetUpAdventureActivity() {
  activity_zoom_ = ActiveZoom;
  // Restored items show in the bar at once; others wait for their flight.
  if (bar_ != nullptr) scene_->AddInventoryObjectsToBar(*bar_, !restored_);
  scene_->BuildHitMasks(*this);
  scene_->ResetVisitObjects();
  if (large_panel_ != nullptr) large_panel_->SetVisible(false);
  if (CGameZandricScreen* screen = PlayScreen()) {
    const CActivityBase* activity = CurrentUser.GetCurrentActivity();
    screen->ShowIngredientPanel(0);
    screen->ShowPotionInventory(activity != nullptr && activity->ShowsPotionsInventory());
  }
  SetUpAdventure();
  StatesChanged = false;
}

void CGameZandricLayer::SetUpHiddenObjectActivity(const CActivityBase& activity) {
  const auto& search = static_cast<const CActivityHiddenObject&>(activity);
  required_ids_ = IdsOf(search.required_items_);
  const std::vector<int32_t> excluded = IdsOf(search.excluded_items_);
  scene_->SelectVisitObjects(scene_index_, CurrentVisitIndex, required_ids_, excluded, FoundSet);
  scene_->RecordActiveObjects(scene_index_, CurrentVisitIndex);
}

void CGameZandricLayer::StartAdventureActivity(const CActivityBase& activity) {
  const auto& adventure = static_cast<const CActivityAdventure&>(activity);
  if (adventure.show_after_initial_conversation_) {
    show_goal_after_conversation_ = true;
  } else if (!adventure.goal_.IsEmpty() && !ProbeMode && bar_ != nullptr) {
    bar_->ShowGoalText(adventure.goal_);
  }
  StartAdventure();
}

void CGameZandricLayer::StartHiddenObjectActivity() {
  if (large_panel_ != nullptr) {
    large_panel_->SetVisible(true);
    large_panel_->SetFindList(FoundSet);
  }
  if (CGameZandricScreen* screen = PlayScreen()) {
    const CActivityBase* activity = CurrentUser.GetCurrentActivity();
    screen->ShowIngredientPanel(0);
    screen->ShowPotionInventory(activity != nullptr && activity->ShowsPotionsInventory());
  }
}

void CGameZandricLayer::StartIngredientActivity(const CActivityBase& activity) {
  const auto& collection = static_cast<const CActivityIngredientCollection&>(activity);
  // A sample the scene does not hold leaves the panel without a name.
  const CGameBaseObject* sample =
      scene_->FindObject(CSMResourceManager::GetResourceId(collection.sample_object_id_.view()));
  ingredient_display_name_ = sample != nullptr ? sample->display_name_ : CSMString();
  int pieces = 0;
  if (sample != nullptr && sample->GetKind() == kCollectionObjectKind) {
    pieces = static_cast<const CCollectionObject*>(sample)->CountVisiblePieces(*scene_);
  } else if (sample != nullptr) {
    pieces = sample->IsVisible() ? 1 : 0;
  }
  const int32_t ingredient = activity.ingredient_;
  const int icon = ingredient >= 0 && ingredient < kIngredientCount ? kIngredientCardBase + ingredient : 0;
  if (small_panel_ != nullptr) small_panel_->SetIngredient(ingredient_display_name_, pieces, icon);
  // The find list belongs to the searches.
  if (large_panel_ != nullptr) large_panel_->SetVisible(false);
  if (CGameZandricScreen* screen = PlayScreen()) {
    screen->ShowIngredientPanel(1);
    screen->ShowPotionInventory(activity.ShowsPotionsInventory());
  }
  PlaySoundDelayed(rid::IDR_OGG_BOOK_PAGE, kPanelSoundDelayMs);
}
