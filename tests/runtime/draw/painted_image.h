// Smooth test pictures for the drawing tests: gradients in blue and green,
// a seed in red, and (32-bit, when asked) an alpha that falls off from the
// centre, so that a drawing path's sampling changes little.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "runtime/image/image.h"

inline void PaintSmooth(CSMImage* image, int bits, bool alpha_ramp, uint32_t seed) {
  image->Free();
  image->bits_per_pixel_ = bits;
  ASSERT_TRUE(image->AllocPixels());
  for (int y = 0; y < image->height_; ++y) {
    for (int x = 0; x < image->width_; ++x) {
      uint8_t* p = image->Row(y) + x * image->BytesPerPixel();
      p[0] = static_cast<uint8_t>(x * 255 / image->width_);
      p[1] = static_cast<uint8_t>(y * 255 / image->height_);
      p[2] = static_cast<uint8_t>(seed);
      if (bits == 32) {
        float dx = x - image->width_ / 2.0f, dy = y - image->height_ / 2.0f;
        float d = std::sqrt(dx * dx + dy * dy) / (image->width_ / 2.0f);
        p[3] = alpha_ramp ? static_cast<uint8_t>(255 * std::max(0.0f, 1 - d)) : 255;
      }
    }
  }
}
