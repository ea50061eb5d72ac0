// A play layer for the scene tests: its images are plain CSMImages by id
// (drawn by the test or loaded from files), it draws them with the engine's
// image-to-image composition, makes halos with the engine's glow, records
// the effect calls and answers the probes from a set of ids.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gamedata/scene/scene_play_hooks.h"
#include "runtime/core/matrix.h"
#include "runtime/draw/image_draw.h"
#include "runtime/image/image.h"
#include "runtime/image/image_effects.h"

// Tests add images first, hand the layer to the scene code as its hooks, then read the public
// records. The layer owns its images, so a pointer it gives out lasts until the id gets another
// image or the layer is destroyed.
class FakePlayLayer : public CScenePlayHooks {
 public:
  // A blank 32-bit image of the size, all transparent, kept under the id.
  CSMImage* AddImage(int32_t id, int width, int height) {
    auto image = std::make_unique<CSMImage>();
    // When the pixels cannot be allocated, nothing is stored and an image already under the id
    // stays.
    if (!MakeImage(*image, width, height)) return nullptr;
    // Taken before the move, which leaves the local pointer empty.
    CSMImage* kept = image.get();
    images_[id] = std::move(image);
    return kept;
  }
  // An image whose pixels are opaque in the rectangle (layer colour
  // 0xAABBGGRR as blue, green, red, alpha bytes).
  CSMImage* AddSolidImage(int32_t id, int width, int height, RECT solid, uint32_t colour = 0xFF3080C0) {
    CSMImage* image = AddImage(id, width, height);
    if (image != nullptr) FillPixels(*image, solid, colour);
    return image;
  }
  // An earlier image under the same id is destroyed, and pointers to it with it.
  void AdoptImage(int32_t id, std::unique_ptr<CSMImage> image) { images_[id] = std::move(image); }
  CSMImage* GetImage(int32_t id) const {
    auto it = images_.find(id);
    return it == images_.end() ? nullptr : it->second.get();
  }

  static bool MakeImage(CSMImage& image, int width, int height) {
    // Size and depth are set first because AllocPixels takes no arguments and works from these
    // fields.
    image.width_ = width;
    image.height_ = height;
    image.bits_per_pixel_ = 32;
    if (!image.AllocPixels()) return false;
    // Cleared row by row through Row, four bytes a pixel, so nothing depends on how rows follow
    // each other in memory.
    for (int y = 0; y < height; ++y) std::fill_n(image.Row(y), width * 4, 0);
    return true;
  }
  // Overwrites pixels without blending, alpha included, and expects a 32-bit image. The right and
  // bottom edges are exclusive, and the area is clipped to the image: from left -2 to right 3 it
  // paints columns 0 to 2.
  static void FillPixels(CSMImage& image, RECT area, uint32_t colour) {
    for (int y = std::max(area.top, 0); y < std::min(area.bottom, image.height_); ++y) {
      for (int x = std::max(area.left, 0); x < std::min(area.right, image.width_); ++x) {
        uint8_t* pixel = image.Row(y) + x * 4;
        // For 0xFF3080C0 the bytes become 30, 80, C0, FF.
        pixel[0] = static_cast<uint8_t>(colour >> 16);
        pixel[1] = static_cast<uint8_t>(colour >> 8);
        pixel[2] = static_cast<uint8_t>(colour);
        pixel[3] = static_cast<uint8_t>(colour >> 24);
      }
    }
  }

  // ---- CScenePlayHooks ----------------------------------------------------------

  int32_t GetCurrentZoom() const override { return zoom; }
  SceneHaloSettings GetHaloSettings() const override { return halo; }

  void BlitImageByIdAt(CSMImage* target, int32_t id, int32_t x, int32_t y) override {
    // Recorded before the checks, so a draw with an unknown id or no target is still counted.
    blits.push_back(Blit{id, x, y});
    CSMImage* source = GetImage(id);
    if (target == nullptr || source == nullptr) return;
    CSMMatrix3 transform;
    // The position reaches the drawing code as a translation, since the call has no place for
    // coordinates.
    transform.Translate(static_cast<float>(x), static_cast<float>(y));
    DrawImageOntoImage(*target, *source, nullptr, &transform, 255);
  }
  // An unknown id gives 0 by 0 and false, so the outputs are set either way.
  bool GetImageSize(int32_t id, int32_t& width, int32_t& height) override {
    CSMImage* image = GetImage(id);
    width = image ? image->width_ : 0;
    height = image ? image->height_ : 0;
    return image != nullptr;
  }
  // Each id has an image of its own, so nothing is packed and the rectangle covers the whole
  // image. For an unknown id the rectangle is left as it was.
  CSMImage* ResolveImage(int32_t id, RECT& rect, bool& packed) override {
    packed = false;
    CSMImage* image = GetImage(id);
    if (image != nullptr) rect = RECT{0, 0, image->width_, image->height_};
    return image;
  }
  bool HitTestImagePixel(int32_t id, int32_t x, int32_t y, int32_t threshold, int32_t radius) override {
    CSMImage* image = GetImage(id);
    // The point is relative to the image. Negative coordinates miss before the pixel test is
    // reached.
    return x >= 0 && y >= 0 && image != nullptr && image->IsOpaqueAt(x, y, threshold, radius);
  }
  CSMImage* CreateHaloImageById(int32_t id, uint32_t colour, int32_t size, int32_t weight,
                                int32_t inner_glow) override {
    // Counts requests, including those for an id without an image, so a test can tell whether a
    // halo was made again.
    ++halos_made;
    CSMImage* source = GetImage(id);
    if (source == nullptr) return nullptr;
    // The layer keeps no pointer to the halo, so the caller has to delete it.
    auto* image = new CSMImage;
    // The halo needs a margin on every side: a 10 by 8 image with size 4 gives 18 by 16.
    MakeImage(*image, source->width_ + 2 * size, source->height_ + 2 * size);
    // The mask drops the alpha byte, so the image starts in the glow's colour but fully
    // transparent.
    FillPixels(*image, RECT{0, 0, image->width_, image->height_}, colour & 0xFFFFFF);
    MakeGlowImage(*source, *image, RECT{0, 0, source->width_, source->height_}, size, weight, inner_glow);
    return image;
  }

  // The three effect calls share one record: shown by id, the image is null; shown by pointer, the
  // id is -1; a fade-out has neither and sets the flag.
  void ShowEffectImageById(CSMAnimationEffect* effect, int32_t image_id, int32_t x, int32_t y) override {
    effect_calls.push_back(EffectCall{effect, image_id, nullptr, x, y, false});
  }
  void ShowEffectImage(CSMAnimationEffect* effect, CSMImage* image, int32_t x, int32_t y) override {
    effect_calls.push_back(EffectCall{effect, -1, image, x, y, false});
  }
  void FadeOutEffect(CSMAnimationEffect* effect) override {
    effect_calls.push_back(EffectCall{effect, -1, nullptr, 0, 0, true});
  }

  // The answer depends on the object id alone. Item and position are only recorded, also when the
  // answer is false.
  bool TestObjectClick(int32_t object_id, int32_t held_item, int32_t x, int32_t y) override {
    probes.push_back(Probe{object_id, held_item, x, y});
    return acting_objects.count(object_id) > 0;
  }
  // The potion goes into the same field as a held item, so the record does not show which of the
  // two probes was made.
  bool TestPotionOnObject(int32_t object_id, int32_t potion, int32_t x, int32_t y) override {
    probes.push_back(Probe{object_id, potion, x, y});
    return acting_objects.count(object_id) > 0;
  }

  struct Blit {
    int32_t id, x, y;
  };
  // The pointers are not owned, and recording them does not keep the effect or image alive.
  struct EffectCall {
    CSMAnimationEffect* effect;
    int32_t image_id;
    CSMImage* image;
    int32_t x, y;
    bool fade_out;
  };
  struct Probe {
    int32_t object_id, item, x, y;
  };

  int32_t zoom = -1;
  SceneHaloSettings halo{0x00FFC040, 4, 4, 0};
  std::vector<Blit> blits;
  std::vector<EffectCall> effect_calls;
  std::vector<Probe> probes;
  // Empty at first, so probes answer false until a test adds ids.
  std::set<int32_t> acting_objects;
  int halos_made = 0;

 private:
  // One image for each id; owning pointers keep an image in place while other ids are added.
  std::map<int32_t, std::unique_ptr<CSMImage>> images_;
};

// An inventory bar that records what it is given.
class FakeInventoryBar : public CInventoryBarHooks {
 public:
  int AddItem(int32_t object_id, int32_t rotation, float scale, const CSMString& display_name, bool flag1,
              bool flag2, bool at_point, int32_t x, int32_t y) override {
    // The name is stored as a string of its own, so the record does not depend on the caller's
    // argument.
    items.push_back(Item{object_id, rotation, scale, display_name.str(), flag1, flag2, at_point, x, y});
    // Returns the index of the new item: 0 for the first, 1 for the second.
    return static_cast<int>(items.size()) - 1;
  }
  // AddItem fills this by position, so the order of the fields must match the order there.
  struct Item {
    int32_t id, rotation;
    float scale;
    std::string name;
    bool flag1, flag2, at_point;
    int32_t x, y;
  };
  std::vector<Item> items;
};
