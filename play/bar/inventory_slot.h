// One place of the inventory bar: the item it holds, how the item is drawn
// in the bar (fitted into the slot, tilted and scaled) and in the scene, its
// pixel mask, its description, and what scripts ask of it while it is
// carried (a picture of its own, a particle engine that follows it).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/rect.h"
#include "runtime/core/string.h"
#include "runtime/image/hit_mask.h"
#include "runtime/image/image.h"

struct InventorySlot {
  // The item's place in the bar, 0 at the left edge; the places of the
  // filled slots form a sequence the arrows rotate (-1: just left of 0).
  int position = 0;
  // Resource id of the item (the scene object's name); -1: empty.
  int32_t item = -1;
  // The item on a white halo, for its flight into the bar; null when not
  // asked for.
  std::unique_ptr<CSMImage> halo_image;
  bool shown = true;
  // The item in the scene, rotated and scaled.
  int scene_width = 0;
  int scene_height = 0;
  // Where the item is drawn, in bar coordinates.
  RECT bar_rect{};
  // The item fitted into a place of the bar.
  std::unique_ptr<CSMImage> bar_image;
  // The item's pixels in the scene, for drops (alpha above 10).
  std::unique_ptr<HitMask> hit_mask;
  int bar_width = 0;
  int bar_height = 0;
  int bar_tilt = 0;  // degrees
  float bar_scale = 1.0f;
  int scene_rotation = 0;  // degrees
  float scene_scale = 1.0f;
  CSMString description;
  // A picture shown in place of the item (in the bar and on the pointer)
  // while `use_carried_image` is set; -1: none.
  int32_t carried_image = -1;
  bool use_carried_image = false;
  // Kept for the save; nothing sets them.
  int32_t carried_animation = -1;
  bool carried_animation_paused = false;
  // A particle engine of the play layer that follows the carried item, and
  // whether it emits as soon as the item is lifted; -1: none.
  int32_t emitter = -1;
  bool emitter_flag = false;
  // Put into the bar at a point of the scene and not yet in its place.
  bool in_scene = false;

  bool HasItem() const { return item != -1; }
  // The picture the item shows on the pointer and in the bar.
  int32_t ShownPicture() const { return use_carried_image && carried_image != -1 ? carried_image : item; }
  // Back to an empty slot; the place is kept.
  void Clear() {
    item = -1;
    halo_image.reset();
    shown = true;
    bar_image.reset();
    hit_mask.reset();
    carried_image = -1;
    use_carried_image = false;
    carried_animation = -1;
    carried_animation_paused = false;
    emitter = -1;
    emitter_flag = false;
    in_scene = false;
    description = CSMString();
  }
};
