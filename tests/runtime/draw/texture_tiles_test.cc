// Texture tiles on the recording device: the tiling, the formats, the
// repeated edge texels, the filters, and clipped, whole and culled quads.
#include "runtime/draw/texture_tiles.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/headless/headless_render_device.h"
#include "runtime/core/app_globals.h"
#include "runtime/core/matrix.h"
#include "runtime/render/renderer.h"

namespace {

TEST(TextureTilePlanTest, TheTable) {
  struct Case {
    int width, height;
    bool square;
    std::vector<TextureTilePlan> tiles;
    // The limits stand last so that a row of the table can leave them out and take 512 by 512.
    int32_t max_width = 512;
    int32_t max_height = 512;
  };
  // A tile covers what its size allows and the rest goes to the next one; a size is rounded up to
  // a power of two. 600 splits into 512 + 88, and 88 needs 128, or 512 when tiles must be square,
  // because 300 rows need 512. In the 200 x 300 case the width needs 256 and the height takes the
  // same side, although its own limit is 128, so the rows split into 256 and 44.
  const Case cases[] = {
      // Square tiles take the larger side when the limits differ.
      {600,
       300,
       true,
       {{RECT{0, 0, 512, 300}, 512, 512}, {RECT{512, 0, 600, 300}, 512, 512}},
       256,
       512},
      {200, 300, true, {{RECT{0, 0, 200, 256}, 256, 256}, {RECT{0, 256, 200, 300}, 256, 256}}, 512, 128},
      {600, 300, false, {{RECT{0, 0, 512, 300}, 512, 512}, {RECT{512, 0, 600, 300}, 128, 512}}},
      {600, 300, true, {{RECT{0, 0, 512, 300}, 512, 512}, {RECT{512, 0, 600, 300}, 512, 512}}},
      {1100,
       300,
       false,
       {{RECT{0, 0, 512, 300}, 512, 512},
        {RECT{512, 0, 1024, 300}, 512, 512},
        {RECT{1024, 0, 1100, 300}, 128, 512}}},
      {20, 700, false, {{RECT{0, 0, 20, 512}, 32, 512}, {RECT{0, 512, 20, 700}, 32, 256}}},
  };
  for (const Case& c : cases) {
    TextureLimits limits;
    limits.square_only = c.square;
    limits.max_width = c.max_width;
    limits.max_height = c.max_height;
    std::vector<TextureTilePlan> plan = PlanTextureTiles(c.width, c.height, limits);
    // This has to stop the test on a mismatch, because the loop below indexes the expected tiles
    // by the size of the plan.
    ASSERT_EQ(plan.size(), c.tiles.size()) << c.width;
    for (size_t i = 0; i < plan.size(); ++i) {
      EXPECT_EQ(plan[i].covered, c.tiles[i].covered) << c.width << " tile " << i;
      EXPECT_EQ(plan[i].tile_width, c.tiles[i].tile_width) << c.width << " tile " << i;
      EXPECT_EQ(plan[i].tile_height, c.tiles[i].tile_height) << c.width << " tile " << i;
    }
  }
}

// The drawing code finds its device and texture limits in globals, so the fixture points them at
// its own recording device. Tests may change the formats freely, since SetUp writes them again
// before the next test.
class TextureTilesTest : public ::testing::Test {
 protected:
  // The reset comes first so that the settings below are the last ones written. If the device does
  // not open, the assertion leaves SetUp and the test body is not run.
  void SetUp() override {
    ResetAppGlobals();
    ASSERT_TRUE(device_.Open(1, true));
    Renderer3D = 1;
    Direct3DDevice = &device_;
    AlphaTextureFormat = platform::TextureFormat::kArgb8888;
    OpaqueTextureFormatPresent = 1;
    MinTextureWidth = MinTextureHeight = 32;
    MaxTextureWidth = MaxTextureHeight = 512;
    SquareTexturesOnly = 0;
  }
  // The device is a member and dies with the fixture, so the global pointer must not outlive it.
  // Images local to a test body are destroyed before this runs, while the device is still in
  // place.
  void TearDown() override {
    Direct3DDevice = nullptr;
    Renderer3D = 0;
  }
  // Fills the image byte by byte, so x counts bytes and not pixels. In a 32-bit image the first
  // byte of a pixel is 4x + 16y + 1 modulo 256, which is odd; no pixel can therefore be mistaken
  // for an empty texel of 0. A failed assertion leaves this helper but not the calling test.
  void MakeImage(CSMImage& image, int width, int height, int bits) {
    image.width_ = width;
    image.height_ = height;
    image.bits_per_pixel_ = bits;
    ASSERT_TRUE(image.AllocPixels());
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width * image.BytesPerPixel(); ++x)
        image.Row(y)[x] = static_cast<uint8_t>(x + 16 * y + 1);
    }
  }
  platform::HeadlessRenderDevice device_;
};

TEST_F(TextureTilesTest, FormatsFollowTheDevice) {
  CSMImage rgb, keyed, argb;
  MakeImage(rgb, 4, 4, 24);
  MakeImage(keyed, 4, 4, 24);
  keyed.colour_key_on_ = true;
  MakeImage(argb, 4, 4, 32);
  // With a 32-bit alpha format even an image without alpha takes that format, although the opaque
  // one is present.
  EXPECT_EQ(ChooseTileFormat(rgb), platform::TextureFormat::kArgb8888);
  AlphaTextureFormat = platform::TextureFormat::kArgb4444;
  // Once the alpha format has 16 bits, the plain 24-bit image moves to 5-6-5, which spends no bits
  // on alpha. The keyed image has 24 bits as well, but needs alpha for its transparent pixels.
  EXPECT_EQ(ChooseTileFormat(rgb), platform::TextureFormat::kRgb565);
  EXPECT_EQ(ChooseTileFormat(keyed), platform::TextureFormat::kArgb4444);
  EXPECT_EQ(ChooseTileFormat(argb), platform::TextureFormat::kArgb4444);
  // Without an opaque format the plain image falls back to the alpha format.
  OpaqueTextureFormatPresent = 0;
  EXPECT_EQ(ChooseTileFormat(rgb), platform::TextureFormat::kArgb4444);
}

TEST_F(TextureTilesTest, SixteenBitTilesHoldTheConvertedPixels) {
  AlphaTextureFormat = platform::TextureFormat::kArgb4444;
  CSMImage rgb, keyed;
  MakeImage(rgb, 2, 1, 24);
  MakeImage(keyed, 2, 1, 24);
  const uint8_t pixels[6] = {0xFF, 0x00, 0xFF,
                             0x10, 0x80, 0xF0};  // magenta, then blue 16, green 128, red 240
  // Both images get the same six bytes, one row of two pixels, so the colour key is what makes
  // their texels differ. This has to happen before the upload, which reads the pixels.
  std::memcpy(rgb.Row(0), pixels, 6);
  std::memcpy(keyed.Row(0), pixels, 6);
  keyed.colour_key_on_ = true;
  keyed.colour_key_ = 0xFF00FF;
  ASSERT_TRUE(rgb.UploadTextures());
  ASSERT_TRUE(keyed.UploadTextures());
  // Reads from row 0, so the texture's pitch plays no part; a texel takes two bytes.
  auto texel = [&](const CSMImage& image, int x) {
    const auto* texture = device_.texture(static_cast<CSMDeviceTexture*>(image.tiles_)->texture());
    EXPECT_NE(texture, nullptr);
    uint16_t v;
    std::memcpy(&v, &texture->pixels[2 * x], 2);
    return v;
  };
  EXPECT_EQ(device_.texture(static_cast<CSMDeviceTexture*>(rgb.tiles_)->texture())->format,
            platform::TextureFormat::kRgb565);
  EXPECT_EQ(texel(rgb, 0), 0xF81F);
  // Red 240 >> 3 = 30, green 128 >> 2 = 32 and blue 16 >> 3 = 2 pack to 0xF402.
  EXPECT_EQ(texel(rgb, 1), (0xF0 >> 3) << 11 | (0x80 >> 2) << 5 | (0x10 >> 3));
  EXPECT_EQ(texel(keyed, 0), 0x0000) << "the key is transparent";
  // Four bits a channel: alpha 15, red 15, green 8 and blue 1 give 0xFF81. Texel 2 below lies past
  // the two-pixel image, in the spare part of a texture at least 32 wide.
  EXPECT_EQ(texel(keyed, 1), 0xF000 | 0xF << 8 | 0x8 << 4 | 0x1);
  EXPECT_EQ(texel(keyed, 2), 0xF000 | 0xF << 8 | 0x8 << 4 | 0x1) << "the edge column repeats";
}

// An image of 30 x 20 leaves two columns and some rows of its texture spare. The first spare
// column and row hold a copy of the edge, so that linear filtering at the border blends with the
// edge colour and not with empty texels. What lies beyond stays 0, and the covered rectangle does
// not count the copies.
TEST_F(TextureTilesTest, TheEdgeRowAndColumnRepeatOnce) {
  CSMImage image;
  MakeImage(image, 30, 20, 32);
  ASSERT_TRUE(image.UploadTextures());
  ASSERT_NE(image.tiles_, nullptr);
  auto* tile = static_cast<CSMDeviceTexture*>(image.tiles_);
  EXPECT_EQ(tile->covered, (RECT{0, 0, 30, 20}));
  const auto* texture = device_.texture(tile->texture());
  ASSERT_NE(texture, nullptr);
  // The checks at columns 30 and 31 need a row of 32 texels; in a narrower texture they would read
  // something else.
  ASSERT_EQ(texture->width, 32);
  auto texel = [&](int x, int y) {
    uint32_t v;
    std::memcpy(&v, &texture->pixels[static_cast<size_t>(y) * texture->pitch + 4 * x], 4);
    return v;
  };
  auto pixel = [&](int x, int y) {
    uint32_t v;
    std::memcpy(&v, image.Row(y) + 4 * x, 4);
    return v;
  };
  EXPECT_EQ(texel(5, 5), pixel(5, 5));
  EXPECT_EQ(texel(5, 20), pixel(5, 19));
  EXPECT_EQ(texel(30, 5), pixel(29, 5));
  EXPECT_EQ(texel(31, 5), 0u);
  EXPECT_EQ(texel(5, 21), 0u);
  EXPECT_EQ(texel(30, 20), 0u) << "the corner is not repeated";
}

TEST_F(TextureTilesTest, FiltersAndClipping) {
  CSMImage image;
  MakeImage(image, 600, 300, 32);
  const RECT all{0, 0, 600, 300};
  CSMMatrix3 at;
  at.Translate(10, 20);
  ASSERT_TRUE(image.DrawToScreen(all, at, 255, nullptr));
  ASSERT_EQ(device_.draws().size(), 2u) << "one quad per tile";
  EXPECT_FALSE(device_.draws()[0].linear);
  EXPECT_EQ(device_.draws()[0].blend, platform::BlendMode::kBlend);
  // The list runs from the last tile made: the right-hand tile comes first.
  const auto& first = device_.draws()[0].vertices;
  ASSERT_EQ(first.size(), 6u);
  // The right-hand tile starts at image column 512, which the matrix moves to 522. The corner is
  // then placed half a pixel up and left, at (521.5, 19.5), the usual shift where pixel centres
  // lie on whole coordinates.
  EXPECT_FLOAT_EQ(first[0].x, 10 + 512 - 0.5f);
  EXPECT_FLOAT_EQ(first[0].y, 20 - 0.5f);
  // The last vertex is the bottom-right corner. The tile covers 88 of 128 columns and 300 of 512
  // rows, so u is 0.6875 and v about 0.586, not 1.
  EXPECT_FLOAT_EQ(first[5].u, 88.0f / 128);
  EXPECT_FLOAT_EQ(first[5].v, 300.0f / 512);
  EXPECT_EQ(first[0].color, 0xFFFFFFFFu);

  // The log grows with each draw, so it is cleared before index 0 is read again.
  device_.ClearLog();
  CSMMatrix3 half;
  // Half a pixel of offset puts screen pixels between texels, which turns linear filtering on; the
  // whole-number offset above left it off. The opacity of 128 goes into the alpha byte alone.
  half.Translate(10.5f, 20);
  ASSERT_TRUE(image.DrawToScreen(all, half, 128, nullptr));
  EXPECT_TRUE(device_.draws()[0].linear);
  EXPECT_EQ(device_.draws()[0].vertices[0].color, 0x80FFFFFFu);

  // Clipped to the left tile's part: the right tile crosses the clip and is
  // drawn as a fan of its clipped polygon; a clip missing a tile culls it.
  device_.ClearLog();
  // On screen the left tile spans 10 to 522 and the right one 522 to 610, so a clip ending at 530
  // cuts just the right one.
  RECT clip{0, 0, 530, 768};
  ASSERT_TRUE(image.DrawToScreen(all, at, 255, &clip));
  ASSERT_EQ(device_.draws().size(), 2u);
  for (const auto& v : device_.draws()[0].vertices) EXPECT_LE(v.x, 530);
  EXPECT_EQ(device_.draws()[1].vertices.size(), 6u) << "the left tile lies inside: a strip";
  device_.ClearLog();
  // A clip ending at 300 lies wholly left of the right-hand tile, so one draw is left.
  RECT left{0, 0, 300, 768};
  ASSERT_TRUE(image.DrawToScreen(all, at, 255, &left));
  EXPECT_EQ(device_.draws().size(), 1u);

  // A failed draw makes the tiles again at the next draw.
  device_.FailOperation("DrawTriangles");
  EXPECT_FALSE(image.DrawToScreen(all, at, 255, nullptr));
  EXPECT_FALSE(image.textures_uploaded_);
}

TEST_F(TextureTilesTest, TheBumpEffectDrawsOneDisplacedTexture) {
  CSMImage image;
  MakeImage(image, 600, 300, 32);
  // Enabling makes no map yet; the first draw uploads the image and makes it then.
  image.EnableBumpEffect();
  const RECT all{0, 0, 600, 300};
  CSMMatrix3 at;
  ASSERT_TRUE(image.DrawToScreen(all, at, 255, nullptr));
  ASSERT_NE(image.bump_map_, nullptr) << "the upload makes the map";
  // One texture of the image's own size, drawn as it is (no blending).
  ASSERT_NE(image.tiles_, nullptr);
  EXPECT_EQ(image.tiles_->next, nullptr);
  auto* tile = static_cast<CSMDeviceTexture*>(image.tiles_);
  EXPECT_EQ(tile->covered, all);
  // The width is neither rounded to a power of two nor cut at the limit of 512. With no spare
  // texels, u reaches 1 at the right edge.
  EXPECT_EQ(tile->tile_width, 600);
  ASSERT_EQ(device_.draws().size(), 1u);
  EXPECT_EQ(device_.draws()[0].blend, platform::BlendMode::kNone);
  EXPECT_FLOAT_EQ(device_.draws()[0].vertices[5].u, 1.0f);
  // A copy, not a reference: the next draw writes to the same texture, and the old texels are
  // needed for the comparison.
  const std::vector<uint8_t> still = device_.texture(tile->texture())->pixels;
  EXPECT_EQ(std::memcmp(still.data(), image.Row(0), 600 * 4), 0) << "a zero matrix moves nothing";

  // A new matrix displaces the same texture again at the next draw.
  image.SetBumpMatrix(0.02f, 0, 0, 0.02f);
  ASSERT_TRUE(image.DrawToScreen(all, at, 255, nullptr));
  // The tile object is kept, so the pointer taken earlier may still be used on the next line.
  // After the effect is switched off the tiles are made anew and it is not used again.
  EXPECT_EQ(static_cast<CSMDeviceTexture*>(image.tiles_), tile);
  EXPECT_NE(device_.texture(tile->texture())->pixels, still);

  // Switched off, the image goes back to its ordinary tiles.
  image.DisableBumpEffect();
  device_.ClearLog();
  ASSERT_TRUE(image.DrawToScreen(all, at, 255, nullptr));
  EXPECT_EQ(device_.draws().size(), 2u);
  EXPECT_EQ(device_.draws()[0].blend, platform::BlendMode::kBlend);
}

TEST_F(TextureTilesTest, PremultipliedPixelsBlendWithOneAndFadeInEveryChannel) {
  CSMImage label;
  MakeImage(label, 8, 8, 32);
  label.premultiplied_pixels_ = true;
  const RECT all{0, 0, 8, 8};
  CSMMatrix3 at;
  ASSERT_TRUE(label.DrawToScreen(all, at, 128, nullptr));
  ASSERT_EQ(device_.draws().size(), 1u);
  EXPECT_EQ(device_.draws()[0].blend, platform::BlendMode::kPremultiplied);
  // The colours already contain their alpha, so an opacity of 128 has to scale all four channels.
  // A white vertex colour would fade the alpha alone and leave the picture too bright.
  EXPECT_EQ(device_.draws()[0].vertices[0].color, 0x80808080u);
  // The texels are the pixels as they are.
  const auto* texture = device_.texture(static_cast<CSMDeviceTexture*>(label.tiles_)->texture());
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(std::memcmp(texture->pixels.data(), label.Row(0), 32), 0);
  // Straight pixels keep the usual blend with a white vertex colour.
  device_.ClearLog();
  // The flag is changed without a new upload: the draw reads it to choose the blend mode and the
  // vertex colour.
  label.premultiplied_pixels_ = false;
  ASSERT_TRUE(label.DrawToScreen(all, at, 128, nullptr));
  EXPECT_EQ(device_.draws()[0].blend, platform::BlendMode::kBlend);
  EXPECT_EQ(device_.draws()[0].vertices[0].color, 0x80FFFFFFu);
}

TEST_F(TextureTilesTest, PixelsPremultipliedInPlaceAreMarkedAndNotMultipliedAgain) {
  CSMImage image;
  MakeImage(image, 4, 4, 32);
  const uint8_t before = image.Row(1)[2];
  image.Row(1)[3] = 128;  // one pixel half transparent
  ASSERT_TRUE(image.PremultiplyPixels());
  // The byte is 2 + 16 + 1 = 19, so the product is 2432 and (2432 + 9 + 1) / 256 = 9, the same as
  // 2432 / 255 rounded down, without dividing by 255.
  const int product = before * 128;
  EXPECT_EQ(image.Row(1)[2], (product + product / 256 + 1) / 256);
  EXPECT_TRUE(image.premultiplied_pixels_);
  const uint8_t once = image.Row(1)[2];
  // Multiplying again would turn 9 into 4.
  ASSERT_TRUE(image.PremultiplyPixels());  // marked: not a second time
  EXPECT_EQ(image.Row(1)[2], once);
  // The software path's copy takes the pixels as they are.
  ASSERT_TRUE(image.MakePremultipliedCopy());
  // The pitch skips row 0, so this is the same byte of row 1 as above.
  EXPECT_EQ(image.premultiplied_[image.premultiplied_pitch_ + 2], once);
  image.Free();
  // Free clears the mark too, so pixels allocated later in this image do not count as already
  // multiplied.
  EXPECT_FALSE(image.premultiplied_pixels_);
}

TEST_F(TextureTilesTest, ASheetLargerThanOneTextureIsNotBatched) {
  CSMImage sheet;
  MakeImage(sheet, 600, 100, 32);
  sheet.DefineSpriteCells(6, 1, 4);
  // A batch draws from one texture, and 600 columns do not fit in 512.
  EXPECT_FALSE(sheet.PrepareSpriteBatch());
  CSMImage small;
  MakeImage(small, 100, 60, 32);
  small.DefineSpriteCells(3, 2, 1);
  ASSERT_TRUE(small.PrepareSpriteBatch());
  CSMMatrix3 m;
  small.AddSpriteQuad(0xFFFFFF, m, 1, 255);
  ASSERT_TRUE(small.FlushSpriteBatch(nullptr, 2));
  ASSERT_EQ(device_.draws().size(), 1u);
  const auto& draw = device_.draws()[0];
  EXPECT_EQ(draw.blend, platform::BlendMode::kAdd);
  // The batch filters linearly even under an identity matrix, where DrawToScreen would not.
  EXPECT_TRUE(draw.linear);
  ASSERT_EQ(draw.vertices.size(), 6u);
  // Cells are 32 wide with gaps of 2, so cell 1 starts at column 34 of a texture 128 wide.
  EXPECT_FLOAT_EQ(draw.vertices[1].u, 34.0f / 128) << "cell 1 in units of the one tile";
}

}  // namespace
