/*
 * Packs alpha tests into bits, 32 pixels to a word, and finds overlaps by combining words.
 * BuildHitMask sizes the mask through AllocHitMask, which empties it first, so a refused size
 * leaves a mask in which nothing is solid. HitMasksOverlap relies on the strip layout, and on the
 * clear bits past the width.
 */
#include "runtime/image/hit_mask.h"

#include <algorithm>
#include <new>

bool AllocHitMask(int height, HitMask* mask, int width) {
  mask->width = 0;
  mask->height = 0;
  mask->words.clear();
  if (width < 1 || height < 1 || width > INT16_MAX || height > INT16_MAX) return false;
  size_t strips = static_cast<size_t>(width - 1) / 32 + 1;
  try {
    mask->words.assign(strips * static_cast<size_t>(height), 0u);
  } catch (const std::bad_alloc&) {
    mask->words.clear();
    return false;
  }
  mask->width = static_cast<int16_t>(width);
  mask->height = static_cast<int16_t>(height);
  return true;
}

void BuildHitMask(int width, int height, HitMask* mask, const uint8_t* pixels, intptr_t pitch, int threshold) {
  if (width <= 0 || !AllocHitMask(height, mask, width)) return;
  const int strips = mask->Strips();
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = pixels + y * pitch;
    for (int s = 0; s < strips; ++s) {
      const int x0 = s * 32;
      const int count = std::min(32, width - x0);
      const uint8_t* alpha = row + x0 * 4 + 3;
      uint32_t word = 0;
      // A last strip narrower than 32 sets only its own bits: at width 40, strip 1 has a count of
      // 8.
      for (int k = 0; k < count; ++k) word |= static_cast<uint32_t>(alpha[k * 4] > threshold) << k;
      mask->words[static_cast<size_t>(s) * height + y] = word;
    }
  }
}

bool HitMasksOverlap(int dx, int dy, const HitMask& a, const HitMask& b) {
  // Masks that merely touch can pass this test; they share no rows or no set bits below.
  if (dy > b.height || dx < -a.width || dy < -a.height || dx >= b.width) return false;
  // Place the mask q inside the mask p at (dx, dy) with dx >= 0.
  const HitMask* p = &b;
  const HitMask* q = &a;
  if (dx < 0) {
    std::swap(p, q);
    dx = -dx;
    dy = -dy;
  }
  const int p_row = std::max(dy, 0);
  const int q_row = std::max(-dy, 0);
  const int rows = std::min(p->height - p_row, q->height - q_row);
  if (rows <= 0) return false;
  const int k = dx / 32;
  const int s = dx % 32;
  const int p_strips = p->Strips();
  const int q_strips = q->Strips();
  for (int j = 0; j < q_strips && j + k < p_strips; ++j) {
    const uint32_t* qw = q->words.data() + static_cast<size_t>(j) * q->height + q_row;
    const uint32_t* pw = p->words.data() + static_cast<size_t>(j + k) * p->height + p_row;
    for (int y = 0; y < rows; ++y) {
      if (qw[y] & (pw[y] >> s)) return true;
    }
    // At dx = 40, k is 1 and s is 8: the top 8 bits of each q word fall into the low bits of p's
    // next strip. With s at 0 nothing spills over, and a shift by 32 would be undefined.
    if (s > 0 && j + k + 1 < p_strips) {
      const uint32_t* pn = pw + p->height;
      for (int y = 0; y < rows; ++y) {
        if ((qw[y] >> (32 - s)) & pn[y]) return true;
      }
    }
  }
  return false;
}
