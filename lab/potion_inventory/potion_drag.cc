// Potions leaving the shelf: a press on a slot takes the potion (dragged
// with the button held, or carried on the pointer after a click shorter
// than 300 ms), the release or the next press drops it on the scene, where
// the play layer decides what it does. A few potions are drunk instead.
// Whatever nothing takes goes back to its slot: the shelf never loses a
// potion to a drop, a fizzle or a drag cut short.
#include <memory>

#include "gamedata/players/user_data.h"
#include "gamedata/resource_name_table.h"
#include "gamedata/scene/zandric_scene.h"
#include "lab/potion_inventory/potion_inventory_layer.h"
#include "play/layer/zandric_layer.h"
#include "runtime/core/app_globals.h"
#include "runtime/image/hit_mask.h"
#include "runtime/image/image.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/shell/wnd.h"
#include "ui/animation/animation_effect.h"
#include "ui/particles/particle_engine.h"

using namespace potion_shelf;

namespace {

// The scenes and potions that are drunk rather than dropped.
constexpr int32_t kSceneBFI = 2;
constexpr int32_t kSceneSRO = 24;
constexpr int32_t kShrinkPotion = 1;
constexpr int32_t kBrightIdea = 2;
constexpr int32_t kRoseColoredGlasses = 12;
// The match burns this far above the middle of Bright Idea's held picture,
// at the mouth of the flask.
constexpr int kMatchAboveMiddle = 34;

}  // namespace

// ---- The potion on its way ---------------------------------------------------------------

DraggedPotion::DraggedPotion(CPotionInventoryLayer& shelf, int32_t potion, int x, int y)
    : potion(potion),
      x(x),
      y(y),
      held_picture(shelf.slots_[potion].held_picture),
      effect(shelf.dragging_effect_),
      layer(&shelf) {
  const ImageInfo size = shelf.GetImageInfo(held_picture);
  width = size.width;
  height = size.height;
  RECT rect{};
  bool packed = false;
  if (CSMImage* image = shelf.ResolveImage(held_picture, rect, packed))
    hit_mask.reset(image->CreateHitMask(packed ? &rect : nullptr, kHitThreshold));
  if (effect != nullptr) {
    effect->SetImageId(held_picture);
    effect->width_ = width;
    effect->height_ = height;
    effect->base_x_ = x;
    effect->base_y_ = y;
  }
}

DraggedPotion::~DraggedPotion() {
  if (effect != nullptr) effect->Stop();
}

void DraggedPotion::MoveTo(int to_x, int to_y) {
  x = to_x;
  y = to_y;
  if (effect != nullptr) {
    effect->base_x_ = x;
    effect->base_y_ = y;
  }
}

// ---- A press -------------------------------------------------------------------------------

bool CPotionInventoryLayer::OnLButtonDown(uint32_t, int x, int y) {
  if (!input_enabled_ || ConversationLine(true)) return false;
  if (IsSliding()) return tab_hovered_;
  if (!open_ && !carrying_) {
    if (!tab_hovered_ || !OnTab(x, y)) return tab_hovered_;
    SetOpen(true, false);
    return true;
  }
  if (carrying_) {
    if (manager_ != nullptr) manager_->EndDrag(false);
    DropPotion(x, y);
    return true;
  }
  const int slot = FindSlotAt(x, y);
  if (slot == kNoPotion || dragged_ != nullptr) return true;
  const int32_t scene = owner_ != nullptr ? owner_->scene_index() : -1;
  if (slot == kShrinkPotion && CurrentVisitIndex == 2 && (scene == kSceneSRO || scene == kSceneBFI)) {
    DrinkPotion(kShrinkPotion);
    return true;
  }
  if (slot == kRoseColoredGlasses && CurrentVisitIndex == 3 && scene == kSceneBFI) {
    if (UseWithoutTarget(kRoseColoredGlasses)) slot_in_use_ = kRoseColoredGlasses;
    SetOpen(false, false);
    return true;
  }
  StartDrag(slot, x, y);
  return true;
}

void CPotionInventoryLayer::StartDrag(int slot, int x, int y) {
  dragged_ = std::make_unique<DraggedPotion>(*this, slot, x, y);
  if (match_fire_ != nullptr) match_fire_->SetRunning(false);
  match_fire_ = nullptr;
  if (slot == kBrightIdea) {
    match_fire_ = FindParticleEngine(*this, rid::PE_MATCHFIRE);
    if (match_fire_ != nullptr) {
      match_fire_->x_ = x;
      match_fire_->y_ = y - kMatchAboveMiddle;
      if (!match_fire_->running_) match_fire_->SetRunning(true);
    }
  }
  SetOpen(false, false);
  if (dragged_->effect != nullptr) dragged_->effect->Start();
  PlaySound(rid::IDR_OGG_PICKUP);
  const int half_width = dragged_->width / 2;
  const int half_height = dragged_->height / 2;
  drag_limit_ = RECT{half_width - x_, half_height - y_, 1024 - half_width, 768 - half_height};
  BeginDrag(drag_limit_);
  // Timed by the press's own event, so a long frame cannot make a click a drag.
  press_time_ = InputMessageTime();
  ChangeCursorShape(kCursorNone);
  if (manager_ != nullptr) manager_->SetCursorShape(kCursorNone);
  hovered_slot_ = kNoPotion;
  for (PotionSlot& each : slots_) each.hovered = false;
  RedrawNeeded = 1;
}

// ---- On the way, and the drop ------------------------------------------------------------------

void CPotionInventoryLayer::OnDragMove(uint32_t, int x, int y) {
  if (dragged_ == nullptr) return;
  dragged_->MoveTo(x, y);
  if (match_fire_ != nullptr) {
    match_fire_->x_ = x;
    match_fire_->y_ = y - kMatchAboveMiddle;
  }
  if (owner_ != nullptr && owner_->ActivityRunning &&
      (x != owner_->last_mouse_.x || y != owner_->last_mouse_.y)) {
    owner_->last_mouse_ = POINT{x, y};
    CAdventureObject* under = owner_->scene()->FindAdventureObjectAt(dragged_->Left(), dragged_->Top(),
                                                                     dragged_->hit_mask.get(), *owner_);
    owner_->SetRollover(under, true);
  }
  RedrawNeeded = 1;
}

void CPotionInventoryLayer::OnDragEnd(uint32_t, int x, int y) {
  if (dragged_ == nullptr) return;
  // Let go while the shelf is out of play: back to its slot.
  if (!IsShownAndEnabled()) {
    ReturnDraggedPotion();
    return;
  }
  if (static_cast<int32_t>(InputMessageTime() - press_time_) < kCarryMs || ConversationLine(false)) {
    // A click: the potion stays on the pointer until the next press.
    if (manager_ != nullptr) manager_->BeginDrag(this, kDragReportClamped, drag_limit_);
    carrying_ = true;
    return;
  }
  DropPotion(x, y);
}

void CPotionInventoryLayer::DropPotion(int x, int y) {
  if (dragged_ == nullptr) return;
  // The potion leaves the pointer before the scene acts on it, so that
  // whatever the script does finds the shelf whole again.
  std::unique_ptr<DraggedPotion> potion = std::move(dragged_);
  carrying_ = false;
  if (match_fire_ != nullptr) match_fire_->SetRunning(false);
  match_fire_ = nullptr;
  potion->MoveTo(x, y);
  if (owner_ != nullptr)
    owner_->UsePotionAt(potion->hit_mask.get(), potion->potion, potion->Left(), potion->Top(), x, y);
  potion.reset();
  if (manager_ != nullptr) manager_->ResetCursor();
  ChangeCursorShape(kCursorArrow);
  RedrawNeeded = 1;
  attention_ = true;
}

void CPotionInventoryLayer::ReturnDraggedPotion() {
  if (dragged_ == nullptr) return;
  dragged_.reset();
  carrying_ = false;
  if (match_fire_ != nullptr) match_fire_->SetRunning(false);
  match_fire_ = nullptr;
  if (manager_ != nullptr) {
    if (manager_->DraggedLayer == this) manager_->EndDrag(false);
    manager_->ResetCursor();
  }
  ChangeCursorShape(kCursorArrow);
  RedrawNeeded = 1;
}

void CPotionInventoryLayer::OnVisibleChanged() {
  if (!IsShownAndEnabled()) ReturnDraggedPotion();
}

void CPotionInventoryLayer::OnEnabledChanged() {
  if (!IsShownAndEnabled()) ReturnDraggedPotion();
}

// ---- Drinking -----------------------------------------------------------------------------------

bool CPotionInventoryLayer::UseWithoutTarget(int32_t potion) {
  if (owner_ == nullptr || potion < 0 || potion >= kPotionCount) return false;
  const RECT& rect = slots_[potion].rect;
  const POINT centre = SlotCentre(rect);
  return owner_->UsePotionAt(nullptr, potion, rect.left, rect.top, centre.x, centre.y);
}

void CPotionInventoryLayer::DrinkPotion(int32_t potion) {
  if (potion < 0 || potion >= kPotionCount) return;
  if (potion == kShrinkPotion) {
    if (auto* puff = dynamic_cast<CSMAnimationEffect*>(FindFrameProcessor(rid::ANI_SHRINKSHRANKSHRUNK)))
      puff->Start();
  }
  // Only a potion that acted is gone from its slot; one that fizzled stays.
  if (UseWithoutTarget(potion)) slot_in_use_ = potion;
  SetOpen(false, false);
}
