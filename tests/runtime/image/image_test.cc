/*
 * Checks CSMImage as a pixel container: allocation, filling, copying, colour transforms, hit
 * tests, hit masks, and the scratch buffer and row converter beside it. Most tests allocate with
 * Make, set known bytes through Fill or SetPixel and read them back with Pixel in stored order
 * (blue, green, red, alpha). Textures and the premultiplied copy are derived from the pixels, so
 * operations that change pixels must drop them. The scratch buffer is shared between calls, and
 * the tests that use it free it at the end.
 */
#include "runtime/image/image.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

// Makes an image with its own buffer.
void Make(CSMImage* image, int width, int height, int bpp) {
  // The fields come first because AllocPixels reads its sizes from them. The pixels are not given
  // a value here, so a test that compares them has to write them first.
  image->width_ = width;
  image->height_ = height;
  image->bits_per_pixel_ = bpp;
  ASSERT_TRUE(image->AllocPixels());
}

// Copies as many bytes as the depth has and leaves the rest zero, so a 24-bit pixel always reads
// back with a fourth byte of 0.
std::array<uint8_t, 4> Pixel(const CSMImage& image, int x, int y) {
  std::array<uint8_t, 4> out{};
  std::memcpy(out.data(), image.Row(y) + x * image.BytesPerPixel(), image.BytesPerPixel());
  return out;
}

// Takes four bytes whatever the depth; for a 24-bit image the fourth is ignored.
void SetPixel(CSMImage* image, int x, int y, std::array<uint8_t, 4> bytes) {
  std::memcpy(image->Row(y) + x * image->BytesPerPixel(), bytes.data(), image->BytesPerPixel());
}

// A derived-data marker: counts how many tiles are alive.
int live_tiles = 0;
// The image holds its tiles through the base type, so the overridden destructor is what makes the
// count fall when the image deletes them.
struct CountedTile : CSMImageTextures {
  CountedTile() { ++live_tiles; }
  ~CountedTile() override { --live_tiles; }
};

// Stands in for the renderer through which an image finds others by number. It does not own the
// images in its map, and it counts how often an image reports that it is going away.
struct FakeRenderer : CSMImageOwner {
  std::map<int, CSMImage*> images;
  int forgotten = 0;
  CSMImage* GetImage(int id) override {
    auto found = images.find(id);
    // An unknown number gives null, which the copy functions must turn into a plain false.
    return found == images.end() ? nullptr : found->second;
  }
  void ForgetImage(CSMImage*) override { ++forgotten; }
  CSMImage* CreateImage(int, int) override { return nullptr; }
};

// A new image has nothing to show, fill, save or draw from.
TEST(Image, NewImageIsEmpty) {
  CSMImage image;
  EXPECT_EQ(image.GetWidth(), 0);
  EXPECT_EQ(image.GetHeight(), 0);
  EXPECT_FALSE(image.Fill(0xFFFFFFFF));
  EXPECT_FALSE(image.ClearAlpha());
  EXPECT_FALSE(image.IsOpaqueAt(0, 0, 0, 0));
  EXPECT_EQ(image.CreateHitMask(nullptr, 0), nullptr);
  std::vector<uint8_t> bytes{1, 2, 3};
  EXPECT_FALSE(image.EncodeBMP(&bytes));
  // The three bytes put in beforehand are gone, so a failed encode clears the output and a caller
  // cannot mistake old contents for a result.
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(image.MakePremultipliedCopy());
}

// The pitch is width times bytes per pixel, rounded up to 32: 11 pixels of 24 bits need 33 bytes
// and get 64. A side may be 1 to 16384, and the depth 8, 24 or 32; 16 bits is refused.
TEST(Image, AllocPadsRowsTo32BytesAndChecksSizes) {
  struct Case {
    int width, height, bpp;
    int pitch;  // 0: refused
  } cases[] = {{1, 1, 8, 32},         {33, 2, 8, 64},   {3, 1, 24, 32},     {11, 1, 24, 64},
               {8, 1, 32, 32},        {9, 1, 32, 64},   {0, 5, 32, 0},      {5, 0, 32, 0},
               {-1, 5, 32, 0},        {5, 5, 16, 0},    {16385, 1, 32, 0},  {1, 16385, 32, 0},
               {16384, 1, 32, 65536}};
  for (const Case& c : cases) {
    CSMImage image;
    image.width_ = c.width;
    image.height_ = c.height;
    image.bits_per_pixel_ = c.bpp;
    EXPECT_EQ(image.AllocPixels(), c.pitch != 0) << c.width << "x" << c.height << "x" << c.bpp;
    // A refused allocation leaves pitch 0 and no buffer, so the image still looks empty.
    EXPECT_EQ(image.pitch_, c.pitch);
    EXPECT_EQ(image.pixels_ != nullptr, c.pitch != 0);
    if (image.pixels_ != nullptr) {
      EXPECT_EQ(reinterpret_cast<uintptr_t>(image.pixels_) % 32, 0u);
    }
  }
}

// Picture-sized buffers are mapped on their own: aligned, whole, and given
// back in any order among small ones.
TEST(Image, LargePixelBuffersAreAlignedWritableAndFreed) {
  // The sizes lie above, at and just below 2 MiB, plus one small one, so buffers from either side
  // of that size are obtained and released.
  for (size_t bytes : {size_t{3} << 20, size_t{2} << 20, (size_t{2} << 20) - 32, size_t{4096}}) {
    uint8_t* small = AllocPixelBuffer(64);
    uint8_t* buffer = AllocPixelBuffer(bytes);
    ASSERT_NE(buffer, nullptr) << bytes;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer) % 32, 0u) << bytes;
    // Touches the whole buffer, so a mapping shorter than requested would fault here and not in
    // some later test.
    std::memset(buffer, 0x5A, bytes);
    EXPECT_EQ(buffer[bytes - 1], 0x5A) << bytes;
    FreePixelBuffer(small);
    FreePixelBuffer(buffer);
  }
  // Freeing null is allowed.
  FreePixelBuffer(nullptr);
  CSMImage picture;
  // 1024 x 768 x 4 is exactly 3 MiB, the same as the first size above, this time through the
  // image.
  Make(&picture, 1024, 768, 32);
  EXPECT_TRUE(picture.Fill(0xFF000000));
  picture.Free();
  EXPECT_EQ(picture.pixels_, nullptr);
}

TEST(Image, FillByDepth) {
  CSMImage grey;
  Make(&grey, 3, 2, 8);
  // An 8-bit image keeps only the top byte of the value, the alpha.
  EXPECT_TRUE(grey.Fill(0x80FFFFFF));
  EXPECT_EQ(grey.Row(1)[2], 0x80);
  CSMImage colour;
  Make(&colour, 3, 2, 32);
  // Bits 16 to 23 of the value are stored first and the low byte third, so the low 0xFF ends up as
  // red. FillRect uses a different byte order.
  EXPECT_TRUE(colour.Fill(0xFF0000FF));  // opaque red
  EXPECT_EQ(Pixel(colour, 2, 1), (std::array<uint8_t, 4>{0x00, 0x00, 0xFF, 0xFF}));
  CSMImage rgb;
  Make(&rgb, 3, 2, 24);
  EXPECT_FALSE(rgb.Fill(0xFF0000FF));  // 24-bit pixels are not 4 bytes wide
  EXPECT_FALSE(rgb.ClearAlpha());
  EXPECT_FALSE(rgb.FillRect(RECT{0, 0, 3, 2}, 0));
  EXPECT_FALSE(rgb.SetPixelsFromRGB(rgb.pixels_, rgb.pitch_, true));
}

// Stale tiles or a stale premultiplied copy would keep showing the old picture, so each listed
// operation must discard both along with their flags.
TEST(Image, PixelOperationsDropDerivedData) {
  CSMImage image;
  Make(&image, 4, 4, 32);
  // Gives the image two linked tiles, so an operation that deleted only the head of the list would
  // leave live_tiles at 1.
  auto give_derived = [&] {
    image.tiles_ = new CountedTile;
    image.tiles_->next = new CountedTile;
    image.textures_uploaded_ = true;
    image.premultiplied_ = AllocPixelBuffer(4 * 4 * 5);
    image.premultiplied_valid_ = true;
  };
  // Three rows, one for each output channel in the order blue, green, red. A row holds the factors
  // for input blue, green and red, then an offset.
  const float identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
  CSMImage source;
  Make(&source, 4, 4, 32);
  // `source` has no set contents; that is fine because this test looks only at the derived data
  // and never at pixel values.
  std::vector<std::function<void()>> operations = {
      [&] { image.Fill(0); },
      [&] { image.ClearAlpha(); },
      [&] { image.FillRect(RECT{0, 0, 2, 2}, 0); },
      [&] { image.SetPixelsFromRGB(source.pixels_, source.pitch_, true); },
      [&] { image.CopyPixelsFromImage(source); },
      [&] { image.ColourTwistFromImage(source, identity); },
      [&] { image.ReleaseTextures(); },
  };
  for (size_t i = 0; i < operations.size(); ++i) {
    // The derived data has to be built anew for every operation, since the one before has just
    // dropped it.
    give_derived();
    operations[i]();
    EXPECT_EQ(live_tiles, 0) << i;
    EXPECT_EQ(image.tiles_, nullptr);
    EXPECT_FALSE(image.textures_uploaded_);
    EXPECT_FALSE(image.premultiplied_valid_);
    EXPECT_EQ(image.premultiplied_, nullptr);
  }
}

TEST(Image, KeyedTwentyFourBitConvertsToTransparentBlack) {
  CSMImage rgb;
  Make(&rgb, 2, 1, 24);
  SetPixel(&rgb, 0, 0, {0xFF, 0x00, 0xFF, 0});  // magenta: blue 255, green 0, red 255
  SetPixel(&rgb, 1, 0, {0x10, 0x20, 0x30, 0});
  // A colour key has red in bits 16 to 23 and blue in the low byte, the reverse of the value Fill
  // takes. Magenta reads the same both ways.
  rgb.colour_key_ = 0x00FF00FF;
  rgb.colour_key_on_ = true;
  CSMImage out;
  Make(&out, 2, 1, 32);
  out.colour_key_ = rgb.colour_key_;
  out.colour_key_on_ = true;
  ASSERT_TRUE(out.CopyPixelsFromImage(rgb));
  // A keyed pixel loses its colour along with its alpha, so no magenta can bleed in when the
  // picture is filtered. Other pixels get alpha 255.
  EXPECT_EQ(Pixel(out, 0, 0), (std::array<uint8_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(Pixel(out, 1, 0), (std::array<uint8_t, 4>{0x10, 0x20, 0x30, 0xFF}));
  // Without the key every pixel is opaque.
  out.colour_key_on_ = false;
  // The source's key is still on here, yet the pixel comes out opaque, so the destination's key
  // settings decide.
  ASSERT_TRUE(out.CopyPixelsFromImage(rgb));
  EXPECT_EQ(Pixel(out, 0, 0), (std::array<uint8_t, 4>{0xFF, 0x00, 0xFF, 0xFF}));
}

TEST(Image, CopyWorksOnTheCommonSize) {
  CSMImage small;
  Make(&small, 2, 2, 32);
  small.Fill(0xFF112233);
  CSMImage big;
  Make(&big, 5, 5, 32);
  big.Fill(0);
  ASSERT_TRUE(big.CopyPixelsFromImage(small));
  // The 2 x 2 corner is copied; (2, 1) lies just outside it and keeps its zero bytes.
  EXPECT_EQ(Pixel(big, 1, 1), (std::array<uint8_t, 4>{0x11, 0x22, 0x33, 0xFF}));
  EXPECT_EQ(Pixel(big, 2, 1), (std::array<uint8_t, 4>{0, 0, 0, 0}));
  ASSERT_TRUE(small.CopyPixelsFromImage(big));  // a larger source: only the destination's size
  CSMImage grey;
  Make(&grey, 2, 2, 8);
  EXPECT_FALSE(big.CopyPixelsFromImage(grey));  // 8-bit sources convert nothing
}

TEST(Image, CopyAndTwistFindTheSourceThroughTheRenderer) {
  FakeRenderer renderer;
  CSMImage source;
  Make(&source, 1, 1, 32);
  source.Fill(0x80332211);
  renderer.images[7] = &source;
  CSMImage image;
  Make(&image, 1, 1, 32);
  image.renderer_ = &renderer;
  // Number 8 is not in the map, so nothing is copied.
  EXPECT_FALSE(image.CopyPixelsFrom(8));
  ASSERT_TRUE(image.CopyPixelsFrom(7));
  EXPECT_EQ(Pixel(image, 0, 0), (std::array<uint8_t, 4>{0x33, 0x22, 0x11, 0x80}));
  // Blue is taken from input red and red from input blue. Alpha has no row in the matrix and is
  // carried over unchanged.
  const float swap_blue_red[12] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0};
  ASSERT_TRUE(image.ColourTwistFrom(7, swap_blue_red));
  EXPECT_EQ(Pixel(image, 0, 0), (std::array<uint8_t, 4>{0x11, 0x22, 0x33, 0x80}));
  image.Free();
  // Free has to tell the renderer once, so that it does not go on using an image without pixels.
  EXPECT_EQ(renderer.forgotten, 1);
  image.renderer_ = nullptr;
}

TEST(Image, ColourTwistRoundsAndSaturates) {
  CSMImage source;
  Make(&source, 4, 1, 32);
  SetPixel(&source, 0, 0, {10, 20, 30, 40});
  SetPixel(&source, 1, 0, {0, 0, 0, 255});
  SetPixel(&source, 2, 0, {200, 100, 50, 7});
  SetPixel(&source, 3, 0, {1, 3, 5, 0});
  CSMImage out;
  Make(&out, 4, 1, 32);
  const float identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
  ASSERT_TRUE(out.ColourTwistFromImage(source, identity));
  // Includes pixels with alpha 40 and 0, so the identity must not scale colour by alpha or clear
  // transparent pixels.
  for (int x = 0; x < 4; ++x) EXPECT_EQ(Pixel(out, x, 0), Pixel(source, x, 0));
  // Halves go to the even neighbour; results saturate at 0 and 255.
  const float m[12] = {0, 0, 0, 2.5f, 0, 0, 0, 3.5f, 2.0f, 0, 0, -300.0f};
  ASSERT_TRUE(out.ColourTwistFromImage(source, m));
  // The second pixel is black, so only the offsets count: 2.5 rounds to 2 and 3.5 to 4, both to
  // the even neighbour, and -300 stops at 0.
  EXPECT_EQ(Pixel(out, 1, 0), (std::array<uint8_t, 4>{2, 4, 0, 255}));
  const float brighten[12] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0};
  ASSERT_TRUE(out.ColourTwistFromImage(source, brighten));
  // Doubling 200, 100, 50 gives 400, 200, 100; the first stops at 255 and does not wrap to 144.
  EXPECT_EQ(Pixel(out, 2, 0), (std::array<uint8_t, 4>{255, 200, 100, 7}));
  // A 24-bit source goes through 32 bits with this image's key.
  CSMImage rgb;
  Make(&rgb, 1, 1, 24);
  SetPixel(&rgb, 0, 0, {9, 8, 7, 0});
  ASSERT_TRUE(out.ColourTwistFromImage(rgb, identity));
  EXPECT_EQ(Pixel(out, 0, 0), (std::array<uint8_t, 4>{9, 8, 7, 255}));
  // The stored bytes 9, 8, 7 are blue, green, red, so the matching key is 0x070809 with red on
  // top. The keyed pixel becomes all zero, and the identity matrix keeps it so.
  out.colour_key_ = 0x00070809;
  out.colour_key_on_ = true;
  ASSERT_TRUE(out.ColourTwistFromImage(rgb, identity));
  EXPECT_EQ(Pixel(out, 0, 0), (std::array<uint8_t, 4>{0, 0, 0, 0}));
}

TEST(Image, SetPixelsFromRgbHonoursOrientation) {
  const uint8_t rows[2][3] = {{1, 2, 3}, {4, 5, 6}};
  CSMImage image;
  Make(&image, 1, 2, 32);
  // With true the first source row becomes row 0; with false the source is bottom-up, so its last
  // row does. The source pitch of 3 is used as given, without padding, and alpha is set to 255.
  ASSERT_TRUE(image.SetPixelsFromRGB(&rows[0][0], 3, true));
  EXPECT_EQ(Pixel(image, 0, 0), (std::array<uint8_t, 4>{1, 2, 3, 255}));
  ASSERT_TRUE(image.SetPixelsFromRGB(&rows[0][0], 3, false));
  EXPECT_EQ(Pixel(image, 0, 0), (std::array<uint8_t, 4>{4, 5, 6, 255}));
}

TEST(Image, IsOpaqueAtLooksAtAHalfOpenSquare) {
  CSMImage image;
  Make(&image, 4, 4, 32);
  image.Fill(0x00000000);
  SetPixel(&image, 1, 1, {0, 0, 0, 200});
  // Radius 0 looks at the single pixel. Its alpha 200 must be greater than the threshold, not
  // equal to it.
  EXPECT_TRUE(image.IsOpaqueAt(1, 1, 100, 0));
  EXPECT_FALSE(image.IsOpaqueAt(1, 1, 200, 0));  // equal to the threshold
  // Points outside the image are not opaque, even with threshold 0.
  EXPECT_FALSE(image.IsOpaqueAt(-1, 1, 0, 0));
  EXPECT_FALSE(image.IsOpaqueAt(4, 0, 0, 0));
  EXPECT_TRUE(image.IsOpaqueAt(0, 0, 100, 2));   // looks at 0..1, 0..1
  EXPECT_TRUE(image.IsOpaqueAt(2, 2, 100, 1));   // looks at 1..2, 1..2
  EXPECT_FALSE(image.IsOpaqueAt(0, 0, 100, 1));  // looks at 0..0 only
  EXPECT_FALSE(image.IsOpaqueAt(3, 3, 100, 1));
}

// The square of radius r reaches from x - r to x + r - 1 on each axis; the
// one opaque pixel sits at (4, 4), so each row moves one edge past it on one
// axis only.
TEST(Image, IsOpaqueAtReachesEachEdgeOfItsRadiusOnEachAxis) {
  CSMImage image;
  // In a 9 x 9 image the widest square in the table runs from 0 to 8, so clipping at the border
  // never influences a result.
  Make(&image, 9, 9, 32);
  image.Fill(0x00000000);
  SetPixel(&image, 4, 4, {0, 0, 0, 200});
  struct Row {
    int x, y, radius;
    bool opaque;
  };
  // For example, (6, 4) with radius 2 looks at columns 4 to 7 and finds the pixel, while (7, 4)
  // looks at 5 to 8 and misses it. On the other side (3, 4) looks at 1 to 4 and (2, 4) only at 0
  // to 3.
  const Row rows[] = {
      {4, 4, 1, true},  {5, 4, 1, true},   // x - r reaches the pixel
      {6, 4, 1, false}, {3, 4, 1, false},  // x + r does not
      {4, 5, 1, true},  {4, 3, 1, false},  // likewise on y
      {4, 6, 1, false}, {3, 4, 2, true},   // x + r - 1 reaches it
      {2, 4, 2, false}, {4, 3, 2, true}, {4, 2, 2, false}, {6, 4, 2, true}, {7, 4, 2, false},
      {4, 6, 2, true},  {4, 7, 2, false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(image.IsOpaqueAt(row.x, row.y, 100, row.radius), row.opaque)
        << "at (" << row.x << ", " << row.y << ") radius " << row.radius;
  }
}

TEST(Image, FillRectClipsAndStoresTheTopByteFirst) {
  CSMImage image;
  Make(&image, 4, 3, 32);
  image.Fill(0);
  // Right and bottom are cut back from 10 to the image's 4 and 3. The value is stored from its top
  // byte down, so 0x11223344 gives 11 22 33 44, where Fill would store 22 33 44 11.
  ASSERT_TRUE(image.FillRect(RECT{2, 1, 10, 10}, 0x11223344));
  EXPECT_EQ(Pixel(image, 3, 2), (std::array<uint8_t, 4>{0x11, 0x22, 0x33, 0x44}));
  EXPECT_EQ(Pixel(image, 1, 2), (std::array<uint8_t, 4>{0, 0, 0, 0}));
  // The rectangle starts at column 5 of a 4-pixel image; nothing is left after clipping, which
  // counts as failure.
  EXPECT_FALSE(image.FillRect(RECT{5, 0, 9, 2}, 1));
}

TEST(Image, HitMasksOfImagesAndRectangles) {
  CSMImage image;
  Make(&image, 40, 3, 32);
  image.Fill(0);
  SetPixel(&image, 35, 2, {0, 0, 0, 255});
  // The caller owns the returned mask. A null rectangle means the whole image.
  std::unique_ptr<HitMask> whole(image.CreateHitMask(nullptr, 0));
  ASSERT_NE(whole, nullptr);
  EXPECT_TRUE(whole->Test(35, 2));
  EXPECT_FALSE(whole->Test(34, 2));
  // A rectangle reaching outside the image is clipped to it.
  RECT part{30, 1, 100, 100};
  std::unique_ptr<HitMask> clipped(image.CreateHitMask(&part, 0));
  ASSERT_NE(clipped, nullptr);
  // Columns 30 to 39 and rows 1 to 2 remain, so the mask is 10 x 2. Its coordinates start at the
  // clipped corner, which turns pixel (35, 2) into (5, 1).
  EXPECT_EQ(clipped->width, 10);
  EXPECT_EQ(clipped->height, 2);
  EXPECT_TRUE(clipped->Test(5, 1));
  RECT outside{50, 0, 60, 3};
  EXPECT_EQ(image.CreateHitMask(&outside, 0), nullptr);
  // 24-bit: opaque except the key.
  CSMImage rgb;
  Make(&rgb, 2, 1, 24);
  SetPixel(&rgb, 0, 0, {1, 2, 3, 0});
  SetPixel(&rgb, 1, 0, {4, 5, 6, 0});
  // Matches the stored bytes 4, 5, 6, as blue 4 belongs in the low byte of the key.
  rgb.colour_key_ = 0x00060504;
  rgb.colour_key_on_ = true;
  // The pixels have no alpha to compare with 128, so only the key makes one of them clear.
  std::unique_ptr<HitMask> keyed(rgb.CreateHitMask(nullptr, 128));
  ASSERT_NE(keyed, nullptr);
  EXPECT_TRUE(keyed->Test(0, 0));
  EXPECT_FALSE(keyed->Test(1, 0));
}

TEST(Image, ScratchBufferGrowsAndClears) {
  ScratchBuffer* buffer = EnsureScratchBuffer(true, 10, 10);
  ASSERT_NE(buffer, nullptr);
  // Even a request for 10 x 10 yields a buffer of at least 512 x 512.
  EXPECT_GE(buffer->width, 512);
  EXPECT_GE(buffer->height, 512);
  EXPECT_EQ(buffer->pitch % 32, 0);
  buffer->pixels[0] = 7;
  // The second call must hand back the same storage and clear only near the requested corner: the
  // first value becomes 0, this one survives. Callers must not expect the rest of the buffer to be
  // clean.
  buffer->pixels[buffer->pitch * 100 + 400] = 9;  // outside the cleared corner
  buffer = EnsureScratchBuffer(true, 10, 10);
  EXPECT_EQ(buffer->pixels[0], 0);
  EXPECT_EQ(buffer->pixels[buffer->pitch * 100 + 400], 9);
  // The height is passed before the width, as the two sizes below show. The buffer may be somewhat
  // larger than requested.
  buffer = EnsureScratchBuffer(false, 600, 700);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer->width, 704);
  EXPECT_EQ(buffer->height, 604);
  EXPECT_EQ(EnsureScratchBuffer(true, 0, 10), nullptr);
  // Releases the shared buffer; `buffer` must not be used after this.
  FreeScratchBuffer();
}

}  // namespace

namespace {

TEST(Image, ConvertPixelRowsToTextureFormats) {
  const uint8_t rgb[6] = {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF};  // white, red
  CSMImage key;
  // This image has no pixels; the converter is given it only for its colour key, which is still
  // switched off.
  key.colour_key_ = 0x00FFFFFF;
  uint16_t out[2] = {};
  // Without alpha the 16-bit form is 5-6-5, so red, stored as 00 00 FF, becomes 0xF800.
  ASSERT_TRUE(ConvertPixelRows(24, 16, nullptr, rgb, 6, reinterpret_cast<uint8_t*>(out), 4, 2, 1, false));
  EXPECT_EQ(out[0], 0xFFFF);
  EXPECT_EQ(out[1], 0xF800);
  ASSERT_TRUE(ConvertPixelRows(24, 16, &key, rgb, 6, reinterpret_cast<uint8_t*>(out), 4, 2, 1, true));
  EXPECT_EQ(out[0], 0xFFFF);  // key off: opaque
  key.colour_key_on_ = true;
  ASSERT_TRUE(ConvertPixelRows(24, 16, &key, rgb, 6, reinterpret_cast<uint8_t*>(out), 4, 2, 1, true));
  EXPECT_EQ(out[0], 0x0000);  // keyed: transparent
  // With alpha each channel has 4 bits, alpha on top: opaque red is 0xFF00.
  EXPECT_EQ(out[1], 0xFF00);
  const uint8_t argb[4] = {0x00, 0x00, 0xFF, 0x80};
  ASSERT_TRUE(ConvertPixelRows(32, 16, nullptr, argb, 4, reinterpret_cast<uint8_t*>(out), 4, 1, 1, true));
  // Alpha 0x80 keeps its upper four bits, 8, above full red.
  EXPECT_EQ(out[0], 0x8F00);
  // These depth pairs have no conversion: 32 to 16 without alpha, 8 to 32, and 24 to 24. They must
  // return false.
  EXPECT_FALSE(ConvertPixelRows(32, 16, nullptr, argb, 4, reinterpret_cast<uint8_t*>(out), 4, 1, 1, false));
  EXPECT_FALSE(ConvertPixelRows(8, 32, nullptr, argb, 4, reinterpret_cast<uint8_t*>(out), 4, 1, 1, false));
  EXPECT_FALSE(ConvertPixelRows(24, 24, nullptr, rgb, 6, reinterpret_cast<uint8_t*>(out), 4, 1, 1, false));
}

}  // namespace

#include "runtime/core/matrix.h"

namespace {

TEST(Image, TransformedHitMasks) {
  CSMImage image;
  Make(&image, 2, 1, 32);
  SetPixel(&image, 0, 0, {0, 0, 0, 255});
  SetPixel(&image, 1, 0, {0, 0, 0, 0});
  CSMMatrix3 shift;
  shift.Translate(5, 7);
  // The mask begins at the transformed corner, so a pure shift changes neither its size nor its
  // contents.
  std::unique_ptr<HitMask> same(image.CreateTransformedHitMask(nullptr, shift, 128));
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(same->width, 2);
  EXPECT_TRUE(same->Test(0, 0));
  EXPECT_FALSE(same->Test(1, 0));
  // Twice the size: the left half solid, the right half clear.
  CSMMatrix3 scale;
  scale.Scale(2, 2);
  scale.Translate(-3, 4);  // the mask starts at the transformed corner
  std::unique_ptr<HitMask> big(image.CreateTransformedHitMask(nullptr, scale, 128));
  ASSERT_NE(big, nullptr);
  ASSERT_EQ(big->width, 4);
  ASSERT_EQ(big->height, 2);
  // Each source pixel covers 2 x 2 mask pixels, so columns 0 and 1 come from the solid pixel, 2
  // and 3 from the clear one.
  for (int y = 0; y < 2; ++y) {
    EXPECT_TRUE(big->Test(0, y));
    EXPECT_TRUE(big->Test(1, y));
    EXPECT_FALSE(big->Test(2, y));
    EXPECT_FALSE(big->Test(3, y));
  }
  // A 24-bit image counts as opaque.
  CSMImage rgb;
  Make(&rgb, 3, 3, 24);
  // All pixels are black and no key is on, so black alone must not count as clear.
  std::memset(rgb.pixels_, 0, static_cast<size_t>(rgb.pitch_) * 3);
  std::unique_ptr<HitMask> solid(rgb.CreateTransformedHitMask(nullptr, scale, 128));
  ASSERT_NE(solid, nullptr);
  // The 3 x 3 image doubles to 6 x 6, and (3, 3) falls in its middle pixel.
  EXPECT_TRUE(solid->Test(3, 3));
  CSMImage grey;
  Make(&grey, 3, 3, 8);
  // 8-bit images are not supported here and give no mask.
  EXPECT_EQ(grey.CreateTransformedHitMask(nullptr, scale, 128), nullptr);
  FreeScratchBuffer();
}

}  // namespace
