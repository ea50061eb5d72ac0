// Sprite batches: many cells of one sprite sheet drawn in one call, for the
// particle engines. On the accelerated path the queue goes to the device as
// one triangle list; in software every queued cell is composed in turn.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/numbers.h"
#include "platform/pixels/pixel_ops.h"
#include "runtime/core/app_globals.h"
#include "runtime/core/matrix.h"
#include "runtime/draw/draw_state.h"
#include "runtime/draw/image_draw.h"
#include "runtime/draw/polygon_clip.h"
#include "runtime/draw/texture_tiles.h"
#include "runtime/image/image.h"
#include "runtime/image/image_effects.h"

namespace {

constexpr int kVerticesPerSprite = 6;

ScreenVertex* Vertices(CSMImage& image) {
  return static_cast<ScreenVertex*>(image.sprite_vertices_);
}

// A zeroed vertex buffer of `capacity` vertices keeping the first `keep`.
bool GrowVertices(CSMImage& image, int32_t capacity, int32_t keep) {
  auto* grown = static_cast<ScreenVertex*>(std::calloc(static_cast<size_t>(capacity), sizeof(ScreenVertex)));
  if (grown == nullptr) return false;
  if (keep > 0) std::memcpy(grown, image.sprite_vertices_, static_cast<size_t>(keep) * sizeof(ScreenVertex));
  std::free(image.sprite_vertices_);
  image.sprite_vertices_ = grown;
  image.sprite_vertex_capacity_ = capacity;
  return true;
}

}  // namespace

void CSMImage::DefineSpriteCells(int columns, int rows, int sprites) {
  if (sprite_cell_quads_ == nullptr) {
    const SpriteSheetCell cell = SpriteCellSize(width_, height_, columns, rows);
    if (cell.width <= 0 || cell.height <= 0) return;
    const int32_t count = columns * rows;
    auto* quads = static_cast<float*>(std::malloc(sizeof(float) * 8 * static_cast<size_t>(count)));
    auto* uvs = static_cast<float*>(std::malloc(sizeof(float) * 4 * static_cast<size_t>(count)));
    if (quads == nullptr || uvs == nullptr) {
      std::free(quads);
      std::free(uvs);
      return;
    }
    const float w = static_cast<float>(cell.width), h = static_cast<float>(cell.height);
    for (int32_t i = 0; i < count; ++i) {
      const float corners[8] = {0, 0, 0, h, w, h, w, 0};
      std::memcpy(quads + 8 * i, corners, sizeof(corners));
      const float left = static_cast<float>((i % columns) * (cell.width + 2));
      const float top = static_cast<float>((i / columns) * (cell.height + 2));
      const float rect[4] = {left, top, left + w, top + h};
      std::memcpy(uvs + 4 * i, rect, sizeof(rect));
    }
    sprite_cell_quads_ = quads;
    sprite_cell_uvs_ = uvs;
    sprite_cell_count_ = count;
    sprite_uvs_normalised_ = false;
  }
  const int32_t wanted = kVerticesPerSprite * std::max(sprites, 1);
  if (sprite_vertex_capacity_ < wanted && GrowVertices(*this, wanted, 0)) sprite_queued_vertices_ = 0;
}

bool CSMImage::PrepareSpriteBatch() {
  sprite_queued_vertices_ = 0;
  if (sprite_cell_quads_ == nullptr) return false;
  if (Renderer3D) {
    if (!textures_uploaded_ && !UploadTextures()) return false;
    // The cells' texture coordinates are those of one tile: a sheet that
    // needs more than one texture cannot be batched.
    if (tiles_ == nullptr || tiles_->next != nullptr) return false;
    sprite_uvs_normalised_ = true;
    return true;
  }
  return MakePremultipliedCopy();
}

void CSMImage::AddSpriteQuad(uint32_t colour, const CSMMatrix3& transform, int cell, int alpha) {
  if (cell < 0 || cell >= sprite_cell_count_ || sprite_cell_quads_ == nullptr) return;
  if (sprite_queued_vertices_ + kVerticesPerSprite > sprite_vertex_capacity_) {
    const int32_t capacity = std::max(sprite_vertex_capacity_ * 2, kVerticesPerSprite);
    if (!GrowVertices(*this, capacity, sprite_queued_vertices_)) return;
  }
  // Texture units of the one tile on the device; pixels in software.
  float du = 1.0f, dv = 1.0f;
  if (Renderer3D && tiles_ != nullptr) {
    du = static_cast<float>(tiles_->tile_width);
    dv = static_cast<float>(tiles_->tile_height);
  }
  const float* quad = sprite_cell_quads_ + 8 * cell;
  const float* uv = sprite_cell_uvs_ + 4 * cell;
  const float left = uv[0] / du, top = uv[1] / dv, right = uv[2] / du, bottom = uv[3] / dv;
  // Particle colours are 0x00BBGGRR; the device's vertex colour 0xAARRGGBB.
  const uint32_t diffuse = DeviceColour(colour & 0xFFFFFF, static_cast<uint32_t>(std::clamp(alpha, 0, 255)));
  const float rhw = PictureLetterboxed() ? 0.0f : 1.0f;
  const float(&m)[9] = transform.m;
  ScreenVertex corner[4];  // top-left, bottom-left, bottom-right, top-right
  const float us[4] = {left, left, right, right}, vs[4] = {top, bottom, bottom, top};
  for (int i = 0; i < 4; ++i) {
    const float x = quad[2 * i], y = quad[2 * i + 1];
    corner[i] = ScreenVertex{m[0] * x + m[1] * y + m[2] - 0.5f,
                             m[3] * x + m[4] * y + m[5] - 0.5f,
                             0,
                             rhw,
                             diffuse,
                             0,
                             us[i],
                             vs[i]};
  }
  ScreenVertex* out = Vertices(*this) + sprite_queued_vertices_;
  out[0] = corner[1], out[1] = corner[0], out[2] = corner[3];
  out[3] = corner[2], out[4] = corner[1], out[5] = corner[3];
  sprite_queued_vertices_ += kVerticesPerSprite;
}

namespace {

// One queued sprite composed into the software picture: its cell warped
// into the scratch buffer, tinted and faded there, then laid over (or, with
// `add`, added to) the picture.
void ComposeSprite(const CSMImage& image, const ScreenVertex* sprite, const RECT& clip, bool add) {
  const ScreenVertex& bl = sprite[0];
  const ScreenVertex& tl = sprite[1];
  const ScreenVertex& tr = sprite[2];
  const RECT cell{static_cast<int32_t>(tl.u), static_cast<int32_t>(tl.v), static_cast<int32_t>(tr.u),
                  static_cast<int32_t>(bl.v)};
  RECT inside;
  if (!IntersectRect(&inside, cell, RECT{0, 0, image.width_, image.height_})) return;
  const float w = static_cast<float>(cell.Width()), h = static_cast<float>(cell.Height());
  CSMMatrix3 m;
  m.m[0] = (tr.x - tl.x) / w, m.m[1] = (bl.x - tl.x) / h, m.m[2] = tl.x + 0.5f;
  m.m[3] = (tr.y - tl.y) / w, m.m[4] = (bl.y - tl.y) / h, m.m[5] = tl.y + 0.5f;
  RECT bounds, area;
  float sx, sy;
  m.TransformRect(RECT{0, 0, inside.Width(), inside.Height()}, bounds, sx, sy);
  if (!IntersectRect(&area, bounds, clip)) return;
  ScratchBuffer* scratch = EnsureScratchBuffer(true, area.Height(), area.Width());
  if (scratch == nullptr) return;
  const uint8_t* origin = image.premultiplied_ + inside.top * image.premultiplied_pitch_ + inside.left * 4;
  if (m.IsTranslationOnly()) {
    const uint8_t* from =
        origin + (area.top - bounds.top) * image.premultiplied_pitch_ + (area.left - bounds.left) * 4;
    for (int32_t y = 0; y < area.Height(); ++y) {
      std::memcpy(scratch->pixels + y * scratch->pitch, from + y * image.premultiplied_pitch_,
                  static_cast<size_t>(area.Width()) * 4);
    }
  } else {
    const float window[6] = {m.m[0], m.m[1], m.m[2] - static_cast<float>(area.left),
                             m.m[3], m.m[4], m.m[5] - static_cast<float>(area.top)};
    if (!platform::WarpAffine(origin, image.premultiplied_pitch_, inside.Width(), inside.Height(), window,
                              scratch->pixels, scratch->pitch, area.Width(), area.Height(),
                              platform::WarpEdges::kBlend)) {
      return;
    }
  }
  // The vertex colour modulates the texel as on the device.
  const uint32_t c = tl.diffuse, alpha = c >> 24;
  const uint8_t factors[4] = {static_cast<uint8_t>(platform::Mul255(c & 0xFF, alpha)),
                              static_cast<uint8_t>(platform::Mul255((c >> 8) & 0xFF, alpha)),
                              static_cast<uint8_t>(platform::Mul255((c >> 16) & 0xFF, alpha)),
                              static_cast<uint8_t>(alpha)};
  platform::MultiplyChannels(scratch->pixels, scratch->pitch, scratch->pixels, scratch->pitch, area.Width(),
                             area.Height(), factors);
  uint8_t* target = SoftwareBackBuffer.pixels + area.top * SoftwareBackBuffer.pitch + area.left * 4;
  if (add) {
    platform::AddSaturate(scratch->pixels, scratch->pitch, target, SoftwareBackBuffer.pitch, area.Width(),
                          area.Height());
  } else {
    platform::OverPremultiplied(scratch->pixels, scratch->pitch, target, SoftwareBackBuffer.pitch,
                                area.Width(), area.Height());
  }
}

}  // namespace

bool CSMImage::FlushSpriteBatch(const RECT* clip, int dest_blend) {
  if (sprite_queued_vertices_ == 0) return true;
  const bool add = dest_blend == 2;
  if (!Renderer3D) {
    if (SoftwareBackBuffer.pixels == nullptr || !premultiplied_valid_) return false;
    RECT area{0, 0, kPictureWidth, kPictureHeight};
    if (clip != nullptr && !IntersectRect(&area, *clip, area)) return true;
    for (int32_t i = 0; i + kVerticesPerSprite <= sprite_queued_vertices_; i += kVerticesPerSprite) {
      ComposeSprite(*this, Vertices(*this) + i, area, add);
    }
    return true;
  }
  platform::RenderDevice* device = Direct3DDevice;
  if (device == nullptr || tiles_ == nullptr || tiles_->next != nullptr) return false;
  const platform::TextureId texture = static_cast<CSMDeviceTexture*>(tiles_)->texture();
  // The device clips in target pixels: letterboxed, the rectangle is mapped
  // into the viewport.
  RECT device_clip = clip != nullptr ? *clip : RECT{};
  if (clip != nullptr && PictureLetterboxed()) {
    const RECT& v = ViewportRect;
    device_clip = RECT{v.left + platform::MulDiv(clip->left, v.Width(), kPictureWidth),
                       v.top + platform::MulDiv(clip->top, v.Height(), kPictureHeight),
                       v.left + platform::MulDiv(clip->right, v.Width(), kPictureWidth),
                       v.top + platform::MulDiv(clip->bottom, v.Height(), kPictureHeight)};
  }
  if (clip != nullptr && !device->SetClip(&device_clip)) {
    textures_uploaded_ = false;
    return false;
  }
  std::vector<platform::Vertex> vertices(static_cast<size_t>(sprite_queued_vertices_));
  for (int32_t i = 0; i < sprite_queued_vertices_; ++i) vertices[i] = DeviceVertex(Vertices(*this)[i]);
  bool ok = device->SetTextureFilter(texture, true) &&
            device->DrawTriangles(texture, add ? platform::BlendMode::kAdd : platform::BlendMode::kBlend,
                                  vertices.data(), sprite_queued_vertices_, nullptr, 0);
  if (clip != nullptr) ok = device->SetClip(nullptr) && ok;
  if (!ok) textures_uploaded_ = false;
  return ok;
}
