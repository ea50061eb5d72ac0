// One bit per pixel: which pixels of an image are solid. Used for pixel-exact
// clicks and for testing whether two pictures overlap.
#pragma once

#include <cstdint>
#include <vector>

// The bits lie in vertical strips 32 pixels wide: with S = (width - 1) / 32 + 1
// strips, the word for strip s and row y is words[s * height + y], and bit k
// (k = 0 the least significant) of it is the pixel x = 32 * s + k. Bits at
// x >= width are 0.
struct HitMask {
  int16_t width = 0;
  int16_t height = 0;
  std::vector<uint32_t> words;

  int Strips() const { return width > 0 ? (width - 1) / 32 + 1 : 0; }
  bool Test(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && (words[(x / 32) * height + y] >> (x % 32) & 1u);
  }
};

// Sizes a mask for width x height pixels, all clear. Sizes outside 1..32767
// (what the 16-bit fields hold) or a failed allocation leave an empty mask
// and give false.
bool AllocHitMask(int height, HitMask* mask, int width);

// Allocates the mask and sets the bit of every 32-bit pixel (bytes blue,
// green, red, alpha; row y at pixels + y * pitch) whose alpha is above the
// threshold.
void BuildHitMask(int width, int height, HitMask* mask, const uint8_t* pixels, intptr_t pitch, int threshold);

// True when some pixel is set in both masks, with a's top-left corner placed
// at (dx, dy) in b's coordinates. Compares whole 32-pixel words.
bool HitMasksOverlap(int dx, int dy, const HitMask& a, const HitMask& b);
