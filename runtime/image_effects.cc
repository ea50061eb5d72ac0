/*
 * Makes blurred shadows and glows from an image's alpha, writes glyph coverage into an image, and
 * fills the gaps between sprite cells. MakeShadowImage and MakeGlowImage both go through BlurInto,
 * which checks the images and hands over to BoxBlur, and then adjust the result in place with
 * ForEachAlpha. The blur touches only the last byte of a pixel: alpha at 32 bits, the whole pixel
 * at 8. Functions that change an image's pixels call ReleaseTextures on it first.
 */
#include "runtime/image_effects.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/numbers.h"

// Blurs one byte per pixel in two passes, across and then down, each with a running sum, so the
// cost does not grow with the window. The result is 2 * radius larger than the rectangle both
// ways, and the caller must provide that room. The first pass writes only rows r to r + h - 1; the
// r rows above and below enter the second pass with what the destination already holds.
bool BoxBlur(const RECT& source_rect, const uint8_t* source, intptr_t source_pitch, int32_t source_bytes,
             uint8_t* dest, intptr_t dest_pitch, int32_t dest_bytes, int32_t radius) {
  const int32_t w = source_rect.Width(), h = source_rect.Height(), r = radius;
  if (w <= 0 || h <= 0 || r < 0 || source_bytes < 1 || dest_bytes < 1) return false;
  const int32_t window = 2 * r + 1;
  const int32_t out_w = w + 2 * r, out_h = h + 2 * r;
  const uint8_t* first =
      source + source_rect.top * source_pitch + source_rect.left * source_bytes + source_bytes - 1;
  uint8_t* out = dest + dest_bytes - 1;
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
      if (leaving >= 0 && leaving < w) sum -= in[leaving * source_bytes];
      // Divides by the full window even where it hangs over the edge, which makes the border fade.
      // For r = 1 and samples 30, 60, 90 the line becomes 10, 30, 60, 50, 30.
      line[k * dest_bytes] = static_cast<uint8_t>(sum / window);
    }
  }
  // Vertical: row l takes the rows l - r .. l + r that exist.
  for (int32_t k = 0; k < out_w; ++k) {
    uint8_t* cell = out + k * dest_bytes;
    // The column is copied first because the results overwrite it while later sums still need the
    // old values.
    for (int32_t l = 0; l < out_h; ++l) column[l] = cell[l * dest_pitch];
    int32_t sum = 0;
    // Starts with rows 0 to r - 1; the first turn of the next loop adds row r and completes the
    // window for row 0.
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
  if (dest.width_ < rect.Width() + 2 * radius || dest.height_ < rect.Height() + 2 * radius) return false;
  // Comes after all the checks, so a refused call leaves the destination alone.
  dest.ReleaseTextures();
  return BoxBlur(rect, source.pixels_, source.pitch_, 4, dest.pixels_, dest.pitch_, dest.BytesPerPixel(),
                 radius);
}

// Covers the whole image, not just the blurred part, so a larger destination has its other alphas
// changed too. Zero is skipped, as both callers' changes would leave it zero.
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
  if (opacity != 255) {
    opacity = std::clamp(opacity, 0, 255);
    // Opacity 128 turns alpha 200 into 128 * 200 / 255 = 100.
    ForEachAlpha(dest, [opacity](int alpha) { return opacity * alpha / 255; });
  }
  return true;
}

bool MakeGlowImage(const CSMImage& source, CSMImage& dest, const RECT& source_rect, int radius, int strength,
                   int fill) {
  if (!BlurInto(source, dest, source_rect, radius)) return false;
  const int32_t bytes = dest.BytesPerPixel();
  // Lays the unblurred shape, at the given fill level, over its own blur; the radius offset lines
  // the two up. With blur 100, source alpha 51 and fill 255 the result is 80 + 51 = 131. This runs
  // before the strength step, which therefore scales the fill as well.
  if (fill > 0) {
    for (int32_t y = 0; y < source_rect.Height(); ++y) {
      const uint8_t* in = source.Row(source_rect.top + y) + source_rect.left * 4 + 3;
      uint8_t* out = dest.Row(y + radius) + radius * bytes + bytes - 1;
      for (int32_t x = 0; x < source_rect.Width(); ++x) {
        const int32_t a = in[x * 4];
        if (a == 0) continue;
        int32_t value = platform::MulDiv(out[x * bytes], 255 - a, 255) + platform::MulDiv(fill, a, 255);
        out[x * bytes] = static_cast<uint8_t>(std::clamp(value, 0, 255));
      }
    }
  }
  // Strength counts in halves, so 2 changes nothing; 3 turns alpha 100 into 150 and 200 into 255
  // after clamping.
  if (strength != 2) {
    ForEachAlpha(dest, [strength](int alpha) { return std::clamp(strength * alpha / 2, 0, 255); });
  }
  return true;
}

bool BlitGlyphMask(const uint8_t* coverage, intptr_t coverage_pitch, int32_t width, int32_t height,
                   int32_t row, bool set_colour, uint32_t colour, int32_t x, CSMImage& image) {
  if (coverage == nullptr || image.pixels_ == nullptr || image.bits_per_pixel_ != 32) return false;
  // Clips the glyph to the image: with x = -3 the first three coverage columns are skipped. A
  // glyph entirely outside counts as success.
  const int32_t from_x = std::max(0, -x), to_x = std::min(width, image.width_ - x);
  const int32_t from_y = std::max(0, -row), to_y = std::min(height, image.height_ - row);
  if (from_x >= to_x || from_y >= to_y) return true;
  image.ReleaseTextures();
  // Red sits in the low byte of the colour, the reverse of the pixel value's order.
  const uint8_t blue = static_cast<uint8_t>(colour >> 16), green = static_cast<uint8_t>(colour >> 8),
                red = static_cast<uint8_t>(colour);
  for (int32_t y = from_y; y < to_y; ++y) {
    const uint8_t* in = coverage + y * coverage_pitch;
    uint8_t* out = image.Row(row + y) + static_cast<intptr_t>(x) * 4;
    for (int32_t i = from_x; i < to_x; ++i) {
      // Coverage replaces the alpha, zeros included, so a glyph box clears the alpha of whatever
      // it overlaps.
      out[4 * i + 3] = in[i];
      if (set_colour && in[i] != 0) {
        out[4 * i] = blue;
        out[4 * i + 1] = green;
        out[4 * i + 2] = red;
      }
    }
  }
  return true;
}

// Cells are separated by two pixels, with no gap after the last: width 100 in 3 columns gives (100
// - 6 + 2) / 3 = 32, with cells at 0, 34 and 68.
SpriteSheetCell SpriteCellSize(int32_t image_width, int32_t image_height, int32_t columns, int32_t rows) {
  if (columns <= 0 || rows <= 0) return {0, 0};
  return {(image_width - 2 * columns + 2) / columns, (image_height - 2 * rows + 2) / rows};
}

void PadSpriteSheetCells(int rows, CSMImage& image, int columns) {
  if (image.sprite_gaps_filled_ || image.pixels_ == nullptr) return;
  // Set before the remaining checks, so later calls do nothing, even with other row or column
  // counts.
  image.sprite_gaps_filled_ = true;
  if (image.bits_per_pixel_ == 8) return;
  const SpriteSheetCell cell = SpriteCellSize(image.width_, image.height_, columns, rows);
  if (cell.width <= 0 || cell.height <= 0) return;
  image.ReleaseTextures();
  const int32_t bytes = image.BytesPerPixel();
  const size_t row_bytes = static_cast<size_t>(image.width_) * bytes;
  for (int r = 1; r < rows; ++r) {
    // First of the two gap rows. With cells 32 high, row 32 takes a copy of row 31 and row 33 a
    // copy of row 34, so each side of the gap repeats the edge of its nearer cell.
    const int32_t gap = r * (cell.height + 2) - 2;
    if (gap < 1 || gap + 2 >= image.height_) break;
    std::memcpy(image.Row(gap), image.Row(gap - 1), row_bytes);
    std::memcpy(image.Row(gap + 1), image.Row(gap + 2), row_bytes);
  }
  // Runs after the rows and over every line, so where gaps cross, the pixels take the corner of
  // the nearest cell.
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
