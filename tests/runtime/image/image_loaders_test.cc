/*
 * Feeds hand-built BMP, TGA, JPEG and PNG bytes to CSMImage and checks the pixels, depth and
 * refusals that come back, then checks the bytes its BMP and TGA writers produce. Small builders
 * assemble the input byte by byte, so a test can break one field or cut the data at a chosen
 * place. Pixels are compared in stored order, blue first, and row 0 is the top of the picture.
 * Later tests bring the same bytes in through the resource manager, a memory file system and
 * program resources, whose services must be installed before the image uses them.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/headless/headless_program_resources.h"
#include "platform/headless/memory_files.h"
#include "platform/program_resources.h"
#include "platform/service.h"
#include "runtime/codec/inflate.h"
#include "runtime/codec/png_decoder.h"
#include "runtime/image/image.h"
#include "runtime/resources/resource_manager.h"
#include "support/jpeg_encoder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the low 16 bits, low byte first, as BMP and TGA store numbers. Higher bits are dropped
// without notice.
void Put16(Bytes* out, uint32_t v) {
  out->push_back(static_cast<uint8_t>(v));
  out->push_back(static_cast<uint8_t>(v >> 8));
}
// Sends the low half first, so 54 becomes the bytes 54, 0, 0, 0.
void Put32(Bytes* out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Both colours are in stored order (blue, green, red), so red has its 255 last. They can be
// appended to BMP and TGA rows and compared with Rgb() without swapping.
constexpr std::array<uint8_t, 3> kRed = {0, 0, 255};
constexpr std::array<uint8_t, 3> kBlue = {255, 0, 0};

// An info header and rows (bottom row first), without the file header.
Bytes BmpInfo(int width, int height, int bits, bool first_row_red) {
  // Builds the 40-byte BITMAPINFOHEADER. BmpRefusals patches it by offset: size at 0, width at 4,
  // height at 8, planes at 12, bits at 14, compression at 16. Changing the order of these calls
  // would silently redirect those patches.
  Bytes b;
  Put32(&b, 40);
  Put32(&b, static_cast<uint32_t>(width));
  Put32(&b, static_cast<uint32_t>(height));
  Put16(&b, 1);
  Put16(&b, static_cast<uint32_t>(bits));
  // Six zero fields complete the 40 bytes; the first of them, at offset 16, is the compression,
  // where 0 means plain rows.
  for (int i = 0; i < 6; ++i) Put32(&b, 0);
  const int bytes = bits / 8;
  // Rows are rounded up to a multiple of 4 bytes: 3 pixels of 24 bits take 9 bytes and become 12,
  // while 3 pixels of 32 bits take exactly 12 and get no filler.
  const int row = (width * bytes + 3) & ~3;
  for (int y = 0; y < height; ++y) {
    // With first_row_red the first stored row is red and the rest are blue; without it the two are
    // exchanged.
    const auto& colour = (y == 0) == first_row_red ? kRed : kBlue;
    for (int x = 0; x < width; ++x) {
      b.insert(b.end(), colour.begin(), colour.end());
      // The fourth byte holds the column number, so a test can see that a 32-bit load keeps it and
      // takes it from the right pixel.
      if (bytes == 4) b.push_back(static_cast<uint8_t>(x));
    }
    // The filler is not zero, so a loader that took padding for pixels would produce a colour that
    // is neither kRed nor kBlue.
    b.insert(b.end(), static_cast<size_t>(row - width * bytes), 0xEE);
  }
  return b;
}

// Puts the 14-byte file header in front. The pixel offset 54 is 14 + 40, so it fits only an info
// header of 40 bytes with no palette. The length is computed from the data given, which keeps it
// consistent even when the info block was cut short.
Bytes BmpFile(const Bytes& info) {
  Bytes b = {'B', 'M'};
  Put32(&b, static_cast<uint32_t>(14 + info.size()));
  Put32(&b, 0);
  Put32(&b, 54);
  b.insert(b.end(), info.begin(), info.end());
  return b;
}

// Builds the 18-byte TGA header with no colour map and a zero descriptor, followed by id_length
// filler bytes. Those bytes sit between header and pixels, so callers append pixel data directly
// to the result.
Bytes TgaHeader(int type, int width, int height, int depth, int id_length = 0) {
  Bytes b = {static_cast<uint8_t>(id_length), 0, static_cast<uint8_t>(type), 0, 0, 0, 0, 0, 0, 0, 0, 0};
  Put16(&b, static_cast<uint32_t>(width));
  Put16(&b, static_cast<uint32_t>(height));
  b.push_back(static_cast<uint8_t>(depth));
  b.push_back(0);
  b.insert(b.end(), static_cast<size_t>(id_length), 'i');
  return b;
}

// An image with its own, uninitialised buffer.
void Make(CSMImage* image, int width, int height, int bpp) {
  // AllocPixels takes no arguments and works from these three fields, so they have to be set
  // first. The ASSERT leaves only this helper: after a failure the calling test is marked failed
  // but keeps running.
  image->width_ = width;
  image->height_ = height;
  image->bits_per_pixel_ = bpp;
  ASSERT_TRUE(image->AllocPixels());
}

// Returns the first three stored bytes, blue first in spite of the name, and ignores a fourth. It
// needs pixels of at least 3 bytes, so 8-bit images are checked through Row() instead.
std::array<uint8_t, 3> Rgb(const CSMImage& image, int x, int y) {
  const uint8_t* p = image.Row(y) + x * image.BytesPerPixel();
  return {p[0], p[1], p[2]};
}

// The numbers are the type codes passed to LoadFromMemory throughout: 1 BMP, 2 JPEG, 3 TGA, 4 PNG,
// 0 unknown. Case does not matter, a dot is required ("png" gives 0), and "jpeg" is not among the
// recognised spellings.
TEST(ImageLoaders, TypeFromExtension) {
  struct Case {
    const char* name;
    int type;
  } cases[] = {{"a.bmp", 1}, {"X.JPG", 2}, {"Data\\t.Tga", 3}, {"p.png", 4}, {"p.jpeg", 0},
               {"png", 0},   {"", 0},      {".PNG", 4},        {"x.gif", 0}};
  for (const Case& c : cases) EXPECT_EQ(ImageTypeFromExtension(c.name), c.type) << c.name;
  EXPECT_EQ(ImageTypeFromExtension(nullptr), 0);
}

// The only red row is stored first and must arrive as row 3, the bottom of four. The 24-bit pass
// has 3 filler bytes per row and the 32-bit pass has none, so both row layouts are covered.
TEST(ImageLoaders, BmpRowsArePaddedAndBottomUp) {
  for (int bits : {24, 32}) {
    Bytes file = BmpFile(BmpInfo(3, 4, bits, true));
    CSMImage image;
    ASSERT_TRUE(image.LoadFromMemory(file.data(), file.size(), 1)) << bits;
    EXPECT_TRUE(image.loaded_);
    EXPECT_EQ(image.bits_per_pixel_, bits);
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(Rgb(image, x, 3), kRed);
      EXPECT_EQ(Rgb(image, x, 0), kBlue);
      EXPECT_EQ(Rgb(image, x, 1), kBlue);
    }
    if (bits == 32) {
      // Column 2 of the top row: BmpInfo wrote the column number into the fourth byte.
      EXPECT_EQ(image.Row(0)[2 * 4 + 3], 2);
    }
    // Unknown type: BMP is tried first.
    CSMImage guessed;
    ASSERT_TRUE(guessed.LoadFromMemory(file.data(), file.size(), 0));
    EXPECT_EQ(Rgb(guessed, 1, 3), kRed);
  }
}

// Each case spoils one thing in a valid 3 x 4 picture, so a refusal can be traced to that one
// change. Every case is tried both as a bare info block and as a whole file.
TEST(ImageLoaders, BmpRefusals) {
  Bytes good = BmpInfo(3, 4, 24, true);
  // Returns a copy of the good block with one little-endian field overwritten. Offsets count from
  // the start of the info header. The bit count is only 2 bytes wide, so that case passes 2;
  // writing 4 would also overwrite half of the compression field.
  auto with = [&](size_t offset, uint32_t value, int bytes = 4) {
    Bytes b = good;
    uint8_t field[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                        static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    std::memcpy(b.data() + offset, field, static_cast<size_t>(bytes));
    return b;
  };
  struct Case {
    const char* name;
    Bytes info;
  } cases[] = {
      {"16 bits", with(14, 16, 2)},
      {"compressed", with(16, 1)},
      {"height 0", with(8, 0)},
      {"top-down height", with(8, static_cast<uint32_t>(-4))},
      {"width 0", with(4, 0)},
      {"width too large", with(4, 20000)},
      {"header longer than the data", with(0, 4000)},
      {"header size 12", with(0, 12)},
      {"rows missing", Bytes(good.begin(), good.end() - 1)},
      {"header cut", Bytes(good.begin(), good.begin() + 39)},
  };
  for (const Case& c : cases) {
    CSMImage image;
    EXPECT_FALSE(image.DecodeBMP(c.info.data(), c.info.size())) << c.name;
    // BmpFile recomputes the file length, so the file is refused for the spoiled field and not for
    // a length that disagrees.
    Bytes file = BmpFile(c.info);
    EXPECT_FALSE(image.LoadFromMemory(file.data(), file.size(), 1)) << c.name;
    // A refused load must not leave a buffer behind, whichever of the two calls failed.
    EXPECT_EQ(image.pixels_, nullptr) << c.name;
  }
  // A wrong signature is refused when the caller names the type as BMP, and so is a file too short
  // to hold the signature at all.
  Bytes not_bm = BmpFile(good);
  not_bm[0] = 'X';
  CSMImage image;
  EXPECT_FALSE(image.LoadFromMemory(not_bm.data(), not_bm.size(), 1));
  EXPECT_FALSE(image.LoadFromMemory(not_bm.data(), 1, 1));
}

TEST(ImageLoaders, TgaOrientationByType) {
  // Type 2: the first stored row is the top row.
  Bytes raw = TgaHeader(2, 2, 3, 24, 5);
  // The header carries a 5-byte ID, so pixels start at offset 23. A loader that skipped just the
  // 18 header bytes would shift every colour. TGA rows have no filler: each is 2 x 3 = 6 bytes.
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 2; ++x) raw.insert(raw.end(), (y == 0 ? kRed : kBlue).begin(), (y == 0 ? kRed : kBlue).end());
  }
  CSMImage image;
  ASSERT_TRUE(image.LoadFromMemory(raw.data(), raw.size(), 3));
  EXPECT_EQ(Rgb(image, 1, 0), kRed);
  EXPECT_EQ(Rgb(image, 1, 2), kBlue);
  // Type 10: the first decoded row is the bottom row. A run of 2 red, then a
  // literal packet of 4 blue pixels.
  Bytes rle = TgaHeader(10, 2, 3, 24);
  // The high bit marks a run and the low seven bits hold the count minus one, so 0x81 is a run of
  // 2.
  rle.push_back(0x81);
  rle.insert(rle.end(), kRed.begin(), kRed.end());
  // With the high bit clear the packet is literal: 3 + 1 = 4 pixels follow. They fill two rows of
  // 2, so the packet crosses a row boundary.
  rle.push_back(0x03);
  for (int i = 0; i < 4; ++i) rle.insert(rle.end(), kBlue.begin(), kBlue.end());
  // The image still holds the type 2 picture here, so this also shows that a load replaces earlier
  // pixels.
  ASSERT_TRUE(image.LoadFromMemory(rle.data(), rle.size(), 3));
  EXPECT_EQ(Rgb(image, 0, 2), kRed);
  EXPECT_EQ(Rgb(image, 1, 2), kRed);
  EXPECT_EQ(Rgb(image, 0, 0), kBlue);
  // A footer after the data is refused.
  Bytes footer = rle;
  // The packets already supply all 2 x 3 pixels, which leaves these 26 bytes over.
  footer.insert(footer.end(), 26, 0);
  EXPECT_FALSE(image.LoadFromMemory(footer.data(), footer.size(), 3));
  // Literal pixels past the last row, and data cut short, are refused.
  Bytes extra = rle;
  // Offset 22 is the literal packet's header, after 18 header bytes and the 4-byte run. The value
  // 4 announces 5 pixels and a fifth is appended, so the data matches the packet, but 2 + 5 = 7
  // pixels exceed the 6 of the picture.
  extra[18 + 4] = 0x04;
  extra.insert(extra.end(), kBlue.begin(), kBlue.end());
  EXPECT_FALSE(image.LoadFromMemory(extra.data(), extra.size(), 3));
  // One byte less leaves the last blue pixel with two of its three bytes.
  Bytes cut(rle.begin(), rle.end() - 1);
  EXPECT_FALSE(image.LoadFromMemory(cut.data(), cut.size(), 3));
}

// The packets add up to 50 + 128 + 22 = 200 pixels, exactly two rows of 100. The first decoded row
// is Row(1), so the long run covers its columns 50 to 99 and goes on through columns 0 to 77 of
// Row(0).
TEST(ImageLoaders, TgaRunCrossesRows) {
  // 100 x 2, 32-bit: a literal of 50, then a run of 128 (header 0xFF), then
  // a run of 22.
  Bytes file = TgaHeader(10, 100, 2, 32);
  file.push_back(49);
  for (int i = 0; i < 50; ++i) file.insert(file.end(), {1, 2, 3, 4});
  // Low bits 127 plus one give 128, the longest run a single packet can describe.
  file.push_back(0xFF);
  file.insert(file.end(), {9, 8, 7, 6});
  file.push_back(0x80 + 21);
  file.insert(file.end(), {5, 5, 5, 5});
  CSMImage image;
  ASSERT_TRUE(image.DecodeTGA(file.data(), file.size()));
  // The checks sit on both sides of each packet's edge: 49 and 50 in the lower row, 77 and 78 in
  // the upper one. A count that was off by one would move an edge and fail here.
  EXPECT_EQ(image.Row(1)[49 * 4], 1);
  EXPECT_EQ(image.Row(1)[50 * 4], 9);
  EXPECT_EQ(image.Row(1)[99 * 4], 9);
  EXPECT_EQ(image.Row(0)[0], 9);
  EXPECT_EQ(image.Row(0)[77 * 4], 9);
  EXPECT_EQ(image.Row(0)[78 * 4], 5);
}

TEST(ImageLoaders, TgaRefusals) {
  Bytes pixel = {1, 2, 3};
  struct Case {
    const char* name;
    Bytes file;
  } cases[] = {
      {"colour-mapped", TgaHeader(1, 1, 1, 24)},
      {"run-length colour-mapped", TgaHeader(9, 1, 1, 24)},
      {"depth 16", TgaHeader(2, 1, 1, 16)},
      {"width 0", TgaHeader(2, 0, 1, 24)},
      {"short header", Bytes(10, 2)},
      {"ID past the end", TgaHeader(2, 1, 1, 24)},
      {"rows missing", TgaHeader(2, 2, 1, 24)},
  };
  // These two lines find their cases by index, so they must follow any change to the table. Case 5
  // claims a 200-byte ID in an 18-byte file. Case 6 needs 2 x 3 = 6 pixel bytes and gets 3.
  cases[5].file[0] = 200;
  cases[6].file.insert(cases[6].file.end(), pixel.begin(), pixel.end());
  for (const Case& c : cases) {
    CSMImage image;
    EXPECT_FALSE(image.LoadFromMemory(c.file.data(), c.file.size(), 3)) << c.name;
  }
  // Uncompressed grey (type 3) is read as stored.
  Bytes grey = TgaHeader(3, 2, 1, 8);
  grey.insert(grey.end(), {7, 9});
  CSMImage image;
  ASSERT_TRUE(image.LoadFromMemory(grey.data(), grey.size(), 3));
  EXPECT_EQ(image.bits_per_pixel_, 8);
  EXPECT_EQ(image.Row(0)[1], 9);
}

// Both writers put the bottom row first. The BMP is always compared as 24-bit with padded rows, so
// the fourth bytes 4, 8, 12 and 16 are lost; the TGA keeps all four bytes of each pixel.
TEST(ImageLoaders, WritersProduceExactBytes) {
  CSMImage image;
  Make(&image, 2, 2, 32);
  const uint8_t top[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  const uint8_t bottom[8] = {9, 10, 11, 12, 13, 14, 15, 16};
  std::memcpy(image.Row(0), top, 8);
  std::memcpy(image.Row(1), bottom, 8);
  Bytes bmp;
  ASSERT_TRUE(image.EncodeBMP(&bmp));
  // Each row is 2 x 3 = 6 bytes padded to 8, so the pixel data is 16 bytes and the file 54 + 16 =
  // 70. Both sizes are written in the headers.
  Bytes expected_bmp = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0,
                        1,   0,   24, 0, 0, 0, 0, 0, 16, 0, 0, 0};
  // The last four info header fields, all zero, bring the headers to 54 bytes.
  expected_bmp.insert(expected_bmp.end(), 16, 0);
  expected_bmp.insert(expected_bmp.end(), {9, 10, 11, 13, 14, 15, 0, 0, 1, 2, 3, 5, 6, 7, 0, 0});
  EXPECT_EQ(bmp, expected_bmp);
  Bytes tga;
  ASSERT_TRUE(image.EncodeTGA(&tga));
  // Type 2, 2 x 2, depth 32 and a zero descriptor, in 18 bytes.
  Bytes expected_tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 0};
  expected_tga.insert(expected_tga.end(), bottom, bottom + 8);
  expected_tga.insert(expected_tga.end(), top, top + 8);
  EXPECT_EQ(tga, expected_tga);

  // Through files, and read back by our own loaders.
  const std::string dir = ::testing::TempDir();
  const std::string bmp_path = dir + "/zandric_image_test.bmp";
  const std::string tga_path = dir + "/zandric_image_test.tga";
  ASSERT_TRUE(image.SaveBMP(bmp_path.c_str()));
  ASSERT_TRUE(image.SaveTGA(tga_path.c_str()));
  std::ifstream bmp_file(bmp_path, std::ios::binary);
  // The braces stand for the end-of-stream iterator, so the whole file is compared and surplus
  // bytes would fail the test as well.
  EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(bmp_file), {}), expected_bmp);
  std::ifstream tga_file(tga_path, std::ios::binary);
  EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(tga_file), {}), expected_tga);
  CSMImage back;
  // Type 0 makes the loader recognise the BMP by itself. The bottom row was written first and has
  // to come back as Row(1).
  ASSERT_TRUE(back.LoadFromMemory(bmp.data(), bmp.size(), 0));
  EXPECT_EQ(Rgb(back, 0, 1), (std::array<uint8_t, 3>{9, 10, 11}));
  std::remove(bmp_path.c_str());
  std::remove(tga_path.c_str());
  // A file that cannot be created is reported as false.
  EXPECT_FALSE(image.SaveBMP("/nonexistent-folder/x.bmp"));

  // 24-bit images have no TGA form here; 24-bit BMP rows keep their bytes.
  CSMImage rgb;
  Make(&rgb, 1, 1, 24);
  EXPECT_FALSE(rgb.EncodeTGA(&tga));
  EXPECT_TRUE(rgb.EncodeBMP(&bmp));
  // One 3-byte row padded to 4 gives 54 + 4 = 58. The vector held 70 bytes before, so the writer
  // replaces the contents and does not append.
  EXPECT_EQ(bmp.size(), 58u);
}

// While the service is installed, saves land in the memory file system and not on disk. `files` is
// declared before `installed`, so it is destroyed after the scope that refers to it.
TEST(ImageLoaders, SavesGoThroughTheFilesService) {
  platform::MemoryFiles files;
  platform::ScopedService<platform::Files> installed(&files);
  files.CreateFolder("Shots");
  CSMImage image;
  Make(&image, 1, 1, 32);
  image.Fill(0xFF000000);
  ASSERT_TRUE(image.SaveTGA("Shots\\shot.tga"));
  // The lookup uses other letter case than the save did, and must still find the file.
  const Bytes* saved = files.GetFile("Shots\\SHOT.TGA");
  ASSERT_NE(saved, nullptr);
  // 18 header bytes and one 4-byte pixel.
  EXPECT_EQ(saved->size(), 22u);
  // From here writes fail, and the save has to pass that failure on to its caller.
  files.set_fail_writes(true);
  EXPECT_FALSE(image.SaveBMP("Shots\\shot.bmp"));
}

// A grey PNG of one row per entry of `rows`, stored without compression.
Bytes GreyPng(int width, const std::vector<Bytes>& rows) {
  // Every row starts with filter byte 0, meaning its bytes are stored unchanged. Each entry of
  // `rows` must hold exactly `width` bytes, since nothing here checks it.
  Bytes raw;
  for (const Bytes& row : rows) {
    raw.push_back(0);
    raw.insert(raw.end(), row.begin(), row.end());
  }
  // Two zlib header bytes, then a final stored block: its length and the complement of that
  // length, low byte first. One row of 2 pixels gives raw.size() 3, so 03 00 FC FF. The length has
  // 16 bits, which limits raw to 65535 bytes.
  Bytes z = {0x78, 0x01, 0x01, static_cast<uint8_t>(raw.size()), static_cast<uint8_t>(raw.size() >> 8),
             static_cast<uint8_t>(~raw.size()), static_cast<uint8_t>(~raw.size() >> 8)};
  z.insert(z.end(), raw.begin(), raw.end());
  // The checksum covers the unpacked bytes and is written high byte first, unlike the block length
  // above.
  const uint32_t adler = Adler32(1, raw.data(), raw.size());
  for (int i = 3; i >= 0; --i) z.push_back(static_cast<uint8_t>(adler >> (8 * i)));
  Bytes png = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
  auto chunk = [&](const char* type, const Bytes& data) {
    for (int i = 3; i >= 0; --i) png.push_back(static_cast<uint8_t>(data.size() >> (8 * i)));
    // Taken after the length is written, because a PNG chunk's CRC covers the type and the data
    // but not the length. Hence also data.size() + 4 below.
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    const uint32_t crc = PngCrc32(0, png.data() + start, data.size() + 4);
    for (int i = 3; i >= 0; --i) png.push_back(static_cast<uint8_t>(crc >> (8 * i)));
  };
  Bytes ihdr;
  for (uint32_t v : {static_cast<uint32_t>(width), static_cast<uint32_t>(rows.size())}) {
    for (int i = 3; i >= 0; --i) ihdr.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  // Bit depth 8 and colour type 0 (grey), then the standard compression and filter methods and no
  // interlacing.
  ihdr.insert(ihdr.end(), {8, 0, 0, 0, 0});
  chunk("IHDR", ihdr);
  chunk("IDAT", z);
  chunk("IEND", {});
  return png;
}

TEST(ImageLoaders, FromResourceBytesWithTheAlphaCompanion) {
  // The bytes come through the resource manager (here from disk), the type
  // from the extension, the companion "_Name.png" beside the file.
  platform::MemoryFiles files;
  platform::ScopedService<platform::Files> installed(&files);
  Bytes tga = TgaHeader(2, 2, 1, 24);
  tga.insert(tga.end(), {1, 2, 3, 4, 5, 6});
  // Stored with forward slashes and requested with backslashes below, so the lookup has to treat
  // both separators alike.
  files.SetFile("Pics/Stone.tga", tga);
  files.SetFile("Pics/_Stone.png", GreyPng(2, {{0x40, 0xC0}}));
  CSMResourceManager manager(nullptr, nullptr);
  // Fails when the manager finds nothing or the bytes do not decode. The loaded bytes are freed
  // when the lambda returns, yet the pixels are used afterwards, so the image must own its decoded
  // copy.
  auto load = [&](const char* path, CSMImage* image) {
    int32_t size = 0;
    std::unique_ptr<uint8_t[]> bytes = manager.LoadData(path, &size);
    return bytes != nullptr && image->LoadFromMemory(bytes.get(), static_cast<size_t>(size),
                                                     ImageTypeFromExtension(path));
  };
  CSMImage image;
  ASSERT_TRUE(load("Pics\\Stone.tga", &image));
  CSMImage alpha;
  ASSERT_TRUE(load("Pics\\_Stone.png", &alpha));
  EXPECT_EQ(alpha.bits_per_pixel_, 8);
  // Each grey value becomes the fourth byte of the pixel at the same place, turning the 24-bit
  // picture into a 32-bit one.
  ASSERT_TRUE(image.ApplyAlphaImage(alpha));
  EXPECT_EQ(Bytes(image.Row(0), image.Row(0) + 8), (Bytes{1, 2, 3, 0x40, 4, 5, 6, 0xC0}));
}

TEST(ImageLoaders, AlphaCompanion) {
  CSMImage colour;
  Make(&colour, 2, 1, 24);
  std::memcpy(colour.Row(0), "\x01\x02\x03\x04\x05\x06", 6);
  CSMImage alpha;
  Make(&alpha, 2, 1, 8);
  alpha.Row(0)[0] = 0x80;
  alpha.Row(0)[1] = 0xFF;
  CSMImage wrong_size;
  Make(&wrong_size, 1, 1, 8);
  // The companion must match in size and be 8-bit; passing the colour image itself fails on depth.
  // A refusal leaves the colour image at 24 bits.
  EXPECT_FALSE(colour.ApplyAlphaImage(wrong_size));
  EXPECT_FALSE(colour.ApplyAlphaImage(colour));
  EXPECT_EQ(colour.bits_per_pixel_, 24);
  ASSERT_TRUE(colour.ApplyAlphaImage(alpha));
  EXPECT_EQ(colour.bits_per_pixel_, 32);
  EXPECT_EQ(Bytes(colour.Row(0), colour.Row(0) + 8), (Bytes{1, 2, 3, 0x80, 4, 5, 6, 0xFF}));
  EXPECT_FALSE(colour.ApplyAlphaImage(alpha));  // now 32-bit
}

TEST(ImageLoaders, JpegRoundTripWithinTolerance) {
  const int width = 40, height = 24;
  Bytes rgb(width * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &rgb[(y * width + x) * 3];
      // The largest values are 39 x 6 = 234 and 23 x 10 = 230, so neither ramp wraps. A wrap would
      // make a sharp edge, which JPEG reproduces badly.
      p[0] = static_cast<uint8_t>(x * 6);   // red
      p[1] = static_cast<uint8_t>(y * 10);  // green
      p[2] = 200;                           // blue
    }
  }
  Bytes file = EncodeJpeg(width, height, 3, JCS_RGB, rgb);
  CSMImage image;
  ASSERT_TRUE(image.LoadFromMemory(file.data(), file.size(), 2));
  EXPECT_EQ(image.bits_per_pixel_, 24);
  ASSERT_EQ(image.width_, width);
  ASSERT_EQ(image.height_, height);
  int worst = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint8_t* ours = image.Row(y) + x * 3;  // blue, green, red
      const uint8_t* source = &rgb[(y * width + x) * 3];
      // The source is red first and the image blue first, so channel c is compared with 2 - c.
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(ours[c] - source[2 - c]));
    }
  }
  // JPEG is lossy, so the worst single channel may differ by up to 12 levels; an exact comparison
  // would fail.
  EXPECT_LE(worst, 12);
  // Guessed from the bytes too.
  CSMImage guessed;
  EXPECT_TRUE(guessed.LoadFromMemory(file.data(), file.size(), 0));

  // A grey file comes out as RGB.
  Bytes grey(width * height, 77);
  Bytes grey_file = EncodeJpeg(width, height, 1, JCS_GRAYSCALE, grey);
  ASSERT_TRUE(image.LoadFromMemory(grey_file.data(), grey_file.size(), 2));
  EXPECT_EQ(image.bits_per_pixel_, 24);
  // Pixel 7 of row 5, middle byte. Blue and red must be equal to each other, since a grey value is
  // copied into all three channels.
  EXPECT_NEAR(image.Row(5)[7 * 3 + 1], 77, 2);
  EXPECT_EQ(image.Row(5)[7 * 3], image.Row(5)[7 * 3 + 2]);

  // CMYK is refused.
  Bytes cmyk(width * height * 4, 30);
  Bytes cmyk_file = EncodeJpeg(width, height, 4, JCS_CMYK, cmyk);
  EXPECT_FALSE(image.LoadFromMemory(cmyk_file.data(), cmyk_file.size(), 2));
}

TEST(ImageLoaders, TruncatedAndBrokenJpegsEndSafely) {
  Bytes rgb(64 * 64 * 3);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 7);
  Bytes file = EncodeJpeg(64, 64, 3, JCS_RGB, rgb);
  int succeeded = 0;
  // Starts with just the two-byte start marker and grows by 7 bytes, so cuts fall inside headers
  // as well as inside picture data.
  for (size_t cut = 2; cut < file.size(); cut += 7) {
    CSMImage image;
    // Under the sanitizers this also shows nothing is read past the data.
    Bytes part(file.begin(), file.begin() + cut);
    // There are two acceptable outcomes: a picture of the full declared width, or a refusal that
    // leaves no buffer.
    if (image.LoadFromMemory(part.data(), part.size(), 2)) {
      ++succeeded;
      EXPECT_EQ(image.width_, 64);
    } else {
      EXPECT_EQ(image.pixels_, nullptr);
    }
  }
  // Once the header is whole, a cut file ends at the supplied end marker.
  EXPECT_GT(succeeded, 0);
  Bytes garbage = {0xFF, 0xD8, 0xFF, 0x00, 0x12, 0x34};
  CSMImage image;
  EXPECT_FALSE(image.LoadFromMemory(garbage.data(), garbage.size(), 2));
  EXPECT_FALSE(image.LoadFromMemory(rgb.data(), rgb.size(), 2));  // no signature
}

TEST(ImageLoaders, FromProgramResources) {
  platform::HeadlessProgramResources resources;
  platform::ScopedService<platform::ProgramResources> installed(&resources);
  // A bitmap resource is the info block without the 14-byte file header, whereas the TGA entry is
  // a complete file.
  resources.SetResource("BITMAP", 900, BmpInfo(3, 2, 24, true));
  Bytes tga = TgaHeader(2, 1, 1, 24);
  tga.insert(tga.end(), kRed.begin(), kRed.end());
  resources.SetResource("TGA", 901, tga);
  resources.SetResource("PNG", 902, {1, 2, 3});  // broken
  CSMImage image;
  ASSERT_TRUE(image.LoadFromResource(900));
  EXPECT_TRUE(image.loaded_);
  // The red row is stored first and the picture has 2 rows, so it arrives as row 1.
  EXPECT_EQ(Rgb(image, 2, 1), kRed);
  ASSERT_TRUE(image.LoadFromResource(901));
  EXPECT_EQ(Rgb(image, 0, 0), kRed);
  // 902 exists but does not decode, and 903 was never set. The picture from 901 must be gone
  // afterwards, so a failed load does not keep the old pixels.
  EXPECT_FALSE(image.LoadFromResource(902));
  EXPECT_FALSE(image.LoadFromResource(903));
  EXPECT_EQ(image.pixels_, nullptr);
  // The program's own digits picture, as the build embedded it.
  ASSERT_TRUE(image.LoadFromResource(55));
  EXPECT_EQ(image.bits_per_pixel_, 32);
  EXPECT_GT(image.width_, 0);
}

}  // namespace
