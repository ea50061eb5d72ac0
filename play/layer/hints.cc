// The hint button and its recharging gauge, the hints it gives, the glint
// that visits the adventure objects, and what the pointer shows: the glow
// of the object under it, the hand over a usable hint object, the cursor
// shapes.
#include "gamedata/players/user_data.h"
#include "lab/potion_inventory/potion_inventory_layer.h"
#include "gamedata/resource_name_table.h"
#include "gamedata/scene/scene_visits.h"
#include "platform/numbers.h"
#include "play/layer/zandric_layer.h"
#include "play/screen_messages.h"
#include "play/bar/adventure_ui_layer.h"
#include "play/hints/blink_highlight.h"
#include "play/effects/effects_layer.h"
#include "runtime/draw/draw_state.h"
#include "runtime/image/image.h"
#include "ui/animation/animation_effect.h"
#include "ui/particles/particle_engine.h"

namespace {

POINT CentreOf(const CGameBaseObject& object) {
  return POINT{(object.rect_.left + object.rect_.right) / 2, (object.rect_.top + object.rect_.bottom) / 2};
}

// The shade over the hint object while the hint recharges.
constexpr int kShadeWeight = 5;
constexpr int kShadeInnerGlow = 50;

}  // namespace

// ---- The gauge and the button -----------------------------------------------------------

void CGameZandricLayer::StartHintGauge(bool fresh) {
  gauge_charging_ = true;
  if (bar_ != nullptr) bar_->SetGnomeNotReady(true);
  // A resumed gauge goes on from the remainder that OnTick keeps in the user's data. With 5000
  // left at time 20000 it is full at 25000, and a tick at 22000 stores 3000.
  const int remaining = fresh ? kGaugeMs : CurrentUser.HintRechargeLeft;
  gauge_full_time_ = GetTime() + remaining;
  CurrentUser.HintRechargeLeft = remaining;
  if (effects_ != nullptr) {
    const POINT origin = GetHintOrigin();
    effects_->ShowSleeping(origin.x, origin.y, true);
  }
}

void CGameZandricLayer::SetHintReady() {
  gauge_charging_ = false;
  if (bar_ != nullptr) bar_->SetGnomeNotReady(false);
  // Only the flag is cleared; the shade image stays with the object for the next recharge.
  if (CHintObject* hint = scene_->FindZoomHintObject(ActiveZoom)) hint->has_overlay_ = false;
  if (effects_ != nullptr) effects_->EndSleeping();
  // Marks that no recharge is under way. Resuming from -1 gives a full time already past, so the
  // next tick makes the hint ready again.
  CurrentUser.HintRechargeLeft = -1;
  RenderScene(false, nullptr);
  RedrawNeeded = 1;
}

// Reached by a click on the hint object and by the reminder dialog's answer. While the gauge
// charges, the press gives no hint and leaves the gauge as it is.
void CGameZandricLayer::OnHintButton() {
  if (gauge_charging_) {
    ShowHintOnce(hint_bits::kGnomeSleeping, "Data\\HintGnomeSleeping.xml", nullptr, false,
                 msg::kHintDialogClosed);
    return;
  }
  ResetIdleClocks();
  // A player who has used the button needs no reminder, so its dialog counts as seen.
  CurrentUser.ShownHintBits |= hint_bits::kReminder;
  const int count = scene_->CountActiveObjects(kCollectionObjectKind, ActiveZoom, true);
  if (count > 0 && CurrentActivityKind() != -1) {
    // The remainder is a valid index only because count is above 0 here: with three pieces it is
    // 0, 1 or 2.
    const CGameBaseObject* target =
        scene_->GetActiveObject(platform::Rand() % count, kCollectionObjectKind, ActiveZoom);
    if (target != nullptr && effects_ != nullptr) {
      const POINT centre = CentreOf(*target);
      effects_->ShowHintPulse(target->id_, target->rect_.left, target->rect_.top, centre.x, centre.y);
    }
  } else if (CurrentActivityKind() == kAdventureActivity) {
    // The result is not used: the recharge below starts whether or not a target was found.
    ShowAdventureHint();
  }
  if (CHintObject* hint = scene_->FindZoomHintObject(ActiveZoom)) {
    // Built at the first use and kept, so later recharges only switch it on.
    if (hint->overlay_image_ == nullptr)
      hint->overlay_image_.reset(CreateHaloImageById(hint->id_, 0, 0, kShadeWeight, kShadeInnerGlow));
    hint->has_overlay_ = true;
  }
  StartHintGauge(true);
  ClearRollover();
  RenderScene(false, nullptr);
  RedrawNeeded = 1;
}

// Tries the sources in a fixed order and stops at the first that answers: an object of the scene,
// an item in the bar, a potion usable in the scene, then a potion to drink.
bool CGameZandricLayer::ShowAdventureHint() {
  if (CAdventureObject* target = scene_->FindObjectForItem(*this, 0)) {
    if (bar_ != nullptr) {
      const POINT origin = GetHintOrigin();
      const POINT centre = CentreOf(*target);
      bar_->FlyHintTo(target->id_, origin.x, origin.y, centre.x, centre.y);
    }
    // The target settles the search even without a bar to show the hint's flight.
    return true;
  }
  if (bar_ != nullptr && bar_->HintViaBarItem(*scene_)) return true;
  if (potion_inventory_ != nullptr && potion_inventory_->HintUsablePotion(*scene_, bar_)) return true;
  return potion_inventory_ != nullptr && potion_inventory_->HintPotionToDrink(bar_);
}

// Visits the objects in turn, one per call, and returns true on every path.
bool CGameZandricLayer::NextGlintTarget() {
  if (CurrentActivityKind() != kAdventureActivity) return true;
  const int count = scene_->CountActiveObjects(kAdventureObjectKind, ActiveZoom, true);
  // Nothing to visit: the glint waits.
  if (count == 0) return true;
  // The list may have shrunk since the last visit, so the counter is checked before it is used.
  // With three objects it runs 0, 1, 2 and then starts again at 0.
  if (glint_counter_ >= count) glint_counter_ = 0;
  const CGameBaseObject* target = scene_->GetActiveObject(glint_counter_, kAdventureObjectKind, ActiveZoom);
  if (target != nullptr && effects_ != nullptr) {
    const POINT centre = CentreOf(*target);
    effects_->GlintAt(centre.x, centre.y);
  }
  ++glint_counter_;
  return true;
}

// The effect starts only if the scene could set it up for this object.
void CGameZandricLayer::ShowObjectGlow(int32_t object_id) {
  if (selection_effect_ != nullptr &&
      scene_->SetUpGlowEffect(object_id, *this, halo_.size, selection_effect_))
    selection_effect_->Start();
}

// ---- The pointer ------------------------------------------------------------------------

void CGameZandricLayer::SetLayerCursor(int cursor) {
  // Remembered even during a penalty, so that the pointer gets the latest shape when the penalty
  // ends.
  cursor_to_restore_ = cursor;
  if (!penalty_cursor_active_) ChangeCursorShape(cursor);
}

bool CGameZandricLayer::SetHandCursor(CGameBaseObject* hint_object) {
  // A hint object that cannot be used now counts as none, which also takes away a hand already
  // shown.
  if (gauge_charging_ || !hint_objects_usable_) hint_object = nullptr;
  const bool hand = hint_object != nullptr;
  // False tells RefreshRollover that nothing was rendered here.
  if (hand == hand_cursor_) return false;
  hand_cursor_ = hand;
  SetLayerCursor(hand ? kCursorHand : kCursorArrow);
  RenderScene(false, hint_object);
  return true;
}

namespace {

// OnNotify pauses a popup at a key frame while the pointer is on its object; this lets it run on
// once the pointer leaves.
void ResumePopupOf(CGameBaseObject* object) {
  if (object == nullptr || object->GetKind() != kAdventureObjectKind) return;
  if (CSMAnimationEffect* popup = static_cast<CAdventureObject*>(object)->attached_effect_)
    popup->Pause(false);
}

}  // namespace

// Returns whether the object under the pointer differs from the current one; OnMouseMove and
// RefreshRollover try the hand cursor only when it does not.
bool CGameZandricLayer::SetRollover(CGameBaseObject* object, bool no_cursor) {
  if (SuppressRollover()) object = nullptr;
  // While something blinks, only the blinking object can be rolled over.
  if (blink_ != nullptr && blink_->IsRunning() && object != nullptr && object->id_ != blink_->image_id_)
    object = nullptr;
  const bool changed = object != rollover_object_;
  if (changed) {
    rollover_picture_.reset();
    idle_b_ = GetTime();
    // Must come before the pointer is replaced, or the old object's popup would stay paused.
    ResumePopupOf(rollover_object_);
    rollover_object_ = object != nullptr && object->IsActive() ? object : nullptr;
    if (rollover_object_ != nullptr && rollover_object_->CanShowRollover()) {
      if (rollover_emitter_ != nullptr) {
        rollover_emitter_->SetRunning(false);
        rollover_emitter_->alpha_ = 255;
        rollover_emitter_->SetRunning(true);
      }
      if (!no_cursor) SetLayerCursor(GetRolloverCursor());
      RebuildRolloverPicture();
    } else {
      if (rollover_emitter_ != nullptr) rollover_emitter_->emitting_ = false;
      if (!no_cursor) SetLayerCursor(kCursorArrow);
    }
  }
  const int32_t held = bar_ != nullptr ? bar_->HeldItem() : -1;
  const CSMString held_name = held > 0 ? NameOf(held) : CSMString();
  // A change of held item alone also counts, so the script hears of a new item over the same
  // object.
  if (changed || held_name.view() != rollover_held_item_.view()) {
    rollover_held_item_ = held_name;
    OnScriptEvent(ScriptEvent{held_name, script_event::kRollover,
                              rollover_object_ != nullptr ? NameOf(rollover_object_->id_) : CSMString()});
  }
  // Done on every call, changed or not, so the sparkle follows the pointer within one object.
  if (rollover_object_ != nullptr && rollover_object_->CanShowRollover() && rollover_emitter_ != nullptr) {
    rollover_emitter_->x_ = last_mouse_.x;
    rollover_emitter_->y_ = last_mouse_.y;
  }
  RedrawNeeded = 1;
  return changed;
}

// Unlike SetRollover it sends the script no event, and it does not render the scene; that is left
// to the caller.
void CGameZandricLayer::ClearRollover() {
  ResumePopupOf(rollover_object_);
  rollover_object_ = nullptr;
  rollover_picture_.reset();
  // Without this, SetHandCursor would see no change over a hint object and leave the arrow in
  // place.
  hand_cursor_ = false;
  if (rollover_emitter_ != nullptr) rollover_emitter_->SetRunning(false);
  SetLayerCursor(kCursorArrow);
}

// Works out the rollover again at the last pointer position, for when the scene changes under a
// pointer that has not moved.
void CGameZandricLayer::RefreshRollover(bool clear) {
  if (clear) {
    ClearRollover();
  } else {
    // With an item held, SetRollover is told to leave the cursor alone.
    const bool held = bar_ != nullptr && bar_->HeldItem() != -1;
    const int x = last_mouse_.x;
    const int y = last_mouse_.y;
    // The hand is tried only if the rollover stayed the same, and the scene is rendered here only
    // if neither call changed anything.
    if (!SetRollover(scene_->FindObjectAt(*this, kAdventureObjectKind, x, y), held) &&
        !SetHandCursor(scene_->FindObjectAt(*this, kHintObjectKind, x, y))) {
      RenderScene(false, nullptr);
    }
  }
  RedrawNeeded = 1;
}
