// Drawing a scene's objects, their glows and halos, and finding objects by
// their pixels.
#include <memory>

#include "gamedata/scene/zandric_scene.h"
#include "runtime/core/matrix.h"
#include "runtime/draw/image_draw.h"
#include "runtime/image/image.h"
#include "runtime/resources/resource_manager.h"

namespace {

// Pixels with an alpha above this are solid for clicks and hit masks.
constexpr int32_t kHitAlphaThreshold = 10;
// A click counts when a solid pixel lies this close to it.
constexpr int32_t kHitRadius = 5;

// Copies an image into another one with its corner at (x, y).
void BlitImageAt(CSMImage* target, int32_t x, int32_t y, CSMImage* source) {
  // A null image is skipped here, so callers can pass the result of GetOverlayImage or
  // GetHaloImage without testing it.
  if (target == nullptr || source == nullptr) return;
  CSMMatrix3 transform;
  transform.Translate(static_cast<float>(x), static_cast<float>(y));
  DrawImageOntoImage(*target, *source, nullptr, &transform, 255);
}

}  // namespace

// Walks the list from head to tail, so later objects cover earlier ones; the hit tests walk from
// the tail to match. `origin` is the scene point that lands on the target's corner, and every
// position drawn has it subtracted.
void CXMLZandricScene::DrawPass(CScenePlayHooks& layer, CSMImage* target, int32_t zoom, POINT origin,
                                bool refresh_rects, const CGameBaseObject* rollover) {
  const SceneHaloSettings halo = layer.GetHaloSettings();
  const int32_t bonus_item = CSMResourceManager::GetResourceId("BONUS_ITEM");
  for (CGameBaseObject* object : objects_) {
    const int32_t x = object->rect_.left - origin.x;
    const int32_t y = object->rect_.top - origin.y;
    if (object->IsVisible() && (object->zoom_ == zoom || object->zoom_ == -1)) {
      layer.BlitImageByIdAt(target, object->id_, x, y);
      BlitImageAt(target, x, y, object->GetOverlayImage());
    }
    // A highlighted object takes the rollover object's place for the rest of
    // the pass; the glow is drawn whatever the object's zoom and visibility.
    const bool highlighted = object->IsHighlighted();
    if ((object == rollover && rollover->CanShowRollover()) || highlighted) {
      if (highlighted) rollover = object;
      const CRolloverObject* glowing = AsRolloverObject(object);
      if (glowing != nullptr && glowing->HasGlowImage()) {
        layer.BlitImageByIdAt(target, glowing->glow_id_, glowing->glow_x_ - origin.x,
                              glowing->glow_y_ - origin.y);
      } else {
        // A highlighted object gets the white halo, a plain rollover object the one in the layer's
        // colour. The halo image reaches halo.size beyond the object on the left and top, so it
        // starts that much earlier.
        BlitImageAt(target, x - halo.size, y - halo.size, GetHaloImage(layer, object->id_, highlighted));
      }
    }
    // The refresh reaches every object, whether or not this pass drew it, except the bonus item,
    // which keeps its rectangle. Left and top stay put; only right and bottom move.
    if (refresh_rects && object->id_ != bonus_item) {
      int32_t width = 0;
      int32_t height = 0;
      layer.GetImageSize(object->id_, width, height);
      object->rect_.right = object->rect_.left + width;
      object->rect_.bottom = object->rect_.top + height;
    }
  }
}

void CXMLZandricScene::DrawObjects(CScenePlayHooks& layer, CSMImage* target, int32_t zoom, bool refresh_rects,
                                   const CGameBaseObject* rollover) {
  DrawPass(layer, target, zoom, POINT{}, refresh_rects, rollover);
}

// The origin must be chosen by the same glow-image test as in DrawPass, so that the glow starts at
// (0, 0) of the target. With left 200 and halo size 10 the origin is 190, the object is drawn at
// 10 and its halo at 0. A null reference leaves the origin at the scene's corner.
void CXMLZandricScene::DrawObjectsToImage(const CGameBaseObject* reference, CScenePlayHooks& layer,
                                          CSMImage* target, int32_t zoom, bool show_rollover) {
  POINT origin{};
  if (reference != nullptr) {
    const CRolloverObject* glowing = AsRolloverObject(reference);
    if (glowing != nullptr && glowing->HasGlowImage()) {
      origin = POINT{glowing->glow_x_, glowing->glow_y_};
    } else {
      const int32_t size = layer.GetHaloSettings().size;
      origin = POINT{reference->rect_.left - size, reference->rect_.top - size};
    }
  }
  DrawPass(layer, target, zoom, origin, false, show_rollover ? reference : nullptr);
}

// The cache key is the id alone, so halos already made keep their old size and colour after a
// settings change until ClearImageCaches runs. The cache owns the image; callers must not delete
// it or hold it past that call. A failed creation is not stored and is tried again next time.
CSMImage* CXMLZandricScene::GetHaloImage(CScenePlayHooks& layer, int32_t id, bool white) {
  auto& cache = white ? white_halo_cache_ : halo_cache_;
  auto it = cache.find(id);
  if (it != cache.end()) return it->second.get();
  const SceneHaloSettings halo = layer.GetHaloSettings();
  std::unique_ptr<CSMImage> image(
      layer.CreateHaloImageById(id, white ? 0xFFFFFF : halo.colour, halo.size, halo.weight, halo.inner_glow));
  if (image == nullptr) return nullptr;
  return cache.emplace(id, std::move(image)).first->second.get();
}

void CXMLZandricScene::ClearImageCaches() {
  halo_cache_.clear();
  white_halo_cache_.clear();
}

CGameBaseObject* CXMLZandricScene::FindObjectAt(CScenePlayHooks& layer, int32_t kind, int32_t x,
                                                int32_t y) const {
  const int32_t zoom = layer.GetCurrentZoom();
  const CHintObject* zoom_hint = FindZoomHintObject(zoom);
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
    CGameBaseObject* object = *it;
    // Unlike drawing, a hit test does not accept every object without a zoom: from outside the
    // current zoom only its hint object passes.
    if (object->zoom_ != zoom && object != zoom_hint) continue;
    // The rectangle test comes first, so the pixel radius cannot reach outside the rectangle: a
    // click 3 pixels left of it misses.
    if (!object->IsClickable() || !PtInRect(object->rect_, POINT{x, y})) continue;
    if (kind != kAnyObjectKind && object->GetKind() != kind) continue;
    if (layer.HitTestImagePixel(object->id_, x - object->rect_.left, y - object->rect_.top,
                                kHitAlphaThreshold, kHitRadius)) {
      return object;
    }
  }
  return nullptr;
}

bool CXMLZandricScene::EnsureHitMask(CRolloverObject& object, CScenePlayHooks& layer) const {
  if (object.hit_mask_ != nullptr) return true;
  RECT rect{};
  bool packed = false;
  CSMImage* image = layer.ResolveImage(object.id_, rect, packed);
  if (image == nullptr) return false;
  // A packed image shares its bitmap with others, so the mask is cut from `rect`; otherwise the
  // whole image is used. The object owns the mask.
  object.hit_mask_.reset(image->CreateHitMask(packed ? &rect : nullptr, kHitAlphaThreshold));
  return object.hit_mask_ != nullptr;
}

CAdventureObject* CXMLZandricScene::FindAdventureObjectAt(int32_t x, int32_t y, const HitMask* held_mask,
                                                          CScenePlayHooks& layer) const {
  const int32_t zoom = layer.GetCurrentZoom();
  return objects_.FindTopmost<CAdventureObject>(kAdventureObjectKind, [&](CAdventureObject& object) {
    if (!object.IsActive() || object.zoom_ != zoom || !EnsureHitMask(object, layer)) return false;
    // (dx, dy) is the object's corner as seen from (x, y). An object at (120, 40) and a held mask
    // at (100, 50) give (20, -10). Negated, it is the point's place within the object's own mask.
    const int32_t dx = object.rect_.left - x;
    const int32_t dy = object.rect_.top - y;
    if (held_mask == nullptr) return object.hit_mask_->Test(-dx, -dy);
    // An object that starts at or beyond the held mask's right edge cannot touch it, which spares
    // the pixel comparison.
    return dx < held_mask->width && HitMasksOverlap(dx, dy, *object.hit_mask_, *held_mask);
  });
}

void CXMLZandricScene::BuildHitMasks(CScenePlayHooks& layer) const {
  objects_.FindTopmost<CAdventureObject>(kAdventureObjectKind, [&](CAdventureObject& object) {
    if (object.IsActive()) EnsureHitMask(object, layer);
    // Answering false keeps the search going, so it serves as a loop over all adventure objects,
    // in every zoom.
    return false;
  });
}

// The layer decides from the ids and the object's corner. Inactive objects are never put to it,
// and the first one it accepts, from the top down, wins.
CAdventureObject* CXMLZandricScene::FindObjectForItem(CScenePlayHooks& layer, int32_t held_item) const {
  return objects_.FindTopmost<CAdventureObject>(kAdventureObjectKind, [&](CAdventureObject& object) {
    return object.IsActive() &&
           layer.TestObjectClick(object.id_, held_item, object.rect_.left, object.rect_.top);
  });
}

CAdventureObject* CXMLZandricScene::FindObjectForPotion(CScenePlayHooks& layer, int32_t potion) const {
  return objects_.FindTopmost<CAdventureObject>(kAdventureObjectKind, [&](CAdventureObject& object) {
    return object.IsActive() &&
           layer.TestPotionOnObject(object.id_, potion, object.rect_.left, object.rect_.top);
  });
}
