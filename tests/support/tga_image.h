// Image fixtures made on the spot: a 32-bit TGA file of one colour.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "runtime/image/image.h"

namespace test_support {

// A width x height TGA file whose pixel (x, y) is `paint(x, y)`, four bytes
// blue first (0xAARRGGBB).
template <class Paint>
std::vector<uint8_t> PaintedTga(int width, int height, Paint paint) {
  CSMImage image;
  image.width_ = width;
  image.height_ = height;
  image.bits_per_pixel_ = 32;
  std::vector<uint8_t> bytes;
  if (!image.AllocPixels()) return bytes;
  for (int y = 0; y < height; ++y) {
    uint8_t* row = image.Row(y);
    for (int x = 0; x < width; ++x) {
      const uint32_t bgra = paint(x, y);
      for (int c = 0; c < 4; ++c) row[x * 4 + c] = static_cast<uint8_t>(bgra >> (8 * c));
    }
  }
  image.EncodeTGA(&bytes);
  return bytes;
}

// A width x height TGA file whose pixels are all `bgra` (blue first).
inline std::vector<uint8_t> SolidTga(int width, int height, uint32_t bgra = 0x80808080) {
  return PaintedTga(width, height, [bgra](int, int) { return bgra; });
}

}  // namespace test_support
