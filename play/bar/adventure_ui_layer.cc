// The play screen's bar: items in and out, fitted into their places, their
// descriptions under a resting pointer, the drop target asked of the play
// layer, and the flights that end in the bar or start from it.
#include "play/bar/adventure_ui_layer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gamedata/resource_name_table.h"
#include "play/effects/effects_layer.h"
#include "play/layer/zandric_layer.h"
#include "play/screens/zandric_screen.h"
#include "runtime/core/matrix.h"
#include "runtime/draw/draw_state.h"
#include "runtime/draw/image_draw.h"
#include "runtime/image/hit_mask.h"
#include "runtime/render/renderer.h"
#include "runtime/screen/screen_manager.h"
#include "ui/animation/animation_effect.h"
#include "ui/particles/particle_engine.h"

namespace {

constexpr int kMaskThreshold = 10;
// The white halo of an item that flies into the bar, and the glow of a
// hinted bar item.
constexpr uint32_t kFlightHaloColour = 0xFFFFFF;
constexpr int kFlightHaloSize = 10;
constexpr int kHintHaloSize = 5;
constexpr int kHaloWeight = 4;
constexpr int kDescriptionMargin = 10;
constexpr int kDescriptionY = -8;
// Added to one millisecond per pixel of distance, so that a short flight still takes time: 300
// across and 400 down is 500 pixels, which gives 1000 ms.
constexpr int kFlightExtraMs = 500;

float Radians(int degrees) { return static_cast<float>(degrees) * std::numbers::pi_v<float> / 180.0f; }

// The bounding box of a w x h picture turned by the angle.
void TurnedBox(int width, int height, int degrees, double& out_width, double& out_height) {
  // Absolute values make the box the same for either direction of turn. A 100 x 20 picture gives
  // 20 x 100 at 90 degrees and about 84.9 x 84.9 at 45 or -45.
  const double c = std::abs(std::cos(Radians(degrees)));
  const double s = std::abs(std::sin(Radians(degrees)));
  out_width = width * c + height * s;
  out_height = width * s + height * c;
}

// Whole pixels of a measured length; a hair of rounding error is no pixel.
int Pixels(double length) { return static_cast<int>(std::ceil(length - 1e-3)); }

// A picture of w x h centred on the origin, turned, scaled and moved so
// that its box of box_w x box_h starts at 0, 0. Layer pictures turn the
// other way round from angles.
CSMMatrix3 FitTransform(int width, int height, int degrees, float scale, double box_width, double box_height) {
  // The order matters: the centre goes to the origin first so that the turn and the scale work
  // around it, and the last shift uses the scaled box. For 100 x 20 at 90 degrees and scale 0.5
  // the box is 20 x 100 and the last shift is 5, 25.
  CSMMatrix3 transform;
  transform.Translate(-width / 2.0f, -height / 2.0f);
  transform.Rotate(-Radians(degrees));
  transform.Scale(scale, scale);
  transform.Translate(static_cast<float>(box_width * scale / 2.0), static_cast<float>(box_height * scale / 2.0));
  return transform;
}

POINT CentreOf(const RECT& rect) { return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

// Answers -180 to 180. The remainder keeps its sign, so both ends need a correction: 270 gives
// -90, -270 gives 90, and 180 and -180 stay as they are.
int NormalisedDegrees(int degrees) {
  degrees %= 360;
  if (degrees > 180) degrees -= 360;
  if (degrees < -180) degrees += 360;
  return degrees;
}

}  // namespace

void CGameAdventureUILayer::OnCreate() {
  CGameBaseUILayer::OnCreate();
  // The kind is checked before the cast, which checks nothing itself. Without a template of the
  // right kind the pointer stays null and ShowDescriptionIfDue shows nothing.
  CSMFrameProcessor* found = FindFrameProcessor(rid::ANI_INVDESC);
  description_template_ = found != nullptr && found->kind_ == kProcessorAnimationEffect
                              ? static_cast<CSMAnimationEffect*>(found)
                              : nullptr;
}

// ---- Items in and out -----------------------------------------------------------------------

int CGameAdventureUILayer::AddItem(int32_t item, int32_t rotation, float scale, const CSMString& description,
                                   bool wait_for_flight, bool halo, bool at_point, int32_t x, int32_t y) {
  if (item < 0) return -1;
  // An item is in the bar once.
  if (InventorySlot* existing = FindItemSlot(item)) return IndexOf(existing);
  InventorySlot* slot = nullptr;
  for (int i = 0; i < kItemSlotCount && slot == nullptr; ++i) {
    if (!slots_[static_cast<size_t>(i)].HasItem()) slot = &slots_[static_cast<size_t>(i)];
  }
  if (slot == nullptr) return -1;
  // Closes the gaps that RemoveItem leaves, after the test for a full bar so that a refused item
  // changes nothing. Positions 0, 2, 3 become 0, 1, 2, and the new item gets 3.
  CompactPlaces();
  int position = 0;
  for (const InventorySlot& other : slots_) {
    if (other.HasItem()) position = std::max(position, other.position + 1);
  }
  slot->Clear();
  slot->position = position;
  // A slot left undrawn here is shown by OnNotify when the flight whose id is this item ends.
  slot->shown = !wait_for_flight;
  slot->item = item;
  FitItem(*slot, at_point);
  if (at_point) {
    const POINT origin = GetScreenPosition();
    slot->bar_rect.left = x - origin.x;
    slot->bar_rect.top = y - origin.y;
    slot->bar_rect.right = slot->bar_rect.left + slot->bar_width;
    slot->bar_rect.bottom = slot->bar_rect.top + slot->bar_height;
    slot->in_scene = true;
    slot->shown = true;
  } else {
    slot->bar_rect = PlaceRect(position, slot->bar_width, slot->bar_height);
  }
  slot->scene_rotation = rotation;
  slot->scene_scale = scale;
  slot->description = description;

  // The picture is resolved again for its size and mask in the scene, which follow the caller's
  // rotation and scale and not the bar's.
  RECT part{};
  bool packed = false;
  CSMImage* image = owner_ != nullptr ? owner_->ResolveImage(item, part, packed) : nullptr;
  if (image != nullptr) {
    const RECT source = packed ? part : RECT{0, 0, image->width_, image->height_};
    const int width = source.right - source.left;
    const int height = source.bottom - source.top;
    if (rotation != 0 || scale != 1.0f) {
      double box_width = 0;
      double box_height = 0;
      TurnedBox(width, height, rotation, box_width, box_height);
      const CSMMatrix3 transform = FitTransform(width, height, rotation, scale, box_width, box_height);
      slot->hit_mask.reset(image->CreateTransformedHitMask(packed ? &part : nullptr, transform, kMaskThreshold));
      slot->scene_width = Pixels(box_width * scale);
      slot->scene_height = Pixels(box_height * scale);
    } else {
      slot->hit_mask.reset(image->CreateHitMask(packed ? &part : nullptr, kMaskThreshold));
      slot->scene_width = width;
      slot->scene_height = height;
    }
  }
  if (halo && owner_ != nullptr) {
    slot->halo_image.reset(owner_->CreateHaloImageById(item, kFlightHaloColour, kFlightHaloSize, kHaloWeight, 0));
    if (slot->halo_image != nullptr) owner_->BlitImageByIdAt(slot->halo_image.get(), item, kFlightHaloSize, kFlightHaloSize);
  }
  RedrawNeeded = 1;
  return IndexOf(slot);
}

// Draws the turned and shrunk picture once, so that OnDraw only has to copy it to bar_rect. The
// tilt and scale are kept as well, because the lift, the flight back and FlyItemToBar animate to
// or from them.
void CGameAdventureUILayer::FitItem(InventorySlot& slot, bool at_point) {
  slot.bar_image.reset();
  RECT part{};
  bool packed = false;
  CSMImage* image = owner_ != nullptr ? owner_->ResolveImage(slot.item, part, packed) : nullptr;
  if (image == nullptr) {
    slot.bar_width = slot.bar_height = 0;
    return;
  }
  const RECT source = packed ? part : RECT{0, 0, image->width_, image->height_};
  const int width = source.right - source.left;
  const int height = source.bottom - source.top;
  const int tilt = GetTiltAngle(slot.item, width, height);
  double box_width = 0;
  double box_height = 0;
  TurnedBox(width, height, tilt, box_width, box_height);
  const int w1 = std::max(1, Pixels(box_width));
  const int h1 = std::max(1, Pixels(box_height));
  int w = w1;
  int h = h1;
  const float scale = FitToPlace(w1, h1, at_point, w, h);
  CSMRenderer* renderer = manager_ != nullptr ? manager_->Renderer : (ScreenManager ? ScreenManager->Renderer : nullptr);
  if (renderer != nullptr) {
    CSMImage* fitted = renderer->CreateImage(w + 1, h + 1);
    if (fitted != nullptr) {
      fitted->Fill(0);
      const CSMMatrix3 transform = FitTransform(width, height, tilt, scale, box_width, box_height);
      DrawImageOntoImage(*fitted, *image, packed ? &part : nullptr, &transform, 255);
      slot.bar_image.reset(fitted);
    }
  }
  slot.bar_width = w;
  slot.bar_height = h;
  slot.bar_tilt = tilt;
  slot.bar_scale = scale;
}

// Tries the full height of the place first and falls back on its full width. If the place were 80
// x 60, a 160 x 40 picture would first come out 240 wide, so it ends as 80 x 20 with scale 0.5.
float CGameBaseUILayer::FitToPlace(int width, int height, bool at_point, int& out_width, int& out_height) {
  out_width = width;
  out_height = height;
  // A picture that already fits isn't enlarged, and one at a scene point keeps its size. The test
  // for zero also guards the divisions below.
  if (at_point || (width <= kPlaceWidth && height <= kPlaceHeight) || width <= 0 || height <= 0) return 1.0f;
  out_width = width * kPlaceHeight / height;
  if (out_width > kPlaceWidth) {
    out_width = kPlaceWidth;
    out_height = height * kPlaceWidth / width;
  } else {
    out_height = kPlaceHeight;
  }
  return static_cast<float>(out_width) / static_cast<float>(width);
}

void CGameAdventureUILayer::RemoveItem(int32_t item) {
  InventorySlot* slot = FindItemSlot(item);
  if (slot == nullptr) return;
  if (slot == hovered_slot_) HideItemDescription();
  const bool held = slot == held_slot_;
  slot->Clear();
  if (held) {
    ReleaseHeldItem();
    if (locked_) {
      locked_ = false;
    } else if (manager_ != nullptr) {
      manager_->EndDrag(false);
    }
  }
  RedrawNeeded = 1;
}

// The size is ignored: where the base guesses a tilt from the shape, here the scene decides.
// Without a scene or an object for the item the tilt is 0.
int CGameAdventureUILayer::GetTiltAngle(int32_t item, int, int) {
  const CXMLZandricScene* scene = owner_ != nullptr ? owner_->scene() : nullptr;
  const CAdventureObject* object = scene != nullptr ? scene->FindAdventureObject(item) : nullptr;
  return object != nullptr ? object->inventory_rotation_ : 0;
}

// TryDrop passes the top left corner of the carried scene picture in screen coordinates, not the
// pointer, and acts on the code. kNotUsed has no case of its own there, so it ends in the flight
// back.
int CGameAdventureUILayer::FindDropTarget(int x, int y) {
  if (owner_ == nullptr || held_slot_ == nullptr) return drop_code::kNotUsed;
  return owner_->UseHeldItemAt(x, y, *held_slot_);
}

// ---- Carrying over the scene ---------------------------------------------------------------

void CGameAdventureUILayer::OnDragMove(uint32_t, int x, int y) {
  const auto* screen = dynamic_cast<const CGameBaseZandricScreen*>(screen_);
  if ((screen != nullptr && screen->paused_) || held_slot_ == nullptr || hidden_) return;
  SetHeldItemPos(x, y);
  if (owner_ == nullptr) return;
  const POINT origin = GetScreenPosition();
  // Goes from the pointer to the picture's top left corner on the screen. The height is counted
  // from rest_y_, not from where the layer is now.
  owner_->TrackHeldItem(x + origin.x - held_slot_->scene_width / 2, y + rest_y_ - held_slot_->scene_height / 2,
                        held_slot_->hit_mask.get());
}

// ---- Descriptions ------------------------------------------------------------------------------

void CGameAdventureUILayer::OnMouseMove(uint32_t keys, int x, int y) {
  CGameEffectsLayer* effects = owner_ != nullptr ? owner_->effects_ : nullptr;
  if (effects != nullptr && effects->IsShowingLine() && !effects->LineLetsClicksThrough()) return;
  if (!carrying_ && held_slot_ == nullptr) {
    InventorySlot* slot = SlotAt(x, y);
    if (slot == hovered_slot_) {
      // Moving within one slot doesn't restart the wait.
      ShowDescriptionIfDue();
    } else {
      // HideItemDescription also sets hovered_slot_ to null, so the new slot has to be stored
      // after it.
      HideItemDescription();
      if (slot != nullptr) {
        hover_start_ = GetTime();
        SetCursor(kCursorHand);
      } else {
        ChangeCursorShape(kCursorArrow);
      }
      hovered_slot_ = slot;
    }
  }
  CGameBaseUILayer::OnMouseMove(keys, x, y);
}

bool CGameAdventureUILayer::OnTick() {
  // A resting pointer sends no moves, so the tick has to check the wait too.
  ShowDescriptionIfDue();
  return CGameBaseUILayer::OnTick();
}

uint32_t CGameAdventureUILayer::TickRestMs() const {
  uint32_t rest = CGameBaseUILayer::TickRestMs();
  // The description of the slot under the pointer shows after a while.
  if (!carrying_ && held_slot_ == nullptr && hovered_slot_ != nullptr && description_ == nullptr &&
      description_template_ != nullptr) {
    // The extra millisecond matches the strict comparison in ShowDescriptionIfDue: a hover begun
    // at 1000 is due at 1101, not 1100. The conditions above must match that method's.
    rest = std::min(rest, RestUntil(GetTime(), hover_start_ + kDescriptionDelayMs + 1));
  }
  return rest;
}

void CGameAdventureUILayer::ShowDescriptionIfDue() {
  if (carrying_ || held_slot_ != nullptr || hovered_slot_ == nullptr || description_ != nullptr ||
      description_template_ == nullptr || GetTime() - hover_start_ <= kDescriptionDelayMs)
    return;
  auto* popup = new CSMAnimationEffect(*description_template_);
  popup->remove_when_done_ = true;
  AddFrameProcessor(popup);
  popup->SetText(hovered_slot_->description.c_str());
  const int half = popup->width_ / 2 + kDescriptionMargin;
  const POINT origin = GetScreenPosition();
  const int centre = CentreOf(hovered_slot_->bar_rect).x + origin.x;
  // Keeps the popup on the 1024 pixel wide screen. With a width of 300, half is 160, so a centre
  // of 100 moves to 160 and one of 1000 to 864. The inner max keeps the upper bound from falling
  // below the lower one, which std::clamp doesn't allow.
  popup->base_x_ = std::clamp(centre, half, std::max(half, 1024 - half)) - origin.x;
  popup->base_y_ = kDescriptionY;
  popup->notify_layer_ = true;
  popup->param_ = IndexOf(hovered_slot_);
  popup->Start();
  description_ = popup;
}

void CGameAdventureUILayer::HideItemDescription() {
  if (description_ != nullptr) {
    // Notices are turned off first: the popup runs on to its end, and its last notice could
    // otherwise clear the pointer of a newer popup.
    description_->notify_layer_ = false;
    // OnNotify may have paused the popup while the pointer rested; unpaused, it plays out and
    // removes itself.
    description_->Pause(false);
    description_ = nullptr;
  }
  hovered_slot_ = nullptr;
}

// ---- The ends of flights and popups -------------------------------------------------------------

void CGameAdventureUILayer::OnNotify(int source_id, int event, int value1, intptr_t value2, int param) {
  if (event == kNotifyKeyFrame) {
    if (source_id == rid::ANI_INVDESC && description_ != nullptr) {
      // A value2 of 1 is the end of the animation. The popup removes itself then, so the pointer
      // must go.
      if (value2 == 1) {
        description_ = nullptr;
      } else if (value1 == 2 && hovered_slot_ != nullptr && IndexOf(hovered_slot_) == param) {
        description_->Pause(true);
      }
      return;
    }
    if (source_id == rid::ANI_ADVENTURE_HINT && hint_animation_ != nullptr) {
      if (value2 == 1) {
        if (hint_emitter_ != nullptr) hint_emitter_->emitting_ = false;
        if (owner_ != nullptr) owner_->ShowObjectGlow(param);
        PlaySound(rid::IDR_OGG_HINT_END);
      } else if (value1 == 2 && hint_animation_->key_frame_count_ > 4) {
        // In the six-frame path of HintViaBarItem, frame 2 is the bar item, where the second leg
        // begins. Paths of four frames or fewer make no sound here.
        PlaySound(rid::IDR_OGG_HINT_BOUNCE);
      }
      return;
    }
    if (source_id == kReturnFlightId) {
      if (value2 == 1 && owner_ != nullptr) owner_->OnInSceneInventoryReturn(param);
      return;
    }
    // FlyItemToBar gives a flight the item's own id, so the source is looked up as an item. The
    // carry effect is left to the base.
    if (value2 == 1 && source_id != kCarryEffectId) {
      // An item's flight into the bar: its place shows it now.
      if (InventorySlot* slot = FindItemSlot(source_id)) {
        slot->shown = true;
        RedrawNeeded = 1;
        return;
      }
    }
  }
  CGameBaseUILayer::OnNotify(source_id, event, value1, value2, param);
}

// ---- Flights -------------------------------------------------------------------------------------

void CGameAdventureUILayer::FlyItemToBar(int index, int x, int y) {
  if (index < 0 || index >= kItemSlotCount || owner_ == nullptr) return;
  InventorySlot& slot = slots_[static_cast<size_t>(index)];
  if (!slot.HasItem()) return;
  auto* flight = new CSMAnimationEffect;
  flight->id_ = slot.item;
  flight->notify_layer_ = true;
  flight->remove_when_done_ = true;
  AddFrameProcessor(flight);
  const ImageInfo size = owner_->GetImageInfo(slot.item);
  const POINT origin = GetScreenPosition();
  // The scene point is the picture's corner, but the flight is placed by its centre. Height is
  // again counted from the bar's resting y.
  int start_x = x + size.width / 2 - origin.x;
  int start_y = y + size.height / 2 - rest_y_;
  if (slot.halo_image != nullptr) {
    // The slot gives the picture up and the flight owns it from here, hence the true; a second
    // flight of the same item would show the plain picture.
    flight->SetImage(slot.halo_image.release(), nullptr, true);
    start_x += kFlightHaloSize;
    start_y += kFlightHaloSize;
  } else {
    ShowItemPicture(*flight, slot.item);
  }
  flight->base_x_ = start_x;
  flight->base_y_ = start_y;
  const POINT end = CentreOf(slot.bar_rect);
  const int dx = end.x - start_x;
  const int dy = end.y - start_y;
  // Key frames hold offsets from the base point, so frame 0 is left at its defaults and frame 1 is
  // the whole way to the place.
  auto* frames = new AnimationKeyFrame[2];
  frames[1].x = dx;
  frames[1].y = dy;
  frames[1].ease_x = -1;
  frames[1].scale_x = frames[1].scale_y = slot.bar_scale;
  // The picture turns once on its way.
  frames[1].rotation = static_cast<float>(NormalisedDegrees(slot.bar_tilt) + 360);
  frames[1].duration = static_cast<int>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy)) +
                       kFlightExtraMs;
  flight->SetKeyFrames(frames, 2, true, true);
  flight->Start();
}

bool CGameAdventureUILayer::HintViaBarItem(CXMLZandricScene& scene) {
  if (owner_ == nullptr || hint_animation_ == nullptr) return false;
  InventorySlot* slot = nullptr;
  const CAdventureObject* target = nullptr;
  for (int i = 0; i < kItemSlotCount && target == nullptr; ++i) {
    InventorySlot& candidate = slots_[static_cast<size_t>(i)];
    if (!candidate.HasItem() || !candidate.shown) continue;
    target = scene.FindObjectForItem(*owner_, candidate.item);
    slot = &candidate;
  }
  if (target == nullptr) return false;
  const POINT origin = GetScreenPosition();
  const POINT hint = owner_->GetHintOrigin();
  const POINT start{hint.x - origin.x, hint.y - rest_y_};
  const POINT middle = CentreOf(slot->bar_rect);
  const POINT end_screen = CentreOf(target->rect_);
  const POINT end{end_screen.x - origin.x, end_screen.y - rest_y_};
  // One choice for both legs, made from where the object lies on the screen: from kArcLowestEndY
  // downwards the path is arced.
  const bool arc = end_screen.y >= kArcLowestEndY;
  hint_animation_->base_x_ = start.x;
  hint_animation_->base_y_ = start.y;
  AnimationKeyFrame* frames = NewArcFrames(6);
  SetArcPath(frames, arc, 0, 0, middle.x - start.x, middle.y - start.y);
  // The second leg starts at frame 2, where the first one ends; both are given as offsets from the
  // hint's start.
  SetArcPath(frames + 2, arc, middle.x - start.x, middle.y - start.y, end.x - start.x, end.y - start.y);
  CloseArc(frames, 6);
  hint_animation_->SetKeyFrames(frames, 6, true, true);
  hint_animation_->notify_layer_ = true;
  hint_animation_->param_ = target->id_;
  hint_animation_->Start();
  RestartEmitter(hint_emitter_);

  if (item_halo_ != nullptr && slot->bar_image != nullptr) {
    CSMImage* halo = CreateHaloImage(slot->bar_image.get(), owner_->GetHaloSettings().colour, kHintHaloSize,
                                     kHaloWeight, 0);
    if (halo != nullptr) {
      CSMMatrix3 at;
      at.Translate(static_cast<float>(kHintHaloSize), static_cast<float>(kHintHaloSize));
      DrawImageOntoImage(*halo, *slot->bar_image, nullptr, &at, 255);
      item_halo_->SetImage(halo, nullptr, true);
      // item_halo_ is anchored at its left top corner and its picture lies kHintHaloSize inside
      // the halo, so this shift puts it exactly over the item.
      item_halo_->base_x_ = slot->bar_rect.left - kHintHaloSize;
      item_halo_->base_y_ = slot->bar_rect.top - kHintHaloSize;
      item_halo_->Start();
    }
  }
  PlaySound(rid::IDR_OGG_HINT_CLICK);
  return true;
}

// The same two-leg path as HintViaBarItem, with the rectangle's centre in place of the bar item.
// The arc is chosen by the object's height on the screen, before the move into layer coordinates.
void CGameAdventureUILayer::FlyEffectToRect(CSMAnimationEffect* effect, const CGameBaseObject& target,
                                            CSMParticleEngine* emitter, int left, int top, int right, int bottom) {
  if (effect == nullptr || owner_ == nullptr) return;
  // The effect flies in the coordinates of its own layer.
  const POINT origin = effect->owner_ != nullptr ? effect->owner_->GetScreenPosition() : POINT{0, 0};
  const POINT hint = owner_->GetHintOrigin();
  const POINT start{hint.x - origin.x, hint.y - origin.y};
  const POINT middle{(left + right) / 2 - origin.x, (top + bottom) / 2 - origin.y};
  const POINT end_screen = CentreOf(target.rect_);
  const POINT end{end_screen.x - origin.x, end_screen.y - origin.y};
  const bool arc = end_screen.y >= kArcLowestEndY;
  effect->base_x_ = start.x;
  effect->base_y_ = start.y;
  AnimationKeyFrame* frames = NewArcFrames(6);
  SetArcPath(frames, arc, 0, 0, middle.x - start.x, middle.y - start.y);
  SetArcPath(frames + 2, arc, middle.x - start.x, middle.y - start.y, end.x - start.x, end.y - start.y);
  CloseArc(frames, 6);
  effect->SetKeyFrames(frames, 6, true, true);
  effect->notify_layer_ = true;
  effect->param_ = target.id_;
  effect->Start();
  RestartEmitter(emitter);
  PlaySound(rid::IDR_OGG_HINT_CLICK);
}
