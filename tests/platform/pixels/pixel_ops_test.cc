// The vector pixel loops against the plain ones: the same bytes for every
// width, transform and edge treatment, since the picture must not depend on
// the processor it is drawn on.
#include "platform/pixels/pixel_ops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "platform/pixels/pixel_vector.h"

namespace {

// Runs `draw` once with the vector loops and once without, on copies of the
// same destination, and expects the same bytes.
template <class Draw>
void ExpectSameBytes(const std::vector<uint32_t>& dest, Draw draw, const char* what) {
  std::vector<uint32_t> plain = dest, vector = dest;
  const bool before = platform::UseVectorPixelLoops(false);
  draw(plain);
  platform::UseVectorPixelLoops(true);
  draw(vector);
  platform::UseVectorPixelLoops(before);
  size_t differ = 0, first = 0;
  for (size_t i = 0; i < plain.size(); ++i) {
    if (plain[i] != vector[i] && differ++ == 0) first = i;
  }
  EXPECT_EQ(differ, 0u) << what << ": first at " << first << " plain " << std::hex << plain[first]
                        << " vector " << vector[first];
}

// Random premultiplied pixels, with whole runs clear and opaque as images
// have them.
std::vector<uint32_t> Pixels(std::mt19937& random, size_t count) {
  std::vector<uint32_t> pixels(count);
  for (uint32_t& p : pixels) {
    const uint32_t kind = random() % 4;
    const uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : random() % 256;
    const uint32_t b = random() % (a + 1), g = random() % (a + 1), r = random() % (a + 1);
    p = b | g << 8 | r << 16 | a << 24;
  }
  return pixels;
}

class VectorLoopsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform::vector::Available()) GTEST_SKIP() << "no AVX2 on this processor";
  }
  std::mt19937 random_{20261219};
};

TEST_F(VectorLoopsTest, RowLoopsGiveThePlainBytesAtEveryWidth) {
  // Short rows as glyphs have them, and long ones starting at every offset
  // from a 32-byte boundary.
  std::vector<std::pair<int, int>> shapes;
  for (int width = 0; width <= 21; ++width) shapes.push_back({width, 0});
  for (int offset = 0; offset < 8; ++offset) shapes.push_back({64 + 3 * offset, offset});
  for (const auto& [width, offset] : shapes) {
    const int height = 3, pitch = (width + 8) * 4;
    const std::vector<uint32_t> source = Pixels(random_, static_cast<size_t>(width + 8) * height);
    const std::vector<uint32_t> dest = Pixels(random_, static_cast<size_t>(width + 8) * height);
    const auto* s = reinterpret_cast<const uint8_t*>(source.data()) + 4 * offset;
    auto at = [&](std::vector<uint32_t>& d) { return reinterpret_cast<uint8_t*>(d.data()) + 4 * offset; };
    ExpectSameBytes(
        dest,
        [&](std::vector<uint32_t>& d) { platform::OverPremultiplied(s, pitch, at(d), pitch, width, height); },
        "over");
    ExpectSameBytes(
        dest,
        [&](std::vector<uint32_t>& d) { platform::CopyColourBytes(s, pitch, at(d), pitch, width, height); },
        "colour copy");
  }
}

TEST_F(VectorLoopsTest, TwentyFourBitRowsGiveThePlainBytesAndReadNothingPastTheirEnd) {
  for (int width : {0, 1, 2, 7, 8, 9, 10, 11, 17, 18, 19, 33, 1024}) {
    const int height = 3, pitch = 3 * width;
    // Exactly the rows' bytes on the heap: a read past the last row's last
    // pixel is a fault under the sanitizers.
    std::vector<uint8_t> source(static_cast<size_t>(pitch) * height);
    for (uint8_t& byte : source) byte = static_cast<uint8_t>(random_());
    const std::vector<uint32_t> dest = Pixels(random_, static_cast<size_t>(width) * height);
    ExpectSameBytes(
        dest,
        [&](std::vector<uint32_t>& d) {
          platform::CopyColourBytesFrom24(source.data(), pitch, reinterpret_cast<uint8_t*>(d.data()), 4 * width,
                                          width, height);
          for (int i = 0; i < width * height; ++i) {
            const uint8_t* colour = source.data() + (i / width) * pitch + 3 * (i % width);
            const uint32_t want = colour[0] | colour[1] << 8 | colour[2] << 16 | (dest[i] & 0xFF000000u);
            if (d[i] != want) return ADD_FAILURE() << "width " << width << " pixel " << i;
          }
        },
        "24-bit colour copy");
  }
}

TEST_F(VectorLoopsTest, TheWarpGivesThePlainBytes) {
  struct Case {
    const char* name;
    int width, height;
    float turn, scale_x, scale_y, shear;
  };
  const Case cases[] = {
      {"turned and scaled", 37, 29, 0.7f, 1.3f, 0.9f, 0},
      {"shrunk", 64, 48, 0.2f, 0.4f, 0.45f, 0},
      {"enlarged", 9, 7, -1.1f, 5.0f, 4.0f, 0},
      {"sheared", 30, 20, 0, 1, 1, 0.6f},
      {"mirrored", 25, 17, 2.5f, -1.2f, 1.1f, 0},
      {"quarter turn", 16, 12, 1.5707964f, 1, 1, 0},
      {"nearly still", 40, 3, 0.001f, 1, 1, 0},
      {"two by two", 2, 2, 0.4f, 12, 12, 0},
      {"one column", 1, 20, 0.3f, 3, 1, 0},
  };
  const int dw = 120, dh = 100;
  for (const Case& c : cases) {
    const std::vector<uint32_t> source = Pixels(random_, static_cast<size_t>(c.width) * c.height);
    const std::vector<uint32_t> dest = Pixels(random_, static_cast<size_t>(dw) * dh);
    // About the source's centre, onto the middle of the destination, and
    // at a fractional offset.
    const float cs = std::cos(c.turn), sn = std::sin(c.turn);
    const float a = cs * c.scale_x, b = -sn * c.scale_y + c.shear, d = sn * c.scale_x, e = cs * c.scale_y;
    const float cx = c.width / 2.0f, cy = c.height / 2.0f;
    const float m[6] = {a, b, 60.3f - (a * cx + b * cy), d, e, 47.7f - (d * cx + e * cy)};
    for (platform::WarpEdges edges :
         {platform::WarpEdges::kBlend, platform::WarpEdges::kStraight, platform::WarpEdges::kOver}) {
      auto warp = [&](std::vector<uint32_t>& out, const platform::WarpPart* part) {
        ASSERT_TRUE(platform::WarpAffine(reinterpret_cast<const uint8_t*>(source.data()), c.width * 4,
                                         c.width, c.height, m, reinterpret_cast<uint8_t*>(out.data()), dw * 4,
                                         dw, dh, edges, part));
      };
      ExpectSameBytes(
          dest, [&](std::vector<uint32_t>& out) { warp(out, nullptr); }, c.name);
      // A part of the window: every pixel in it as the whole warp writes
      // it, none outside it written, with either loops.
      for (bool vector_loops : {false, true}) {
        const bool before = platform::UseVectorPixelLoops(vector_loops);
        std::vector<uint32_t> whole = dest;
        warp(whole, nullptr);
        for (const platform::WarpPart& part :
             {platform::WarpPart{45, 30, 71, 61}, platform::WarpPart{0, 47, 120, 49},
              platform::WarpPart{59, 0, 62, 100}}) {
          std::vector<uint32_t> parted = dest;
          warp(parted, &part);
          size_t differ = 0;
          for (int y = 0; y < dh; ++y) {
            for (int x = 0; x < dw; ++x) {
              const bool inside = x >= part.left && x < part.right && y >= part.top && y < part.bottom;
              const size_t i = static_cast<size_t>(y) * dw + x;
              differ += parted[i] != (inside ? whole[i] : dest[i]);
            }
          }
          EXPECT_EQ(differ, 0u) << c.name << " in part " << part.left << "," << part.top;
        }
        platform::UseVectorPixelLoops(before);
      }
    }
  }
}

TEST_F(VectorLoopsTest, TheStretchGivesThePlainBytesInEveryPart) {
  struct Case {
    int width, height;  // the window
  };
  // The 5:4 and 16:9 displays the picture is stretched onto, a shrink, and
  // an odd size.
  const Case cases[] = {{1280, 1024}, {1440, 1080}, {800, 600}, {1031, 770}};
  const int sw = 1024, sh = 768;
  const std::vector<uint32_t> source = Pixels(random_, static_cast<size_t>(sw) * sh);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    const std::vector<uint32_t> blank(static_cast<size_t>(c.width) * c.height, 0);
    auto stretch = [&](std::vector<uint32_t>& out, const platform::WarpPart& part) {
      platform::StretchBilinear(
          reinterpret_cast<const uint8_t*>(source.data()), sw * 4, sw, sh, c.width, c.height, part,
          reinterpret_cast<uint8_t*>(out.data() + part.top * c.width + part.left), c.width * 4);
    };
    const platform::WarpPart all{0, 0, c.width, c.height};
    ExpectSameBytes(
        blank, [&](std::vector<uint32_t>& out) { stretch(out, all); }, "whole");
    std::vector<uint32_t> whole = blank;
    stretch(whole, all);
    for (const platform::WarpPart& part :
         {platform::WarpPart{101, 77, 333, 301}, platform::WarpPart{c.width - 9, 0, c.width, 5}}) {
      std::vector<uint32_t> parted = blank;
      stretch(parted, part);
      size_t differ = 0;
      for (int y = part.top; y < part.bottom; ++y) {
        for (int x = part.left; x < part.right; ++x)
          differ += parted[y * c.width + x] != whole[y * c.width + x];
      }
      EXPECT_EQ(differ, 0u) << "part at " << part.left << "," << part.top;
    }
  }
  // A window of the picture's size shows it as it is.
  std::vector<uint32_t> same(static_cast<size_t>(sw) * sh, 0);
  platform::StretchBilinear(reinterpret_cast<const uint8_t*>(source.data()), sw * 4, sw, sh, sw, sh,
                            platform::WarpPart{0, 0, sw, sh}, reinterpret_cast<uint8_t*>(same.data()),
                            sw * 4);
  EXPECT_EQ(same, source);
}

}  // namespace
