/*
 * Feeds known pixels to the picture and row converters and compares the exact bits that come out.
 * The whole-picture tests build a mostly black source and convert it into a buffer pre-filled with
 * 0xEE, which makes stray writes visible. The other tests hand short arrays to the row functions
 * directly. Sources are 32-bit words or blue-first byte triples read through byte pointers, so the
 * expected values assume a little-endian machine.
 */
#include "runtime/image/pixel_convert.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A 1024 x 768 picture whose first pixels are the given values, the rest 0.
std::vector<uint32_t> Picture(std::initializer_list<uint32_t> first) {
  std::vector<uint32_t> picture(kPictureWidth * kPictureHeight, 0);
  // The list must not be longer than the picture, since std::copy does no bounds check.
  std::copy(first.begin(), first.end(), picture.begin());
  return picture;
}

std::vector<uint8_t> ConvertWhole(const std::vector<uint32_t>& picture, int32_t bytes_per_pixel,
                                  void (*convert)(int32_t, const uint8_t*, int32_t, uint8_t*)) {
  // At two bytes a pixel this is 1024 * 2 + 8 = 2056. A converter that stepped by the row width
  // instead of the pitch would misplace each row after the first.
  int32_t pitch = kPictureWidth * bytes_per_pixel + 8;  // a pitch wider than the row
  std::vector<uint8_t> out(static_cast<size_t>(pitch) * kPictureHeight, 0xEE);
  convert(pitch, reinterpret_cast<const uint8_t*>(picture.data()), kPictureWidth * 4, out.data());
  return out;
}

// Joins the bytes low first, as a 16-bit pixel lies in memory; offset + 1 must be inside the
// buffer.
uint16_t At16(const std::vector<uint8_t>& bytes, size_t offset) { return bytes[offset] | (bytes[offset + 1] << 8); }

TEST(PixelConvert, WholePictureTo565And555) {
  struct Case {
    uint32_t pixel;
    uint16_t rgb565;
    uint16_t rgb555;
  };
  // Channels are truncated, not rounded. For 0x80, >> 3 gives 16 and >> 2 gives 32, so 565 is 16
  // << 11 | 32 << 5 | 16 = 0x8410 and 555 is 16 << 10 | 16 << 5 | 16 = 0x4210. The channels of
  // 0x00070307 hold just the bits that are dropped, so it turns black.
  const Case cases[] = {
      {0xFFFFFFFF, 0xFFFF, 0x7FFF}, {0x00FF0000, 0xF800, 0x7C00}, {0x0000FF00, 0x07E0, 0x03E0},
      {0x000000FF, 0x001F, 0x001F}, {0x80808080, 0x8410, 0x4210}, {0x00070307, 0x0000, 0x0000},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> picture = Picture({c.pixel});
    picture.back() = c.pixel;  // the last pixel of the last row too
    std::vector<uint8_t> out565 = ConvertWhole(picture, 2, ConvertBufferTo565);
    std::vector<uint8_t> out555 = ConvertWhole(picture, 2, ConvertBufferTo555);
    // Row 767 starts at 767 * 2056 and its last pixel lies 1023 * 2 = 2046 bytes further on.
    size_t last = static_cast<size_t>(kPictureHeight - 1) * (kPictureWidth * 2 + 8) + (kPictureWidth - 1) * 2;
    EXPECT_EQ(At16(out565, 0), c.rgb565) << std::hex << c.pixel;
    EXPECT_EQ(At16(out565, last), c.rgb565) << std::hex << c.pixel;
    EXPECT_EQ(At16(out555, 0), c.rgb555) << std::hex << c.pixel;
    EXPECT_EQ(At16(out555, last), c.rgb555) << std::hex << c.pixel;
    EXPECT_EQ(out565[kPictureWidth * 2], 0xEE) << "the padding after a row stays";
  }
}

TEST(PixelConvert, ChannelLayoutsMatchTheFixedConverters) {
  // A right shift is 8 minus the number of bits in the mask, and a left shift is the position of
  // its lowest bit. Red 0xF800 has five bits starting at bit 11, hence 3 and 11.
  ChannelLayout layout = AnalyseChannelMasks({16, 0xF800, 0x07E0, 0x001F, 0});
  EXPECT_EQ(layout.bytes_per_pixel, 2);
  EXPECT_EQ(layout.red_right_shift, 3);
  EXPECT_EQ(layout.green_right_shift, 2);
  EXPECT_EQ(layout.blue_right_shift, 3);
  EXPECT_EQ(layout.red_left_shift, 11);
  EXPECT_EQ(layout.green_left_shift, 5);
  EXPECT_EQ(layout.blue_left_shift, 0);
  // A mask without bits gives a right shift of 8, which pushes the whole 8-bit channel out, so it
  // adds nothing to the pixel.
  ChannelLayout empty = AnalyseChannelMasks({16, 0, 0x07E0, 0x001F, 0});
  EXPECT_EQ(empty.red_right_shift, 8);
  EXPECT_EQ(empty.red_left_shift, 0);

  std::vector<uint32_t> picture = Picture({0xFFFFFFFF, 0x00FF0000, 0x80808080, 0x00123456});
  std::vector<uint8_t> fixed = ConvertWhole(picture, 2, ConvertBufferTo565);
  int32_t pitch = kPictureWidth * 2 + 8;
  std::vector<uint8_t> by_masks(static_cast<size_t>(pitch) * kPictureHeight, 0xEE);
  ConvertBufferByMasks(pitch, reinterpret_cast<const uint8_t*>(picture.data()), kPictureWidth * 4, by_masks.data(),
                       layout);
  // Both buffers started as 0xEE, so this compares the row padding as well as the pixels.
  EXPECT_EQ(fixed, by_masks);

  // An unusual layout: 32-bit blue-green-red from the top, with an alpha mask.
  ChannelLayout bgr = AnalyseChannelMasks({32, 0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF});
  uint32_t source[kPictureWidth] = {0x00112233};
  uint32_t row[kPictureWidth];
  ConvertRowByMasks(bgr, reinterpret_cast<const uint8_t*>(source), reinterpret_cast<uint8_t*>(row));
  // The source's top byte is 0, yet the low byte comes out as 0xFF: the alpha mask is filled as
  // opaque, not copied from the source.
  EXPECT_EQ(row[0], 0x332211FFu);
  // 24-bit by masks writes three bytes a pixel.
  ChannelLayout rgb24 = AnalyseChannelMasks({24, 0xFF0000, 0xFF00, 0xFF, 0});
  uint8_t row24[kPictureWidth * 3];
  ConvertRowByMasks(rgb24, reinterpret_cast<const uint8_t*>(source), row24);
  EXPECT_EQ(row24[0], 0x33);
  EXPECT_EQ(row24[1], 0x22);
  EXPECT_EQ(row24[2], 0x11);
}

TEST(PixelConvert, TwentyFourBitRows) {
  const uint32_t source[4] = {0xFF010203, 0x00040506, 0x11070809, 0x220A0B0C};  // 2 x 2, pitch 8
  uint8_t packed[2 * 6];
  ConvertRows32To24(2, 8, 6, reinterpret_cast<const uint8_t*>(source), packed, 2);
  const uint8_t expected[12] = {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10};
  EXPECT_EQ(0, std::memcmp(packed, expected, 12));
  uint8_t flipped[2 * 8] = {};
  // The copy turns the rows upside down and widens the pitch from 6 to 8, so the first source row
  // lands at byte 8 and the second at byte 0.
  CopyRows24(2, packed, 2, flipped, 6, 8);
  EXPECT_EQ(0, std::memcmp(flipped, expected + 6, 6));
  EXPECT_EQ(0, std::memcmp(flipped + 8, expected, 6));
}

TEST(PixelConvert, TextureFormats) {
  const uint8_t rgb[6] = {0x00, 0xFF, 0xFF, 0x12, 0x34, 0x56};  // yellow (key), then 0x563412
  uint16_t out[2];
  ConvertRgbToArgb4444(2, out, rgb);
  EXPECT_EQ(out[0], 0xFFF0);
  EXPECT_EQ(out[1], 0xF531);
  // The key reads 0x00RRGGBB while the source bytes run blue, green, red. A match becomes 0x0000,
  // with alpha 0 too; the other pixel converts as before.
  ConvertRgbToArgb4444Keyed(2, out, rgb, 0x00FFFF00);
  EXPECT_EQ(out[0], 0x0000);
  EXPECT_EQ(out[1], 0xF531);
  ConvertRgbToRgb565(2, out, rgb);
  EXPECT_EQ(out[0], 0xFFE0);
  EXPECT_EQ(out[1], ((0x56 >> 3) << 11) | ((0x34 >> 2) << 5) | (0x12 >> 3));
  const uint32_t argb[2] = {0x80FF0000, 0x1F2F3F4F};
  ConvertArgbToArgb4444(2, out, reinterpret_cast<const uint8_t*>(argb));
  EXPECT_EQ(out[0], 0x8F00);
  // Each channel keeps its high four bits: 0x1F becomes 1, where rounding would give 2.
  EXPECT_EQ(out[1], 0x1234);
}

TEST(PixelConvert, ReadTestPixelsFrom16And24Bits) {
  uint16_t surface565[64 * 64] = {0xFFFF, 0xF800};
  uint32_t out[64 * 64] = {};
  ReadTestPixels({16, 0xF800, 0x07E0, 0x001F, 0}, reinterpret_cast<const uint8_t*>(surface565), 128,
                 reinterpret_cast<uint8_t*>(out), 256);
  EXPECT_EQ(out[0], 0xFFF8FCF8u);  // the low bits of each channel stay 0
  EXPECT_EQ(out[1], 0xFFF80000u);
  EXPECT_EQ(out[64 * 64 - 1], 0xFF000000u);
  uint16_t surface555[64 * 64] = {0x7FFF, 0x03E0};
  ReadTestPixels({16, 0x7C00, 0x03E0, 0x001F, 0}, reinterpret_cast<const uint8_t*>(surface555), 128,
                 reinterpret_cast<uint8_t*>(out), 256);
  EXPECT_EQ(out[0], 0xFFF8F8F8u);
  EXPECT_EQ(out[1], 0xFF00F800u);
  uint8_t surface24[64 * 64 * 3] = {0x33, 0x22, 0x11};
  ReadTestPixels({24, 0xFF0000, 0xFF00, 0xFF, 0}, surface24, 192, reinterpret_cast<uint8_t*>(out), 256);
  EXPECT_EQ(out[0], 0xFF112233u);
  // The 7 is a marker that a conversion would overwrite.
  out[0] = 7;
  ReadTestPixels({8, 0, 0, 0, 0}, surface24, 64, reinterpret_cast<uint8_t*>(out), 256);
  EXPECT_EQ(out[0], 7u) << "other depths convert nothing";
}

TEST(PixelConvert, AlphaOverRow) {
  struct Case {
    uint32_t source, destination, expected;
  };
  const Case cases[] = {
      {0x80FF0000, 0xFF0000FF, 0xFF80007F},  // half red over opaque blue
      {0xFF123456, 0x80FFFFFF, 0xFF123456},  // opaque source copies
      {0x00123456, 0x80FFFFFF, 0x80FFFFFF},  // transparent source leaves
      {0x40123456, 0x00FFFFFF, 0x40123456},  // over nothing copies
      // a = 128 + (127 * 128) / 255 = 191; red = (255 * 128 * 127 / 255 + 0) / 191 = 85
      {0x80000000, 0x80FF0000, 0xBF550000},
  };
  for (const Case& c : cases) {
    uint32_t destination = c.destination;
    // The blend writes in place, so each case passes a copy of its destination.
    AlphaOverRow(reinterpret_cast<const uint8_t*>(&c.source), reinterpret_cast<uint8_t*>(&destination), 1);
    EXPECT_EQ(destination, c.expected) << std::hex << c.source << " over " << c.destination;
  }
}

}  // namespace
