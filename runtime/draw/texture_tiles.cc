/*
 * Turns an image into device textures and draws them as textured quads. CSMImage::UploadTextures
 * picks a format, plans the tiles and has CreateTextureTile convert, upload and link each one into
 * image.tiles_. DrawTilesToScreen uploads on demand, brings a bump tile up to date, then sends the
 * part of each tile inside the source rectangle through the transform, once for each damaged part
 * of the frame. The textures_uploaded_ flag ties the two halves together: a failed upload, refresh
 * or draw leaves it false, and the next draw then rebuilds the tiles.
 */
#include "runtime/draw/texture_tiles.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "runtime/core/app_globals.h"
#include "runtime/core/matrix.h"
#include "runtime/draw/draw_state.h"
#include "runtime/draw/image_draw.h"
#include "runtime/image/image_effects.h"
#include "runtime/image/pixel_convert.h"

CSMDeviceTexture::~CSMDeviceTexture() {
  // A closed device took its textures with it.
  if (device_ != nullptr && device_->IsOpen() && texture_ != 0) device_->DestroyTexture(texture_);
}

bool PictureLetterboxed() {
  return FullScreenMode && LetterboxActive;
}

RECT PictureToTarget(const RECT& rect) {
  if (!PictureLetterboxed()) return rect;
  const RECT& v = ViewportRect;
  // Rounding down, whatever the sign, so that every edge lands alike.
  auto floor_div = [](int64_t value, int64_t by) {
    // Plain division rounds towards zero, which would pull negative edges the other way:
    // floor_div(-1, 4) gives -((1 + 3) / 4) = -1, where -1 / 4 is 0.
    return value >= 0 ? value / by : -((-value + by - 1) / by);
  };
  auto x = [&](int32_t at) {
    // The product is taken in 64 bits, since a large coordinate times the viewport width can pass
    // 32 bits.
    return static_cast<int32_t>(v.left + floor_div(int64_t{at} * v.Width(), kPictureWidth));
  };
  auto y = [&](int32_t at) {
    return static_cast<int32_t>(v.top + floor_div(int64_t{at} * v.Height(), kPictureHeight));
  };
  return {x(rect.left), y(rect.top), x(rect.right), y(rect.bottom)};
}

TextureLimits CurrentTextureLimits() {
  return TextureLimits{MinTextureWidth, MaxTextureWidth, MinTextureHeight, MaxTextureHeight,
                       SquareTexturesOnly != 0};
}

// With limits of 32 to 512, a 600 x 300 image gives two columns. The first tile is 512 x 512 and
// covers x 0 to 512. The second has 88 pixels left, so its width doubles 32, 64, 128, and it
// covers x 512 to 600 in a 128 x 512 texture. An empty image gives an empty plan.
std::vector<TextureTilePlan> PlanTextureTiles(int32_t width, int32_t height, const TextureLimits& limits) {
  std::vector<TextureTilePlan> plan;
  // A minimum of 0 would stay 0 when doubled and grow would never end, so both minimums are at
  // least 1. The maximums are then raised to the minimums.
  const int32_t min_width = std::max(limits.min_width, 1), min_height = std::max(limits.min_height, 1);
  const int32_t max_width = std::max(limits.max_width, min_width),
                max_height = std::max(limits.max_height, min_height);
  auto grow = [](int32_t size, int32_t need, int32_t limit) {
    while (size < need && size < limit) size *= 2;
    // Doubling can step over a limit that is not the minimum times a power of two: from 32 with a
    // limit of 100 it reaches 128, and this brings it back to 100.
    return std::min(size, limit);
  };
  for (int32_t x = 0; x < width;) {
    int32_t column_width = grow(min_width, width - x, max_width);
    for (int32_t y = 0; y < height;) {
      int32_t tile_width = grow(min_width, width - x, max_width);
      int32_t tile_height = grow(min_height, height - y, max_height);
      if (limits.square_only) {
        tile_width = tile_height = std::max(tile_width, tile_height);
        // In a square plan the first tile of a column may be widened to match its height, and the
        // next column then starts after that wider side.
        if (y == 0) column_width = tile_width;
      }
      // covered stops at the image's edge while the tile size stays the full texture size; the
      // drawing code divides by the latter for its texture coordinates.
      plan.push_back({RECT{x, y, std::min(x + tile_width, width), std::min(y + tile_height, height)},
                      tile_width, tile_height});
      y += tile_height;
    }
    x += column_width;
  }
  return plan;
}

platform::TextureFormat ChooseTileFormat(const CSMImage& image) {
  if (AlphaTextureFormat == platform::TextureFormat::kArgb8888) return platform::TextureFormat::kArgb8888;
  // RGB 565 has no alpha bits, so an image with its own alpha or with keyed-out pixels has to take
  // ARGB 4444 instead.
  if (OpaqueTextureFormatPresent && image.bits_per_pixel_ != 32 && !image.colour_key_on_) {
    return platform::TextureFormat::kRgb565;
  }
  return platform::TextureFormat::kArgb4444;
}

namespace {

// The covered pixels of the image in the texture's format, rows of `pitch`.
void ConvertCovered(const CSMImage& image, const RECT& covered, platform::TextureFormat format,
                    uint8_t* texels, int32_t pitch) {
  const int32_t bytes = image.BytesPerPixel();
  const int32_t width = covered.Width();
  for (int32_t y = 0; y < covered.Height(); ++y) {
    const uint8_t* from = image.Row(covered.top + y) + covered.left * bytes;
    uint8_t* to = texels + static_cast<intptr_t>(y) * pitch;
    auto* to16 = reinterpret_cast<uint16_t*>(to);
    // A pixel size that a case does not convert writes nothing, and the row keeps the zeros
    // TileTexels allocated it with.
    switch (format) {
      case platform::TextureFormat::kRgb565:
        if (bytes == 3) ConvertRgbToRgb565(width, to16, from);
        break;
      case platform::TextureFormat::kArgb4444:
        if (bytes == 4) {
          ConvertArgbToArgb4444(width, to16, from);
        } else if (bytes == 3 && image.colour_key_on_) {
          ConvertRgbToArgb4444Keyed(width, to16, from, image.colour_key_);
        } else if (bytes == 3) {
          ConvertRgbToArgb4444(width, to16, from);
        }
        break;
      // Rows go through one at a time, so the two pitches passed here never come into play. The
      // image itself is passed as the key image, which turns its keyed 24-bit pixels into
      // transparent ones.
      default:
        // 8-bit masks are never drawn: their tiles stay transparent.
        ConvertPixelRows(image.bits_per_pixel_, 32, &image, from, image.pitch_, to, pitch, width, 1, true);
        break;
    }
  }
}

}  // namespace

namespace {

// The texels of a tile_width x tile_height tile covering `covered` of the
// image, in the format, rows `pitch` bytes apart; empty when memory runs out.
std::unique_ptr<uint8_t[]> TileTexels(const CSMImage& image, platform::TextureFormat format,
                                      const RECT& covered, int32_t tile_width, int32_t tile_height,
                                      int32_t pitch) {
  const int32_t texel_bytes = format == platform::TextureFormat::kArgb8888 ? 4 : 2;
  // The trailing parentheses zero the memory, so texels outside the covered part and its repeated
  // edge are transparent black in the alpha formats. The nothrow form turns a failed allocation
  // into a null result.
  std::unique_ptr<uint8_t[]> texels(new (std::nothrow) uint8_t[static_cast<size_t>(pitch) * tile_height]());
  if (texels == nullptr) return texels;
  ConvertCovered(image, covered, format, texels.get(), pitch);
  // One row below and one column right of the covered part repeat its edge,
  // so that filtering at the edge does not fade into the empty texels.
  const int32_t cw = covered.Width(), ch = covered.Height();
  // With 300 rows covered in a 512-row tile, row 299 is copied to row 300. This needs at least one
  // covered row, which CreateTextureTile ensures by refusing an empty area. A tile that is covered
  // to its last row has no room for the extra one and needs none.
  if (ch < tile_height) {
    std::memcpy(texels.get() + static_cast<size_t>(ch) * pitch,
                texels.get() + static_cast<size_t>(ch - 1) * pitch, static_cast<size_t>(cw) * texel_bytes);
  }
  if (cw < tile_width) {
    for (int32_t row = 0; row < ch; ++row) {
      uint8_t* line = texels.get() + static_cast<size_t>(row) * pitch;
      std::memcpy(line + cw * texel_bytes, line + (cw - 1) * texel_bytes, texel_bytes);
    }
  }
  return texels;
}

int32_t TexelPitch(platform::TextureFormat format, int32_t tile_width) {
  return tile_width * (format == platform::TextureFormat::kArgb8888 ? 4 : 2);
}

// The image as its bump map and matrix displace it, for the bump tile; the
// matrix it used is kept with the map.
std::unique_ptr<uint8_t[]> DisplacedTexels(CSMImage& image, platform::TextureFormat format,
                                           int32_t tile_width, int32_t tile_height) {
  // Holds the displaced pixels at the image's own pitch and depth, so that TileTexels can read
  // them like any other image. Running out of memory here gives null, the same answer as a failure
  // in TileTexels.
  std::vector<uint8_t> moved;
  try {
    moved.resize(static_cast<size_t>(image.pitch_) * static_cast<size_t>(image.height_));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (!DisplaceByBumpMap(image, tile_width, tile_height, moved.data(), image.pitch_)) return nullptr;
  // The displaced pixels in the image's own layout, converted as any tile.
  CSMImage view;
  // The key is copied along with the layout: displaced 24-bit pixels are still matched against it
  // during conversion.
  view.width_ = image.width_;
  view.height_ = image.height_;
  view.bits_per_pixel_ = image.bits_per_pixel_;
  view.pitch_ = image.pitch_;
  view.colour_key_ = image.colour_key_;
  view.colour_key_on_ = image.colour_key_on_;
  view.pixels_ = moved.data();
  std::unique_ptr<uint8_t[]> texels = TileTexels(view, format, RECT{0, 0, image.width_, image.height_},
                                                 tile_width, tile_height, TexelPitch(format, tile_width));
  // The vector owns this memory. Clearing the pointer before the view is destroyed keeps
  // CSMImage::Free from touching it.
  view.pixels_ = nullptr;
  // RefreshBumpTile compares the image's matrix with this copy and does nothing while the two are
  // equal.
  std::copy(image.bump_matrix_, image.bump_matrix_ + 4, image.bump_map_->displaced_with);
  return texels;
}

}  // namespace

// The texels are made first, then the texture, and the list is changed last, so a failure at any
// step leaves the image's tiles as they were.
bool CreateTextureTile(CSMImage& image, platform::TextureFormat format, int32_t x, int32_t y,
                       int32_t tile_width, int32_t tile_height) {
  platform::RenderDevice* device = Direct3DDevice;
  if (device == nullptr) return false;
  const RECT covered{x, y, std::min(x + tile_width, image.width_), std::min(y + tile_height, image.height_)};
  // Stops a tile that starts past the image. It also guarantees the one row and one column that
  // TileTexels needs to repeat an edge.
  if (covered.Empty()) return false;
  const int32_t pitch = TexelPitch(format, tile_width);
  // With a bump map the one tile holds the whole image, displaced.
  std::unique_ptr<uint8_t[]> texels =
      image.bump_map_ != nullptr ? DisplacedTexels(image, format, tile_width, tile_height)
                                 : TileTexels(image, format, covered, tile_width, tile_height, pitch);
  if (texels == nullptr) return false;
  platform::TextureId texture =
      device->CreateTexture(tile_width, tile_height, format, platform::TextureUse::kStatic);
  bool ok = texture != 0 && device->UpdateTexture(texture, nullptr, texels.get(), pitch);
  if (!ok) {
    // No tile owns the texture yet, so it has to be given back here or it would stay on the
    // device.
    if (texture != 0) device->DestroyTexture(texture);
    return false;
  }
  auto* tile = new CSMDeviceTexture(device, texture);
  tile->covered = covered;
  tile->tile_width = tile_width;
  tile->tile_height = tile_height;
  // The tile goes in at the head, so the list runs in the reverse of the planned order. The image
  // owns it from here, and ReleaseTextureTiles deletes it.
  tile->next = image.tiles_;
  image.tiles_ = tile;
  return true;
}

bool CSMImage::UploadTextures() {
  if (pixels_ == nullptr || width_ <= 0 || height_ <= 0) return false;
  // Old tiles must go first: new ones are added to the same list, and leftovers would be drawn
  // along with them. This also deletes the bump map and clears textures_uploaded_, so each early
  // exit below leaves the flag false.
  ReleaseTextureTiles();
  if (!keep_both_copies_) ReleasePremultipliedCopy();
  const platform::TextureFormat format = ChooseTileFormat(*this);
  if (bump_state_ == 1 && CreateBumpMap()) {
    // One texture for the whole image: of its own size, else of the
    // smallest texture size doubled until it holds the image.
    auto grow = [](int32_t size, int32_t need) {
      size = std::max(size, 1);
      while (size < need) size *= 2;
      return size;
    };
    // A device that refuses a texture of the image's own size gets a second try with doubled
    // sizes: a width of 100 from a minimum of 32 becomes 128. The failed first try leaves no tile
    // behind.
    if (CreateTextureTile(*this, format, 0, 0, width_, height_) ||
        CreateTextureTile(*this, format, 0, 0, grow(MinTextureWidth, width_),
                          grow(MinTextureHeight, height_))) {
      textures_uploaded_ = true;
      return true;
    }
    // The map must be gone before plain tiles are made, because CreateTextureTile fills a tile
    // with the whole displaced image whenever bump_map_ is set.
    delete bump_map_;
    bump_map_ = nullptr;
  }
  for (const TextureTilePlan& tile : PlanTextureTiles(width_, height_, CurrentTextureLimits())) {
    if (!CreateTextureTile(*this, format, tile.covered.left, tile.covered.top, tile.tile_width,
                           tile.tile_height)) {
      // Tiles made before the failure stay in the list until the next ReleaseTextureTiles.
      return false;
    }
  }
  textures_uploaded_ = true;
  return true;
}

bool RefreshBumpTile(CSMImage& image) {
  CSMBumpMap* map = image.bump_map_;
  // With no map, no tile yet or an unchanged matrix there is nothing to redo, which counts as
  // success.
  if (map == nullptr || image.tiles_ == nullptr ||
      std::equal(image.bump_matrix_, image.bump_matrix_ + 4, map->displaced_with)) {
    return true;
  }
  auto* tile = static_cast<CSMDeviceTexture*>(image.tiles_);
  // The existing texture is refilled in place, so this has to come out as the format the texture
  // was created with. The device must be present by now; DrawTilesToScreen checks it before
  // calling.
  const platform::TextureFormat format = ChooseTileFormat(image);
  std::unique_ptr<uint8_t[]> texels = DisplacedTexels(image, format, tile->tile_width, tile->tile_height);
  return texels != nullptr && Direct3DDevice->UpdateTexture(tile->texture(), nullptr, texels.get(),
                                                            TexelPitch(format, tile->tile_width));
}

void BuildTexturedQuad(ScreenVertex quad[4], const float x[4], const float y[4], uint32_t colour,
                       float left_u, float top_v, float right_u, float bottom_v) {
  const float rhw = PictureLetterboxed() ? 0.0f : 1.0f;
  // The corners pair up by index: corner 1 takes left_u with bottom_v and corner 2 takes right_u
  // with top_v, matching the strip order of x and y.
  const float u[4] = {left_u, left_u, right_u, right_u};
  const float v[4] = {top_v, bottom_v, top_v, bottom_v};
  for (int i = 0; i < 4; ++i) quad[i] = ScreenVertex{x[i], y[i], 0.0f, rhw, colour, 0, u[i], v[i]};
}

bool DrawTilesToScreen(CSMImage& image, const RECT& source, const CSMMatrix3& transform, int alpha,
                       const RECT* clip, const RECT& bounds) {
  platform::RenderDevice* device = Direct3DDevice;
  if (device == nullptr) return false;
  if (!image.textures_uploaded_ && !image.UploadTextures()) return false;
  if (!RefreshBumpTile(image)) {
    // Makes the next draw upload from scratch instead of showing a tile displaced by an outdated
    // matrix.
    image.textures_uploaded_ = false;
    return false;
  }
  alpha = std::clamp(alpha, 0, 255);
  // A shift by whole pixels maps texels one to one and needs no filtering; letterboxing scales the
  // picture, so there even a plain shift is filtered.
  const bool linear = transform.IsNotWholePixelShift() || PictureLetterboxed();
  // Premultiplied texels fade in all four channels, so the vertex colour
  // carries the alpha in each.
  const bool premultiplied = image.premultiplied_pixels_ && image.bits_per_pixel_ == 32;
  const platform::BlendMode blend = !ImageNeedsBlending(image, alpha) ? platform::BlendMode::kNone
                                    : premultiplied                   ? platform::BlendMode::kPremultiplied
                                                                      : platform::BlendMode::kBlend;
  RECT picture{0, 0, kPictureWidth, kPictureHeight};
  // Without a clip from the caller, a letterboxed draw is still held to the picture's own area, so
  // that nothing spills past its edges.
  const RECT* clip_rect = clip != nullptr ? clip : PictureLetterboxed() ? &picture : nullptr;
  const uint32_t a = static_cast<uint32_t>(alpha);
  // For alpha 128 this is 0x80808080 with premultiplied texels, and 0x80FFFFFF otherwise, where
  // only the alpha is scaled and the colours pass unchanged.
  const uint32_t colour = premultiplied ? a * 0x01010101u : (a << 24) | 0xFFFFFFu;
  const float(&m)[9] = transform.m;

  // DrawInDamage may call this several times in one frame, so it works out every quad afresh and
  // changes nothing in the image unless a draw fails.
  auto draw_tiles = [&] {
    for (CSMImageTextures* tile = image.tiles_; tile != nullptr; tile = tile->next) {
      RECT part;
      if (!IntersectRect(&part, source, tile->covered)) continue;
      auto* device_tile = static_cast<CSMDeviceTexture*>(tile);
      // The part in source-relative pixels, its corners through the transform.
      RECT relative = part;
      // The transform takes the top-left of the source rectangle as its origin, wherever that lies
      // in the image.
      OffsetRect(&relative, -source.left, -source.top);
      const float cx[4] = {static_cast<float>(relative.left), static_cast<float>(relative.left),
                           static_cast<float>(relative.right), static_cast<float>(relative.right)};
      const float cy[4] = {static_cast<float>(relative.top), static_cast<float>(relative.bottom),
                           static_cast<float>(relative.top), static_cast<float>(relative.bottom)};
      float x[4], y[4];
      for (int i = 0; i < 4; ++i) {
        // Taking off half a pixel puts the corners on pixel edges where pixel centres have whole
        // coordinates: a left edge shifted to 10 goes out as 9.5, so texel centres meet pixel
        // centres.
        x[i] = m[0] * cx[i] + m[1] * cy[i] + m[2] - 0.5f;
        y[i] = m[3] * cx[i] + m[4] * cy[i] + m[5] - 0.5f;
      }
      const float tw = static_cast<float>(tile->tile_width), th = static_cast<float>(tile->tile_height);
      ScreenVertex quad[4];
      // Coordinates are fractions of the whole texture and not of the covered part: 88 covered
      // pixels in a 128-wide tile end at u = 88 / 128 = 0.6875.
      BuildTexturedQuad(quad, x, y, colour, static_cast<float>(part.left - tile->covered.left) / tw,
                        static_cast<float>(part.top - tile->covered.top) / th,
                        static_cast<float>(part.right - tile->covered.left) / tw,
                        static_cast<float>(part.bottom - tile->covered.top) / th);
      bool clipped = false;
      // The tile's transformed bounds decide the path: wholly outside the clip it is skipped,
      // wholly inside it is drawn as it is, and only a tile that crosses the clip's edge goes
      // through the polygon clipper.
      if (clip_rect != nullptr) {
        RECT tile_bounds, overlap;
        float smallest_x, smallest_y;
        transform.TransformRect(relative, tile_bounds, smallest_x, smallest_y);
        if (!IntersectRect(&overlap, tile_bounds, *clip_rect)) continue;
        clipped = overlap != tile_bounds;
      }
      bool ok = device->SetTextureFilter(device_tile->texture(), linear);
      if (ok && clipped) {
        // The polygon order: top-left, bottom-left, bottom-right, top-right.
        ok = DrawClippedQuad(device, ScreenPolygon{quad[0], quad[1], quad[3], quad[2]}, *clip_rect,
                             device_tile->texture(), blend);
      } else if (ok) {
        const platform::Vertex strip[4] = {DeviceVertex(quad[0]), DeviceVertex(quad[1]),
                                           DeviceVertex(quad[2]), DeviceVertex(quad[3])};
        // Two triangles that share the diagonal from corner 1 to corner 2, ordered so that both
        // wind the same way.
        static const int32_t kStrip[6] = {0, 1, 2, 2, 1, 3};
        ok = device->DrawTriangles(device_tile->texture(), blend, strip, 4, kStrip, 6);
      }
      if (!ok) {
        image.textures_uploaded_ = false;
        return false;
      }
    }
    return true;
  };
  // No clip is passed on, because DrawInDamage expects one in target pixels while this one is in
  // picture pixels and has already been applied to the quads.
  return DrawInDamage(device, bounds, nullptr, draw_tiles);
}
