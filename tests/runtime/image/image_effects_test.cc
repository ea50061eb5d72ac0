// Box blur, shadow, glow, glyph blits, sprite-sheet cells and sprite batches.
#include "runtime/image/image_effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "runtime/core/app_globals.h"
#include "runtime/core/matrix.h"
#include "runtime/draw/polygon_clip.h"
#include "runtime/render/renderer.h"
#include "runtime/core/vector.h"

namespace {

void MakeImage(CSMImage& image, int width, int height, int bits) {
  image.width_ = width;
  image.height_ = height;
  image.bits_per_pixel_ = bits;
  ASSERT_TRUE(image.AllocPixels());
  for (int y = 0; y < height; ++y) std::memset(image.Row(y), 0, static_cast<size_t>(width) * (bits / 8));
}

uint8_t Alpha(const CSMImage& image, int x, int y) {
  return image.Row(y)[x * image.BytesPerPixel() + image.BytesPerPixel() - 1];
}

TEST(BoxBlurTest, TheNumbers) {
  // Radius 0 copies the values.
  uint8_t source[6] = {1, 2, 3, 4, 5, 6};
  uint8_t dest[6] = {};
  ASSERT_TRUE(BoxBlur(RECT{0, 0, 3, 2}, source, 3, 1, dest, 3, 1, 0));
  EXPECT_EQ(std::vector<uint8_t>(dest, dest + 6), std::vector<uint8_t>(source, source + 6));

  // One opaque pixel, radius 1: 85 after the horizontal pass, 28 over 3 x 3.
  uint8_t one[1] = {255};
  uint8_t first[9] = {};
  ASSERT_TRUE(BoxBlur(RECT{0, 0, 1, 1}, one, 1, 1, first, 3, 1, 1));
  for (int i = 0; i < 9; ++i) EXPECT_EQ(first[i], 28) << i;

  // 32-bit pixels: only the last byte of each pixel takes part.
  CSMImage image;
  MakeImage(image, 1, 1, 32);
  image.Fill(0xFF102030);
  CSMImage blurred;
  MakeImage(blurred, 3, 3, 32);
  ASSERT_TRUE(
      BoxBlur(RECT{0, 0, 1, 1}, image.pixels_, image.pitch_, 4, blurred.pixels_, blurred.pitch_, 4, 1));
  EXPECT_EQ(Alpha(blurred, 0, 0), 28);
  EXPECT_EQ(blurred.Row(1)[4], 0) << "colour bytes stay";
}

TEST(EffectsTest, ShadowAndGlowScaleTheBlurredAlpha) {
  CSMImage source;
  MakeImage(source, 1, 1, 32);
  source.Fill(0xFFFFFFFF);
  CSMImage shadow;
  MakeImage(shadow, 3, 3, 32);
  ASSERT_TRUE(MakeShadowImage(source, 1, shadow, RECT{0, 0, 1, 1}, 200));
  EXPECT_EQ(Alpha(shadow, 1, 1), 200 * 28 / 255);

  struct Case {
    int strength;
    int fill;
    int centre;
  };
  const Case cases[] = {{2, 0, 28}, {4, 0, 56}, {40, 0, 255}, {2, 255, 255}, {2, 100, 100}};
  for (const Case& c : cases) {
    CSMImage glow;
    MakeImage(glow, 3, 3, 8);
    ASSERT_TRUE(MakeGlowImage(source, glow, RECT{0, 0, 1, 1}, 1, c.strength, c.fill));
    EXPECT_EQ(Alpha(glow, 1, 1), c.centre) << c.strength << " " << c.fill;
  }

  CSMImage small;
  MakeImage(small, 2, 2, 32);
  EXPECT_FALSE(MakeShadowImage(source, 1, small, RECT{0, 0, 1, 1}, 200)) << "too small for the blur";
  CSMImage rgb;
  MakeImage(rgb, 3, 3, 24);
  EXPECT_FALSE(MakeShadowImage(source, 1, rgb, RECT{0, 0, 1, 1}, 200)) << "24-bit destinations are refused";
  EXPECT_FALSE(MakeGlowImage(rgb, shadow, RECT{0, 0, 1, 1}, 1, 2, 0)) << "24-bit sources are refused";
  EXPECT_FALSE(MakeShadowImage(source, 1, shadow, RECT{0, 0, 2, 1}, 200)) << "a rectangle outside the source";
}

TEST(EffectsTest, GlyphBlitsFillAlphaAndColourInsideTheImage) {
  CSMImage page;
  MakeImage(page, 4, 3, 32);
  const uint8_t glyph[2 * 3] = {0, 10, 20, 30, 40, 0};
  ASSERT_TRUE(BlitGlyphMask(glyph, 3, 3, 2, 1, true, 0x00112233, 2, page));
  EXPECT_EQ(Alpha(page, 2, 1), 0);
  EXPECT_EQ(page.Row(1)[2 * 4], 0) << "no coverage, no colour";
  EXPECT_EQ(Alpha(page, 3, 1), 10);
  EXPECT_EQ(page.Row(1)[3 * 4], 0x11) << "blue from 0x00BBGGRR";
  EXPECT_EQ(page.Row(1)[3 * 4 + 2], 0x33);
  EXPECT_EQ(Alpha(page, 2, 2), 30);
  EXPECT_EQ(Alpha(page, 3, 2), 40);
  CSMImage mask;
  MakeImage(mask, 4, 3, 8);
  EXPECT_FALSE(BlitGlyphMask(glyph, 3, 3, 2, 0, false, 0, 0, mask));
}

TEST(SpriteSheetTest, CellsAndGaps) {
  SpriteSheetCell cell = SpriteCellSize(100, 60, 3, 2);
  EXPECT_EQ(cell.width, 32);
  EXPECT_EQ(cell.height, 29);

  CSMImage sheet;
  MakeImage(sheet, 100, 60, 32);
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 100; ++x) {
      const uint32_t value = static_cast<uint32_t>(y << 8 | x);
      std::memcpy(sheet.Row(y) + 4 * x, &value, 4);
    }
  }
  PadSpriteSheetCells(2, sheet, 3);
  EXPECT_TRUE(sheet.sprite_gaps_filled_);
  auto at = [&](int x, int y) {
    uint32_t v;
    std::memcpy(&v, sheet.Row(y) + 4 * x, 4);
    return v;
  };
  EXPECT_EQ(at(10, 29), at(10, 28)) << "first gap row repeats the cell above";
  EXPECT_EQ(at(10, 30), at(10, 31)) << "second gap row repeats the cell below";
  EXPECT_EQ(at(32, 5), at(31, 5));
  EXPECT_EQ(at(33, 5), at(34, 5));
  EXPECT_EQ(at(66, 5), at(65, 5));
  EXPECT_EQ(at(67, 5), at(68, 5));
}

// More sprites than the first queue holds: every one lands where its
// transform puts it, with the texels of its own cell.
TEST(SpriteBatchTest, EverySpriteOfALongQueueIsDrawnFromItsCell) {
  Renderer3D = 0;
  std::vector<uint32_t> picture(static_cast<size_t>(kPictureWidth) * kPictureHeight, 0xFF000000);
  SoftwareBackBuffer = {reinterpret_cast<uint8_t*>(picture.data()), kPictureWidth * 4};
  // Cells of 32 x 29 with 2-pixel gaps: blue everywhere, green in cell 4
  // (column 1, row 1 at x 34, y 31).
  CSMImage sheet;
  MakeImage(sheet, 100, 60, 32);
  sheet.Fill(0xFFFF0000);
  for (int y = 31; y < 60; ++y)
    for (int x = 34; x < 66; ++x) std::memcpy(sheet.Row(y) + 4 * x, "\x00\xff\x00\xff", 4);
  sheet.DefineSpriteCells(3, 2, 1);
  ASSERT_TRUE(sheet.PrepareSpriteBatch());
  constexpr int kSprites = 25;
  for (int i = 0; i < kSprites; ++i) {
    CSMMatrix3 m;
    m.Translate(static_cast<float>(40 * i), 100);
    sheet.AddSpriteQuad(0xFFFFFF, m, 4, 255);
  }
  // A cell outside the sheet is not queued.
  CSMMatrix3 below;
  below.Translate(0, 400);
  sheet.AddSpriteQuad(0xFFFFFF, below, 6, 255);
  ASSERT_TRUE(sheet.FlushSpriteBatch(nullptr, 6));
  auto at = [&](int x, int y) { return picture[static_cast<size_t>(y) * kPictureWidth + x]; };
  for (int i = 0; i < kSprites; ++i) {
    const int left = 40 * i;
    EXPECT_EQ(at(left + 2, 102), 0xFF00FF00u) << "sprite " << i;
    EXPECT_EQ(at(left + 29, 126), 0xFF00FF00u) << "sprite " << i;
    EXPECT_EQ(at(left + 36, 114), 0xFF000000u) << "nothing between sprites " << i;
    EXPECT_EQ(at(left + 16, 96), 0xFF000000u) << "nothing above sprite " << i;
  }
  EXPECT_EQ(at(16, 414), 0xFF000000u);
  SoftwareBackBuffer = {};
}

TEST(SpriteBatchTest, SpritesAreComposedOnTheSoftwarePath) {
  Renderer3D = 0;
  std::vector<uint32_t> picture(static_cast<size_t>(kPictureWidth) * kPictureHeight, 0xFF000000);
  SoftwareBackBuffer = {reinterpret_cast<uint8_t*>(picture.data()), kPictureWidth * 4};
  CSMImage sheet;
  MakeImage(sheet, 22, 10, 32);  // two cells of 10 x 10
  sheet.Fill(0xFFFFFFFF);
  sheet.DefineSpriteCells(2, 1, 2);
  ASSERT_TRUE(sheet.PrepareSpriteBatch());
  CSMMatrix3 m;
  m.Translate(100, 100);
  sheet.AddSpriteQuad(0x0000FF, m, 1, 255);
  ASSERT_TRUE(sheet.FlushSpriteBatch(nullptr, 6));
  EXPECT_EQ(picture[105 * kPictureWidth + 105], 0xFFFF0000u) << "white tinted red";
  EXPECT_EQ(picture[105 * kPictureWidth + 110], 0xFF000000u);
  // Added: red plus a half green.
  sheet.PrepareSpriteBatch();
  sheet.AddSpriteQuad(0x00FF00, m, 0, 128);
  ASSERT_TRUE(sheet.FlushSpriteBatch(nullptr, 2));
  EXPECT_EQ(picture[105 * kPictureWidth + 105], 0xFFFF8000u);
  SoftwareBackBuffer = {};
}

}  // namespace

namespace {

TEST(BevelTest, DarkensTheLowerRightAndLightensTheUpperLeftOfAShape) {
  // A grey square inside a transparent frame.
  CSMImage image;
  MakeImage(image, 24, 24, 32);
  for (int y = 4; y < 20; ++y)
    for (int x = 4; x < 20; ++x) std::memcpy(image.Row(y) + 4 * x, "\x80\x80\x80\xff", 4);
  image.ApplyInnerShadow(2);
  auto blue = [&](int x, int y) { return image.Row(y)[4 * x]; };
  EXPECT_LT(blue(19, 19), 0x80);  // next to the transparency below right
  EXPECT_GT(blue(4, 4), 0x80);    // next to the transparency above left
  EXPECT_EQ(blue(12, 12), 0x80);  // far from both
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      const bool inside = x >= 4 && x < 20 && y >= 4 && y < 20;
      ASSERT_EQ(Alpha(image, x, y), inside ? 255 : 0) << x << "," << y;
      if (!inside) {
        ASSERT_EQ(blue(x, y), 0) << "transparent pixels keep their colour";
      }
    }
  }
  // Other depths and negative radii change nothing.
  CSMImage mask;
  MakeImage(mask, 4, 4, 8);
  mask.Row(1)[1] = 200;
  mask.ApplyInnerShadow(2);
  EXPECT_EQ(mask.Row(1)[1], 200);
  image.ApplyInnerShadow(-1);
  EXPECT_LT(blue(19, 19), 0x80);
}

TEST(EraseQuadTest, ClearsTheAlphaInsideThePlacedRectangle) {
  CSMImage image;
  MakeImage(image, 16, 12, 32);
  auto fill = [&] {
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) std::memcpy(image.Row(y) + 4 * x, "\x10\x20\x30\xff", 4);
  };
  fill();
  // Identity: the crossings run from the left edge (truncated) to the right
  // edge (rounded up), both included, on every row from top to bottom.
  image.EraseQuad(RECT{2, 3, 6, 7}, CSMMatrix3());
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 16; ++x) {
      const bool erased = x >= 2 && x <= 6 && y >= 3 && y <= 7;
      ASSERT_EQ(Alpha(image, x, y), erased ? 0 : 255) << x << "," << y;
      ASSERT_EQ(image.Row(y)[4 * x + 1], 0x20) << "colour bytes stay";
    }
  }
  // Turned by 45 degrees about its centre: the middle goes, the corners of
  // the bounding box stay; a quad reaching past the image is cut to it.
  fill();
  CSMMatrix3 turn;
  turn.Translate(-8, -6);
  turn.Rotate(3.14159265f / 4);
  turn.Translate(8, 6);
  image.EraseQuad(RECT{4, 2, 12, 10}, turn);
  EXPECT_EQ(Alpha(image, 8, 6), 0);
  EXPECT_EQ(Alpha(image, 3, 1), 255);
  EXPECT_EQ(Alpha(image, 13, 11), 255);
  fill();
  image.EraseQuad(RECT{-20, -20, 40, 3}, CSMMatrix3());
  EXPECT_EQ(Alpha(image, 0, 0), 0);
  EXPECT_EQ(Alpha(image, 15, 3), 0);
  EXPECT_EQ(Alpha(image, 15, 4), 255);
}

TEST(FillPolygonTest, PaintsAndCutsMasksWithCoverageAtTheEdges) {
  CSMImage mask;
  MakeImage(mask, 10, 10, 8);
  const CSMVector2 square[4] = {{2, 2}, {8, 2}, {8, 8}, {2, 8}};
  mask.FillPolygon(square, 4, true);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      ASSERT_EQ(mask.Row(y)[x], (x >= 2 && x < 8 && y >= 2 && y < 8) ? 255 : 0) << x << "," << y;

  // Cut out a square shifted by half a pixel: its left and right columns
  // are half covered, so half of what was there stays.
  const CSMVector2 shifted[4] = {{3.5f, 3}, {6.5f, 3}, {6.5f, 6}, {3.5f, 6}};
  mask.FillPolygon(shifted, 4, false);
  EXPECT_EQ(mask.Row(4)[4], 0);
  EXPECT_EQ(mask.Row(4)[5], 0);
  EXPECT_NEAR(mask.Row(4)[3], 128, 1);
  EXPECT_NEAR(mask.Row(4)[6], 128, 1);
  EXPECT_EQ(mask.Row(4)[2], 255);
  EXPECT_EQ(mask.Row(2)[4], 255);

  // A triangle painted in, pointing either way round, covers the same.
  CSMImage a, b;
  MakeImage(a, 12, 12, 8);
  MakeImage(b, 12, 12, 8);
  const CSMVector2 clockwise[3] = {{1, 1}, {11, 4}, {3, 10}};
  const CSMVector2 anticlockwise[3] = {{3, 10}, {11, 4}, {1, 1}};
  a.FillPolygon(clockwise, 3, true);
  b.FillPolygon(anticlockwise, 3, true);
  int painted = 0;
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      ASSERT_EQ(a.Row(y)[x], b.Row(y)[x]) << x << "," << y;
      painted += a.Row(y)[x] == 255;
    }
  }
  EXPECT_GT(painted, 20);

  // Only 8-bit images, and at least two points.
  CSMImage colour;
  MakeImage(colour, 4, 4, 32);
  colour.FillPolygon(square, 4, true);
  EXPECT_EQ(Alpha(colour, 3, 3), 0);
  mask.FillPolygon(square, 1, true);
  EXPECT_EQ(mask.Row(4)[4], 0);
}

}  // namespace

TEST(BumpEffectTest, TheMapItsRectangleAndItsMatrix) {
  CSMImage tall, wide;
  MakeImage(tall, 100, 200, 32);
  MakeImage(wide, 200, 100, 24);
  tall.SetBumpMatrix(1, 2, 3, 4);
  EXPECT_EQ(tall.bump_matrix_[0], 0.0f) << "no bump map: the matrix stays";

  tall.EnableBumpEffect();
  ASSERT_TRUE(tall.CreateBumpMap());
  ASSERT_TRUE(wide.CreateBumpMap());
  const CSMBumpMap& map = *tall.bump_map_;
  EXPECT_EQ(map.Du(256, 256), 45);
  EXPECT_EQ(map.Dv(256, 256), 0);
  // Half the map's width from the centre the ripple has all but faded.
  EXPECT_LE(std::abs(map.Du(0, 256)), 3);
  EXPECT_LE(std::abs(map.Dv(0, 256)), 3);
  // 45 e^(-5d) cos(175 d) and sin(175 d), truncated, at d = 0.25.
  const double d = 0.25, fade = 45 * std::exp(-5 * d);
  EXPECT_EQ(map.Du(384, 256), static_cast<int>(std::trunc(fade * std::cos(175 * d))));
  EXPECT_EQ(map.Dv(384, 256), static_cast<int>(std::trunc(fade * std::sin(175 * d))));
  // The square map covers the longer side, centred on the shorter one.
  EXPECT_EQ(std::vector<float>(tall.uv_rect_, tall.uv_rect_ + 4), (std::vector<float>{0.25f, 0, 0.75f, 1}));
  EXPECT_EQ(std::vector<float>(wide.uv_rect_, wide.uv_rect_ + 4), (std::vector<float>{0, 0.25f, 1, 0.75f}));

  tall.SetBumpMatrix(0.5f, 0.25f, -0.25f, 0.5f);
  EXPECT_EQ(std::vector<float>(tall.bump_matrix_, tall.bump_matrix_ + 4),
            (std::vector<float>{0.5f, 0.25f, -0.25f, 0.5f}));
  tall.DisableBumpEffect();
  EXPECT_EQ(tall.bump_map_, nullptr);
  EXPECT_EQ(tall.bump_state_, 0);
}

TEST(BumpEffectTest, TheMatrixMovesPixelsAndZeroLeavesThem) {
  // 512 x 512: one bump texel per pixel; every pixel tells where it was.
  CSMImage image;
  MakeImage(image, 512, 512, 32);
  for (int y = 0; y < 512; ++y) {
    for (int x = 0; x < 512; ++x) {
      uint8_t* p = image.Row(y) + 4 * x;
      p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(x >> 8);
      p[2] = static_cast<uint8_t>(y), p[3] = static_cast<uint8_t>(y >> 8);
    }
  }
  ASSERT_TRUE(image.CreateBumpMap());
  std::vector<uint8_t> moved(static_cast<size_t>(image.pitch_) * 512);
  auto at = [&](int x, int y) {
    const uint8_t* p = moved.data() + static_cast<size_t>(y) * image.pitch_ + 4 * x;
    return std::pair<int, int>(p[0] | p[1] << 8, p[2] | p[3] << 8);
  };
  auto unchanged = [&] {
    for (int y = 0; y < 512; ++y)
      if (std::memcmp(moved.data() + static_cast<size_t>(y) * image.pitch_, image.Row(y), 512 * 4) != 0)
        return false;
    return true;
  };
  ASSERT_TRUE(DisplaceByBumpMap(image, 512, 512, moved.data(), image.pitch_));
  EXPECT_TRUE(unchanged()) << "a zero matrix moves nothing";
  // The centre holds du 45, dv 0: through 00 = 0.1 it samples
  // 0.1 x 45 / 127 of the texture's width further right (18.1 texels).
  image.SetBumpMatrix(0.1f, 0, 0, 0);
  ASSERT_TRUE(DisplaceByBumpMap(image, 512, 512, moved.data(), image.pitch_));
  EXPECT_FALSE(unchanged());
  EXPECT_EQ(at(256, 256), (std::pair<int, int>(274, 256)));
  // 01 = 0.1 moves it down instead; samples stay inside the image.
  image.SetBumpMatrix(0, 0, 0.1f, 0);
  ASSERT_TRUE(DisplaceByBumpMap(image, 512, 512, moved.data(), image.pitch_));
  EXPECT_EQ(at(256, 256), (std::pair<int, int>(256, 274)));
  image.SetBumpMatrix(0, 0, 50, 0);
  ASSERT_TRUE(DisplaceByBumpMap(image, 512, 512, moved.data(), image.pitch_));
  EXPECT_EQ(at(256, 256), (std::pair<int, int>(256, 511)));
  image.DisableBumpEffect();
  EXPECT_FALSE(DisplaceByBumpMap(image, 512, 512, moved.data(), image.pitch_))
      << "no map, nothing to move by";
}
