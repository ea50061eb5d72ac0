// Software composition, image-to-image drawing and the screen primitives:
// golden pixels of the translation paths, the warp against the translation
// path, a rotation by 90 degrees, and the refusals.
#include "runtime/draw/image_draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/pixels/pixel_ops.h"
#include "runtime/core/app_globals.h"
#include "runtime/image/image.h"
#include "runtime/core/matrix.h"
#include "runtime/render/renderer.h"

namespace {

// Copies four bytes whatever the depth, so it suits 32-bit images: on a 24-bit one the top byte
// would come from the next pixel. The copy goes through memcpy since a row pointer need not be
// aligned for a uint32_t.
uint32_t Pixel(const CSMImage& image, int x, int y) {
  uint32_t value;
  std::memcpy(&value, image.Row(y) + x * image.BytesPerPixel(), 4);
  return value;
}

// Writes the low byte first, as many bytes as a pixel has. On a 24-bit image the loop stops after
// three, so the alpha in argb is dropped.
void SetPixel(CSMImage& image, int x, int y, uint32_t argb) {
  uint8_t* p = image.Row(y) + x * image.BytesPerPixel();
  for (int c = 0; c < image.BytesPerPixel(); ++c) p[c] = static_cast<uint8_t>(argb >> (8 * c));
}

// Size and depth go in first because AllocPixels takes no arguments and has to find them in the
// image. The image is passed by reference as ASSERT_TRUE needs a function returning void.
void MakeImage(CSMImage& image, int width, int height, int bits) {
  image.width_ = width;
  image.height_ = height;
  image.bits_per_pixel_ = bits;
  ASSERT_TRUE(image.AllocPixels());
}

// A destination of 32-bit pixels all set to one value.
struct Canvas {
  Canvas(int w, int h, uint32_t fill) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
  uint8_t* bytes() { return reinterpret_cast<uint8_t*>(pixels.data()); }
  // In bytes, not pixels: four for each pixel, with no padding between rows.
  intptr_t pitch() const { return width * 4; }
  RECT rect() const { return RECT{0, 0, width, height}; }
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  int width, height;
  std::vector<uint32_t> pixels;
};

uint8_t Channel(uint32_t value, int c) {
  return static_cast<uint8_t>(value >> (8 * c));
}

// Packs the channels so that the low byte is blue: Bytes(1, 2, 3, 160) is 0xA0030201. Nothing is
// masked, so each argument must lie in 0..255 or it spills into the channel above.
uint32_t Bytes(int b, int g, int r, int a) {
  return static_cast<uint32_t>(b) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(r) << 16 |
         static_cast<uint32_t>(a) << 24;
}

TEST(ComposeImageTest, TranslationPathsGivePixelsAsTheRulesSay) {
  const uint32_t under = Bytes(40, 80, 120, 160);
  struct Case {
    const char* name;
    int bits;
    bool keyed;
    uint32_t source;  // the bytes blue, green, red (, alpha)
    int alpha;
    uint32_t expected;
  };
  // An even mix by a constant alpha, all four channels alike. The weights a and 255 - a add up to
  // 255, so a sum stays within its byte and does not carry into the next channel.
  auto blend = [&](uint32_t s, int a) {
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
      out |= (platform::Mul255(Channel(s, c), a) + platform::Mul255(Channel(under, c), 255 - a)) << (8 * c);
    }
    return out;
  };
  // Expects the source colour to be multiplied by the pixel's own alpha first, while the alpha
  // itself goes in as it is. With alpha 0 each source term is 0 and the pixel below must come back
  // unchanged, whatever colour the transparent pixel holds.
  auto over = [&](uint32_t straight) {
    uint32_t a = straight >> 24, out = 0;
    for (int c = 0; c < 4; ++c) {
      uint32_t s = c == 3 ? a : platform::Mul255(Channel(straight, c), a);
      out |= std::min<uint32_t>(255, s + platform::Mul255(Channel(under, c), 255 - a)) << (8 * c);
    }
    return out;
  };
  // The 160 in the alpha below tells the paths apart: a keyed image's visible pixel replaces all
  // four bytes and leaves 255, an unkeyed opaque one leaves the 160. At alpha 128 the opaque
  // source counts as having alpha 255, hence the 255 handed to blend.
  const Case cases[] = {
      {"keyed, key pixel", 24, true, 0xFF00FF, 255, under},
      {"keyed, other pixel", 24, true, Bytes(1, 2, 3, 0), 255, Bytes(1, 2, 3, 255)},
      {"opaque keeps the alpha below", 24, false, Bytes(1, 2, 3, 0), 255, Bytes(1, 2, 3, 160)},
      {"opaque at alpha 128", 24, false, Bytes(200, 100, 50, 0), 128, blend(Bytes(200, 100, 50, 255), 128)},
      {"premultiplied over", 32, false, Bytes(200, 100, 50, 128), 255, over(Bytes(200, 100, 50, 128))},
      {"transparent pixel", 32, false, Bytes(200, 100, 50, 0), 255, under},
  };
  for (const Case& c : cases) {
    CSMImage image;
    MakeImage(image, 3, 2, c.bits);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) SetPixel(image, x, y, c.source);
    image.colour_key_on_ = c.keyed;
    // Set for the unkeyed cases too, where colour_key_on_ must keep it without effect. The value
    // reads the same with red and blue swapped, so byte order plays no part here.
    image.colour_key_ = 0xFF00FF;
    ASSERT_TRUE(image.MakePremultipliedCopy());
    Canvas canvas(8, 8, under);
    CSMMatrix3 m;
    // The 3 by 2 image lands on x 4..6 and y 5..6. The checks below take its first pixel (4, 5),
    // its last (6, 6), and the neighbours at x 3 and x 7, which must stay as they were.
    m.Translate(4, 5);
    RECT clip = canvas.rect();
    ASSERT_TRUE(
        ComposeImage(image, RECT{0, 0, 3, 2}, &m, c.alpha, &clip, canvas.bytes(), canvas.pitch(), false))
        << c.name;
    EXPECT_EQ(canvas.at(4, 5), c.expected) << c.name;
    EXPECT_EQ(canvas.at(6, 6), c.expected) << c.name;
    EXPECT_EQ(canvas.at(3, 5), under) << c.name;
    EXPECT_EQ(canvas.at(7, 5), under) << c.name;
    // Clipped on the left and at the bottom: only what lies inside is drawn.
    Canvas small(5, 6, under);
    // The clip has to follow the smaller canvas, as it is what keeps the writes inside the buffer.
    // Of the six image pixels just (4, 5) fits into 5 by 6, and it is the last pixel of the
    // buffer.
    clip = small.rect();
    ASSERT_TRUE(
        ComposeImage(image, RECT{0, 0, 3, 2}, &m, c.alpha, &clip, small.bytes(), small.pitch(), false));
    EXPECT_EQ(small.at(4, 5), c.expected) << c.name;
  }
}

// An opaque 24-bit image moved at full alpha is copied from its own rows:
// no premultiplied copy is made, and every pixel of a part of it, cut by a
// limit, lands with its colour over the alpha below.
TEST(ComposeImageTest, AMovedOpaqueImageIsCopiedFromItsOwnRows) {
  const uint32_t under = Bytes(40, 80, 120, 160);
  CSMImage image;
  MakeImage(image, 37, 3, 24);
  // Blue follows the column and red runs against it, green follows the row, so a pixel fetched
  // from a wrong offset shows up as a wrong colour.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 37; ++x) SetPixel(image, x, y, Bytes(x, 100 + y, 255 - x, 0));
  Canvas canvas(48, 8, under);
  CSMMatrix3 m;
  m.Translate(2, 1);
  const RECT clip = canvas.rect();
  const RECT limit{0, 0, 40, 8};
  ASSERT_TRUE(
      ComposeImage(image, RECT{5, 1, 37, 3}, &m, 255, &clip, canvas.bytes(), canvas.pitch(), false, &limit));
  EXPECT_EQ(image.premultiplied_, nullptr);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 48; ++x) {
      const bool drawn = x >= 2 && x < 34 && y >= 1 && y < 3 && x < limit.right;
      // The corner of the part, not of the whole image, lands on the translation: canvas (2, 1)
      // shows source (5, 1), which is Bytes(5, 101, 250, 160) with the alpha taken from below. The
      // part is 32 pixels wide, so it ends before x 34.
      const int sx = x - 2 + 5, sy = y - 1 + 1;
      EXPECT_EQ(canvas.at(x, y), drawn ? Bytes(sx, 100 + sy, 255 - sx, 160) : under) << x << "," << y;
    }
  }
}

// A label composed in memory: white at half coverage, already multiplied
// by its alpha. Marked so, it lands at half brightness; unmarked it would be
// multiplied again and come out at a quarter.
TEST(ComposeImageTest, PixelsMarkedPremultipliedAreNotMultipliedAgain) {
  const uint32_t half_white = Bytes(128, 128, 128, 128);
  for (bool marked : {true, false}) {
    CSMImage label;
    MakeImage(label, 2, 2, 32);
    label.Fill(0x80808080);
    label.premultiplied_pixels_ = marked;
    ASSERT_TRUE(label.MakePremultipliedCopy());
    Canvas canvas(4, 4, Bytes(0, 0, 0, 255));
    RECT clip = canvas.rect();
    // A null matrix leaves the label at the origin, so its 2 by 2 pixels cover (0, 0) to (1, 1).
    ASSERT_TRUE(ComposeImage(label, RECT{0, 0, 2, 2}, nullptr, 255, &clip, canvas.bytes(), canvas.pitch(), false));
    // Mul255(128, 128) is 64, the quarter brightness. The canvas is black, so it adds nothing to
    // the colour, and its alpha ends at 128 + 127 = 255 in both cases.
    const int grey = marked ? 128 : platform::Mul255(128, 128);
    EXPECT_EQ(canvas.at(1, 1), Bytes(grey, grey, grey, 255)) << marked;
    // At alpha 128 all four bytes fade once.
    Canvas faded(4, 4, Bytes(0, 0, 0, 255));
    ASSERT_TRUE(ComposeImage(label, RECT{0, 0, 2, 2}, nullptr, 128, &clip, faded.bytes(), faded.pitch(), false));
    // The constant alpha is applied on top of the grey found above: 128 becomes 64 when marked, 64
    // becomes 32 when not.
    EXPECT_EQ(Channel(faded.at(0, 0), 2), platform::Mul255(grey, 128)) << marked;
  }
  // Into another premultiplied image: the over of two premultiplied pixels.
  CSMImage label;
  MakeImage(label, 1, 1, 32);
  label.Fill(0x80808080);
  label.premultiplied_pixels_ = true;
  CSMImage card;
  MakeImage(card, 1, 1, 32);
  card.Fill(0);
  ASSERT_TRUE(DrawImageOntoImage(card, label, nullptr, nullptr, 255));
  // Over a cleared card nothing is added from below, so the label's bytes must arrive unchanged.
  // Multiplied once more, the colours would be 64 instead of 128.
  EXPECT_EQ(Pixel(card, 0, 0), half_white);
  // A loaded picture starts from straight pixels again.
  label.Free();
  EXPECT_FALSE(label.premultiplied_pixels_);
}

TEST(ComposeImageTest, AnImageWhollyOutsideTheClipDrawsNothing) {
  CSMImage image;
  MakeImage(image, 4, 4, 32);
  image.Fill(0xFFFFFFFF);
  ASSERT_TRUE(image.MakePremultipliedCopy());
  Canvas canvas(8, 8, 0);
  CSMMatrix3 m;
  // The image covers x -10..-7, left of the canvas, but y 2..5, which is inside: missing the clip
  // in one direction is enough for ComposeImage to return false.
  m.Translate(-10, 2);
  RECT clip = canvas.rect();
  EXPECT_FALSE(ComposeImage(image, RECT{0, 0, 4, 4}, &m, 255, &clip, canvas.bytes(), canvas.pitch(), false));
  EXPECT_EQ(canvas.pixels, std::vector<uint32_t>(64, 0));
}

// Premultiplied pixels of a small picture with every pixel different.
std::vector<uint32_t> Pattern(int w, int h) {
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      pixels[y * w + x] = Bytes(x * 37 % 256, y * 53 % 256, (x * y * 11) % 256, 255);
  return pixels;
}

TEST(WarpTest, AWholePixelShiftEqualsTheCopy) {
  const int w = 7, h = 5;
  std::vector<uint32_t> source = Pattern(w, h);
  // Index 8 is column 1 of row 1 and lands on (4, 3). Its colours stay at or below its alpha of
  // 20, as premultiplied pixels require.
  source[8] = Bytes(10, 5, 0, 20);  // one half-transparent premultiplied pixel
  Canvas canvas(16, 12, 0);
  // Two rows of three: x' = 1x + 0y + 3 and y' = 0x + 1y + 2. The shift is whole, so each target
  // pixel takes one source pixel at full weight, and over a clear canvas blending equals copying.
  const float m[6] = {1, 0, 3, 0, 1, 2};
  ASSERT_TRUE(platform::WarpAffine(reinterpret_cast<const uint8_t*>(source.data()), w * 4, w, h, m,
                                   canvas.bytes(), canvas.pitch(), canvas.width, canvas.height,
                                   platform::WarpEdges::kBlend));
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      bool inside = x >= 3 && x < 3 + w && y >= 2 && y < 2 + h;
      EXPECT_EQ(canvas.at(x, y), inside ? source[(y - 2) * w + x - 3] : 0u) << x << "," << y;
    }
  }
}

TEST(WarpTest, ARotationByNinetyDegreesTransposesTheInterior) {
  const int w = 9, h = 6;
  CSMImage image;
  MakeImage(image, w, h, 32);
  std::vector<uint32_t> source = Pattern(w, h);
  for (int y = 0; y < h; ++y) std::memcpy(image.Row(y), &source[y * w], w * 4);
  ASSERT_TRUE(image.MakePremultipliedCopy());
  // (x, y) goes to (y, -x), then down by the width: pixel (i, j) lands on
  // (j, w - 1 - i).
  CSMMatrix3 m;
  m.Rotate(3.14159265f / 2);
  // After the turn y runs from -9 to 0, above the canvas; moving down by w brings it to 0..9. The
  // calls apply in the order written, so this shift is not turned itself.
  m.Translate(0, w);
  // Width and height change places, since the turned 9 by 6 image is 6 wide and 9 high.
  Canvas canvas(h, w, 0);
  RECT clip = canvas.rect();
  ASSERT_TRUE(ComposeImage(image, RECT{0, 0, w, h}, &m, 255, &clip, canvas.bytes(), canvas.pitch(), false));
  // Source (1, 2) is expected on (2, 7). The outermost pixels are left out: the angle is a rounded
  // float, so the border need not be covered in full.
  for (int i = 1; i < w - 1; ++i) {
    for (int j = 1; j < h - 1; ++j) EXPECT_EQ(canvas.at(j, w - 1 - i), source[j * w + i]) << i << "," << j;
  }
}

TEST(WarpTest, EdgesAreWeightedByCoverage) {
  // A white square shifted by half a pixel: the border pixels are half
  // covered, the inside full, the outside untouched.
  std::vector<uint32_t> source(16, 0xFFFFFFFF);
  Canvas canvas(8, 8, 0);
  // The square spans x 2.5 to 6.5: columns 3..5 are full, 2 and 6 half covered. Half of 255 is no
  // whole number, hence the tolerance of 1 below. In y the shift is whole, so row 1 stays clear.
  const float m[6] = {1, 0, 2.5f, 0, 1, 2};
  ASSERT_TRUE(platform::WarpAffine(reinterpret_cast<const uint8_t*>(source.data()), 16, 4, 4, m,
                                   canvas.bytes(), canvas.pitch(), 8, 8, platform::WarpEdges::kBlend));
  EXPECT_EQ(canvas.at(3, 3), 0xFFFFFFFFu);
  EXPECT_NEAR(canvas.at(2, 3) >> 24, 128, 1);
  EXPECT_NEAR(canvas.at(6, 3) >> 24, 128, 1);
  EXPECT_EQ(canvas.at(1, 3), 0u);
  EXPECT_EQ(canvas.at(7, 3), 0u);
  EXPECT_EQ(canvas.at(3, 1), 0u);
  // The second row is all zero, so every point falls on y' = 0. Such a matrix has no inverse to
  // lead a target pixel back to its source, and the warp must refuse it.
  const float flat[6] = {1, 0, 0, 0, 0, 0};
  EXPECT_FALSE(platform::WarpAffine(reinterpret_cast<const uint8_t*>(source.data()), 16, 4, 4, flat,
                                    canvas.bytes(), canvas.pitch(), 8, 8, platform::WarpEdges::kBlend));
}

TEST(ComposeImageTest, AnOpaqueImageAtAlpha128IsWarpedBeforeItIsBlended) {
  CSMImage image;
  MakeImage(image, 4, 4, 24);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) SetPixel(image, x, y, Bytes(250, 0, 0, 0));
  ASSERT_TRUE(image.MakePremultipliedCopy());
  Canvas canvas(12, 12, Bytes(0, 0, 200, 255));
  CSMMatrix3 m;
  m.Scale(2, 2);
  // Comes after the scaling, so it is not doubled: the 4 by 4 image covers (2, 2) to (10, 10). At
  // (5, 5) all neighbouring source pixels are alike, so filtering leaves the blue at 250 and only
  // the blend by 128 changes it, to 125.
  m.Translate(2, 2);
  RECT clip = canvas.rect();
  ASSERT_TRUE(ComposeImage(image, RECT{0, 0, 4, 4}, &m, 128, &clip, canvas.bytes(), canvas.pitch(), false));
  const uint32_t inside = canvas.at(5, 5);
  EXPECT_EQ(Channel(inside, 0), platform::Mul255(250, 128));
  EXPECT_EQ(Channel(inside, 2), platform::Mul255(200, 127));
  EXPECT_EQ(canvas.at(1, 1), Bytes(0, 0, 200, 255));
}

TEST(ComposeImageTest, AKeyedImageKeepsItsHolesWhenTurned) {
  // A 24-bit image with a keyed left half, turned by 180 degrees: the key
  // lands on the right and lets the picture through.
  CSMImage image;
  MakeImage(image, 6, 4, 24);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) SetPixel(image, x, y, x < 3 ? 0xFF00FF : Bytes(10, 20, 30, 0));
  image.colour_key_on_ = true;
  image.colour_key_ = 0xFF00FF;
  ASSERT_TRUE(image.MakePremultipliedCopy());
  const uint32_t under = Bytes(90, 90, 90, 255);
  Canvas canvas(10, 8, under);
  CSMMatrix3 m;
  m.Rotate(3.14159265f);
  m.Translate(8, 6);  // the image now covers (2, 2)-(8, 6)
  RECT clip = canvas.rect();
  ASSERT_TRUE(ComposeImage(image, RECT{0, 0, 6, 4}, &m, 255, &clip, canvas.bytes(), canvas.pitch(), false));
  // The turn and shift send x to 8 - x, so the opaque columns 3..5 cover x 2..5 and the keyed ones
  // x 5..8. The pixels checked keep away from the seam at x 5, where filtering could mix the two
  // halves.
  EXPECT_EQ(canvas.at(3, 3), Bytes(10, 20, 30, 255)) << "the opaque half on the left";
  EXPECT_EQ(canvas.at(6, 3), under) << "the keyed half on the right";
  EXPECT_EQ(canvas.at(1, 3), under);
}

TEST(DrawImageOntoImageTest, ComposesIntoThirtyTwoBitImagesOnly) {
  CSMImage source;
  MakeImage(source, 4, 4, 32);
  source.Fill(0x80FF0000);  // half-transparent blue (0xAABBGGRR)
  CSMImage card;
  MakeImage(card, 3, 3, 32);
  card.Fill(0xFF0000FF);  // opaque red
  // Made before the drawing so that there is a valid copy for it to invalidate; otherwise the
  // premultiplied_valid_ check below would prove nothing.
  ASSERT_TRUE(card.MakePremultipliedCopy());
  CSMMatrix3 m;
  // The 4 by 4 source then hangs over the right and bottom of the 3 by 3 card and has to be cut
  // there, while row 0 and column 0 keep the red.
  m.Translate(1, 1);
  EXPECT_TRUE(DrawImageOntoImage(card, source, nullptr, &m, 255));
  EXPECT_TRUE(source.keep_both_copies_);
  EXPECT_FALSE(card.premultiplied_valid_) << "the card's pixels changed";
  EXPECT_EQ(Pixel(card, 0, 0), Bytes(0, 0, 255, 255));
  const uint32_t mixed = Pixel(card, 2, 2);
  EXPECT_EQ(Channel(mixed, 0), platform::Mul255(255, 128));
  EXPECT_EQ(Channel(mixed, 2), platform::Mul255(255, 127));
  EXPECT_EQ(Channel(mixed, 3), 255);

  // A straight target takes the straight over.
  card.Fill(0xFF0000FF);
  card.SetStraightAlpha(true);
  EXPECT_TRUE(DrawImageOntoImage(card, source, nullptr, &m, 255));
  uint8_t expected[4] = {0, 0, 255, 255};
  const uint8_t blue[4] = {255, 0, 0, 128};
  // AlphaOverRow blends the one source pixel into expected in place, so the image path is held to
  // the same rounding as the row function, not to numbers written out here.
  AlphaOverRow(blue, expected, 1);
  uint32_t straight;
  std::memcpy(&straight, expected, 4);
  EXPECT_EQ(Pixel(card, 1, 1), straight);

  CSMImage picture24;
  MakeImage(picture24, 3, 3, 24);
  EXPECT_FALSE(DrawImageOntoImage(picture24, source, nullptr, &m, 255)) << "24-bit destinations are refused";
  CSMImage empty;
  EXPECT_FALSE(DrawImageOntoImage(card, empty, nullptr, &m, 255));
}

TEST(DrawImageOntoImageTest, AStraightTargetFadesOnlyTheAlpha) {
  CSMImage source;
  MakeImage(source, 2, 2, 32);
  // Fill takes 0xAABBGGRR, while Pixel gives blue in the low byte. So the 0xC0 here is red and
  // appears third in the Bytes expected below.
  source.Fill(0xFF2040C0);
  CSMImage target;
  MakeImage(target, 2, 2, 32);
  target.Fill(0);
  target.SetStraightAlpha(true);
  ASSERT_TRUE(DrawImageOntoImage(target, source, nullptr, nullptr, 128));
  // The straight over of a clear target keeps the colour and takes the alpha.
  EXPECT_EQ(Pixel(target, 1, 1), Bytes(0x20, 0x40, 0xC0, platform::Mul255(255, 128)));
}

// Puts drawing on the software path without a renderer: Renderer3D is 0 and SoftwareBackBuffer
// points into picture_. The vector must not be resized during a test, or that pointer would
// dangle.
class ScreenPrimitivesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Renderer3D = 0;
    // The odd alpha of 77 is a marker: a fill or fade that wrote the fourth byte would change it.
    picture_.assign(static_cast<size_t>(kPictureWidth) * kPictureHeight, Bytes(100, 150, 200, 77));
    SoftwareBackBuffer = {reinterpret_cast<uint8_t*>(picture_.data()), kPictureWidth * 4};
  }
  // The back buffer is a global that outlives the fixture, so it must let go of picture_ before
  // the vector is destroyed.
  void TearDown() override { SoftwareBackBuffer = {}; }
  uint32_t At(int x, int y) const { return picture_[static_cast<size_t>(y) * kPictureWidth + x]; }
  std::vector<uint32_t> picture_;
};

TEST_F(ScreenPrimitivesTest, FillsAndFadesKeepTheAlphaBytes) {
  // Starts outside the picture, so it has to be clipped before a pixel is written. Right and
  // bottom are exclusive: (9, 9) is filled, (10, 10) is not.
  RECT rect{-5, -5, 10, 10};
  FillScreenRect(0x00332211, &rect);  // 0x00BBGGRR
  EXPECT_EQ(At(9, 9), Bytes(0x33, 0x22, 0x11, 77));
  EXPECT_EQ(At(10, 10), Bytes(100, 150, 200, 77));

  std::vector<uint32_t> before = picture_;
  // A null rectangle stands for the whole picture, so the comparison shows that alpha 0 leaves
  // every pixel as it was.
  FadeScreenRect(0, nullptr, 0);
  EXPECT_EQ(picture_, before);
  RECT fade{20, 20, 30, 30};
  FadeScreenRect(128, &fade, 0x0000FF);  // red
  EXPECT_EQ(At(25, 25), Bytes(platform::Mul255(100, 127), platform::Mul255(150, 127),
                              platform::Mul255(200, 127) + 128, 77));
  // An alpha above 255 must act as 255, giving plain black; used unclamped, 255 - 300 would be a
  // negative weight for the picture.
  FadeScreenRect(300, &fade, 0);
  EXPECT_EQ(At(25, 25), Bytes(0, 0, 0, 77));
}

TEST_F(ScreenPrimitivesTest, DrawingOnTheSoftwarePathStaysInsideThePicture) {
  CSMImage image;
  MakeImage(image, 64, 64, 32);
  image.Fill(0xFFFFFFFF);
  CSMMatrix3 m;
  // The image would reach to (1064, 804), past the right and bottom edges. Column 999, just left
  // of it, must keep the background.
  m.Translate(1000, 740);
  // A clip beyond the picture (the cursor's) must not reach past the buffer.
  RECT wide{-65535, -65535, 65535, 65535};
  EXPECT_TRUE(image.DrawToScreen(RECT{0, 0, 64, 64}, m, 255, &wide));
  EXPECT_EQ(At(1023, 767), 0xFFFFFFFFu);
  EXPECT_EQ(At(999, 767), Bytes(100, 150, 200, 77));
}

}  // namespace
