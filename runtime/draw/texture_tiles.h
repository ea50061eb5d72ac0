// Texture tiles: an image cut into power-of-two textures on the render
// device once, each tile drawn as a textured quad through the image's
// transform, with an overall alpha, clipped to a rectangle.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rect.h"
#include "platform/render_device.h"
#include "runtime/draw/frame_damage.h"
#include "runtime/draw/polygon_clip.h"
#include "runtime/image/image.h"

class CSMMatrix3;

// One tile: the texture on the device that made it, released with the tile.
class CSMDeviceTexture : public CSMImageTextures {
 public:
  CSMDeviceTexture(platform::RenderDevice* device, platform::TextureId texture)
      : device_(device), texture_(texture) {}
  ~CSMDeviceTexture() override;
  CSMDeviceTexture(const CSMDeviceTexture&) = delete;
  CSMDeviceTexture& operator=(const CSMDeviceTexture&) = delete;
  platform::TextureId texture() const { return texture_; }

 private:
  platform::RenderDevice* device_;
  platform::TextureId texture_;
};

// Where the tiles of a width x height image go: column by column, each tile
// the smallest texture size doubled until it holds what is left (at most the
// largest size), square when the device asks for it.
struct TextureTilePlan {
  RECT covered;
  int32_t tile_width;
  int32_t tile_height;
};
struct TextureLimits {
  int32_t min_width = 32;
  int32_t max_width = 512;
  int32_t min_height = 32;
  int32_t max_height = 512;
  bool square_only = false;
};
std::vector<TextureTilePlan> PlanTextureTiles(int32_t width, int32_t height, const TextureLimits& limits);
// The device's limits as the renderer found them.
TextureLimits CurrentTextureLimits();

// The format of the image's tiles: ARGB 8888 when the device has it; else
// RGB 565 for images that are not 32-bit and have no colour key, when the
// device has it; else ARGB 4444.
platform::TextureFormat ChooseTileFormat(const CSMImage& image);

// Makes one tile of tile_width x tile_height at (x, y) of the image and puts
// it at the head of the image's list.
bool CreateTextureTile(CSMImage& image, platform::TextureFormat format, int32_t x, int32_t y,
                       int32_t tile_width, int32_t tile_height);

// An image with a bump map has one tile holding its pixels displaced by the
// map and its bump matrix (our devices have no bump-environment stage); this
// displaces them again when the matrix changed since. False when the tile
// cannot be filled.
bool RefreshBumpTile(CSMImage& image);

// The four corners of a quad as a triangle strip: top-left, bottom-left,
// top-right, bottom-right, texture (left u, top v)..(right u, bottom v).
void BuildTexturedQuad(ScreenVertex quad[4], const float x[4], const float y[4], uint32_t colour,
                       float left_u, float top_v, float right_u, float bottom_v);

// The accelerated half of CSMImage::DrawToScreen; `bounds` is what the draw
// can change (picture pixels), for the frame's damage.
bool DrawTilesToScreen(CSMImage& image, const RECT& source, const CSMMatrix3& transform, int alpha,
                       const RECT* clip, const RECT& bounds);

// The picture is scaled into the letterbox by the device.
bool PictureLetterboxed();

// A rectangle of the picture in the device's target pixels: letterboxed,
// every edge lands on the target pixel its scaled place falls in, the same
// for every rectangle, so that rectangles side by side share no pixel.
RECT PictureToTarget(const RECT& rect);

// Runs `draw` (answering whether it worked) once for each part of the
// frame's damage that `bounds` (picture pixels) reaches, with the device
// clipped to that part and, when given, to `clip` (target pixels); the
// device's clip is off afterwards. Outside a paint pass, once, clipped to
// `clip` only.
template <class Draw>
bool DrawInDamage(platform::RenderDevice* device, const RECT& bounds, const RECT* clip, Draw draw) {
  bool ok = true;
  bool clipped = false;
  FrameDamage.ForEachLimit(bounds, [&](const RECT* limit) {
    RECT scissor = clip != nullptr ? *clip : RECT{};
    if (limit != nullptr) {
      const RECT part = PictureToTarget(*limit);
      if (clip == nullptr) {
        scissor = part;
      } else if (!IntersectRect(&scissor, scissor, part)) {
        return;
      }
    }
    if (clip != nullptr || limit != nullptr) {
      clipped = true;
      if (!device->SetClip(&scissor)) {
        ok = false;
        return;
      }
    }
    ok = draw() && ok;
  });
  if (clipped) ok = device->SetClip(nullptr) && ok;
  return ok;
}
