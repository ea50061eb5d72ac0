// The play layer's clock and messages: the per-frame tick, its timers (the
// idle hints, the end of the rapid-click penalty, the scripts' callbacks),
// the notifications of its effects, children and dialogs, the pointer's
// moves and hover, and the script interface's default handlers, probes and
// commit.
#include "gamedata/players/user_data.h"
#include "gamedata/resource_name_table.h"
#include "gamedata/scene/scene_visits.h"
#include "gamedata/tables/potion_tables.h"
#include "play/layer/zandric_layer.h"
#include "play/screen_messages.h"
#include "play/bar/adventure_ui_layer.h"
#include "play/hints/blink_highlight.h"
#include "play/effects/effects_layer.h"
#include "runtime/draw/draw_state.h"
#include "runtime/screen/screen_manager.h"
#include "ui/animation/animation_effect.h"
#include "ui/particles/particle_engine.h"

namespace {

bool IsTextPopup(int source_id) {
  return source_id == rid::ANI_TEXT_POPUP || source_id == rid::ANI_TEXT_POPUP_LAB;
}

// An effect's user value that carries an end state: bits 16..23 all set,
// the state in bits 0..7, and bits 8..15 asking for the event as well.
constexpr int kEndStateMark = 0xFF;

}  // namespace

// ---- Tick and timers ------------------------------------------------------------------

void CGameZandricLayer::ResetIdleClocks() {
  idle_a_ = idle_b_ = idle_c_ = GetTime();
}

void CGameZandricLayer::KeepIdleClocksWhileTalking() {
  // Talking is not idleness.
  if (effects_ != nullptr && effects_->IsShowingLine()) ResetIdleClocks();
}

bool CGameZandricLayer::OnTick() {
  if (next_activity_deferred_ && ActivityRunning && in_activity_start_ == 0) {
    next_activity_deferred_ = false;
    OnGameCommand(GameCommand{"NEXT_ACTIVITY", CSMString(), 0, 0});
  }
  KeepIdleClocksWhileTalking();
  if (ActivityRunning && pending_potion_card_ != nullptr) {
    CSMScreen* card = pending_potion_card_;
    pending_potion_card_ = nullptr;
    manager_->PushScreen(card, false, true);
    return true;
  }
  if (gauge_charging_) {
    const int remaining = gauge_full_time_ - GetTime();
    if (remaining <= 0) {
      SetHintReady();
    } else {
      CurrentUser.HintRechargeLeft = remaining;
    }
  }
  return false;
}

uint32_t CGameZandricLayer::TickRestMs() const {
  // The hint gauge recharges (its sleeping gnome moves all the while).
  if (next_activity_deferred_ || pending_potion_card_ != nullptr || gauge_charging_) return 0;
  return kRestForever;
}

bool CGameZandricLayer::OnTimer(int timer_id, int, int) {
  // A frame may not have run since the line showed (the loop rested).
  KeepIdleClocksWhileTalking();
  const int now = GetTime();
  const bool adventure = CurrentActivityKind() == kAdventureActivity;
  switch (timer_id) {
    case play_timer::kRolloverHint:
      if (!adventure) break;
      if (now - idle_b_ >= kRolloverIdleMs) {
        if (bar_ != nullptr) bar_->CancelCarry();
        ShowHintOnce(hint_bits::kRollover, "Data\\HintARollover.xml", nullptr, false, msg::kHintDialogClosed);
        ResetIdleClocks();
        return false;
      }
      return true;
    case play_timer::kInventoryHint:
      if (now - idle_c_ >= kInventoryIdleMs && bar_ != nullptr && bar_->HeldItem() == -1 &&
          bar_->CountItems() > 0) {
        ShowHintOnce(hint_bits::kInventory, "Data\\HintAInventory.xml", nullptr, false,
                     msg::kHintDialogClosed);
        ResetIdleClocks();
        return false;
      }
      return true;
    case play_timer::kReminderHint:
      if (now - idle_a_ >= kReminderIdleMs) {
        if (bar_ != nullptr) bar_->CancelCarry();
        ShowHintOnce(hint_bits::kReminder,
                     scene_index_ == kLabSceneIndex ? "Data\\HintReminderLab.xml" : "Data\\HintReminder.xml",
                     nullptr, false, msg::kHintDialogClosed);
        ResetIdleClocks();
        return false;
      }
      return true;
    case play_timer::kPenaltyEnd:
      penalty_cursor_active_ = false;
      SetLayerCursor(cursor_to_restore_);
      return true;
    default:
      break;
  }
  // A posted callback; it leaves the pending ones once its handler is done,
  // so that a callback posted by the handler takes the next id.
  auto pending = pending_callbacks_.find(timer_id);
  const CSMString name = pending != pending_callbacks_.end() ? pending->second : CSMString();
  OnScriptEvent(ScriptEvent{name, script_event::kCallback, CSMString()});
  pending_callbacks_.erase(timer_id);
  CommitStateChanges();
  return true;
}

// ---- Notifications ---------------------------------------------------------------------

void CGameZandricLayer::OnNotify(int source_id, int event, int value1, intptr_t value2, int param) {
  if (IsTextPopup(source_id)) {
    // The popup's user value is its object's place in the scene's list.
    CGameBaseObject* object = scene_->GetObjectByListIndex(param);
    if (event == kNotifyKeyFrame && value1 == 2) {
      if (object != nullptr && object == rollover_object_) {
        if (auto* popup = dynamic_cast<CSMAnimationEffect*>(FindFrameProcessor(source_id)))
          popup->Pause(true);
      }
    } else if (event == kNotifyKeyFrame && value2 == 1 && object != nullptr &&
               object->GetKind() == kAdventureObjectKind) {
      static_cast<CAdventureObject*>(object)->attached_effect_ = nullptr;
    }
    return;
  }
  if (source_id == play_timer::kReminderHint && event == kNotifyMessage &&
      value1 == play_timer::kReminderHint) {
    OnHintButton();
    return;
  }
  if (source_id == play_timer::kInventoryHint && event == kNotifyMessage &&
      value1 == msg::kHintClosedByClickArea) {
    // A click in the dialog's click area reaches the bar below it.
    if (bar_ != nullptr) {
      const int x = static_cast<int>(value2 & 0xFFFF);
      const int y = static_cast<int>((value2 >> 16) & 0xFFFF);
      const POINT bar = bar_->GetScreenPosition();
      bar_->OnLButtonDown(0, x - bar.x, y - bar.y);
    }
    return;
  }
  if (source_id == msg::kBarItem && event == kNotifyMessage && value1 == msg::kBarItemUsed) {
    // An item used up on the scene: the bar was used, and the click that
    // used it has reached the script already.
    idle_c_ = GetTime();
    return;
  }
  if (source_id == msg::kBarItem && event == kNotifyMessage && value1 == msg::kBarItemTaken) {
    // Taking an item reaches the script as a click on nothing with the item held.
    idle_c_ = GetTime();
    if (effects_ != nullptr && effects_->IsShowingLine()) effects_->AdvanceConversation(0, true);
    OnObjectClick(CSMString(), NameOf(static_cast<int32_t>(value2)), -1000, -1000);
    CommitStateChanges();
    return;
  }
  switch (event) {
    case kNotifyCycleEnded:
      DispatchEvent(NameOf(source_id), script_event::kAnimationComplete, CSMString());
      return;
    case kNotifyStarted:
      DispatchEvent(NameOf(source_id), script_event::kAnimationStart, CSMString());
      return;
    case kNotifyKeyFrame:
      if (value2 != 1) return;
      if (((param >> 16) & 0xFF) == kEndStateMark) {
        scene_->SetAdventureObjectState(source_id, param & 0xFF);
        StatesChanged = true;
        // Without the event the state change is committed here, so the
        // scene picture shows the object in its end state.
        if (((param >> 8) & 0xFF) == 0) {
          CommitStateChanges();
          return;
        }
      }
      DispatchEvent(NameOf(source_id), script_event::kAnimationComplete, CSMString());
      return;
    case kNotifyMessage: {
      if (source_id == msg::kHintDialogClosed) return;
      CSMString number;
      number.FormatGrouped(static_cast<int>(value2));
      DispatchEvent(NameOf(source_id), script_event::kCustom, number);
      return;
    }
    default:
      return;
  }
}

// ---- The pointer ------------------------------------------------------------------------

void CGameZandricLayer::OnMouseMove(uint32_t, int x, int y) {
  if (!ActivityRunning) return;
  const POINT point{x, y};
  if (effects_ != nullptr && effects_->IsShowingLine() && !effects_->LineLetsClicksThrough()) {
    const bool blinking = blink_ != nullptr && blink_->IsRunning();
    const bool handled = (effects_->IsConversationPaused() && blinking) ||
                         (AllowsInputDuringConversation() && effects_->IsConversationFinished());
    if (!handled) {
      last_mouse_ = point;
      return;
    }
  }
  if (SuppressRollover()) {
    last_mouse_ = point;
    return;
  }
  if (point.x == last_mouse_.x && point.y == last_mouse_.y) return;
  last_mouse_ = point;
  bool changed = false;
  if (CurrentActivityKind() == kAdventureActivity)
    changed = SetRollover(scene_->FindObjectAt(*this, kAdventureObjectKind, x, y), false);
  if (!changed) SetHandCursor(scene_->FindObjectAt(*this, kHintObjectKind, x, y));
}

void CGameZandricLayer::OnHover(bool entering, uint32_t) {
  if (entering == mouse_inside_) return;
  mouse_inside_ = entering;
  RedrawNeeded = 1;
  if (entering) return;
  last_mouse_ = POINT{-200, -200};
  if (CurrentActivityKind() == kAdventureActivity) {
    ClearRollover();
    RenderScene(false, nullptr);
    SetLayerCursor(kCursorArrow);
  }
}

void CGameZandricLayer::OnEnabledChanged() {
  if (IsShownAndEnabled()) {
    if (manager_ != nullptr) {
      bool outside = false;
      manager_->GetCursorPosition(&last_mouse_, &outside, false);
    }
    // A penalty whose dialog has closed shows its cursor now.
    if (penalty_cursor_active_ && cursor_shape_ != kCursorNone) ChangeCursorShape(kCursorNone);
    return;
  }
  if (CurrentActivityKind() == kAdventureActivity) {
    ClearRollover();
    RenderScene(false, nullptr);
    if (selection_effect_ != nullptr) selection_effect_->Stop();
  }
}

// ---- The script interface ------------------------------------------------------------------

void CGameZandricLayer::DispatchEvent(const CSMString& name, const char* kind, const CSMString& extra) {
  OnScriptEvent(ScriptEvent{name, kind, extra});
  CommitStateChanges();
}

void CGameZandricLayer::TidyHeldItem() {
  if (bar_ == nullptr || bar_->held_slot_ == nullptr || bar_->held_slot_->HasItem()) return;
  // The script took the held item away: the pointer lets go of it.
  const bool was_locked = bar_->locked_;
  bar_->ReleaseHeldItem();
  if (was_locked) {
    bar_->locked_ = false;
  } else if (manager_ != nullptr) {
    manager_->EndDrag(false);
  }
}

void CGameZandricLayer::SetUpAdventure() {
  if (script_.set_up == nullptr) return;
  ++in_activity_start_;
  script_.set_up(*this);
  --in_activity_start_;
}

void CGameZandricLayer::StartAdventure() {
  if (script_.start == nullptr) return;
  ++in_activity_start_;
  script_.start(*this);
  --in_activity_start_;
}

bool CGameZandricLayer::OnObjectClick(const CSMString& object, const CSMString& held_item, int x, int y) {
  const bool handled = script_.object_click != nullptr && script_.object_click(*this, object, held_item, x, y);
  TidyHeldItem();
  // A probe is not the player's doing.
  if (handled && !ProbeMode) idle_a_ = GetTime();
  return handled;
}

bool CGameZandricLayer::OnPotionUsed(const CSMString& potion, const CSMString& target, int x, int y) {
  return script_.potion_used != nullptr && script_.potion_used(*this, potion, target, x, y);
}

void CGameZandricLayer::OnScriptEvent(const ScriptEvent& event) {
  if (script_.script_event != nullptr) {
    if (!ProbeMode) {
      script_.script_event(*this, event);
    } else if (probe_depth_ < kProbeDepthCap) {
      // A chain of callbacks and notified animations is followed within the
      // probe, but not for ever: the answer is what it found so far.
      ++probe_depth_;
      script_.script_event(*this, event);
      --probe_depth_;
    }
  }
  TidyHeldItem();
}

namespace {

// The layer's probe flag for the length of one test.
class ProbeScope {
 public:
  explicit ProbeScope(CGameZandricLayer& layer) : layer_(layer) {
    layer_.ProbeMode = true;
    layer_.ProbeResult = false;
  }
  ~ProbeScope() { layer_.ProbeMode = false; }
  ProbeScope(const ProbeScope&) = delete;
  ProbeScope& operator=(const ProbeScope&) = delete;

 private:
  CGameZandricLayer& layer_;
};

}  // namespace

bool CGameZandricLayer::TestObjectClick(int32_t object_id, int32_t held_item, int32_t x, int32_t y) {
  const CGameBaseObject* object = scene_->FindObject(object_id);
  if (object != nullptr && object->GetKind() == kAdventureObjectKind && object->zoom_ != ActiveZoom)
    return false;
  ProbeScope probe(*this);
  OnObjectClick(NameOf(object_id), held_item > 0 ? NameOf(held_item) : CSMString(), x, y);
  return ProbeResult;
}

bool CGameZandricLayer::TestPotionOnObject(int32_t object_id, int32_t potion, int32_t x, int32_t y) {
  ProbeScope probe(*this);
  OnPotionUsed(PotionNameByIndex(potion), object_id > 0 ? NameOf(object_id) : CSMString(), x, y);
  return ProbeResult;
}

bool CGameZandricLayer::TestPotionWithoutTarget(int32_t potion) {
  if (potion < 0 || potion >= kPotionCount) return false;
  ProbeScope probe(*this);
  OnPotionUsed(PotionNameByIndex(potion), CSMString(), 0, 0);
  return ProbeResult;
}

void CGameZandricLayer::OnInSceneInventoryReturn(int32_t item) {
  OnScriptEvent(ScriptEvent{NameOf(item), "IN_SCENE_INV_RETURN", CSMString()});
  RefreshRollover(false);
}

void CGameZandricLayer::OnBusyObjectClicked(int32_t held_item) {
  if (ProbeMode) return;
  if (effects_ != nullptr && !effects_->IsShowingLine()) StartConversation("CONVO_ITEM_BUSY", -1, true);
  OnScriptEvent(ScriptEvent{NameOf(held_item), "ITEM_BUSY", busy_object_name_});
}

void CGameZandricLayer::OnPotionCardClosed(int32_t potion, bool push) {
  if (push) OnGameCommand(GameCommand{"POTION_CARD_PUSH_SCREEN", "false", 0, 0});
  OnScriptEvent(ScriptEvent{"POTION_CARD_CLOSED", script_event::kCallback, PotionNameByIndex(potion)});
  if (rollover_object_ != nullptr && rollover_object_->GetKind() == kAdventureObjectKind) {
    if (CSMAnimationEffect* popup = static_cast<CAdventureObject*>(rollover_object_)->attached_effect_)
      popup->Pause(true);
  }
  rollover_object_ = nullptr;
}

void CGameZandricLayer::OnConversationComplete(const CSMString& conversation_id) {
  if (conversation_emitter_ != nullptr) conversation_emitter_->emitting_ = false;
  scene_->ClearHighlights();
  RenderScene(false, nullptr);
  if (show_goal_after_conversation_) {
    const CActivityBase* activity = CurrentUser.GetCurrentActivity();
    if (!ProbeMode && bar_ != nullptr && activity != nullptr && activity->GetKind() == kAdventureActivity)
      bar_->ShowGoalText(static_cast<const CActivityAdventure*>(activity)->goal_);
    show_goal_after_conversation_ = false;
  }
  DispatchEvent(conversation_id, "CONVERSATION_COMPLETE", CSMString());
}

void CGameZandricLayer::OnConversationPaused(const CSMString& conversation_id, int pause_number) {
  CSMString number;
  number.Format("%d", pause_number);
  OnScriptEvent(ScriptEvent{conversation_id, "CONVERSATION_PAUSED", number});
}

void CGameZandricLayer::PostCallback(const CSMString& name, int delay) {
  if (ProbeMode) {
    OnScriptEvent(ScriptEvent{name, script_event::kCallback, CSMString()});
    return;
  }
  const int id =
      pending_callbacks_.empty() ? play_timer::kFirstCallback : pending_callbacks_.rbegin()->first + 1;
  pending_callbacks_[id] = name;
  AddTimer(id, delay, 1, 0);
}

void CGameZandricLayer::CommitStateChanges() {
  if ((StatesChanged || VariablesChanged) && !text_popup_shown_) {
    scene_->ReleaseAdventureEffects(*this);
    VariablesChanged = false;
  }
  text_popup_shown_ = false;
  if (StatesChanged) {
    // The scene picture shows the objects in their new states.
    RenderScene(false, nullptr);
    RefreshRollover(false);
    RedrawNeeded = 1;
    StatesChanged = false;
  }
  last_drop_target_ = nullptr;
}
