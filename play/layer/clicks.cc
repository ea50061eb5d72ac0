// Clicks on the scene: what an object of each kind does in each activity,
// the finds of the searches, the rapid-click penalty, and the text shown
// when a click does nothing.
#include "gamedata/players/user_data.h"
#include "gamedata/resource_name_table.h"
#include "gamedata/scene/adventure_text.h"
#include "gamedata/scene/scene_visits.h"
#include "play/layer/zandric_layer.h"
#include "play/panels/inventory_panels.h"
#include "play/screen_messages.h"
#include "play/bar/adventure_ui_layer.h"
#include "play/effects/effects_layer.h"
#include "play/hints/hint_text_effect.h"
#include "runtime/draw/draw_state.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/screen/screen_manager.h"
#include "ui/particles/particle_engine.h"

namespace {

// Where the text of a click that did nothing is centred.
constexpr POINT kNoActionTextPoint{460, 637};
// Taken by ShowNoActionText when the layer's scene is the lab.
constexpr POINT kLabNoActionTextPoint{650, 750};
// The position that asks the object text to place itself.
constexpr int kComputedPosition = -2000;
// Room a popup keeps from the picture's edges and from its object.
constexpr int kPopupMargin = 10;

}  // namespace

// True means the click was used up here. A conversation that blocks input swallows it; a drag or a
// running penalty turns it down with false, so it counts neither as a find nor as a miss.
bool CGameZandricLayer::OnLButtonDown(uint32_t, int x, int y) {
  if (!ActivityRunning) return false;
  if (IsConversationBlockingInput()) return true;
  if (manager_->DraggedLayer != nullptr || penalty_cursor_active_) return false;
  if (CGameBaseObject* object = scene_->FindObjectAt(*this, kAnyObjectKind, x, y)) {
    ClickObject(object, x, y);
    return true;
  }
  // Set before OnAdventureClick, which clears it when the click must not count as a miss; the
  // check after it relies on this order.
  missed_click_ = true;
  if (CurrentActivityKind() == kAdventureActivity) OnAdventureClick(nullptr, x, y);
  if (missed_click_) CheckRapidClicks(x, y);
  return false;
}

// More than a query: a click on a fully shown line also moves the conversation on, so call it once
// per click. While the face panel's progress is short of 255 the click is swallowed and nothing
// advances; a paused conversation lets it pass.
bool CGameZandricLayer::IsConversationBlockingInput() {
  if (effects_ == nullptr || !effects_->IsShowingLine()) return false;
  if (effects_->FacePanelProgress() != 255) return true;
  if (effects_->IsConversationPaused()) return false;
  // Asked before the advance, because the answer must be that of the line the player clicked on.
  const bool lets_through = effects_->LineLetsClicksThrough();
  const bool more = effects_->AdvanceConversation(0, true);
  if (lets_through) return false;
  return more || !AllowsInputDuringConversation();
}

// Hint and bonus objects are handled first, whatever the activity. A collection object clicked in
// an activity that does not collect does nothing, but OnLButtonDown still reports the click as
// used, so it is no miss.
void CGameZandricLayer::ClickObject(CGameBaseObject* object, int x, int y) {
  const int kind = CurrentActivityKind();
  switch (object->GetKind()) {
    case kHintObjectKind:
      if (hint_objects_usable_) OnHintButton();
      return;
    case kBonusObjectKind:
      // Restarts only the clock that the reminder hint's timer compares with.
      idle_a_ = GetTime();
      return;
    default:
      break;
  }
  if (kind == kAdventureActivity) {
    OnAdventureClick(object, x, y);
  } else if (object->GetKind() == kCollectionObjectKind && kind == kHiddenObjectActivity) {
    OnHiddenObjectFound(object);
  } else if (object->GetKind() == kCollectionObjectKind && kind == kIngredientCollectionActivity) {
    OnIngredientPieceFound(object);
  }
}

void CGameZandricLayer::OnAdventureClick(CGameBaseObject* object, int x, int y) {
  // While the held item is hidden the script hears nothing, and clearing the flag spares the
  // player the bad-click sound.
  if (bar_ != nullptr && bar_->IsHeldItemHidden()) {
    missed_click_ = false;
    return;
  }
  // An item on its way back counts as no item. Only ids above 0 get a name, so with -1 the script
  // receives an empty held name.
  const int32_t held = bar_ != nullptr && !bar_->IsHeldItemReturning() ? bar_->HeldItem() : -1;
  const CSMString held_name = held > 0 ? NameOf(held) : CSMString();
  const CSMString object_name = object != nullptr ? NameOf(object->id_) : CSMString();
  const bool handled = OnObjectClick(object_name, held_name, x, y);
  if (!handled && held <= 0) ShowNoActionText(object, nullptr);
  // Has to follow the text: ShowObjectText sets text_popup_shown_, which keeps this commit from
  // releasing the adventure effects, and the commit then resets the flag.
  CommitStateChanges();
}

// ---- Finds ------------------------------------------------------------------------------

namespace {

// A found piece leaves the picture, so that it cannot be found twice and the
// search can end; the group's row counts its visible pieces.
void TakeFromScene(CGameBaseObject* object) {
  object->SetHighlighted(false);
  // The kind is checked first because the cast holds only for collection objects.
  if (object->GetKind() == kCollectionObjectKind) static_cast<CCollectionObject*>(object)->visible_ = false;
}

}  // namespace

void CGameZandricLayer::OnHiddenObjectFound(CGameBaseObject* object) {
  idle_a_ = GetTime();
  TakeFromScene(object);
  if (large_panel_ != nullptr) large_panel_->UpdateFindList(FoundSet);
  if (effects_ != nullptr) effects_->ShowFoundEffect(object->rect_.left, object->rect_.top, object->id_);
  RenderScene(false, nullptr);
  RedrawNeeded = 1;
  // The piece has already been taken out, so the last one gives zero: with three pieces the counts
  // after each find are 2, 1 and 0, and the third starts the next activity.
  if (scene_->CountActiveObjects(kCollectionObjectKind, ActiveZoom, false) == 0) StartNextActivity();
}

void CGameZandricLayer::OnIngredientPieceFound(CGameBaseObject* object) {
  idle_a_ = GetTime();
  // The shared step neither restarts the idle clock nor ends the activity; both are done here.
  CollectIngredientPiece(object);
  if (scene_->CountActiveObjects(kCollectionObjectKind, ActiveZoom, false) == 0) StartNextActivity();
}

void CGameZandricLayer::CollectIngredientPiece(CGameBaseObject* object) {
  if (object == nullptr) return;
  TakeFromScene(object);
  if (effects_ != nullptr) effects_->ShowFoundEffect(object->rect_.left, object->rect_.top, object->id_);
  // The panel's count stops at 0 however many pieces are taken.
  if (small_panel_ != nullptr && small_panel_->count_ > 0) --small_panel_->count_;
  RedrawNeeded = 1;
  RenderScene(false, nullptr);
}

// ---- The rapid-click penalty ------------------------------------------------------------------

void CGameZandricLayer::CheckRapidClicks(int x, int y) {
  PlaySound(rid::IDR_OGG_BAD_CLICK);
  // In an adventure a miss only makes the sound; it is not recorded towards a penalty.
  if (CurrentActivityKind() == kAdventureActivity) return;
  if (click_ring_.Record(GetTime(), UsesRapidClickPenalty())) StartPenalty(x, y);
}

void CGameZandricLayer::StartPenalty(int x, int y) {
  if (penalty_emitter_ != nullptr) {
    penalty_emitter_->x_ = x;
    penalty_emitter_->y_ = y;
    // Stopped, made opaque and started again, so that a burst left from an earlier penalty begins
    // afresh at the new point.
    penalty_emitter_->SetRunning(false);
    penalty_emitter_->alpha_ = 255;
    penalty_emitter_->SetRunning(true);
  }
  // The first time the player is told why, and the cursor goes when the
  // dialog has closed; otherwise it goes at once.
  if (ShowHintOnce(hint_bits::kIncorrectClicks, "Data\\HintSIncorrectClicks.xml", nullptr, false,
                   msg::kHintDialogClosed) == nullptr) {
    // Set directly and not through SetLayerCursor, which would overwrite cursor_to_restore_, the
    // shape that OnTimer brings back when the penalty ends.
    ChangeCursorShape(kCursorNone);
  }
  PlaySound(rid::IDR_OGG_CURSOR_EXPLODE);
  AddTimer(play_timer::kPenaltyEnd, kPenaltyMs, 1, 0);
  // Until the kPenaltyEnd timer clears this, OnLButtonDown turns clicks down and SetLayerCursor
  // only remembers the shape asked for.
  penalty_cursor_active_ = true;
}

// ---- Texts ------------------------------------------------------------------------------------

void CGameZandricLayer::ShowNoActionText(CGameBaseObject* object, CGameBaseObject* held_object) {
  if (object == nullptr || manager_ == nullptr) return;
  const CXMLAdventureText* texts = LoadAdventureText(*manager_->ResourceManager);
  if (texts == nullptr) return;
  // Without a held object the clear text is looked up with -1 in place of the item's id.
  const CSMString text =
      held_object == nullptr
          ? texts->GetText(kClearText, object->id_, CurrentVisitIndex, -1)
          : texts->GetText(kIncorrectText, object->id_, CurrentVisitIndex, held_object->id_);
  const POINT at = scene_index_ == kLabSceneIndex ? kLabNoActionTextPoint : kNoActionTextPoint;
  ShowObjectText(NameOf(object->id_), text, false, at.x, at.y);
}

// Any earlier popup is hidden even if no new one follows. An object that still has an attached
// effect gets no second popup.
void CGameZandricLayer::ShowObjectText(const CSMString& object_name, const CSMString& text, bool below, int x,
                                       int y) {
  if (effects_ != nullptr) effects_->HideTextPopup();
  CAdventureObject* object =
      scene_->FindAdventureObject(CSMResourceManager::GetResourceId(object_name.view()));
  if (object == nullptr || object->attached_effect_ != nullptr || text_popup_template_ == nullptr) return;
  if (scene_index_ != kLabSceneIndex) scene_->ReleaseAdventureEffects(*this);
  auto* popup = new CHintTextAniEffect(*text_popup_template_);
  popup->SetSpeechFrame(true);
  AddFrameProcessor(popup);
  object->attached_effect_ = popup;
  // OnNotify gets this index back as its param and uses it to find the object, whose
  // attached_effect_ it clears on the popup's closing notification.
  popup->param_ = scene_->GetObjectListIndex(object);
  popup->notify_layer_ = true;
  popup->remove_when_done_ = true;
  popup->SetText(text);

  // Half the popup plus the margin. With a width of 300 this is 160, so an object centred at x 50
  // has its popup moved to 160, leaving its left edge at 10.
  const int half_width = popup->width_ / 2 + kPopupMargin;
  const int half_height = popup->height_ / 2 + kPopupMargin;
  int center_x = (object->rect_.left + object->rect_.right) / 2;
  if (center_x - half_width < 0) {
    center_x = half_width;
  } else if (center_x + half_width > 1024) {
    center_x = 1024 - half_width;
  }
  int center_y = object->rect_.top - kPopupMargin;
  if (center_y - half_height < 0) {
    center_y = half_height;
  } else if (center_y + half_height > 768) {
    center_y = 768 - half_height;
  }
  // Near the top the clamp can push the centre down over the object, and the popup then goes to
  // its bottom edge. With a height of 100 and an object top at 30, the centre goes from 20 to 60,
  // which is past 30.
  if (below || center_y > object->rect_.top) center_y = object->rect_.bottom;
  // One coordinate other than kComputedPosition is enough for both to be taken as given.
  if (x != kComputedPosition || y != kComputedPosition) {
    center_x = x;
    center_y = y;
  }
  popup->base_x_ = center_x;
  popup->base_y_ = center_y;
  popup->Start();
  text_popup_shown_ = true;
}
