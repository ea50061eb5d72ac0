// The inventory bar's slots and carrying: picking an item up, carrying it
// by drag or by click, the drop and the flight back, scrolling and sliding,
// drawing, the goal text and the save.
#include "play/bar/base_ui_layer.h"

#include <algorithm>
#include <cstdlib>

#include "gamedata/app/base_app.h"
#include "gamedata/players/record_fields.h"
#include "gamedata/resource_name_table.h"
#include "play/effects/effects_layer.h"
#include "play/layer/zandric_layer.h"
#include "play/screen_messages.h"
#include "runtime/core/matrix.h"
#include "runtime/draw/draw_state.h"
#include "runtime/render/renderer.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/shell/wnd.h"
#include "runtime/sound/sound_controller.h"
#include "ui/animation/animation_effect.h"
#include "ui/content/layer_content.h"
#include "ui/particles/particle_engine.h"

namespace {

constexpr const char* kLayerFile = "Data\\GameAdventureUI.xml";

CSMAnimationEffect* FindEffect(CSMLayer& layer, int id) {
  CSMFrameProcessor* found = layer.FindFrameProcessor(id);
  return found != nullptr && found->kind_ == kProcessorAnimationEffect ? static_cast<CSMAnimationEffect*>(found)
                                                                       : nullptr;
}

// The blink of a hinted bar item's halo: hidden while the hint flies there,
// then four blinks.
AnimationKeyFrame HaloFrame(int alpha, bool visible, int duration) {
  AnimationKeyFrame frame;
  frame.alpha = alpha;
  frame.visible = visible ? 1 : 0;
  frame.duration = duration;
  return frame;
}
// The halo stays hidden for 1600 ms, then eight frames of 400 ms blink it, 4800 ms in all. The
// array is static, so OnCreate hands it over with false as the last argument, where arrays made
// with new get true.
const AnimationKeyFrame kHaloBlink[] = {
    HaloFrame(0, false, 0),    HaloFrame(0, false, 1600), HaloFrame(255, true, 400), HaloFrame(100, true, 400),
    HaloFrame(255, true, 400), HaloFrame(100, true, 400), HaloFrame(255, true, 400), HaloFrame(100, true, 400),
    HaloFrame(255, true, 400), HaloFrame(0, true, 400)};

// A key frame of a carried picture: where it is, its tilt and scale.
AnimationKeyFrame CarryFrame(int x, int y, int rotation, float scale, int duration) {
  AnimationKeyFrame frame;
  frame.x = x;
  frame.y = y;
  frame.rotation = static_cast<float>(rotation);
  frame.scale_x = frame.scale_y = scale;
  frame.duration = duration;
  return frame;
}

POINT CentreOf(const RECT& rect) {
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

}  // namespace

CGameBaseUILayer::CGameBaseUILayer(CGameZandricLayer* owner) : CSMLayer(kLayerFile), owner_(owner) {}

CGameBaseUILayer::~CGameBaseUILayer() = default;

// ---- Building ------------------------------------------------------------------------

void CGameBaseUILayer::OnCreate() {
  rest_y_ = y_;
  carry_effect_ = new CSMAnimationEffect;
  carry_effect_->id_ = kCarryEffectId;
  carry_effect_->align_locked_ = true;
  carry_effect_->drawn_by_owner_ = true;
  AddFrameProcessor(carry_effect_);
  item_halo_ = new CSMAnimationEffect;
  item_halo_->anchor_ = ALIGN_LEFT_TOP;
  AddFrameProcessor(item_halo_);
  item_halo_->SetKeyFrames(kHaloBlink, static_cast<int>(std::size(kHaloBlink)), true, false);
  // In screen coordinates: from 20 pixels above the resting bar down to the corner of the 1024 x
  // 768 screen. The gnome is tested apart from it in HitTest.
  hit_rect_ = RECT{61, rest_y_ - 20, 1024, 768};
  hint_animation_ = FindEffect(*this, rid::ANI_ADVENTURE_HINT);
  hint_emitter_ = FindParticleEngine(*this, rid::PE_ADVENTURE_HINT);
  goal_effect_ = FindEffect(*this, rid::ANI_ADVENTURE_GOAL);
  if (content_ != nullptr) {
    const char* caption = content_->GetStringConstant(rid::STRING_HINT_TEXT, true);
    caption_ = caption != nullptr ? caption : "";
  }
}

void CGameBaseUILayer::OnStart() {
  RegisterCommands();
  RegisterMouse();
  RegisterMouseMoves();
  RegisterHover();
  RegisterUpdate();
  last_tick_ = GetTime();
}

void CGameBaseUILayer::PlaySound(int id) {
  CSMScreenManager* manager = manager_ != nullptr ? manager_ : ScreenManager;
  if (manager != nullptr && manager->SoundController != nullptr) manager->SoundController->PlaySample(id);
}

void CGameBaseUILayer::SetCursor(int shape) {
  ChangeCursorShape(shape);
  if (manager_ != nullptr) manager_->SetCursorShape(shape);
}

// ---- Places ------------------------------------------------------------------------------

RECT CGameBaseUILayer::PlaceRect(int position, int width, int height) const {
  // The picture is centred in its place: one 20 pixels narrower than the place starts 10 in.
  // Position -1, which scrolling uses, lies one step left of the edge.
  const int left = position * kPlaceStep + bar_left_ + (kPlaceWidth - width) / 2;
  const int top = (kPlaceHeight - height) / 2 + kBandTop;
  return RECT{left, top, left + width, top + height};
}

int CGameBaseUILayer::CountItems() const {
  int count = 0;
  for (int i = 0; i < kItemSlotCount; ++i) count += slots_[static_cast<size_t>(i)].HasItem() ? 1 : 0;
  return count;
}

InventorySlot* CGameBaseUILayer::FindItemSlot(int32_t item) {
  if (item == -1) return nullptr;
  for (int i = 0; i < kItemSlotCount; ++i) {
    if (slots_[static_cast<size_t>(i)].item == item) return &slots_[static_cast<size_t>(i)];
  }
  return nullptr;
}

InventorySlot* CGameBaseUILayer::SlotAt(int x, int y) {
  if (y + 15 > kPlaceHeight || x < bar_left_ || x > bar_right_) return nullptr;
  for (InventorySlot& slot : slots_) {
    // An item that waits in the scene is not in the bar's band.
    if (!slot.HasItem() || !slot.shown || slot.in_scene) continue;
    if (slot.bar_rect.left <= x && x <= slot.bar_rect.right) return &slot;
  }
  return nullptr;
}

void CGameBaseUILayer::CompactPlaces() {
  // Renumbers the places from 0 in their present order: -1, 0, 2 become 0, 1, 2. The slots
  // themselves stay put in the array, so held and hovered pointers remain valid; OnTick then
  // slides the pictures over.
  std::vector<InventorySlot*> filled;
  for (InventorySlot& slot : slots_) {
    if (slot.HasItem()) filled.push_back(&slot);
  }
  std::stable_sort(filled.begin(), filled.end(),
                   [](const InventorySlot* a, const InventorySlot* b) { return a->position < b->position; });
  for (size_t i = 0; i < filled.size(); ++i) filled[i]->position = static_cast<int>(i);
  moving_ = true;
}

void CGameBaseUILayer::ClearAllSlots() {
  ReleaseHeldItem();
  for (InventorySlot& slot : slots_) slot.Clear();
  RedrawNeeded = 1;
}

void CGameBaseUILayer::SetBarLeft(int x) {
  bar_left_ = x;
  item_band_.left = x;
  // The items slide to their places along the new edge.
  moving_ = true;
}

// ---- Scrolling and sliding -----------------------------------------------------------------

namespace {

// Centres `slot` `offset` pixels right of the centre of `other`.
void CentreBeside(InventorySlot& slot, const InventorySlot& other, int offset) {
  // Only left and right change. With the other picture 40 wide at 100, this one 60 wide and an
  // offset of 80, left becomes 100 + 80 + 20 - 30 = 170, and the centres are 120 and 200.
  const int other_width = other.bar_rect.right - other.bar_rect.left;
  const int width = slot.bar_rect.right - slot.bar_rect.left;
  slot.bar_rect.left = other.bar_rect.left + offset + other_width / 2 - width / 2;
  slot.bar_rect.right = slot.bar_rect.left + width;
}

}  // namespace

bool CGameBaseUILayer::OnCommand(int command_id) {
  const bool left = command_id == rid::BTN_LEFTARROW;
  // A click during a slide is refused, so a scroll starts with the pictures at rest in their
  // places.
  if ((!left && command_id != rid::BTN_RIGHTARROW) || moving_) return false;
  int count = 0;
  for (const InventorySlot& slot : slots_) count += slot.HasItem() ? 1 : 0;
  auto at = [this](int position) -> InventorySlot* {
    for (InventorySlot& slot : slots_) {
      if (slot.HasItem() && slot.position == position) return &slot;
    }
    return nullptr;
  };
  if (left) {
    InventorySlot* wrapped = nullptr;
    for (InventorySlot& slot : slots_) {
      if (!slot.HasItem()) continue;
      // Places run from -1 to count - 2 after a scroll to the left. With five items, 0 to 4
      // becomes -1 to 3; on the next click the one at -1 reaches -2 and is sent to 3, the right
      // end.
      if (--slot.position == -2) {
        slot.position = count - 2;
        wrapped = &slot;
      }
    }
    // The one that wrapped goes straight to the right end; the one that
    // left place 0 slides on from where it is.
    if (InventorySlot* before = wrapped != nullptr ? at(count - 3) : nullptr) CentreBeside(*wrapped, *before, kPlaceStep);
    InventorySlot* out = at(-1);
    InventorySlot* first = at(0);
    // The neighbour hasn't moved yet, so one step to its left is where this picture already was.
    if (out != nullptr && first != nullptr && out != wrapped) CentreBeside(*out, *first, -kPlaceStep);
  } else {
    for (InventorySlot& slot : slots_) {
      // The mirror case: 0 to 4 becomes 1 to 4 with the last item at 0, while -1 to 3 becomes 0 to
      // 4 with no wrap.
      if (slot.HasItem() && ++slot.position == count) slot.position = 0;
    }
    // The one now at place 0 comes in from the left.
    InventorySlot* first = at(0);
    InventorySlot* second = at(1);
    // The second item still lies at place 0, so the first one starts at place -1 and slides in.
    if (first != nullptr && second != nullptr) CentreBeside(*first, *second, -kPlaceStep);
  }
  moving_ = true;
  RedrawNeeded = 1;
  return true;
}

bool CGameBaseUILayer::OnTick() {
  const int now = GetTime();
  const int elapsed = std::max(0, now - last_tick_);
  // Half a pixel a millisecond: an odd millisecond waits for the next tick.
  const int step = elapsed / 2;
  // For example, 17 ms move the pictures 8 pixels and set last_tick_ back by 1 ms, so the
  // remainder isn't lost.
  last_tick_ = now - elapsed % 2;
  bool moved = false;
  if (moving_) {
    bool away = false;
    for (InventorySlot& slot : slots_) {
      if (!slot.HasItem() || slot.in_scene) continue;
      const int width = slot.bar_rect.right - slot.bar_rect.left;
      const int place = PlaceRect(slot.position, width, slot.bar_rect.bottom - slot.bar_rect.top).left;
      const int diff = place - slot.bar_rect.left;
      if (diff == 0) continue;
      // The clamp stops a picture exactly at its place: 5 pixels short with a step of 8 moves 5,
      // 20 too far right moves -8.
      const int move = std::clamp(diff, -step, step);
      if (move != 0) {
        slot.bar_rect.left += move;
        slot.bar_rect.right = slot.bar_rect.left + width;
        moved = true;
      }
      // Counts a picture as away even when the step was 0, so a very short tick doesn't end the
      // slide.
      away = away || slot.bar_rect.left != place;
    }
    moving_ = away;
  }
  if (bar_alpha_ < 255) bar_alpha_ = std::min(255, bar_alpha_ + elapsed / 3);
  // The arrows show only while there is something to scroll.
  const bool arrows = CountItems() > 0;
  if (arrows != arrows_shown_) {
    arrows_shown_ = arrows;
    for (int id : {rid::BTN_LEFTARROW, rid::BTN_RIGHTARROW}) {
      if (CSMLayer* arrow = FindChild(id)) arrow->SetVisible(arrows);
    }
    moved = true;
  }
  return moved;
}

uint32_t CGameBaseUILayer::TickRestMs() const {
  // These are the things OnTick changes. Something new that it animates needs a condition here, or
  // the layer sleeps through it.
  if (moving_ || bar_alpha_ < 255 || (CountItems() > 0) != arrows_shown_) return 0;
  return kRestForever;
}

void CGameBaseUILayer::CatchUpRest(int now, int period) {
  CSMLayer::CatchUpRest(now, period);
  // After a long rest last_tick_ is old, and a slide would jump the whole way at once. It is moved
  // up to one period ago: with a period of 10 ms the step is 5 pixels, not the 2500 of a 5 second
  // rest.
  last_tick_ = std::max(last_tick_, GetTime() - period);
}

// ---- Hit test and the pointer -------------------------------------------------------------

bool CGameBaseUILayer::HitTest(int x, int y) {
  if (!hit_test_enabled_) return false;
  if (PtInRect(hit_rect_, POINT{x, y})) return true;
  const POINT origin = GetScreenPosition();
  return GnomeHit(x - origin.x, y - origin.y);
}

void CGameBaseUILayer::OnMouseMove(uint32_t, int x, int y) {
  const bool hovered = GnomeHit(x, y);
  if (hovered == gnome_hovered_) return;
  gnome_hovered_ = hovered;
  if (!carrying_ && held_slot_ == nullptr) SetCursor(hovered ? kCursorHand : kCursorArrow);
  RedrawNeeded = 1;
}

void CGameBaseUILayer::OnHover(bool entering, uint32_t) {
  if (entering) return;
  if (!carrying_ && held_slot_ == nullptr) {
    if (manager_ != nullptr) manager_->ResetCursor();
    ChangeCursorShape(kCursorArrow);
    HideItemDescription();
  }
  if (gnome_hovered_) RedrawNeeded = 1;
  gnome_hovered_ = false;
}

bool CGameBaseUILayer::OnLButtonDown(uint32_t, int x, int y) {
  CGameEffectsLayer* effects = owner_ != nullptr ? owner_->effects_ : nullptr;
  if (effects != nullptr && effects->IsShowingLine()) {
    // Only a line that lets clicks through gives the bar the click.
    if (!effects->LineLetsClicksThrough()) return false;
    // The click moves the conversation on and then still acts on the bar below. owner_ can't be
    // null here, since effects came from it.
    if (!owner_->ProbeMode) effects->AdvanceConversation(0, true);
  }
  gnome_hovered_ = GnomeHit(x, y);
  if (gnome_hovered_) {
    // Ready or not: the play layer decides whether the gnome sleeps.
    if (owner_ != nullptr) owner_->OnHintButton();
    return true;
  }
  if (hidden_) return false;
  if (carrying_ && held_slot_ != nullptr) {
    if (TryDrop(x, y)) {
      if (manager_ != nullptr) manager_->EndDrag(false);
    } else if (hidden_ && manager_ != nullptr) {
      // hidden_ was false above, so it was set during TryDrop, by what the drop set off. The drag
      // is ended and started afresh.
      manager_->EndDrag(true);
      BeginCarryDrag();
    }
    return true;
  }
  InventorySlot* slot = SlotAt(x, y);
  if (slot == nullptr) return false;
  const POINT origin = GetScreenPosition();
  PickUp(slot, x + origin.x, y + origin.y);
  return true;
}

// ---- Picking up and carrying ---------------------------------------------------------------

int CGameBaseUILayer::GetTiltAngle(int32_t, int width, int height) {
  // A guess from the shape, so that long thin pictures lie across their place. 20 x 100 gives 45,
  // 100 x 20 gives -45 and 60 x 100 stays upright.
  if (width < height / 2) return 45;
  if (height < width / 2) return -45;
  return 0;
}

void CGameBaseUILayer::BeginCarryDrag() {
  if (manager_ != nullptr) BeginDrag(drag_rect_);
}

// Takes the pressed point in screen coordinates. The pointer is moved to where it will hold the
// picture, and the picture is animated up to it.
void CGameBaseUILayer::PickUp(InventorySlot* slot, int x, int y) {
  if (slot == nullptr || !slot->HasItem()) return;
  held_slot_ = slot;
  hidden_ = false;
  HideItemDescription();
  if (item_halo_ != nullptr) item_halo_->Stop();

  const POINT origin = GetScreenPosition();
  const POINT centre = CentreOf(slot->bar_rect);
  const int half_height = slot->scene_height / 2;
  held_point_.x = centre.x;
  if (slot->in_scene) {
    // The picture stays where it lies in the scene; the pointer comes to it.
    held_point_.y = centre.y;
    // A picture may lie partly outside the 1024 x 768 screen, but the pointer can't follow it
    // there, so its point is held inside.
    const int sx = std::clamp(held_point_.x + origin.x, 0, 1023);
    const int sy = std::clamp(held_point_.y + origin.y, 0, 767);
    held_point_ = POINT{sx - origin.x, sy - origin.y};
    if (manager_ != nullptr) manager_->SetCursorPosition(sx, sy);
  } else {
    // The picture rests on the carry line above the bar.
    held_point_.y = kCarryLine - half_height - rest_y_;
    if (manager_ != nullptr) {
      // The pressed x and y cancel out: the pointer goes to held_point_ on the screen, wherever on
      // the item the press was.
      manager_->SetCursorPosition(x + (held_point_.x + origin.x - x), y + (held_point_.y + origin.y - y));
    }
  }
  // Both are 0 for an item from the bar, apart from rounding. For one from the scene they are what
  // the clamp changed: a centre at screen x 1040 is held at 1023, so dx is -17.
  const int dx = held_point_.x - (slot->bar_rect.left + slot->bar_width / 2);
  const int dy = slot->in_scene ? held_point_.y - (slot->bar_rect.top + slot->bar_height / 2)
                                : held_point_.y + rest_y_ + half_height - kCarryLine;
  // The lower edge is raised by half the picture's height, so that a picture held by its centre
  // isn't dragged below the screen.
  drag_rect_ = RECT{dx, dy, dx + 1024, dy + 768 - half_height};
  BeginCarryDrag();
  press_time_ = InputMessageTime();
  emitter_flag_ = slot->emitter_flag;
  // The item may be picked up again during its flight back; with the flag still set, OnNotify
  // would take the end of the lift for the landing and let the item go.
  returning_ = false;

  // The lift: from the picture in the bar to the one in the scene.
  auto* frames = new AnimationKeyFrame[2];
  // Frames are offsets from held_point_, which is the effect's base. SetHeldItemPos can thus move
  // the base during the lift without touching the frames.
  frames[0] = CarryFrame(centre.x - held_point_.x, centre.y - held_point_.y, slot->bar_tilt, slot->bar_scale, 0);
  frames[1] = CarryFrame(0, 0, slot->scene_rotation, slot->scene_scale, kLiftMs);
  ShowItemPicture(*carry_effect_, slot->ShownPicture());
  carry_effect_->base_x_ = held_point_.x;
  carry_effect_->base_y_ = held_point_.y;
  carry_effect_->SetKeyFrames(frames, 2, true, true);
  // The end of the lift matters only if OnLiftEnded may have a picture to change or an emitter to
  // start.
  carry_effect_->notify_layer_ = slot->carried_image != -1 || slot->carried_animation != -1 || slot->emitter != -1;
  carry_effect_->param_ = IndexOf(slot);
  carry_effect_->Start();

  SetCursor(kCursorNone);
  PlaySound(rid::IDR_OGG_PICKUP);
  carrying_ = true;
  const int32_t item = slot->item;
  if (owner_ != nullptr) owner_->OnNotify(msg::kBarItem, kNotifyMessage, msg::kBarItemTaken, item, 0);
  RedrawNeeded = 1;
}

void CGameBaseUILayer::ShowItemPicture(CSMAnimationEffect& effect, int32_t picture) {
  RECT part{};
  bool packed = false;
  CSMImage* image = owner_ != nullptr ? owner_->ResolveImage(picture, part, packed) : nullptr;
  if (image == nullptr) {
    effect.SetImageId(picture);
    return;
  }
  effect.SetImage(image, packed ? &part : nullptr, false);
}

void CGameBaseUILayer::OnNotify(int source_id, int event, int, intptr_t value2, int param) {
  if (source_id != kCarryEffectId || event != kNotifyKeyFrame || value2 != 1) return;
  if (returning_) {
    // The flight back has ended: the item is in its place again.
    returning_ = false;
    // OnDraw leaves out the held slot, so letting go is what makes the picture appear in the bar
    // again.
    ReleaseHeldItem();
    RedrawNeeded = 1;
    return;
  }
  // Here param is the slot index of the lift; a late notice from an earlier lift of another item
  // is ignored.
  if (held_slot_ != nullptr && IndexOf(held_slot_) == param) OnLiftEnded(*held_slot_);
}

void CGameBaseUILayer::Emit(CSMParticleEngine& engine) {
  if (!engine.running_) engine.SetRunning(true);
  engine.emitting_ = true;
  engine.alpha_ = 255;
}

void CGameBaseUILayer::FollowWithEmitter(int32_t engine_id, bool emit) {
  CSMParticleEngine* engine = owner_ != nullptr ? FindParticleEngine(*owner_, engine_id) : nullptr;
  if (engine == nullptr) return;
  // The engine belongs to the play layer and is only borrowed. While carried it is drawn in
  // OnDrawOver, until StopCarriedEmitter gives it back.
  carried_emitter_ = engine;
  engine->drawn_by_owner_ = true;
  const POINT origin = GetScreenPosition();
  engine->x_ = held_point_.x + origin.x;
  engine->y_ = held_point_.y + rest_y_;
  if (emit) Emit(*engine);
}

void CGameBaseUILayer::OnLiftEnded(InventorySlot& slot) {
  if (slot.carried_image != -1) ShowItemPicture(*carry_effect_, slot.carried_image);
  if (slot.emitter != -1) FollowWithEmitter(slot.emitter, slot.emitter_flag);
}

// Takes layer coordinates and keeps picture and emitter together; the emitter's are screen
// coordinates, with y counted from rest_y_.
void CGameBaseUILayer::SetHeldItemPos(int x, int y) {
  held_point_ = POINT{x, y};
  if (carry_effect_ != nullptr) {
    carry_effect_->base_x_ = x;
    carry_effect_->base_y_ = y;
  }
  if (carried_emitter_ != nullptr) {
    carried_emitter_->x_ = x + GetScreenPosition().x;
    carried_emitter_->y_ = y + rest_y_;
  }
  RedrawNeeded = 1;
}

POINT CGameBaseUILayer::GetHeldItemPos() {
  if (held_slot_ == nullptr) return POINT{0, 0};
  const POINT origin = GetScreenPosition();
  return POINT{held_point_.x + origin.x, held_point_.y + origin.y};
}

void CGameBaseUILayer::StopCarriedEmitter() {
  if (carried_emitter_ == nullptr) return;
  carried_emitter_->emitting_ = false;
  carried_emitter_->SetRunning(false);
  carried_emitter_->drawn_by_owner_ = false;
  carried_emitter_ = nullptr;
}

// Only resets the carrying state. The drag, the cursor and any flight are the caller's to deal
// with, and locked_ and frozen_ stay as they are.
void CGameBaseUILayer::ReleaseHeldItem() {
  carrying_ = false;
  held_slot_ = nullptr;
  returning_ = false;
  StopCarriedEmitter();
}

void CGameBaseUILayer::CancelCarry() {
  if (!carrying_ || held_slot_ == nullptr) return;
  if (manager_ != nullptr) manager_->EndDrag(false);
  FlyBack();
  SetCursor(kCursorArrow);
}

void CGameBaseUILayer::SetHeldItemFrozen(bool frozen) {
  frozen_ = frozen;
  // Freezing only sets the flag, which stops OnDrawOver and drops on release. Unfreezing starts
  // the drag again and brings the picture to where the pointer is by now.
  if (frozen || held_slot_ == nullptr || manager_ == nullptr) return;
  manager_->EndDrag(false);
  BeginCarryDrag();
  carrying_ = true;
  SetCursor(kCursorNone);
  POINT pointer{};
  bool outside = false;
  manager_->GetCursorPosition(&pointer, &outside, false);
  const POINT origin = GetScreenPosition();
  SetHeldItemPos(pointer.x - origin.x, pointer.y - origin.y);
}

void CGameBaseUILayer::StartHeldItemEmitter() {
  emitter_flag_ = true;
  if (carried_emitter_ != nullptr) {
    if (!carried_emitter_->running_ || !carried_emitter_->emitting_) Emit(*carried_emitter_);
    return;
  }
  if (held_slot_ != nullptr && held_slot_->emitter != -1) FollowWithEmitter(held_slot_->emitter, true);
}

void CGameBaseUILayer::SetHeldItemImage(int32_t image_id, int32_t item) {
  // A change meant for an item that isn't in hand is dropped. The picture is kept in the slot, so
  // a later lift shows it again.
  if (held_slot_ == nullptr || held_slot_->item != item) return;
  held_slot_->carried_image = image_id;
  ShowItemPicture(*carry_effect_, image_id);
  RedrawNeeded = 1;
}

// ---- Releasing and dropping ------------------------------------------------------------------

void CGameBaseUILayer::OnDragEnd(uint32_t, int x, int y) {
  if (held_slot_ == nullptr) return;
  // Held by the input's own times, so that a long frame between reading the
  // press and reading the release does not make a click a drag.
  if (static_cast<int32_t>(InputMessageTime() - press_time_) < kClickToCarryMs) {
    // A click: the item stays on the pointer for the next click.
    BeginCarryDrag();
    carrying_ = true;
    return;
  }
  if (frozen_) return;
  if (!hidden_ && TryDrop(x, y)) return;
  // Tested again because the drop may have frozen or taken the item. If it is still free to move,
  // carrying goes on by click.
  if (!frozen_ && held_slot_ != nullptr) {
    BeginCarryDrag();
    carrying_ = true;
  }
}

// Answers true when the item has left the pointer. The play layer decides through FindDropTarget,
// and its code picks between using the item, leaving it in the scene, going on carrying and flying
// back.
bool CGameBaseUILayer::TryDrop(int x, int y) {
  if (held_slot_ == nullptr) return false;
  const InventorySlot& slot = *held_slot_;
  // Copied now, because the item may be removed during FindDropTarget, which clears the slot.
  const int32_t item = slot.item;
  const POINT origin = GetScreenPosition();
  // Goes from the pointer to the picture's corner: a 100 x 60 picture held at 400, 300 is tested
  // from 350, 270.
  const int code = FindDropTarget(x + origin.x - slot.scene_width / 2, y + origin.y - slot.scene_height / 2);
  // Read after the call, so that a lock or freeze set while the play layer answers counts. kUsed
  // goes through regardless.
  const bool held_back = locked_ || frozen_;
  bool acts = false;
  switch (code) {
    case drop_code::kUsed:
      CompactPlaces();
      ReleaseHeldItem();
      locked_ = false;
      if (owner_ != nullptr) owner_->OnNotify(msg::kBarItem, kNotifyMessage, msg::kBarItemUsed, item, 0);
      acts = true;
      break;
    case drop_code::kIntoScene:
      if (!held_back) {
        ReleaseHeldItem();
        acts = true;
      }
      break;
    case drop_code::kKeepCarrying:
      if (!held_back) SetCursor(kCursorNone);
      break;
    default:
      if (!held_back && held_slot_ != nullptr) {
        FlyBack();
        acts = true;
      }
      break;
  }
  if (acts) SetCursor(kCursorArrow);
  RedrawNeeded = 1;
  return acts;
}

void CGameBaseUILayer::FlyBack() {
  if (held_slot_ == nullptr || carry_effect_ == nullptr) return;
  InventorySlot& slot = *held_slot_;
  const POINT centre = CentreOf(slot.bar_rect);
  // The lift of PickUp backwards: from the scene's tilt and scale at the pointer to the bar's at
  // the item's place.
  auto* frames = new AnimationKeyFrame[2];
  frames[0] = CarryFrame(0, 0, slot.scene_rotation, slot.scene_scale, 0);
  frames[1] = CarryFrame(centre.x - held_point_.x, centre.y - held_point_.y, slot.bar_tilt, slot.bar_scale, kLiftMs);
  StopCarriedEmitter();
  carrying_ = false;
  if (slot.in_scene) {
    // An item lifted from the scene flies back there, and the play layer
    // hears of it when it lands.
    auto* flight = new CSMAnimationEffect(*carry_effect_);
    flight->id_ = kReturnFlightId;
    // held_slot_ becomes null below and OnDrawOver draws nothing then, so this copy has to be
    // drawn with the layer's other effects.
    flight->drawn_by_owner_ = false;
    flight->remove_when_done_ = true;
    flight->notify_layer_ = true;
    flight->param_ = slot.item;
    AddFrameProcessor(flight);
    flight->SetKeyFrames(frames, 2, true, true);
    flight->Start();
    ReleaseHeldItem();
    return;
  }
  carry_effect_->SetKeyFrames(frames, 2, true, true);
  carry_effect_->notify_layer_ = true;
  carry_effect_->Start();
  // held_slot_ stays set during the flight, so the place remains empty and OnDrawOver draws the
  // picture until OnNotify sees the landing.
  returning_ = true;
}

// ---- Drawing ----------------------------------------------------------------------------------

void CGameBaseUILayer::OnDraw() {
  // Cuts off pictures that slide past the ends of the band; the gnome is drawn after the clip is
  // removed and isn't cut.
  PushClipRect(&item_band_, true);
  for (const InventorySlot& slot : slots_) {
    if (!slot.HasItem() || !slot.shown || &slot == held_slot_ || slot.in_scene) continue;
    if (slot.bar_rect.right <= bar_left_ || slot.bar_rect.left >= bar_right_) continue;
    if (slot.use_carried_image && slot.carried_image != -1) {
      CSMMatrix3 transform;
      transform.Scale(slot.bar_scale, slot.bar_scale);
      transform.Translate(static_cast<float>(slot.bar_rect.left), static_cast<float>(slot.bar_rect.top));
      DrawImageById(slot.carried_image, 0, 0, nullptr, &transform, bar_alpha_);
    } else if (slot.bar_image != nullptr) {
      DrawImage(bar_alpha_, slot.bar_rect.left, slot.bar_rect.top, slot.bar_image.get());
    }
  }
  PopClipRect();
  DrawGnome();
}

void CGameBaseUILayer::OnDrawOver() {
  if (held_slot_ == nullptr || hidden_ || frozen_) return;
  if (carry_effect_ != nullptr) carry_effect_->Draw();
  if (carried_emitter_ != nullptr) carried_emitter_->Draw();
}

// ---- The goal text ------------------------------------------------------------------------------

void CGameBaseUILayer::ShowGoalText(const CSMString& text) {
  if (goal_effect_ == nullptr) return;
  goal_effect_->SetText(text);
  goal_effect_->SetKeyFramesFromConstant(rid::AS_ADVENTURE_GOAL_FADE_IN, true);
  goal_effect_->Start();
}

void CGameBaseUILayer::HideGoalText() {
  if (goal_effect_ == nullptr) return;
  int count = 0;
  const AnimationKeyFrame* fade_out = GetAnimationSequence(rid::AS_ADVENTURE_GOAL_FADE_OUT, count);
  // The same key frames mean the text has already begun to fade out; starting again would make it
  // jump back.
  if (fade_out != nullptr && goal_effect_->key_frames_ == fade_out) return;
  goal_effect_->SetKeyFramesFromConstant(rid::AS_ADVENTURE_GOAL_FADE_OUT, true);
  goal_effect_->Start();
}

// ---- The save -------------------------------------------------------------------------------------

void CGameBaseUILayer::Serialize(CSMArchive& archive) {
  if (archive.IsStoring()) {
    int32_t count = 0;
    for (const InventorySlot& slot : slots_) {
      // The same test as in the loop below. If the two differed, the count would be wrong and the
      // reader would lose its place in the archive.
      count += slot.HasItem() && (slot.carried_image != -1 || slot.carried_animation != -1) ? 1 : 0;
    }
    SerializeInt16(archive, count);
    for (const InventorySlot& slot : slots_) {
      if (!slot.HasItem() || (slot.carried_image == -1 && slot.carried_animation == -1)) continue;
      // Names are stored instead of ids, and reading looks the ids up again. The order of the
      // three is fixed by the reading loop.
      for (int32_t id : {slot.item, slot.carried_image, slot.carried_animation}) {
        CSMString name = id != -1 ? LookupResourceName(id) : CSMString();
        archive.SerializeString(name);
      }
      archive.WriteByte(slot.carried_animation_paused ? 1 : 0);
    }
    return;
  }
  int32_t count = 0;
  SerializeInt16(archive, count);
  // The bar never writes more entries than it has slots.
  if (count < 0 || count > kSlotCount) {
    archive.MarkCorrupt();
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    CSMString names[3];
    for (CSMString& name : names) archive.SerializeString(name);
    RestoredSlot entry;
    entry.item = CSMResourceManager::GetResourceId(names[0].view());
    entry.carried_image = CSMResourceManager::GetResourceId(names[1].view());
    entry.carried_animation = CSMResourceManager::GetResourceId(names[2].view());
    entry.carried_animation_paused = archive.ReadByte() == 1;
    restored_slots_.push_back(entry);
  }
}
