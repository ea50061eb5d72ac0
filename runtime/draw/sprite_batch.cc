// Sprite batches: many cells of one sprite sheet drawn in one call, for the
// particle engines. On the accelerated path the queue goes to the device as
// one triangle list; in software every queued cell is composed in turn.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/numbers.h"
#include "platform/pixels/pixel_ops.h"
#include "runtime/core/app_globals.h"
#include "runtime/core/matrix.h"
#include "runtime/draw/draw_state.h"
#include "runtime/draw/frame_damage.h"
#include "runtime/draw/image_draw.h"
#include "runtime/draw/polygon_clip.h"
#include "runtime/draw/texture_tiles.h"
#include "runtime/image/image.h"
#include "runtime/image/image_effects.h"

namespace {

// Two separate triangles per sprite, since the batch is drawn without indices. The loops below
// step through the queue by this number.
constexpr int kVerticesPerSprite = 6;

ScreenVertex* Vertices(CSMImage& image) {
  return static_cast<ScreenVertex*>(image.sprite_vertices_);
}

// A zeroed vertex buffer of `capacity` vertices keeping the first `keep`.
bool GrowVertices(CSMImage& image, int32_t capacity, int32_t keep) {
  auto* grown = static_cast<ScreenVertex*>(std::calloc(static_cast<size_t>(capacity), sizeof(ScreenVertex)));
  if (grown == nullptr) return false;
  if (keep > 0) std::memcpy(grown, image.sprite_vertices_, static_cast<size_t>(keep) * sizeof(ScreenVertex));
  // The old buffer is released only after the new one is filled, so a failed allocation leaves the
  // queue as it was. Pointers into the old buffer are invalid from here on.
  std::free(image.sprite_vertices_);
  image.sprite_vertices_ = grown;
  image.sprite_vertex_capacity_ = capacity;
  return true;
}

}  // namespace

void CSMImage::DefineSpriteCells(int columns, int rows, int sprites) {
  // The cell tables are built once per image. Later calls with other columns or rows keep the
  // first layout and can only enlarge the vertex buffer.
  if (sprite_cell_quads_ == nullptr) {
    const SpriteSheetCell cell = SpriteCellSize(width_, height_, columns, rows);
    if (cell.width <= 0 || cell.height <= 0) return;
    const int32_t count = columns * rows;
    auto* quads = static_cast<float*>(std::malloc(sizeof(float) * 8 * static_cast<size_t>(count)));
    auto* uvs = static_cast<float*>(std::malloc(sizeof(float) * 4 * static_cast<size_t>(count)));
    if (quads == nullptr || uvs == nullptr) {
      // Either allocation may have succeeded alone; freeing a null pointer does nothing, so both
      // go through the same path.
      std::free(quads);
      std::free(uvs);
      return;
    }
    const float w = static_cast<float>(cell.width), h = static_cast<float>(cell.height);
    for (int32_t i = 0; i < count; ++i) {
      // Corners run top-left, bottom-left, bottom-right, top-right, relative to the cell's own
      // origin; the sprite's transform places them later.
      const float corners[8] = {0, 0, 0, h, w, h, w, 0};
      std::memcpy(quads + 8 * i, corners, sizeof(corners));
      // Neighbouring cells lie two pixels apart in the sheet. With 4 columns of 30-pixel cells,
      // cell 5 is in column 1, row 1, and its left edge is 32.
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
  // Growing here keeps no vertices, so the queue count must drop to zero with it. If the buffer is
  // already large enough, or the allocation fails, the queue is left alone.
  if (sprite_vertex_capacity_ < wanted && GrowVertices(*this, wanted, 0)) sprite_queued_vertices_ = 0;
}

bool CSMImage::PrepareSpriteBatch() {
  // The queue is emptied here and not by the flush, so a batch runs prepare, add, flush; flushing
  // again without preparing submits the same sprites again.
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
  // ComposeSprite reads its texels from the premultiplied copy, so a software batch cannot start
  // without it.
  return MakePremultipliedCopy();
}

void CSMImage::AddSpriteQuad(uint32_t colour, const CSMMatrix3& transform, int cell, int alpha) {
  if (cell < 0 || cell >= sprite_cell_count_ || sprite_cell_quads_ == nullptr) return;
  if (sprite_queued_vertices_ + kVerticesPerSprite > sprite_vertex_capacity_) {
    // Doubling keeps repeated growth rare: a full buffer of 12 vertices becomes 24. The lower
    // bound lets a buffer of capacity 0 grow to one sprite. If the allocation fails, this sprite
    // is dropped and the earlier ones stay queued.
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
  // A left edge of 32 on a tile 256 wide becomes 0.125. In software it stays 32, and ComposeSprite
  // turns it back into a whole pixel position.
  const float left = uv[0] / du, top = uv[1] / dv, right = uv[2] / du, bottom = uv[3] / dv;
  // Particle colours are 0x00BBGGRR; the device's vertex colour 0xAARRGGBB.
  const uint32_t diffuse = DeviceColour(colour & 0xFFFFFF, static_cast<uint32_t>(std::clamp(alpha, 0, 255)));
  const float rhw = PictureLetterboxed() ? 0.0f : 1.0f;
  const float(&m)[9] = transform.m;
  ScreenVertex corner[4];  // top-left, bottom-left, bottom-right, top-right
  const float us[4] = {left, left, right, right}, vs[4] = {top, bottom, bottom, top};
  for (int i = 0; i < 4; ++i) {
    const float x = quad[2 * i], y = quad[2 * i + 1];
    // Only the affine part of the matrix is used. The half pixel moves the corners to a grid with
    // pixel centres on whole numbers, so a cell placed at x = 10 has its left edge at 9.5.
    // SpriteBounds and ComposeSprite add the half back.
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
  // The first four entries are the four distinct corners: bottom-left, top-left, top-right,
  // bottom-right. RecordSprite and ComposeSprite pick corners by these positions, so a change of
  // order here must be made there too.
  out[0] = corner[1], out[1] = corner[0], out[2] = corner[3];
  out[3] = corner[2], out[4] = corner[1], out[5] = corner[3];
  sprite_queued_vertices_ += kVerticesPerSprite;
}

namespace {

// What a queued sprite can change: its corners' bounds (the vertices keep
// the device's half-pixel offset).
RECT SpriteBounds(const ScreenVertex* sprite) {
  float left = sprite[0].x, top = sprite[0].y, right = left, bottom = top;
  for (int i = 1; i < kVerticesPerSprite; ++i) {
    left = std::min(left, sprite[i].x), right = std::max(right, sprite[i].x);
    top = std::min(top, sprite[i].y), bottom = std::max(bottom, sprite[i].y);
  }
  // Clamped before the cast because converting a float beyond the range of int32_t is undefined.
  auto whole = [](float value) { return static_cast<int32_t>(std::clamp(value, -1.0e6f, 1.0e6f)); };
  // Rounds outwards so that partly touched pixels count. Edges stored as 9.5 and 41.25 become 10
  // and 42.
  return {whole(std::floor(left + 0.5f)), whole(std::floor(top + 0.5f)), whole(std::ceil(right + 0.5f)),
          whole(std::ceil(bottom + 0.5f))};
}

// The sprite's op for the frame's record.
void RecordSprite(const CSMImage& image, const ScreenVertex* sprite, const RECT* clip, bool add) {
  DrawOpKey key;
  key.Add(5u).Add(image.content_stamp_).Add(static_cast<uint32_t>(add)).AddOptional(clip);
  // Bottom-left, top-left, top-right and bottom-right corners (the queue's
  // order), the cell's texture corners and the tint.
  for (int i : {0, 1, 2, 3}) key.Add(sprite[i].x).Add(sprite[i].y);
  // Two opposite corners fix the texture rectangle, and one tint is enough because all the corners
  // of a sprite share it.
  key.Add(sprite[1].u).Add(sprite[1].v).Add(sprite[3].u).Add(sprite[3].v).Add(sprite[1].diffuse);
  // The op is not marked as covering its bounds, as a blended, added or turned sprite can leave
  // the picture visible there.
  RecordDrawOp(SpriteBounds(sprite), clip, key);
}

// One queued sprite composed into the software picture: its cell warped
// into the scratch buffer, tinted and faded there, then laid over (or, with
// `add`, added to) the picture. With a limit only the pixels inside it are
// written, each as the whole sprite writes it.
void ComposeSprite(const CSMImage& image, const ScreenVertex* sprite, const RECT& clip, bool add,
                   const RECT* limit) {
  const ScreenVertex& bl = sprite[0];
  const ScreenVertex& tl = sprite[1];
  const ScreenVertex& tr = sprite[2];
  // These casts rely on the software path's texture coordinates being sheet pixels, not fractions
  // of a tile.
  const RECT cell{static_cast<int32_t>(tl.u), static_cast<int32_t>(tl.v), static_cast<int32_t>(tr.u),
                  static_cast<int32_t>(bl.v)};
  RECT inside;
  if (!IntersectRect(&inside, cell, RECT{0, 0, image.width_, image.height_})) return;
  // The scale comes from the whole cell, not from the part inside the image, so a cell cut by the
  // sheet's edge is not stretched.
  const float w = static_cast<float>(cell.Width()), h = static_cast<float>(cell.Height());
  CSMMatrix3 m;
  // Rebuilds the affine transform from three corners: the top edge gives the x column, the left
  // edge the y column and the top-left corner the offset. A 32-pixel cell whose top edge spans 64
  // pixels gives m[0] = 2.
  m.m[0] = (tr.x - tl.x) / w, m.m[1] = (bl.x - tl.x) / h, m.m[2] = tl.x + 0.5f;
  m.m[3] = (tr.y - tl.y) / w, m.m[4] = (bl.y - tl.y) / h, m.m[5] = tl.y + 0.5f;
  RECT bounds, area;
  float sx, sy;
  m.TransformRect(RECT{0, 0, inside.Width(), inside.Height()}, bounds, sx, sy);
  if (!IntersectRect(&area, bounds, clip)) return;
  RECT out = area;
  if (limit != nullptr && !IntersectRect(&out, area, *limit)) return;
  // The scratch buffer holds the window (the sprite's area); only the part
  // inside `out` is filled and used.
  ScratchBuffer* scratch = EnsureScratchBuffer(true, area.Height(), area.Width());
  if (scratch == nullptr) return;
  // The scratch window is sized by the area, not the limit, so a pixel has the same place in it
  // whatever the limit. With the area starting at x = 10 and the limit at 16, px is 6 and the part
  // begins 24 bytes into the row.
  const int32_t px = out.left - area.left, py = out.top - area.top;
  uint8_t* part = scratch->pixels + py * scratch->pitch + px * 4;
  const uint8_t* origin = image.premultiplied_ + inside.top * image.premultiplied_pitch_ + inside.left * 4;
  // An unscaled, unturned sprite needs no resampling, so its rows are copied directly.
  if (m.IsTranslationOnly()) {
    const uint8_t* from =
        origin + (out.top - bounds.top) * image.premultiplied_pitch_ + (out.left - bounds.left) * 4;
    for (int32_t y = 0; y < out.Height(); ++y) {
      std::memcpy(part + y * scratch->pitch, from + y * image.premultiplied_pitch_,
                  static_cast<size_t>(out.Width()) * 4);
    }
  } else {
    // Shifts the transform so that the area's top-left corner lands on pixel (0, 0) of the scratch
    // buffer.
    const float window[6] = {m.m[0], m.m[1], m.m[2] - static_cast<float>(area.left),
                             m.m[3], m.m[4], m.m[5] - static_cast<float>(area.top)};
    const platform::WarpPart warp_part{px, py, px + out.Width(), py + out.Height()};
    if (!platform::WarpAffine(origin, image.premultiplied_pitch_, inside.Width(), inside.Height(), window,
                              scratch->pixels, scratch->pitch, area.Width(), area.Height(),
                              platform::WarpEdges::kBlend, &warp_part)) {
      return;
    }
  }
  // The vertex colour modulates the texel as on the device.
  const uint32_t c = tl.diffuse, alpha = c >> 24;
  // The texels are premultiplied, so the tint's channels are multiplied by its alpha too;
  // otherwise fading would lower the alpha but not the colour. The order is blue, green, red,
  // alpha.
  const uint8_t factors[4] = {static_cast<uint8_t>(platform::Mul255(c & 0xFF, alpha)),
                              static_cast<uint8_t>(platform::Mul255((c >> 8) & 0xFF, alpha)),
                              static_cast<uint8_t>(platform::Mul255((c >> 16) & 0xFF, alpha)),
                              static_cast<uint8_t>(alpha)};
  platform::MultiplyChannels(part, scratch->pitch, part, scratch->pitch, out.Width(), out.Height(), factors);
  uint8_t* target = SoftwareBackBuffer.pixels + out.top * SoftwareBackBuffer.pitch + out.left * 4;
  if (add) {
    platform::AddSaturate(part, scratch->pitch, target, SoftwareBackBuffer.pitch, out.Width(), out.Height());
  } else {
    platform::OverPremultiplied(part, scratch->pitch, target, SoftwareBackBuffer.pitch, out.Width(),
                                out.Height());
  }
}

}  // namespace

bool CSMImage::FlushSpriteBatch(const RECT* clip, int dest_blend) {
  if (sprite_queued_vertices_ == 0) return true;
  // A value of 2 selects adding; any other value lays the sprites over the picture.
  const bool add = dest_blend == 2;
  if (FrameDamage.pass() == DrawPass::kRecord) {
    for (int32_t i = 0; i + kVerticesPerSprite <= sprite_queued_vertices_; i += kVerticesPerSprite) {
      RecordSprite(*this, Vertices(*this) + i, clip, add);
    }
    // Recording writes no pixels and leaves the queue intact for the pass that draws.
    return true;
  }
  if (!Renderer3D) {
    if (SoftwareBackBuffer.pixels == nullptr || !premultiplied_valid_) return false;
    RECT area{0, 0, kPictureWidth, kPictureHeight};
    // A clip wholly outside the picture counts as success, since there is nothing to draw.
    if (clip != nullptr && !IntersectRect(&area, *clip, area)) return true;
    for (int32_t i = 0; i + kVerticesPerSprite <= sprite_queued_vertices_; i += kVerticesPerSprite) {
      const ScreenVertex* sprite = Vertices(*this) + i;
      // Sprites are composed one after another in queue order, so later ones land on top. The
      // grown bounds match those that RecordDrawOp records.
      FrameDamage.ForEachLimit(GrownByOne(SpriteBounds(sprite)),
                               [&](const RECT* limit) { ComposeSprite(*this, sprite, area, add, limit); });
    }
    return true;
  }
  platform::RenderDevice* device = Direct3DDevice;
  // Checked again because the queued texture coordinates were scaled to a single tile and fit no
  // other layout.
  if (device == nullptr || tiles_ == nullptr || tiles_->next != nullptr) return false;
  const platform::TextureId texture = static_cast<CSMDeviceTexture*>(tiles_)->texture();
  // The device clips in target pixels: letterboxed, the rectangle is mapped
  // into the viewport.
  RECT device_clip = clip != nullptr ? *clip : RECT{};
  if (clip != nullptr && PictureLetterboxed()) {
    const RECT& v = ViewportRect;
    // With a viewport 1280 wide starting at x = 160, a clip edge at 512 maps to 160 + 512 * 1280 /
    // 1024 = 800.
    device_clip = RECT{v.left + platform::MulDiv(clip->left, v.Width(), kPictureWidth),
                       v.top + platform::MulDiv(clip->top, v.Height(), kPictureHeight),
                       v.left + platform::MulDiv(clip->right, v.Width(), kPictureWidth),
                       v.top + platform::MulDiv(clip->bottom, v.Height(), kPictureHeight)};
  }
  std::vector<platform::Vertex> vertices(static_cast<size_t>(sprite_queued_vertices_));
  RECT bounds{};
  for (int32_t i = 0; i < sprite_queued_vertices_; ++i) vertices[i] = DeviceVertex(Vertices(*this)[i]);
  // The whole batch is one device call, so its damage bounds are the union over all the sprites.
  for (int32_t i = 0; i + kVerticesPerSprite <= sprite_queued_vertices_; i += kVerticesPerSprite) {
    bounds = UnionRect(bounds, SpriteBounds(Vertices(*this) + i));
  }
  const bool ok =
      device->SetTextureFilter(texture, true) &&
      DrawInDamage(device, GrownByOne(bounds), clip != nullptr ? &device_clip : nullptr, [&] {
        return device->DrawTriangles(texture, add ? platform::BlendMode::kAdd : platform::BlendMode::kBlend,
                                     vertices.data(), sprite_queued_vertices_, nullptr, 0);
      });
  // After a failure the next PrepareSpriteBatch uploads the textures again instead of reusing
  // them.
  if (!ok) textures_uploaded_ = false;
  return ok;
}
