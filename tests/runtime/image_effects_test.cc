// Box blur, shadow, glow, glyph blits, sprite-sheet cells and sprite batches.
#include "runtime/image_effects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "runtime/app_globals.h"
#include "runtime/matrix.h"
#include "runtime/polygon_clip.h"
#include "runtime/renderer.h"

namespace {

// Returns void because ASSERT_TRUE can only be used in a void function; a failed allocation ends
// this helper, not the test that called it. Only the width * (bits / 8) pixel bytes of each row
// are cleared, so row padding is not set here.
void MakeImage(CSMImage& image, int width, int height, int bits) {
  image.width_ = width;
  image.height_ = height;
  image.bits_per_pixel_ = bits;
  ASSERT_TRUE(image.AllocPixels());
  for (int y = 0; y < height; ++y) std::memset(image.Row(y), 0, static_cast<size_t>(width) * (bits / 8));
}

// Reads the last byte of the pixel: offset x * 4 + 3 for 32 bits. An 8-bit pixel has just the one
// byte, so the same helper reads the glow masks.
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
  // The blur spreads by the radius on each side, so a 1 x 1 source with radius 1 needs 1 + 2 * 1 =
  // 3 pixels each way.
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
  // Byte 4 of row 1 is the blue of the centre pixel. The source has 0x30 there, so the 0 left by
  // MakeImage shows that blue was not copied.
  EXPECT_EQ(blurred.Row(1)[4], 0) << "colour bytes stay";
}

TEST(EffectsTest, ShadowAndGlowScaleTheBlurredAlpha) {
  CSMImage source;
  MakeImage(source, 1, 1, 32);
  source.Fill(0xFFFFFFFF);
  CSMImage shadow;
  MakeImage(shadow, 3, 3, 32);
  ASSERT_TRUE(MakeShadowImage(source, 1, shadow, RECT{0, 0, 1, 1}, 200));
  // The blurred alpha 28 is scaled by 200 / 255 and truncated, which gives 21.
  EXPECT_EQ(Alpha(shadow, 1, 1), 200 * 28 / 255);

  struct Case {
    int strength;
    int fill;
    int centre;
  };
  // With a fill of 0 the centre follows 28 * strength / 2: 4 gives 56, and 40 would give 560,
  // which is held at 255. With a non-zero fill the centre takes the fill value instead.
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
  // Placed at column 2, row 1 of a page four pixels wide, the glyph's third column (20 and 0)
  // falls outside and is clipped. Coverage becomes alpha, so glyph[1] = 10 lands at (3, 1) and
  // glyph[3] = 30 at (2, 2).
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
  // The 8-bit image is refused even though a 3 x 2 glyph fits into its 4 x 3 pixels.
  EXPECT_FALSE(BlitGlyphMask(glyph, 3, 3, 2, 0, false, 0, 0, mask));
}

TEST(SpriteSheetTest, CellsAndGaps) {
  // Cells lie two pixels apart: (100 - 2 * 2) / 3 = 32 and (60 - 2) / 2 = 29. Columns therefore
  // start at x 0, 34 and 68, and rows at y 0 and 31.
  SpriteSheetCell cell = SpriteCellSize(100, 60, 3, 2);
  EXPECT_EQ(cell.width, 32);
  EXPECT_EQ(cell.height, 29);

  CSMImage sheet;
  MakeImage(sheet, 100, 60, 32);
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 100; ++x) {
      // Each pixel holds its own coordinates, so a copied pixel shows where it came from.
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

TEST(SpriteBatchTest, TheQueueGrowsByDoublingAndKeepsItsVertices) {
  Renderer3D = 0;
  CSMImage sheet;
  MakeImage(sheet, 100, 60, 32);
  sheet.DefineSpriteCells(3, 2, 1);
  EXPECT_EQ(sheet.sprite_cell_count_, 6);
  EXPECT_EQ(sheet.sprite_vertex_capacity_, 6);
  ASSERT_TRUE(sheet.PrepareSpriteBatch());
  // A sprite takes six vertices. The third needs 18 and doubles 12 to 24, the fourth fills those
  // 24 exactly, and the fifth needs 30 and doubles again to 48.
  const int expected[] = {6, 12, 24, 24, 48};
  for (int i = 0; i < 5; ++i) {
    CSMMatrix3 m;
    m.Translate(static_cast<float>(10 * i), 0);
    sheet.AddSpriteQuad(0x0000FF, m, 4, 128);
    EXPECT_EQ(sheet.sprite_vertex_capacity_, expected[i]) << i;
    EXPECT_EQ(sheet.sprite_queued_vertices_, 6 * (i + 1));
  }
  // The pointer is taken after the last add, since growing the queue may move it. Checking all
  // five sprites then shows that the earlier ones survived each growth.
  const auto* vertices = static_cast<const ScreenVertex*>(sheet.sprite_vertices_);
  for (int i = 0; i < 5; ++i) {
    // Bottom-left, top-left, top-right; bottom-right, bottom-left, top-right
    // of cell 4 (column 1, row 1: x 34, y 31 in the sheet).
    const ScreenVertex* sprite = vertices + 6 * i;
    EXPECT_EQ(sprite[1].x, 10.0f * i - 0.5f);
    EXPECT_EQ(sprite[0].y, 29 - 0.5f);
    EXPECT_EQ(sprite[2].x, 10.0f * i + 32 - 0.5f);
    EXPECT_EQ(sprite[1].u, 34);
    EXPECT_EQ(sprite[1].v, 31);
    EXPECT_EQ(sprite[0].diffuse, 0x80FF0000u) << "red tint from 0x00BBGGRR";
  }
  // A cell outside the sheet is not queued.
  sheet.AddSpriteQuad(0, CSMMatrix3(), 6, 255);
  EXPECT_EQ(sheet.sprite_queued_vertices_, 30);
}

TEST(SpriteBatchTest, SpritesAreComposedOnTheSoftwarePath) {
  Renderer3D = 0;
  std::vector<uint32_t> picture(static_cast<size_t>(kPictureWidth) * kPictureHeight, 0xFF000000);
  // The back buffer points into the vector's memory, so the vector must outlive both flushes. The
  // global is cleared at the end because that memory goes away with the test.
  SoftwareBackBuffer = {reinterpret_cast<uint8_t*>(picture.data()), kPictureWidth * 4};
  CSMImage sheet;
  MakeImage(sheet, 22, 10, 32);  // two cells of 10 x 10
  sheet.Fill(0xFFFFFFFF);
  sheet.DefineSpriteCells(2, 1, 2);
  ASSERT_TRUE(sheet.PrepareSpriteBatch());
  CSMMatrix3 m;
  // The 10 x 10 cell now covers 100 to 109 each way, so column 105 is inside it and column 110 is
  // the first one outside.
  m.Translate(100, 100);
  sheet.AddSpriteQuad(0x0000FF, m, 1, 255);
  ASSERT_TRUE(sheet.FlushSpriteBatch(nullptr, 6));
  EXPECT_EQ(picture[105 * kPictureWidth + 105], 0xFFFF0000u) << "white tinted red";
  EXPECT_EQ(picture[105 * kPictureWidth + 110], 0xFF000000u);
  // Added: red plus a half green.
  sheet.PrepareSpriteBatch();
  sheet.AddSpriteQuad(0x00FF00, m, 0, 128);
  ASSERT_TRUE(sheet.FlushSpriteBatch(nullptr, 2));
  // The green added is 255 * 128 / 255 = 128 = 0x80, on top of the red 0xFF that the first flush
  // left in the picture.
  EXPECT_EQ(picture[105 * kPictureWidth + 105], 0xFFFF8000u);
  SoftwareBackBuffer = {};
}

}  // namespace
