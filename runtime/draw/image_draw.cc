#include "runtime/draw/image_draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/numbers.h"
#include "platform/pixels/pixel_ops.h"
#include "runtime/core/app_globals.h"
#include "runtime/core/matrix.h"
#include "runtime/draw/draw_state.h"
#include "runtime/draw/frame_damage.h"
#include "runtime/draw/polygon_clip.h"
#include "runtime/draw/texture_tiles.h"
#include "runtime/image/pixel_convert.h"

namespace {

constexpr RECT kPicture{0, 0, kPictureWidth, kPictureHeight};

// Op kinds of the frame's record.
enum : uint32_t { kImageOp = 1, kFillOp, kFadeOp, kLineOp };

// Straight pixels laid over the target, row by row.
void AlphaOverRows(const uint8_t* from, intptr_t from_pitch, uint8_t* target, intptr_t dest_pitch, int32_t w,
                   int32_t h) {
  for (int32_t y = 0; y < h; ++y) AlphaOverRow(from + y * from_pitch, target + y * dest_pitch, w);
}

// An opaque 24-bit image moved without scaling at full alpha onto a
// premultiplied target is copied from its own rows: it needs no
// premultiplied copy, which for a picture-sized background is a second
// picture's worth of memory first touched on the first frame.
// A 24-bit image without a colour key or ripple at full alpha: every pixel
// it draws is opaque and replaces what lay under it.
bool DrawsOpaque(const CSMImage& source, int alpha) {
  return source.bits_per_pixel_ == 24 && !source.colour_key_on_ && source.bump_map_ == nullptr && alpha >= 255;
}

bool DrawsOwnOpaqueRows(const CSMImage& source, int alpha, const CSMMatrix3* transform, bool straight) {
  return !straight && DrawsOpaque(source, alpha) && (transform == nullptr || transform->IsTranslationOnly());
}

}  // namespace

RECT GrownByOne(const RECT& rect) {
  if (rect.Empty()) return rect;
  // Saturated at the limits, where a transformed rectangle from damaged
  // data may already lie.
  constexpr int32_t kLow = std::numeric_limits<int32_t>::min(), kHigh = std::numeric_limits<int32_t>::max();
  auto less = [](int32_t v) { return v > kLow ? v - 1 : v; };
  auto more = [](int32_t v) { return v < kHigh ? v + 1 : v; };
  return {less(rect.left), less(rect.top), more(rect.right), more(rect.bottom)};
}

void RecordDrawOp(const RECT& bounds, const RECT* clip, const DrawOpKey& key, bool covers) {
  // A pixel more on every side than the arithmetic says, against rounding
  // and the scaling of a letterboxed device; in software, inside the clip
  // and the picture, which no software draw leaves.
  RECT area = GrownByOne(bounds);
  if (!Renderer3D) {
    if (clip != nullptr && !IntersectRect(&area, area, *clip)) return;
    if (!IntersectRect(&area, area, kPicture)) return;
  }
  // What an op that covers writes is exactly its bounds, inside the clip
  // and the picture.
  RECT cover{};
  if (covers && !Renderer3D && IntersectRect(&cover, bounds, kPicture) && clip != nullptr) {
    IntersectRect(&cover, cover, *clip);
  }
  FrameDamage.RecordCovering(area, key, cover);
}

bool ImageNeedsBlending(const CSMImage& image, int alpha) {
  return (image.colour_key_on_ || image.bits_per_pixel_ == 32 || alpha < 255) && image.bump_map_ == nullptr;
}

bool CSMImage::MakePremultipliedCopy() {
  if (pixels_ == nullptr || width_ <= 0 || height_ <= 0) return false;
  if (premultiplied_valid_ && premultiplied_ != nullptr) return true;
  if (!keep_both_copies_) ReleaseTextureTiles();
  ReleasePremultipliedCopy();
  const size_t row = PaddedRowBytes(width_, 32);
  if (row == 0) return false;
  // One spare row below the picture, kept transparent.
  uint8_t* copy = AllocPixelBuffer(row * (static_cast<size_t>(height_) + 1));
  if (copy == nullptr) return false;
  std::memset(copy + row * static_cast<size_t>(height_), 0, row);
  if (!ConvertPixelRows(bits_per_pixel_, 32, this, pixels_, pitch_, copy, static_cast<intptr_t>(row), width_,
                        height_, true)) {
    // 8-bit images are masks, never drawn: their copy stays transparent.
    std::memset(copy, 0, row * static_cast<size_t>(height_));
  } else if (bits_per_pixel_ == 32 && !premultiplied_pixels_) {
    platform::PremultiplyRows(copy, static_cast<intptr_t>(row), width_, height_);
  }
  premultiplied_ = copy;
  premultiplied_pitch_ = static_cast<int32_t>(row);
  premultiplied_valid_ = true;
  return true;
}

bool ComposeImage(const CSMImage& source, const RECT& source_rect, const CSMMatrix3* transform, int alpha,
                  const RECT* clip, uint8_t* dest, intptr_t dest_pitch, bool straight, const RECT* limit) {
  if (dest == nullptr) return false;
  alpha = std::clamp(alpha, 0, 255);
  // The source's own straight pixels only for 32-bit sources on a straight
  // target; a 24-bit image's premultiplied copy holds the same values.
  const bool own_pixels = straight && source.bits_per_pixel_ == 32;
  const bool own_rows = DrawsOwnOpaqueRows(source, alpha, transform, straight);
  const uint8_t* pixels = own_pixels || own_rows ? source.pixels_ : source.premultiplied_;
  const intptr_t pitch = own_pixels || own_rows ? source.pitch_ : source.premultiplied_pitch_;
  const int32_t pixel_bytes = own_rows ? 3 : 4;
  if (pixels == nullptr || (!own_pixels && !own_rows && !source.premultiplied_valid_)) return false;

  // Only the part of the rectangle inside the image is read; the transform
  // keeps its place.
  CSMMatrix3 m;
  if (transform != nullptr) m = *transform;
  RECT inside;
  if (!IntersectRect(&inside, source_rect, RECT{0, 0, source.width_, source.height_})) return false;
  if (inside.left != source_rect.left || inside.top != source_rect.top) {
    CSMMatrix3 shift;
    shift.m[2] = static_cast<float>(inside.left - source_rect.left);
    shift.m[5] = static_cast<float>(inside.top - source_rect.top);
    CSMMatrix3 moved;
    CSMMatrix3::Multiply(moved, m, shift);
    m = moved;
  }
  const int32_t w = inside.Width();
  const int32_t h = inside.Height();
  RECT bounds;
  float smallest_x = 0, smallest_y = 0;
  m.TransformRect(RECT{0, 0, w, h}, bounds, smallest_x, smallest_y);
  // The window the draw works in, and the pixels of it written: the limit
  // leaves every pixel inside it as the whole draw makes it.
  RECT area;
  if (!IntersectRect(&area, bounds, clip != nullptr ? *clip : kPicture)) return false;
  RECT out = area;
  if (limit != nullptr && !IntersectRect(&out, area, *limit)) return false;
  const int32_t ow = out.Width();
  const int32_t oh = out.Height();
  const uint8_t* origin = pixels + inside.top * pitch + inside.left * pixel_bytes;
  uint8_t* target = dest + out.top * dest_pitch + out.left * 4;
  const bool translation = m.IsTranslationOnly();

  const uint8_t* from = nullptr;
  intptr_t from_pitch = 0;
  ScratchBuffer* scratch = nullptr;
  if (translation) {
    from = origin + (out.top - bounds.top) * pitch + (out.left - bounds.left) * pixel_bytes;
    from_pitch = pitch;
  } else {
    const int32_t aw = area.Width();
    const int32_t ah = area.Height();
    const float window[6] = {m.m[0], m.m[1], m.m[2] - static_cast<float>(area.left),
                             m.m[3], m.m[4], m.m[5] - static_cast<float>(area.top)};
    const platform::WarpPart part{out.left - area.left, out.top - area.top, out.right - area.left,
                                  out.bottom - area.top};
    uint8_t* window_origin = dest + area.top * dest_pitch + area.left * 4;
    if (source.bits_per_pixel_ != 32 && !source.colour_key_on_ && alpha == 255) {
      // Opaque pixels warp straight into place.
      platform::WarpAffine(origin, pitch, w, h, window, window_origin, dest_pitch, aw, ah,
                           platform::WarpEdges::kBlend, &part);
      return true;
    }
    if (!straight && alpha == 255) {
      // Warped and laid over in one pass: the same pixels as through the
      // scratch buffer.
      return platform::WarpAffine(origin, pitch, w, h, window, window_origin, dest_pitch, aw, ah,
                                  platform::WarpEdges::kOver, &part);
    }
    scratch = EnsureScratchBuffer(true, ah, aw);
    if (scratch == nullptr) return false;
    if (!platform::WarpAffine(origin, pitch, w, h, window, scratch->pixels, scratch->pitch, aw, ah,
                              straight ? platform::WarpEdges::kStraight : platform::WarpEdges::kBlend,
                              &part)) {
      return false;
    }
    from = scratch->pixels + part.top * scratch->pitch + part.left * 4;
    from_pitch = scratch->pitch;
  }

  if (source.bits_per_pixel_ != 32 && (!source.colour_key_on_ || alpha == 255) && translation) {
    if (alpha == 255 && source.colour_key_on_) {
      platform::CopyOpaquePixels(from, from_pitch, target, dest_pitch, ow, oh);
    } else if (own_rows) {
      platform::CopyColourBytesFrom24(from, from_pitch, target, dest_pitch, ow, oh);
    } else if (alpha == 255) {
      platform::CopyColourBytes(from, from_pitch, target, dest_pitch, ow, oh);
    } else {
      platform::BlendConstantAlpha(from, from_pitch, target, dest_pitch, ow, oh,
                                   static_cast<uint32_t>(alpha));
    }
    return true;
  }

  if (alpha < 255) {
    if (scratch == nullptr) {
      scratch = EnsureScratchBuffer(false, oh, ow);
      if (scratch == nullptr) return false;
    }
    // Straight pixels fade by their alpha alone; premultiplied ones in all
    // four bytes (in place when they are in the scratch buffer already).
    uint8_t* faded = translation ? scratch->pixels : const_cast<uint8_t*>(from);
    if (straight) {
      platform::ScaleAlphaByte(from, from_pitch, faded, scratch->pitch, ow, oh, static_cast<uint32_t>(alpha));
    } else {
      platform::ScaleAllBytes(from, from_pitch, faded, scratch->pitch, ow, oh, static_cast<uint32_t>(alpha));
    }
    from = faded;
    from_pitch = scratch->pitch;
  }
  if (straight) {
    AlphaOverRows(from, from_pitch, target, dest_pitch, ow, oh);
  } else {
    platform::OverPremultiplied(from, from_pitch, target, dest_pitch, ow, oh);
  }
  return true;
}

bool DrawImageOntoImage(CSMImage& dest, CSMImage& source, const RECT* source_rect,
                        const CSMMatrix3* transform, int alpha) {
  if (source.width_ <= 0 || source.height_ <= 0 || source.pixels_ == nullptr) return false;
  if (dest.pixels_ == nullptr || dest.bits_per_pixel_ != 32) return false;
  source.keep_both_copies_ = true;
  if (!source.MakePremultipliedCopy()) return false;
  dest.ReleaseTextures();
  const RECT whole{0, 0, source.width_, source.height_};
  const RECT clip{0, 0, dest.width_, dest.height_};
  return ComposeImage(source, source_rect != nullptr ? *source_rect : whole, transform, alpha, &clip,
                      dest.pixels_, dest.pitch_, dest.straight_alpha_target_);
}

bool CSMImage::DrawToScreen(const RECT& source, const CSMMatrix3& transform, int alpha, const RECT* clip) {
  if (width_ <= 0 || height_ <= 0 || pixels_ == nullptr) return false;
  // What the draw can change: the transformed part of the source inside the
  // image.
  RECT bounds{};
  RECT inside;
  if (IntersectRect(&inside, source, RECT{0, 0, width_, height_})) {
    OffsetRect(&inside, -source.left, -source.top);
    float smallest_x, smallest_y;
    transform.TransformRect(inside, bounds, smallest_x, smallest_y);
  }
  if (FrameDamage.pass() == DrawPass::kRecord) {
    DrawOpKey key;
    key.Add(kImageOp).Add(content_stamp_).Add(static_cast<uint32_t>(bits_per_pixel_));
    key.Add(static_cast<uint32_t>(colour_key_on_) | static_cast<uint32_t>(premultiplied_pixels_) << 1 |
            static_cast<uint32_t>(bump_map_ != nullptr) << 2);
    key.Add(source).Add(alpha).AddOptional(clip);
    for (int i = 0; i < 6; ++i) key.Add(transform.m[i]);
    // The ripple moves with the bump matrix.
    if (bump_map_ != nullptr)
      for (float value : bump_matrix_) key.Add(value);
    // A 24-bit image without a colour key, whole and shifted by whole
    // pixels, is copied: it writes every pixel of its bounds.
    const bool covers = DrawsOpaque(*this, alpha) && !transform.IsNotWholePixelShift();
    RecordDrawOp(bounds, clip, key, covers);
    if (CSMDrawWatcher* watcher = FrameDamage.watcher())
      watcher->Image(*this, source, transform, alpha, clip);
    return true;
  }
  bounds = GrownByOne(bounds);
  if (Renderer3D) return DrawTilesToScreen(*this, source, transform, alpha, clip, bounds);
  if (SoftwareBackBuffer.pixels == nullptr) return false;
  // The back buffer is the picture and no more, whatever the clip says.
  RECT area = kPicture;
  if (clip != nullptr && !IntersectRect(&area, *clip, kPicture)) return false;
  bool drawn = false;
  const bool own_rows = DrawsOwnOpaqueRows(*this, alpha, &transform, false);
  FrameDamage.ForEachLimit(bounds, [&](const RECT* limit) {
    if (!own_rows && !MakePremultipliedCopy()) return;
    drawn = ComposeImage(*this, source, &transform, alpha, &area, SoftwareBackBuffer.pixels,
                         SoftwareBackBuffer.pitch, false, limit) ||
            drawn;
  });
  return drawn || FrameDamage.limited();
}

// --- Screen primitives -------------------------------------------------------

namespace {

// An untextured quad of one colour over the rectangle, in picture pixels,
// drawn inside the frame's damage.
bool DrawColourQuad(const RECT& rect, uint32_t argb, platform::BlendMode blend) {
  platform::RenderDevice* device = Direct3DDevice;
  if (device == nullptr) return false;
  const float l = static_cast<float>(rect.left) - 0.5f, t = static_cast<float>(rect.top) - 0.5f;
  const float r = static_cast<float>(rect.right) - 0.5f, b = static_cast<float>(rect.bottom) - 0.5f;
  const platform::Vertex quad[6] = {{l, t, argb, 0, 0}, {l, b, argb, 0, 0}, {r, t, argb, 0, 0},
                                    {r, t, argb, 0, 0}, {l, b, argb, 0, 0}, {r, b, argb, 0, 0}};
  return DrawInDamage(device, GrownByOne(rect), nullptr,
                      [&] { return device->DrawTriangles(0, blend, quad, 6, nullptr, 0); });
}

}  // namespace

namespace {

// Records a fill or a fade. In software a black fill leaves black colour
// bytes, and a black fade changes no pixel whose colour bytes are black (it
// keeps the alpha byte): such a fade records as what it can change only the
// box of the earlier ops under it that may have left other colours, so a
// fading black picture is damaged only where something shows through.
void RecordScreenRectOp(uint32_t kind, const RECT& area, uint32_t colour, const DrawOpKey& key) {
  if (Renderer3D || (colour & 0xFFFFFFu) != 0) {
    RecordDrawOp(area, nullptr, key);
    return;
  }
  RECT grown = GrownByOne(area);
  if (!IntersectRect(&grown, grown, kPicture)) return;
  if (kind == kFillOp) {
    FrameDamage.Record(grown, key, true);
  } else {
    FrameDamage.Record(FrameDamage.BoundsUnder(grown), key);
  }
}

// The picture rectangle of a fill or a fade, recorded in the record pass;
// false when there is nothing to draw now.
bool ScreenRectOp(uint32_t kind, const RECT* rect, uint32_t colour, int alpha, RECT* area) {
  *area = rect != nullptr ? *rect : kPicture;
  if (area->Empty()) return false;
  if (FrameDamage.pass() == DrawPass::kRecord) {
    DrawOpKey key;
    key.Add(kind).Add(*area).Add(colour).Add(alpha);
    RecordScreenRectOp(kind, *area, colour, key);
    if (CSMDrawWatcher* watcher = FrameDamage.watcher()) {
      if (kind == kFillOp) {
        watcher->Fill(*area, colour);
      } else {
        watcher->Fade(*area, colour, alpha);
      }
    }
    return false;
  }
  return true;
}

// Calls `fill(part)` for each part of the rectangle (picture pixels) the
// software picture has and the frame's damage reaches.
template <class Fill>
void ForEachSoftwarePart(const RECT& rect, Fill fill) {
  RECT area;
  if (SoftwareBackBuffer.pixels == nullptr || !IntersectRect(&area, rect, kPicture)) return;
  FrameDamage.ForEachLimit(area, [&](const RECT* limit) { fill(limit != nullptr ? *limit : area); });
}

}  // namespace

void FillScreenRect(uint32_t colour, const RECT* rect) {
  RECT area;
  if (!ScreenRectOp(kFillOp, rect, colour, 255, &area)) return;
  if (Renderer3D) {
    DrawColourQuad(area, DeviceColour(colour, 0xFF), platform::BlendMode::kNone);
    return;
  }
  // Blue, green and red of each pixel; its alpha byte stays.
  const uint32_t rgb = DeviceColour(colour, 0);
  ForEachSoftwarePart(area, [&](const RECT& part) {
    platform::SetColourBytes(SoftwareBackBuffer.pixels +
                                 static_cast<intptr_t>(part.top) * SoftwareBackBuffer.pitch +
                                 4 * static_cast<intptr_t>(part.left),
                             SoftwareBackBuffer.pitch, part.Width(), part.Height(), rgb);
  });
}

void FadeScreenRect(int alpha, const RECT* rect, uint32_t colour) {
  alpha = std::clamp(alpha, 0, 255);
  colour &= 0xFFFFFF;
  RECT area;
  if (!ScreenRectOp(kFadeOp, rect, colour, alpha, &area)) return;
  if (Renderer3D) {
    DrawColourQuad(area, DeviceColour(colour, static_cast<uint32_t>(alpha)), platform::BlendMode::kBlend);
    return;
  }
  if (alpha == 0) return;
  const uint8_t rest = static_cast<uint8_t>(255 - alpha);
  // d·(255 - alpha)/255 in the colour bytes (255/255 keeps the alpha byte),
  // then what the colour adds, saturating: the same bytes as one pass per
  // byte, in the pixel loops' vector form.
  const uint8_t factors[4] = {rest, rest, rest, 255};
  auto adds = [&](int shift) {
    return static_cast<uint32_t>(platform::MulDiv(static_cast<int32_t>((colour >> shift) & 0xFF), alpha, 255));
  };
  const uint32_t tint = adds(16) | adds(8) << 8 | adds(0) << 16;
  static uint32_t tint_row[kPictureWidth];
  ForEachSoftwarePart(area, [&](const RECT& part) {
    const int32_t width = part.right - part.left, height = part.bottom - part.top;
    uint8_t* origin = SoftwareBackBuffer.pixels + static_cast<intptr_t>(part.top) * SoftwareBackBuffer.pitch +
                      4 * static_cast<intptr_t>(part.left);
    platform::MultiplyChannels(origin, SoftwareBackBuffer.pitch, origin, SoftwareBackBuffer.pitch, width,
                               height, factors);
    if (tint == 0) return;
    std::fill(tint_row, tint_row + width, tint);
    platform::AddSaturate(reinterpret_cast<const uint8_t*>(tint_row), 0, origin, SoftwareBackBuffer.pitch,
                          width, height);
  });
}

void DrawScreenLine(uint32_t colour, float x1, float y1, float x2, float y2) {
  if (!Renderer3D) return;
  const RECT bounds{static_cast<int32_t>(std::floor(std::min(x1, x2))) - 1,
                    static_cast<int32_t>(std::floor(std::min(y1, y2))) - 1,
                    static_cast<int32_t>(std::ceil(std::max(x1, x2))) + 2,
                    static_cast<int32_t>(std::ceil(std::max(y1, y2))) + 2};
  if (FrameDamage.pass() == DrawPass::kRecord) {
    DrawOpKey key;
    key.Add(kLineOp).Add(colour).Add(x1).Add(y1).Add(x2).Add(y2);
    RecordDrawOp(bounds, nullptr, key);
    return;
  }
  platform::RenderDevice* device = Direct3DDevice;
  if (device == nullptr) return;
  // The device draws triangles only: a quad one pixel wide along the line,
  // reaching half a pixel past its end as the line strip did.
  float dx = x2 - x1, dy = y2 - y1;
  float length = std::sqrt(dx * dx + dy * dy);
  if (length <= 0.0f) {
    dx = 1.0f, dy = 0.0f;
  } else {
    dx /= length, dy /= length;
  }
  const float nx = -dy * 0.5f, ny = dx * 0.5f;
  const float ex = x2 + dx * 0.5f, ey = y2 + dy * 0.5f;
  const uint32_t argb = DeviceColour(colour & 0xFFFFFF, 0xFF);
  const platform::Vertex quad[6] = {{x1 + nx, y1 + ny, argb, 0, 0}, {x1 - nx, y1 - ny, argb, 0, 0},
                                    {ex + nx, ey + ny, argb, 0, 0}, {ex + nx, ey + ny, argb, 0, 0},
                                    {x1 - nx, y1 - ny, argb, 0, 0}, {ex - nx, ey - ny, argb, 0, 0}};
  DrawInDamage(device, bounds, nullptr,
               [&] { return device->DrawTriangles(0, platform::BlendMode::kNone, quad, 6, nullptr, 0); });
}
