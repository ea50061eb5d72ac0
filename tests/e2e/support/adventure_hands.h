// What the adventure window program's player does on any scene: where the
// next click, hover or drag goes for the hint dialog's OK, a conversation's
// line, a card screen, the pieces of a gathering, an object, an item in the
// bar, a held item let go on an object, and a potion dragged from the
// shelf. Each adventure's own "what next" function is written with these.
#pragma once

#include <optional>
#include <string>

#include "gamedata/players/user_data.h"
#include "gamedata/scene/scene_visits.h"
#include "lab/cards/potion_card_layer.h"
#include "lab/potion_inventory/potion_inventory_layer.h"
#include "play/bar/adventure_ui_layer.h"
#include "play/effects/effects_layer.h"
#include "play/hints/hint_dlg.h"
#include "play/layer/zandric_layer.h"
#include "play/screens/zandric_screen.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/screen/screen_manager.h"
#include "support/scene_points.h"

namespace e2e {

// One thing for the pointer to do: a click at `at`, a rest at `at` (the
// shelf's tab), or a press at `at` dragged to `to` and let go there.
struct Step {
  enum Kind { kClick, kHover, kDrag };
  Kind kind = kClick;
  POINT at{};
  POINT to{};
  std::string what;
};

class Hands {
 public:
  // A point of the sky, away from every object: conversations' lines take
  // a click anywhere.
  static constexpr POINT kSky{512, 60};

  Hands(CGameZandricLayer& layer, CGameZandricScreen& screen) : layer_(layer), screen_(screen) {}

  static int32_t Id(const char* name) { return CSMResourceManager::GetResourceId(name); }
  int State(const char* object) { return layer_.GetObjectState(object); }
  int Zoom() const { return layer_.ActiveZoom; }
  int32_t Held() const { return screen_.bar_->HeldItem(); }
  bool Holding(const char* item) const { return Held() == Id(item); }

  // What every scene asks first: the hint dialog's OK, the card screen,
  // the next line of a conversation, a piece of the gathering. False while
  // none of them is there; `waiting` tells that one of them is, but not
  // ready for a click yet (or the visit plays on by itself).
  bool Common(Step& step, bool& waiting) {
    waiting = true;
    CSMScreenBase* top = screen_.manager_->TopScreen();
    if (auto* hint = dynamic_cast<CHintDlg*>(top)) {
      CSMLayer* ok = hint->dialog_layer_ != nullptr ? hint->dialog_layer_->FindChild(Id("BTN_OK")) : nullptr;
      if (ok == nullptr || ok->drawn_bounds_.Empty()) return false;
      return ClickAt(Middle(ok->drawn_bounds_), "hint", step);
    }
    if (auto* card = dynamic_cast<CPotionCardScreen*>(top)) {
      if (card->card_ == nullptr || !card->card_->appeared_) return false;
      return ClickAt(POINT{512, 384}, "card " + std::to_string(card->potion_), step);
    }
    if (top != &screen_ || !layer_.ActivityRunning || layer_.IsVisitEnding()) return false;
    CGameEffectsLayer& effects = *screen_.effects_;
    CSMString conversation;
    effects.GetConversationState(&conversation, nullptr);
    if (!conversation.IsEmpty()) {
      if (!effects.IsShowingLine() || effects.FacePanelProgress() != 255) return false;
      return ClickAt(kSky, "line " + conversation.str() + " " + std::to_string(effects.line_index_), step);
    }
    const CActivityBase* activity = CurrentUser.GetCurrentActivity();
    if (activity != nullptr && activity->GetKind() == kIngredientCollectionActivity) {
      SceneObjectWalk objects;
      int index = 0;
      for (CCollectionObject* piece = layer_.scene()->FirstCollectionObject(objects); piece != nullptr;
           piece = layer_.scene()->NextCollectionObject(objects), ++index) {
        if (!piece->IsClickable()) continue;
        const std::optional<POINT> at = ClickPointOn(layer_, *piece);
        if (at.has_value()) return ClickAt(*at, "piece " + std::to_string(index), step);
      }
      return false;
    }
    waiting = false;
    return false;
  }

  // A click where the object takes one.
  bool Click(const char* object, Step& step) {
    const CGameBaseObject* found = layer_.scene()->FindObject(Id(object));
    if (found == nullptr) return false;
    const std::optional<POINT> at = ClickPointOn(layer_, *found);
    return at.has_value() && ClickAt(*at, object, step);
  }
  // The held item let go with its middle on the middle of the object: a
  // point on the edge of a small object can leave a slender item's picture
  // touching nothing.
  bool ClickMiddle(const char* object, Step& step) {
    const CGameBaseObject* found = layer_.scene()->FindObject(Id(object));
    return found != nullptr && ClickAt(Middle(found->rect_), object, step);
  }
  // The item picked up from its slot in the bar, once it has landed there.
  bool Take(const char* item, Step& step) {
    CGameAdventureUILayer& bar = *screen_.bar_;
    const InventorySlot* slot = bar.FindItemSlot(Id(item));
    if (slot == nullptr || !slot->shown) return false;
    const POINT origin = bar.GetScreenPosition();
    const POINT middle = Middle(slot->bar_rect);
    return ClickAt(POINT{middle.x + origin.x, middle.y + origin.y}, std::string("take ") + item, step);
  }
  // The item carried to the target: clicked into the bar while it lies in
  // the scene (state 0), taken from the bar, and clicked onto the target.
  bool Carry(const char* item, const char* target, Step& step) {
    if (Holding(item)) return Click(target, step);
    if (Held() != -1) return false;
    if (State(item) == 0) return Click(item, step);
    return Take(item, step);
  }
  // The potion dragged from its slot on the shelf to the point: first a
  // rest on the tab opens the shelf. A drag the game took for a click (its
  // press and release came too close together, as on a busy machine)
  // leaves the potion on the pointer: a click at the point lets it go.
  bool PotionAt(int32_t potion, POINT to, const std::string& target, Step& step) {
    CPotionInventoryLayer& shelf = *screen_.potion_inventory_;
    if (shelf.dragged() != nullptr)
      return shelf.IsCarrying() && ClickAt(to, "let go potion " + std::to_string(potion) + " on " + target, step);
    if (!shelf.IsVisible() || shelf.alpha_ != 255 || Held() != -1) return false;
    step.what = "potion " + std::to_string(potion) + " on " + target;
    if (!shelf.IsOpen()) {
      step.kind = Step::kHover;
      step.at = POINT{potion_shelf::kTab.x + 32, potion_shelf::kTab.y + 32};
      step.what = "shelf for " + step.what;
      return true;
    }
    if (shelf.IsSliding()) return false;
    step.kind = Step::kDrag;
    step.at = Middle(shelf.slots_[potion].rect);
    step.to = to;
    return true;
  }
  // The potion dragged onto a point of the object where it takes one.
  bool PotionOn(int32_t potion, const char* object, Step& step) {
    const CGameBaseObject* found = layer_.scene()->FindObject(Id(object));
    if (found == nullptr) return false;
    const std::optional<POINT> to = ClickPointOn(layer_, *found);
    return to.has_value() && PotionAt(potion, *to, object, step);
  }

 private:
  static POINT Middle(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
  static bool ClickAt(POINT at, const std::string& what, Step& step) {
    step.kind = Step::kClick;
    step.at = at;
    step.what = what;
    return true;
  }

  CGameZandricLayer& layer_;
  CGameZandricScreen& screen_;
};

}  // namespace e2e
