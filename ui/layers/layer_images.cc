// What layers do with images besides drawing them: hit tests by drawn bounds
// and by hit-mask pixels, image records, copying images into images (off-
// screen composition and button labels), halos and shadows, grid cells.
#include <algorithm>

#include "runtime/core/matrix.h"
#include "runtime/draw/image_draw.h"
#include "runtime/image/image_effects.h"
#include "runtime/render/renderer.h"
#include "runtime/screen/screen_manager.h"
#include "ui/content/layer_content.h"
#include "ui/layers/layer.h"

namespace {

constexpr int kHitMaskThreshold = 10;
// Serves both as the margin CreateShadowImage adds around the part and as the radius it gives
// MakeShadowImage, so the room for the shadow follows when this changes.
constexpr int kShadowRadius = 7;
constexpr int kShadowOpacity = 200;

}  // namespace

// ---- Hit tests ------------------------------------------------------------------

bool CSMLayer::HitTest(int x, int y) {
  if (hit_mask_image_ == 0) return PtInRect(drawn_bounds_, POINT{x, y});
  if (!PtInRect(hit_rect_, POINT{x, y})) return false;
  // The mask is read in its own pixels, counted from the corner of hit_rect_: with left 100, x 130
  // tests column 30.
  return HitTestImagePixel(hit_mask_image_, x - hit_rect_.left, y - hit_rect_.top, kHitMaskThreshold, 0);
}

bool CSMLayer::HitTestImagePixel(int id, int x, int y, int threshold, int radius) {
  // Negative points have to fail here, because in a packed image part.left + x would land on the
  // picture to the left or above.
  if (x < 0 || y < 0) return false;
  if (CSMImage* image = GetRendererImage(id)) return image->IsOpaqueAt(x, y, threshold, radius);
  int packed_id = -1;
  RECT part{};
  // FindPacked must succeed before part is read, and the size check keeps a point past the right
  // or bottom edge from testing a neighbouring picture's pixel.
  if (!FindPacked(id, &packed_id, &part) || x >= part.Width() || y >= part.Height()) return false;
  CSMImage* packed = GetRendererImage(packed_id);
  return packed != nullptr && packed->IsOpaqueAt(part.left + x, part.top + y, threshold, radius);
}

void CSMLayer::SetHitMask(int image_id, const RECT& rect_in_parent) {
  hit_mask_image_ = image_id;
  hit_rect_ = rect_in_parent;
  // Without a parent or a screen the origin is not known yet, so the rectangle stays in the
  // parent's coordinates and is flagged as pending.
  hit_rect_pending_ = parent_ == nullptr && screen_ == nullptr;
  if (hit_rect_pending_) return;
  // The parent's origin in the picture.
  const POINT own = GetScreenPosition();
  // A layer at 150 in the picture with x_ 50 has its parent's origin at 100, so a rectangle with
  // left 10 moves to 110.
  OffsetRect(&hit_rect_, own.x - x_, own.y - y_);
}

// ---- Image records -----------------------------------------------------------------

ImageInfo CSMLayer::GetImageInfo(int id) {
  CSMScreenManager* manager = manager_ != nullptr ? manager_ : ScreenManager;
  if (manager == nullptr) return ImageInfo{};
  if (GetRendererImage(id) != nullptr) return manager->GetImageInfo(id);
  int packed_id = -1;
  RECT part{};
  if (!FindPacked(id, &packed_id, &part)) return ImageInfo{};
  // A packed id gets the record of the image that holds it, with only the width and height
  // replaced by those of its own part.
  ImageInfo info = manager->GetImageInfo(packed_id);
  info.width = part.Width();
  info.height = part.Height();
  return info;
}

// Looks for an image of its own first, then for a part of a packed one. The result is null when
// neither is found, and also when FindPacked succeeds but the big image is absent; out_rect is
// meaningful only with a non-null result, and out_packed is true only then.
CSMImage* CSMLayer::ResolveImage(int id, RECT& out_rect, bool& out_packed) {
  out_packed = false;
  if (CSMImage* image = GetRendererImage(id)) {
    out_rect = RECT{0, 0, image->width_, image->height_};
    return image;
  }
  int packed_id = -1;
  if (!FindPacked(id, &packed_id, &out_rect)) return nullptr;
  CSMImage* packed = GetRendererImage(packed_id);
  out_packed = packed != nullptr;
  return packed;
}

// ---- Images into images ------------------------------------------------------------

void BlitImage(CSMImage* destination, CSMImage* source, const RECT* source_rect, const CSMMatrix3* transform,
               int alpha) {
  if (destination == nullptr || source == nullptr) return;
  DrawImageOntoImage(*destination, *source, source_rect, transform, alpha);
}

void BlitImageAt(CSMImage* destination, int x, int y, CSMImage* source) {
  CSMMatrix3 transform;
  transform.Translate(static_cast<float>(x), static_cast<float>(y));
  BlitImage(destination, source, nullptr, &transform, 255);
}

void CSMLayer::BlitImageById(CSMImage* destination, int id, const CSMMatrix3* transform, const RECT* source,
                             int alpha) {
  RECT part{};
  bool packed = false;
  CSMImage* image = ResolveImage(id, part, packed);
  if (!packed) {
    BlitImage(destination, image, source, transform, alpha);
    return;
  }
  if (source != nullptr) {
    // The caller's rectangle counts from the part's corner. For a part from 200 to 250, a source
    // from 10 to 80 becomes 210 to 280 and is cut to 210 to 250, so no neighbour is copied.
    RECT wanted = *source;
    OffsetRect(&wanted, part.left, part.top);
    IntersectRect(&part, wanted, part);
  }
  BlitImage(destination, image, &part, transform, alpha);
}

void CSMLayer::BlitImageByIdAt(CSMImage* destination, int id, int x, int y) {
  CSMMatrix3 transform;
  transform.Translate(static_cast<float>(x), static_cast<float>(y));
  BlitImageById(destination, id, &transform, nullptr, 255);
}

// ---- Halos and shadows ---------------------------------------------------------------

namespace {

// A blank image of the part's size plus `margin` on every side, every pixel
// the colour's blue, green and red with alpha 0; null without a renderer.
CSMImage* BlankAround(CSMRenderer* renderer, const RECT& part, int margin, uint32_t colour) {
  if (renderer == nullptr) return nullptr;
  CSMImage* image = renderer->CreateImage(part.Width() + 2 * margin, part.Height() + 2 * margin);
  image->Fill(colour & 0x00FFFFFF);
  return image;
}

bool HasPixels32(const CSMImage* image) {
  return image != nullptr && image->bits_per_pixel_ == 32 && image->pixels_ != nullptr;
}

// The halo of the part of a 32-bit source; other sources give the blank.
CSMImage* MakeHalo(CSMRenderer* renderer, CSMImage* source, const RECT& part, uint32_t colour, int size,
                   int weight, int inner_glow) {
  if (source == nullptr) return nullptr;
  // The glow size is also the margin, so the halo has that many pixels of room on every side.
  CSMImage* halo = BlankAround(renderer, part, size, colour);
  if (halo != nullptr && HasPixels32(source)) MakeGlowImage(*source, *halo, part, size, weight, inner_glow);
  return halo;
}

}  // namespace

CSMImage* CSMLayer::CreateHaloImageById(int id, uint32_t colour, int size, int weight, int inner_glow) {
  RECT part{};
  bool packed = false;
  CSMImage* source = ResolveImage(id, part, packed);
  return MakeHalo(Renderer(), source, part, colour, size, weight, inner_glow);
}

CSMImage* CSMLayer::CreateHaloImage(CSMImage* source, uint32_t colour, int size, int weight, int inner_glow) {
  if (source == nullptr) return nullptr;
  return MakeHalo(Renderer(), source, RECT{0, 0, source->width_, source->height_}, colour, size, weight,
                  inner_glow);
}

CSMImage* CSMLayer::CreateShadowImage(CSMImage* source, const RECT* source_rect) {
  if (source == nullptr) return nullptr;
  const RECT part = source_rect != nullptr ? *source_rect : RECT{0, 0, source->width_, source->height_};
  CSMImage* shadow = BlankAround(Renderer(), part, kShadowRadius, 0);
  if (shadow != nullptr && HasPixels32(source)) {
    MakeShadowImage(*source, kShadowRadius, *shadow, part, kShadowOpacity);
  }
  return shadow;
}

// ---- Grid cells ---------------------------------------------------------------------

RECT GetGridCellRect(int index, int columns, int rows, int width, int height) {
  if (columns < 1 || rows < 1) return RECT{};
  // Cells are parted by 2 pixels, with no gap after the last: width 130 in 4 columns gives (130 -
  // 8 + 2) / 4 = 31, and cells starting at 0, 33, 66 and 99. A remainder of the division stays
  // unused at the right or bottom edge.
  const int cell_width = (width - 2 * columns + 2) / columns;
  const int cell_height = (height - 2 * rows + 2) / rows;
  // An index outside the grid takes the nearest end: 12 in a 4 x 3 grid gives cell 11.
  index = std::clamp(index, 0, columns * rows - 1);
  // Cells run row by row: index 6 in 4 columns is column 2 of row 1, both counted from 0.
  const int left = index % columns * (cell_width + 2);
  const int top = index / columns * (cell_height + 2);
  return RECT{left, top, left + cell_width, top + cell_height};
}
