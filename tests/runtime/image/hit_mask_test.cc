/*
 * Checks bit masks that tell whether two shapes share a set pixel: how they are built from alpha,
 * which sizes are refused and how two shifted masks are compared. A mask is stored in strips of 32
 * columns, one word per row, so pixel (x, y) is bit x % 32 of word (x / 32) * height + y. The
 * helpers write bits straight into the words and depend on that layout. The pixel-by-pixel
 * comparison is the reference for the fast one.
 */
#include "runtime/image/hit_mask.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Needs at least one row, and no row longer than the first, which sets the width. Bits are added
// with OR, so the words must start at zero.
HitMask MaskFromRows(const std::vector<std::string>& rows) {
  HitMask mask;
  EXPECT_TRUE(AllocHitMask(static_cast<int>(rows.size()), &mask, static_cast<int>(rows[0].size())));
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t x = 0; x < rows[y].size(); ++x) {
      if (rows[y][x] == '#') mask.words[(x / 32) * mask.height + y] |= 1u << (x % 32);
    }
  }
  return mask;
}

// The density is a percentage: at 3, about three pixels in a hundred are set.
HitMask RandomMask(std::mt19937* random, int width, int height, int density) {
  HitMask mask;
  EXPECT_TRUE(AllocHitMask(height, &mask, width));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (static_cast<int>((*random)() % 100) < density) mask.words[(x / 32) * height + y] |= 1u << (x % 32);
    }
  }
  return mask;
}

// The shift is the place of a's top-left corner in b. Shifted coordinates may fall outside b,
// where Test has to answer false.
bool BruteOverlap(int dx, int dy, const HitMask& a, const HitMask& b) {
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (a.Test(x, y) && b.Test(x + dx, y + dy)) return true;
    }
  }
  return false;
}

TEST(HitMask, BuildSetsBitsAboveThresholdInStrips) {
  // 40 x 2 pixels: two strips, the second holding bits 0..7 only.
  std::vector<uint8_t> pixels(40 * 2 * 4, 0);
  auto alpha = [&](int x, int y) -> uint8_t& { return pixels[(y * 40 + x) * 4 + 3]; };
  alpha(0, 0) = 200;
  alpha(33, 0) = 200;
  alpha(39, 1) = 200;
  alpha(5, 1) = 100;  // exactly the threshold: clear
  alpha(6, 1) = 101;
  HitMask mask;
  BuildHitMask(40, 2, &mask, pixels.data(), 40 * 4, 100);
  ASSERT_EQ(mask.width, 40);
  ASSERT_EQ(mask.height, 2);
  // Forty columns need two strips, and two rows in each make four words.
  ASSERT_EQ(mask.words.size(), 4u);
  EXPECT_EQ(mask.words[0], 1u);          // strip 0, row 0
  EXPECT_EQ(mask.words[1], 1u << 6);     // strip 0, row 1
  EXPECT_EQ(mask.words[2], 1u << 1);     // strip 1, row 0: x = 33
  EXPECT_EQ(mask.words[3], 1u << 7);     // strip 1, row 1: x = 39
}

TEST(HitMask, AllocRefusesSizesOutsideTheFields) {
  HitMask mask;
  EXPECT_FALSE(AllocHitMask(10, &mask, 0));
  EXPECT_FALSE(AllocHitMask(0, &mask, 10));
  EXPECT_FALSE(AllocHitMask(10, &mask, 40000));
  EXPECT_EQ(mask.width, 0);
  EXPECT_TRUE(mask.words.empty());
  // The null pixels show that a bad size is refused before any pixel is read.
  BuildHitMask(-3, 4, &mask, nullptr, 0, 0);
  EXPECT_TRUE(mask.words.empty());
}

TEST(HitMask, OverlapCases) {
  HitMask b = MaskFromRows({"#...", "..#.", "....", "...#"});
  HitMask dot = MaskFromRows({"#"});
  struct Case {
    int dx, dy;
    bool expected;
  } cases[] = {
      {0, 0, true},  {1, 0, false}, {2, 1, true}, {3, 3, true}, {3, 2, false},
      {4, 0, false}, {0, 4, false}, {-1, 0, false}, {0, -1, false},
  };
  // The single dot lands on pixel (dx, dy) of b, so a case is true just where the drawing has a
  // '#'.
  for (const Case& c : cases) {
    EXPECT_EQ(HitMasksOverlap(c.dx, c.dy, dot, b), c.expected) << c.dx << "," << c.dy;
  }
  // A shift of 33 pixels compares strip j with strips j + 1 and j + 2.
  HitMask wide;
  // With one row, the index of a word is the index of its strip.
  ASSERT_TRUE(AllocHitMask(1, &wide, 100));
  wide.words[2] = 1u << 2;  // x = 66
  HitMask probe = MaskFromRows({std::string(40, '.')});
  probe.words[1] = 1u << 1;  // x = 33 of the probe
  // 33 + 33 meets the bit at 66, while a shift of 32 lands on 65, which is clear. Swapping the
  // masks negates the shift.
  EXPECT_TRUE(HitMasksOverlap(33, 0, probe, wide));
  EXPECT_FALSE(HitMasksOverlap(32, 0, probe, wide));
  EXPECT_TRUE(HitMasksOverlap(-33, 0, wide, probe));
}

TEST(HitMask, OverlapMatchesBruteForceOnRandomMasks) {
  std::mt19937 random(1234);
  for (int round = 0; round < 400; ++round) {
    HitMask a = RandomMask(&random, 1 + random() % 80, 1 + random() % 40, 1 + random() % 6);
    HitMask b = RandomMask(&random, 1 + random() % 80, 1 + random() % 40, 1 + random() % 6);
    for (int probe = 0; probe < 20; ++probe) {
      // The shift runs from -(a.width + 2) to b.width + 2, so near misses on both sides occur as
      // well; widths 10 and 20 give -12 to 22. The cast comes before the subtraction so that the
      // result can be negative.
      int dx = static_cast<int>(random() % (a.width + b.width + 5)) - a.width - 2;
      int dy = static_cast<int>(random() % (a.height + b.height + 5)) - a.height - 2;
      ASSERT_EQ(HitMasksOverlap(dx, dy, a, b), BruteOverlap(dx, dy, a, b))
          << "a " << a.width << "x" << a.height << " b " << b.width << "x" << b.height << " at " << dx << ","
          << dy;
    }
  }
}

}  // namespace
