/*
 * Works on image bytes in place: blurs alpha into shadows and glows, copies glyph coverage, pads
 * sprite gaps, erases or fills polygons, and ripples pixels through a bump map. MakeShadowImage
 * and MakeGlowImage go through BlurInto, which checks sizes before BoxBlur writes unchecked, and
 * then rescale alpha with ForEachAlpha; ApplyInnerShadow feeds BoxBlur from buffers of its own.
 * EraseQuad and FillPolygon walk rows over the edges from MakePolygonEdges and depend on their
 * sort order to stop early. DisplaceByBumpMap reads the map and UV rectangle that CreateBumpMap
 * stores in the image.
 */
#include "runtime/image/image_effects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "platform/numbers.h"
#include "runtime/core/matrix.h"
#include "runtime/core/vector.h"

// Two passes of running sums, so the cost per pixel does not grow with the radius. Samples outside
// the source count as 0 but the divisor stays 2r + 1, which makes the edges fade. One pixel of 255
// with r = 1 gives 255 / 3 = 85 in three columns, then 85 / 3 = 28 in all nine cells of a cleared
// destination.
bool BoxBlur(const RECT& source_rect, const uint8_t* source, intptr_t source_pitch, int32_t source_bytes,
             uint8_t* dest, intptr_t dest_pitch, int32_t dest_bytes, int32_t radius) {
  const int32_t w = source_rect.Width(), h = source_rect.Height(), r = radius;
  if (w <= 0 || h <= 0 || r < 0 || source_bytes < 1 || dest_bytes < 1) return false;
  const int32_t window = 2 * r + 1;
  const int32_t out_w = w + 2 * r, out_h = h + 2 * r;
  // Both base pointers are moved to the last byte of a pixel, so the same loops serve 1-byte and
  // 4-byte pixels and leave the colour bytes alone.
  const uint8_t* first =
      source + source_rect.top * source_pitch + source_rect.left * source_bytes + source_bytes - 1;
  uint8_t* out = dest + dest_bytes - 1;
  // The vertical pass overwrites the destination while it still has to subtract earlier values, so
  // each column is first copied here.
  auto* column = new (std::nothrow) uint8_t[static_cast<size_t>(out_h)];
  if (column == nullptr) return false;

  // Horizontal: destination column k takes the samples k - 2r .. k.
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* in = first + y * source_pitch;
    uint8_t* line = out + (y + r) * dest_pitch;
    int32_t sum = 0;
    for (int32_t k = 0; k < out_w; ++k) {
      if (k < w) sum += in[k * source_bytes];
      const int32_t leaving = k - window;
      // A sample leaves 2r + 1 steps after it entered. As k ends at w + 2r - 1, this index gets no
      // further than w - 2, so what is subtracted was added before.
      if (leaving >= 0 && leaving < w) sum -= in[leaving * source_bytes];
      line[k * dest_bytes] = static_cast<uint8_t>(sum / window);
    }
  }
  // Vertical: row l takes the rows l - r .. l + r that exist.
  for (int32_t k = 0; k < out_w; ++k) {
    uint8_t* cell = out + k * dest_bytes;
    for (int32_t l = 0; l < out_h; ++l) column[l] = cell[l * dest_pitch];
    int32_t sum = 0;
    // Loads the first r rows; the loop below then adds row l + r at each step, which completes the
    // window of row 0 on its first turn.
    for (int32_t l = 0; l < std::min(r, out_h); ++l) sum += column[l];
    for (int32_t l = 0; l < out_h; ++l) {
      if (l + r < out_h) sum += column[l + r];
      if (l - r - 1 >= 0) sum -= column[l - r - 1];
      cell[l * dest_pitch] = static_cast<uint8_t>(sum / window);
    }
  }
  delete[] column;
  return true;
}

namespace {

// The blur of an effect: a 32-bit source with pixels, the rectangle inside
// it, and an 8- or 32-bit destination large enough for the blurred result.
bool BlurInto(const CSMImage& source, CSMImage& dest, const RECT& rect, int radius) {
  if (source.pixels_ == nullptr || source.bits_per_pixel_ != 32 || source.width_ <= 0 ||
      source.height_ <= 0) {
    return false;
  }
  if (dest.pixels_ == nullptr || (dest.bits_per_pixel_ != 32 && dest.bits_per_pixel_ != 8) || radius < 0)
    return false;
  if (rect.Empty() || rect.left < 0 || rect.top < 0 || rect.right > source.width_ ||
      rect.bottom > source.height_) {
    return false;
  }
  // BoxBlur has no bounds checks of its own, so this test is what keeps its writes inside the
  // destination.
  if (dest.width_ < rect.Width() + 2 * radius || dest.height_ < rect.Height() + 2 * radius) return false;
  // Reached only after the checks, so a refused call leaves the destination as it was. BoxBlur can
  // still fail to get its work buffer, but does so before writing a pixel. Nothing is cleared
  // here: old alpha above and below the rectangle's rows would be blended in.
  dest.ReleaseTextures();
  return BoxBlur(rect, source.pixels_, source.pitch_, 4, dest.pixels_, dest.pitch_, dest.BytesPerPixel(),
                 radius);
}

// Covers the whole image and not just the blurred area, so alpha a larger destination already held
// elsewhere is changed too. Zero is skipped because the changes passed in this code map 0 to 0
// anyway.
template <typename Change>
void ForEachAlpha(CSMImage& image, Change change) {
  const int32_t bytes = image.BytesPerPixel();
  for (int32_t y = 0; y < image.height_; ++y) {
    uint8_t* row = image.Row(y) + bytes - 1;
    for (int32_t x = 0; x < image.width_; ++x) {
      if (row[x * bytes] != 0) row[x * bytes] = static_cast<uint8_t>(change(row[x * bytes]));
    }
  }
}

}  // namespace

bool MakeShadowImage(const CSMImage& source, int radius, CSMImage& dest, const RECT& source_rect,
                     int opacity) {
  if (!BlurInto(source, dest, source_rect, radius)) return false;
  // 255 would change nothing, so the pass is skipped. The clamp keeps the product within a byte:
  // opacity 128 turns alpha 200 into 25600 / 255 = 100.
  if (opacity != 255) {
    opacity = std::clamp(opacity, 0, 255);
    ForEachAlpha(dest, [opacity](int alpha) { return opacity * alpha / 255; });
  }
  return true;
}

bool MakeGlowImage(const CSMImage& source, CSMImage& dest, const RECT& source_rect, int radius, int strength,
                   int fill) {
  if (!BlurInto(source, dest, source_rect, radius)) return false;
  const int32_t bytes = dest.BytesPerPixel();
  // The fill is mixed in before the strength is applied, so strength scales the filled inside as
  // well as the halo.
  if (fill > 0) {
    for (int32_t y = 0; y < source_rect.Height(); ++y) {
      const uint8_t* in = source.Row(source_rect.top + y) + source_rect.left * 4 + 3;
      // BoxBlur moved the picture right and down by the radius, so the pixel over source (x, y)
      // lies at (x + radius, y + radius).
      uint8_t* out = dest.Row(y + radius) + radius * bytes + bytes - 1;
      for (int32_t x = 0; x < source_rect.Width(); ++x) {
        const int32_t a = in[x * 4];
        if (a == 0) continue;
        // A blend weighted by source alpha: with blurred alpha 100, a = 51 and fill 200 it gives
        // 80 + 40 = 120. An opaque source pixel takes the fill alone. The clamp matters for a fill
        // above 255.
        int32_t value = platform::MulDiv(out[x * bytes], 255 - a, 255) + platform::MulDiv(fill, a, 255);
        out[x * bytes] = static_cast<uint8_t>(std::clamp(value, 0, 255));
      }
    }
  }
  // Strength counts in halves, so 2 is neutral. Strength 3 turns 120 into 180, and 5 would give
  // 300, held at 255.
  if (strength != 2) {
    ForEachAlpha(dest, [strength](int alpha) { return std::clamp(strength * alpha / 2, 0, 255); });
  }
  return true;
}

bool BlitGlyphMask(const uint8_t* coverage, intptr_t coverage_pitch, int32_t width, int32_t height,
                   int32_t row, bool set_colour, uint32_t colour, int32_t x, CSMImage& image) {
  if (coverage == nullptr || image.pixels_ == nullptr || image.bits_per_pixel_ != 32) return false;
  // Clips in coverage coordinates. With x = -3, width 10 and an image 5 wide, columns 3 to 7
  // remain and land on pixels 0 to 4.
  const int32_t from_x = std::max(0, -x), to_x = std::min(width, image.width_ - x);
  const int32_t from_y = std::max(0, -row), to_y = std::min(height, image.height_ - row);
  // A glyph wholly outside the image counts as success with nothing to copy.
  if (from_x >= to_x || from_y >= to_y) return true;
  const uint8_t blue = static_cast<uint8_t>(colour >> 16), green = static_cast<uint8_t>(colour >> 8),
                red = static_cast<uint8_t>(colour);
  for (int32_t y = from_y; y < to_y; ++y) {
    const uint8_t* in = coverage + y * coverage_pitch;
    // With a negative x this points left of the row; starting i at from_x brings the first write
    // back to pixel 0.
    uint8_t* out = image.Row(row + y) + static_cast<intptr_t>(x) * 4;
    for (int32_t i = from_x; i < to_x; ++i) {
      // Coverage replaces the old alpha, zeros included, so a glyph box laid over another one
      // wipes what it overlaps instead of blending.
      out[4 * i + 3] = in[i];
      if (set_colour && in[i] != 0) {
        out[4 * i] = blue;
        out[4 * i + 1] = green;
        out[4 * i + 2] = red;
      }
    }
  }
  // Reports just the clipped rectangle in image coordinates, where the other functions here that
  // change pixels call ReleaseTextures.
  image.PixelsChanged(RECT{x + from_x, row + from_y, x + to_x, row + to_y});
  return true;
}

// n cells have n - 1 gaps of 2 pixels between them, hence the + 2. A width of 130 with 4 columns
// gives (130 - 8 + 2) / 4 = 31, and 4 * 31 + 3 * 2 is 130 again. A remainder is dropped, and an
// image too small for its gaps can give zero or less, which callers must check.
SpriteSheetCell SpriteCellSize(int32_t image_width, int32_t image_height, int32_t columns, int32_t rows) {
  if (columns <= 0 || rows <= 0) return {0, 0};
  return {(image_width - 2 * columns + 2) / columns, (image_height - 2 * rows + 2) / rows};
}

void PadSpriteSheetCells(int rows, CSMImage& image, int columns) {
  if (image.sprite_gaps_filled_ || image.pixels_ == nullptr) return;
  // Set before the remaining checks, so one call settles it: a later call with other rows or
  // columns does nothing, even if this one returns without padding.
  image.sprite_gaps_filled_ = true;
  if (image.bits_per_pixel_ == 8) return;
  const SpriteSheetCell cell = SpriteCellSize(image.width_, image.height_, columns, rows);
  if (cell.width <= 0 || cell.height <= 0) return;
  image.ReleaseTextures();
  const int32_t bytes = image.BytesPerPixel();
  const size_t row_bytes = static_cast<size_t>(image.width_) * bytes;
  for (int r = 1; r < rows; ++r) {
    // First of the two gap rows. With cells 31 high and r = 1 it is 31: row 30 is repeated into 31
    // and row 33 into 32.
    const int32_t gap = r * (cell.height + 2) - 2;
    if (gap < 1 || gap + 2 >= image.height_) break;
    std::memcpy(image.Row(gap), image.Row(gap - 1), row_bytes);
    std::memcpy(image.Row(gap + 1), image.Row(gap + 2), row_bytes);
  }
  // Runs over all rows, the gap rows just filled included, so where gaps cross, each pixel ends up
  // with the corner pixel of the nearest cell.
  for (int c = 1; c < columns; ++c) {
    const int32_t gap = c * (cell.width + 2) - 2;
    if (gap < 1 || gap + 2 >= image.width_) break;
    for (int32_t y = 0; y < image.height_; ++y) {
      uint8_t* line = image.Row(y);
      std::memcpy(line + gap * bytes, line + (gap - 1) * bytes, bytes);
      std::memcpy(line + (gap + 1) * bytes, line + (gap + 2) * bytes, bytes);
    }
  }
}

// --- Polygon scan lines ------------------------------------------------------

std::vector<PolygonEdge> MakePolygonEdges(const CSMVector2* points, int count) {
  std::vector<PolygonEdge> edges;
  if (points == nullptr || count < 2) return edges;
  edges.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const CSMVector2& from = points[i];
    // The modulo joins the last point to the first. Two points therefore give two edges, there and
    // back.
    const CSMVector2& to = points[(i + 1) % count];
    if (from.x == to.x && from.y == to.y) continue;
    // A horizontal edge is turned to run left to right, so upper_x is its smaller x. Its stored
    // `down` flag is still false, since that compares y alone.
    const bool down = to.y > from.y || (to.y == from.y && to.x > from.x);
    const CSMVector2& upper = down ? from : to;
    const CSMVector2& lower = down ? to : from;
    const double dx = static_cast<double>(lower.x) - upper.x, dy = static_cast<double>(lower.y) - upper.y;
    edges.push_back(PolygonEdge{upper.x, upper.y, lower.x, lower.y, dy == 0 ? 1e12 : dx / dy,
                                dx == 0 ? 1e12 : std::fabs(dy / dx), to.y > from.y});
  }
  // The scan loops rely on this order: they stop at the first edge that starts below the row, and
  // take the top of the polygon from the front edge. NaN coordinates would break the ordering
  // std::sort needs, so both callers here refuse non-finite points first.
  std::sort(edges.begin(), edges.end(), [](const PolygonEdge& a, const PolygonEdge& b) {
    return a.upper_y != b.upper_y ? a.upper_y < b.upper_y : a.upper_x < b.upper_x;
  });
  return edges;
}

namespace {

bool Horizontal(const PolygonEdge& edge) {
  return edge.upper_y == edge.lower_y;
}

// Meant for y between the ends of an edge that is not horizontal; the 1e12 slope of a horizontal
// one would throw the result far off. The edge from (2, 0) to (6, 8) has dx_dy 0.5 and crosses y =
// 3 at 3.5.
double CrossingAt(const PolygonEdge& edge, double y) {
  return edge.upper_x + (y - edge.upper_y) * edge.dx_dy;
}

// The lowest point of the edges.
float PolygonBottom(const std::vector<PolygonEdge>& edges) {
  // Needs at least one edge. The sort is by upper ends, so the lowest end may belong to an edge
  // anywhere in the list and all are searched.
  float bottom = edges.front().lower_y;
  for (const PolygonEdge& edge : edges) bottom = std::max(bottom, edge.lower_y);
  return bottom;
}

// An 8-bit mask value covered by the fraction c of the polygon: painted in
// towards 255, or cut out towards 0.
uint8_t Covered(uint8_t value, double c, bool fill) {
  // With value 100 and c = 0.25, painting gives 100 + 155 * 0.25 = 138.75, rounded to 139, and
  // cutting gives 75.
  const double v = fill ? value + (255.0 - value) * c : value * (1.0 - c);
  return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace

// --- Bevel, erase and polygon fill ------------------------------------------

void CSMImage::ApplyInnerShadow(int radius) {
  // Darkens opaque parts that have transparency below right of them and lightens those that have
  // it above left, by blurring the inverted alpha and reading it at two shifted places. Alpha
  // itself is not changed.
  if (pixels_ == nullptr || bits_per_pixel_ != 32 || width_ <= 0 || height_ <= 0) return;
  if (radius < 0 || radius > kMaxImageSide) return;
  const int32_t r = radius;
  // The transparency around and inside the image, 2r of opaque margin...
  const int32_t aw = width_ + 4 * r, ah = height_ + 4 * r;
  // ... blurred into a buffer r larger again on each side.
  const int32_t bw = width_ + 6 * r, bh = height_ + 6 * r;
  std::unique_ptr<uint8_t[]> around(new (std::nothrow) uint8_t[static_cast<size_t>(aw) * ah]);
  std::unique_ptr<uint8_t[]> blurred(new (std::nothrow) uint8_t[static_cast<size_t>(bw) * bh]);
  if (around == nullptr || blurred == nullptr) return;
  // 255 here means fully transparent, so the image border casts the same bevel as a hole inside.
  // The lookups lie r away from a pixel and the blur reaches r further, which is why the margin is
  // 2r wide.
  std::memset(around.get(), 255, static_cast<size_t>(aw) * ah);
  // The vertical pass of BoxBlur also reads the r rows above and below those its horizontal pass
  // wrote, so they must start at 0.
  std::memset(blurred.get(), 0, static_cast<size_t>(bw) * bh);
  for (int32_t y = 0; y < height_; ++y) {
    const uint8_t* row = Row(y);
    uint8_t* out = around.get() + static_cast<size_t>(y + 2 * r) * aw + 2 * r;
    for (int32_t x = 0; x < width_; ++x) out[x] = static_cast<uint8_t>(255 - row[4 * x + 3]);
  }
  // The image's own pixels are still untouched here, so a failure leaves it unchanged.
  if (!BoxBlur(RECT{0, 0, aw, ah}, around.get(), aw, 1, blurred.get(), bw, 1, r)) return;
  ReleaseTextures();
  for (int32_t y = 0; y < height_; ++y) {
    uint8_t* row = Row(y);
    // The blurred transparency below right of each pixel (at x + r, y + r)
    // and above left of it (at x - r, y - r).
    const uint8_t* below = blurred.get() + static_cast<size_t>(y + 4 * r) * bw + 4 * r;
    // Pixel x is at 2r + x in `around` and, shifted by the blur, at 3r + x in `blurred`; 4r and 2r
    // are that position plus and minus r.
    const uint8_t* above = blurred.get() + static_cast<size_t>(y + 2 * r) * bw + 2 * r;
    for (int32_t x = 0; x < width_; ++x) {
      uint8_t* pixel = row + 4 * x;
      if (pixel[3] == 0) continue;
      // The division is by 256, so running this with e = 0 would still turn 200 into 199; the test
      // keeps pixels away from edges exact. With e = 128, 200 becomes 200 * 127 / 256 = 99.
      if (const uint32_t e = below[x]; e != 0) {
        for (int c = 0; c < 3; ++c) pixel[c] = static_cast<uint8_t>(pixel[c] * (255 - e) / 256);
      }
      // Works on the value already darkened: with e = 128, 99 becomes (32640 + 12573) / 256 = 176.
      if (const uint32_t e = above[x]; e != 0) {
        for (int c = 0; c < 3; ++c) pixel[c] = static_cast<uint8_t>((e * 255 + pixel[c] * (255 - e)) / 256);
      }
    }
  }
}

void CSMImage::EraseQuad(const RECT& rect, const CSMMatrix3& transform) {
  if (pixels_ == nullptr || bits_per_pixel_ != 32 || width_ <= 0 || height_ <= 0) return;
  CSMVector2 corners[4];
  transform.TransformRectCorners(static_cast<float>(rect.left), static_cast<float>(rect.top),
                                 static_cast<float>(rect.right), static_cast<float>(rect.bottom), corners);
  for (const CSMVector2& corner : corners) {
    // Infinite or NaN coordinates would survive or spoil the clamps below, and converting NaN to
    // an integer is undefined.
    if (!std::isfinite(corner.x) || !std::isfinite(corner.y)) return;
  }
  const std::vector<PolygonEdge> edges = MakePolygonEdges(corners, 4);
  if (edges.empty()) return;
  ReleaseTextures();
  const float bottom = PolygonBottom(edges);
  // Clamped to height_ and not height_ - 1, so a quad wholly below the image starts past `last`
  // and the loop does not run.
  const int32_t first =
      static_cast<int32_t>(std::clamp(edges.front().upper_y, 0.0f, static_cast<float>(height_)));
  const int32_t last =
      static_cast<int32_t>(std::clamp(std::ceil(bottom), 0.0f, static_cast<float>(height_ - 1)));
  for (int32_t y = first; y <= last; ++y) {
    const double row = y;
    // A single span between the outermost crossings is erased, which suits a convex quad; a notch
    // in the outline would be erased across.
    double low = 0, high = 0;
    bool crossed = false;
    for (const PolygonEdge& edge : edges) {
      if (edge.upper_y > row) break;     // this edge and all after it start below the row
      if (edge.lower_y < row) continue;  // ended above the row
      // A horizontal edge lying on the row adds both its ends, as it has no single crossing.
      const double a = Horizontal(edge) ? edge.upper_x : CrossingAt(edge, row);
      const double b = Horizontal(edge) ? edge.lower_x : a;
      low = crossed ? std::min({low, a, b}) : std::min(a, b);
      high = crossed ? std::max({high, a, b}) : std::max(a, b);
      crossed = true;
    }
    if (!crossed || high < 0 || low > width_ - 1) continue;
    // Rounds outwards so that partly touched pixels go too: a span from 2.4 to 5.2 clears pixels 2
    // to 6. Only alpha is zeroed; the colour bytes stay.
    const int32_t from = static_cast<int32_t>(std::max(low, 0.0));
    const int32_t to = static_cast<int32_t>(std::min(std::ceil(high), static_cast<double>(width_ - 1)));
    uint8_t* out = Row(y);
    for (int32_t x = from; x <= to; ++x) out[4 * x + 3] = 0;
  }
}

void CSMImage::FillPolygon(const CSMVector2* points, int count, bool fill) {
  if (pixels_ == nullptr || bits_per_pixel_ != 8 || width_ <= 0 || height_ <= 0) return;
  if (points == nullptr || count < 2) return;
  for (int i = 0; i < count; ++i) {
    if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) return;
  }
  const std::vector<PolygonEdge> edges = MakePolygonEdges(points, count);
  if (edges.empty()) return;
  ReleaseTextures();
  const float top = edges.front().upper_y, bottom = PolygonBottom(edges);
  // A row is judged by its centre, so the top is rounded: 2.4 starts at row 2, whose centre 2.5 is
  // inside, and 2.6 starts at row 3.
  const int32_t first = static_cast<int32_t>(std::clamp(std::round(top), 0.0f, static_cast<float>(height_)));
  const int32_t last = static_cast<int32_t>(std::clamp(std::ceil(bottom), 0.0f, static_cast<float>(height_)));
  struct Crossing {
    double x;
    int winding;
  };
  std::vector<Crossing> crossings;
  for (int32_t y = first; y < last; ++y) {
    // Crossings of the row's centre line, each entering or leaving by the
    // direction of its edge.
    const double centre = y + 0.5;
    crossings.clear();
    for (const PolygonEdge& edge : edges) {
      if (edge.upper_y > centre) break;
      // An edge counts from its upper end up to but not including its lower end. Where one edge
      // ends and the next goes on downwards, the shared corner is thus counted once and the
      // winding stays right.
      if (edge.lower_y <= centre || Horizontal(edge)) continue;
      crossings.push_back(Crossing{CrossingAt(edge, centre), edge.down ? 1 : -1});
    }
    std::sort(crossings.begin(), crossings.end(),
              [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    uint8_t* row = Row(y);
    int winding = 0;
    for (size_t i = 0; i + 1 < crossings.size(); ++i) {
      // The sum of directions so far tells whether the stretch up to the next crossing is inside.
      // Any value but 0 is, so overlapping parts of the polygon stay filled.
      winding += crossings[i].winding;
      if (winding == 0) continue;  // outside: left alone
      // The span inside, in pixels: the ends take the part of their pixel
      // the polygon covers, the pixels between are wholly inside.
      const double from = std::clamp(crossings[i].x, 0.0, static_cast<double>(width_));
      const double to = std::clamp(crossings[i + 1].x, 0.0, static_cast<double>(width_));
      // Drops spans that clamping left empty. It also guarantees from < width_, so row[a] below is
      // within the row.
      if (!(to > from)) continue;
      const int32_t a = static_cast<int32_t>(from), b = static_cast<int32_t>(to);
      if (a == b) {
        row[a] = Covered(row[a], to - from, fill);
        continue;
      }
      // A span from 2.25 to 5.5 gives pixel 2 a coverage of 0.75, pixels 3 and 4 all of it and
      // pixel 5 half. Coverage is measured across the row only; vertically a row is in or out.
      row[a] = Covered(row[a], a + 1 - from, fill);
      for (int32_t x = a + 1; x < b; ++x) row[x] = fill ? 255 : 0;
      // A span reaching the right border has b equal to width_, one past the row.
      if (b < width_ && to > b) row[b] = Covered(row[b], to - b, fill);
    }
  }
}

// The image owns its map, so the old one is deleted first and the pointer cleared. If allocation
// fails, the image is left without a map and its UV rectangle as before.
bool CSMImage::CreateBumpMap() {
  delete bump_map_;
  bump_map_ = nullptr;
  CSMBumpMap* map = nullptr;
  try {
    map = new CSMBumpMap;
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Rings round the centre that fade outwards: du and dv turn with the
  // distance d from the middle of the map.
  constexpr int32_t kSize = CSMBumpMap::kSize;
  for (int32_t y = 0; y < kSize; ++y) {
    for (int32_t x = 0; x < kSize; ++x) {
      const double dx = static_cast<double>(x) / kSize - 0.5, dy = static_cast<double>(y) / kSize - 0.5;
      const double d = std::sqrt(dx * dx + dy * dy);
      // 45 in the middle and about 3.7 at d = 0.5, so the results always fit a signed byte.
      const double fade = 45.0 * std::exp(-5.0 * d);
      const auto du = static_cast<int8_t>(std::trunc(fade * std::cos(175.0 * d)));
      const auto dv = static_cast<int8_t>(std::trunc(fade * std::sin(175.0 * d)));
      // du goes into the low byte and dv into the high one. Going through uint8_t stops the sign
      // of a negative du from spreading over dv: -3 is stored as 0xFD.
      map->texels[static_cast<size_t>(y) * kSize + static_cast<size_t>(x)] =
          static_cast<uint16_t>(static_cast<uint8_t>(du) | static_cast<uint8_t>(dv) << 8);
    }
  }
  bump_map_ = map;
  // The square map covers the longer side and is centred on the shorter.
  uv_rect_[0] = uv_rect_[1] = 0.0f;
  uv_rect_[2] = uv_rect_[3] = 1.0f;
  // An image 100 wide and 200 high gets a margin of 100 / 400 = 0.25, so u runs from 0.25 to 0.75
  // while v keeps 0 to 1.
  if (width_ <= height_ && height_ > 0) {
    const float margin = static_cast<float>(height_ - width_) / (2.0f * static_cast<float>(height_));
    uv_rect_[0] = margin;
    uv_rect_[2] = 1.0f - margin;
  } else if (width_ > 0) {
    const float margin = static_cast<float>(width_ - height_) / (2.0f * static_cast<float>(width_));
    uv_rect_[1] = margin;
    uv_rect_[3] = 1.0f - margin;
  }
  return true;
}

// Source pixels are picked from arbitrary places while rows are being written, so `out` must not
// overlap the image's own pixels.
bool DisplaceByBumpMap(const CSMImage& image, int32_t texture_width, int32_t texture_height, uint8_t* out,
                       intptr_t pitch) {
  const CSMBumpMap* map = image.bump_map_;
  if (map == nullptr || image.pixels_ == nullptr || image.width_ <= 0 || image.height_ <= 0) return false;
  const int32_t width = image.width_, height = image.height_, bytes = image.BytesPerPixel();
  const float* m = image.bump_matrix_;
  const float* uv = image.uv_rect_;
  constexpr int32_t kSize = CSMBumpMap::kSize;
  // Texture coordinates in texels; the bump map's over the image by the UV
  // rectangle, point-sampled and clamped like the image's own.
  const double to_bump_u = (uv[2] - uv[0]) * kSize / width, to_bump_v = (uv[3] - uv[1]) * kSize / height;
  auto clamp = [](double at, int32_t size) {
    return static_cast<int32_t>(std::clamp(std::floor(at), 0.0, static_cast<double>(size - 1)));
  };
  for (int32_t y = 0; y < height; ++y) {
    // Sampling at pixel centres means that with no displacement the floor of x + 0.5 is x again,
    // and each pixel picks itself.
    const double v = y + 0.5;
    const int32_t bump_y = clamp(uv[1] * kSize + v * to_bump_v, kSize);
    uint8_t* to = out + static_cast<intptr_t>(y) * pitch;
    for (int32_t x = 0; x < width; ++x) {
      const double u = x + 0.5;
      const int32_t bump_x = clamp(uv[0] * kSize + u * to_bump_u, kSize);
      // Signed texels read as -1..1, the way the device reads them.
      const double du = map->Du(bump_x, bump_y) / 127.0, dv = map->Dv(bump_x, bump_y) / 127.0;
      // The shift is scaled by the texture's size but applied in image pixels. With m[0] = 0.02,
      // m[1] = 0, du = 1 and a texture 256 wide it is 5.12, so x = 10 reads from floor(15.62) =
      // 15.
      const int32_t from_x = clamp(u + (m[0] * du + m[1] * dv) * texture_width, width);
      const int32_t from_y = clamp(v + (m[2] * du + m[3] * dv) * texture_height, height);
      std::memcpy(to + static_cast<ptrdiff_t>(x) * bytes,
                  image.Row(from_y) + static_cast<ptrdiff_t>(from_x) * bytes, static_cast<size_t>(bytes));
    }
  }
  return true;
}
