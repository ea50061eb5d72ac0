/*
 * Builds PNG files in memory and checks what the decoder makes of them, stage by stage. PngParts
 * starts as a good 2 x 2 picture that a test alters before Build joins the chunks with their
 * lengths and CRCs; RunDecoder then takes the file through open, decode and convert and reports
 * where it stopped and with which error. The hand-made files carry stored zlib blocks, so they
 * need no compression library. Where libpng is present, it writes a larger set of files, and its
 * reading of them is the measure for the decoder, with vector and plain loops, and its rows are
 * the measure for the image loader.
 */
#include "runtime/codec/png_decoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "runtime/codec/codec_vector.h"
#include "runtime/codec/inflate.h"
#include "runtime/image/image.h"

#ifdef HAVE_ZLIB
#include <zlib.h>
#endif
#ifdef HAVE_LIBPNG
#include <png.h>
#endif

namespace {

using Bytes = std::vector<uint8_t>;

// Highest byte first, the order PNG uses for its lengths, sizes and CRCs and zlib for its
// Adler-32: 258 goes out as 0, 0, 1, 2.
void PutBe32(Bytes* out, uint32_t v) {
  for (int i = 3; i >= 0; --i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Appends length, type, data and CRC, so a chunk takes 12 bytes more than its data; an empty IEND
// is exactly 12. Just the first four characters of the type are written.
void AddChunk(Bytes* png, const char* type, const Bytes& data) {
  PutBe32(png, static_cast<uint32_t>(data.size()));
  // Taken after the length has gone in, because the CRC covers the type and the data but not the
  // length. Hence also the size plus 4 below.
  size_t start = png->size();
  png->insert(png->end(), type, type + 4);
  png->insert(png->end(), data.begin(), data.end());
  PutBe32(png, PngCrc32(0, png->data() + start, data.size() + 4));
}

// The first chunk follows these eight bytes, which is why the chunk walk in RefusesBadFiles starts
// at offset 8.
Bytes Signature() { return {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}; }

// The 13 data bytes of an IHDR. The two zeros are the compression method at offset 10 and the
// filter method at offset 11, which some cases overwrite by index.
Bytes Ihdr(uint32_t width, uint32_t height, uint8_t depth, uint8_t type, uint8_t interlace = 0) {
  Bytes d;
  PutBe32(&d, width);
  PutBe32(&d, height);
  d.insert(d.end(), {depth, type, 0, 0, interlace});
  return d;
}

// A stored-block zlib stream (no compression library needed).
Bytes StoredZlib(const Bytes& data) {
  // The zlib header: DEFLATE with a 32 KB window and no preset dictionary. Read as one number it
  // is 30721, a multiple of 31 as the format asks.
  Bytes out = {0x78, 0x01};
  size_t pos = 0;
  // The test comes after the body so that empty data still gives one block, of length 0 and marked
  // final; without it the stream would have no last block.
  do {
    // The length field of a stored block has 16 bits. 70000 bytes would become blocks of 65535 and
    // 4465, with the final mark on the second alone.
    size_t n = std::min<size_t>(data.size() - pos, 65535);
    // A whole byte serves as the three header bits: bit 0 is the final mark, the two type bits are
    // 0 for stored, and the rest is the padding up to the byte boundary.
    out.push_back(pos + n == data.size() ? 1 : 0);
    out.push_back(static_cast<uint8_t>(n));
    out.push_back(static_cast<uint8_t>(n >> 8));
    // The length again with its bits inverted. The 18 bytes of SmallRaw give 12 00 ED FF in hex
    // for the two fields.
    out.push_back(static_cast<uint8_t>(~n));
    out.push_back(static_cast<uint8_t>(~n >> 8));
    out.insert(out.end(), data.begin() + pos, data.begin() + pos + n);
    pos += n;
  } while (pos < data.size());
  // The checksum is taken over the plain data, not over the blocks, and stands outside the last
  // block.
  PutBe32(&out, Adler32(1, data.data(), data.size()));
  return out;
}

// A 2 x 2 RGBA picture, each row with filter 0.
Bytes SmallRaw() { return {0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 9, 10, 11, 12, 13, 14, 15, 16}; }

// The defaults agree with each other: two rows of one filter byte and eight sample bytes make the
// 18 bytes of SmallRaw. A test that changes only the header keeps that data, so size and data may
// then disagree, which several cases want.
struct PngParts {
  Bytes ihdr = Ihdr(2, 2, 8, 6);
  std::vector<std::pair<std::string, Bytes>> middle;  // chunks between IHDR and IDAT
  std::vector<Bytes> idats = {StoredZlib(SmallRaw())};
  std::vector<std::pair<std::string, Bytes>> between;  // chunks between the first and second IDAT
  bool iend = true;
  Bytes Build() const {
    Bytes png = Signature();
    AddChunk(&png, "IHDR", ihdr);
    for (const auto& [type, data] : middle) AddChunk(&png, type.c_str(), data);
    for (size_t i = 0; i < idats.size(); ++i) {
      AddChunk(&png, "IDAT", idats[i]);
      // The chunks of between go in after the first IDAT only, so they are dropped when idats is
      // empty.
      if (i == 0) {
        for (const auto& [type, data] : between) AddChunk(&png, type.c_str(), data);
      }
    }
    if (iend) AddChunk(&png, "IEND", {});
    return png;
  }
};

enum class Stage { kOpen, kDecode, kConvert, kOk };

// Which stage a file fails at, and the error code left.
Stage RunDecoder(const Bytes& file, uint32_t* error, uint32_t layout = kPngRaw, Bytes* pixels = nullptr) {
  PngDecoder png;
  PngDecoder_Init(&png);
  Stage stage = Stage::kOk;
  // Each stage runs only when the one before it succeeded, so the stage returned is the first that
  // refused the file.
  if (!PngDecoder_Open(&png, file.data(), file.size())) {
    stage = Stage::kOpen;
  } else if (!PngDecoder_Decode(&png)) {
    stage = Stage::kDecode;
  } else {
    size_t row = PngOutputRowBytes(png, layout);
    // Rows are packed without padding, as the row size is also passed as the stride. The spare
    // byte at the end is cut off before the pixels are handed out, so callers compare exactly the
    // picture's bytes.
    Bytes out(row * png.height + 1);
    if (!PngDecoder_Convert(&png, out.data(), layout, static_cast<ptrdiff_t>(row))) {
      stage = Stage::kConvert;
    } else if (pixels != nullptr) {
      out.resize(row * png.height);
      *pixels = out;
    }
  }
  *error = png.error;
  // Closing happens whichever stage failed, after the error has been copied out of the decoder.
  PngDecoder_Close(&png);
  return stage;
}

TEST(PngDecoder, SmallRgbaThroughTheLoadersLayout) {
  uint32_t error = 0;
  Bytes pixels;
  ASSERT_EQ(RunDecoder(PngParts().Build(), &error, kPngLayoutBgra, &pixels), Stage::kOk);
  EXPECT_EQ(error, 0u);
  // The filter bytes are gone and each pixel has red and blue exchanged with alpha in place: 1, 2,
  // 3, 4 becomes 3, 2, 1, 4.
  EXPECT_EQ(pixels, (Bytes{3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12, 15, 14, 13, 16}));
  PngParts one;
  one.ihdr = Ihdr(1, 1, 8, 6);
  one.idats = {StoredZlib({0, 0x10, 0x20, 0x30, 0x40})};
  ASSERT_EQ(RunDecoder(one.Build(), &error, kPngLayoutBgra, &pixels), Stage::kOk);
  EXPECT_EQ(pixels, (Bytes{0x30, 0x20, 0x10, 0x40}));
}

// Calls out of turn must be refused without spoiling the decoder: after each refusal the same
// object goes on to the next valid call, in the order open, decode, convert, close.
TEST(PngDecoder, ContextStates) {
  Bytes file = PngParts().Build();
  PngDecoder png;
  PngDecoder_Init(&png);
  EXPECT_FALSE(PngDecoder_Decode(&png));
  EXPECT_EQ(png.error, kPngNotOpen);
  ASSERT_TRUE(PngDecoder_Open(&png, file.data(), file.size()));
  EXPECT_FALSE(PngDecoder_Open(&png, file.data(), file.size()));
  EXPECT_EQ(png.error, kPngAlreadyOpen);
  // Room for two rows of two RGBA pixels, 8 bytes a row; the BGR conversion below needs only 6
  // bytes a row.
  uint8_t out[16];
  EXPECT_FALSE(PngDecoder_Convert(&png, out, kPngRaw, 8));  // not decoded yet
  ASSERT_TRUE(PngDecoder_Decode(&png));
  EXPECT_FALSE(PngDecoder_Convert(&png, out, kPngRgbToBgr, 6));  // RGB converter for an RGBA file
  EXPECT_TRUE(PngDecoder_Convert(&png, out, kPngRgbaToBgr, 6));
  PngDecoder_Close(&png);
  EXPECT_EQ(png.state, 0u);
  EXPECT_EQ(png.ownership, 0u);
}

TEST(PngDecoder, RefusesBadFiles) {
  // Each case changes its own fresh set of parts, so no case sees the changes of another. The CRCs
  // are computed after the change and are therefore right unless corrupt_crc spoils one.
  auto with = [](auto change) {
    PngParts parts;
    change(parts);
    return parts.Build();
  };
  // Works on its own copy of the file and spoils the first chunk of the given type; if there is
  // none, the file comes back unchanged.
  auto corrupt_crc = [](Bytes file, const char* type) {
    for (size_t i = 8; i + 12 <= file.size();) {
      uint32_t length = file[i] << 24 | file[i + 1] << 16 | file[i + 2] << 8 | file[i + 3];
      if (std::memcmp(&file[i + 4], type, 4) == 0) {
        // The CRC starts after four bytes of length, four of type and the data. For the IHDR at
        // offset 8 that is 8 + 8 + 13 = 29.
        file[i + 8 + length] ^= 0x55;
        break;
      }
      i += 12 + length;
    }
    return file;
  };
  Bytes good = PngParts().Build();
  // The stage matters as much as the error: chunk faults show at open, faults in the zlib data at
  // decode, and a bad filter byte only at convert. Width 1600000 passes the limit at open and
  // fails at decode because its row needs 1600001 bytes and the data has 18. The palette of 771
  // bytes is 257 entries of three.
  struct Case {
    const char* name;
    Bytes file;
    Stage stage;
    uint32_t error;
  } cases[] = {
      {"good", good, Stage::kOk, 0},
      {"too short", Bytes(good.begin(), good.begin() + 15), Stage::kOpen, kPngNotPng},
      {"bad signature", [&] { Bytes b = good; b[1] = 'Q'; return b; }(), Stage::kOpen, kPngNotPng},
      {"IHDR CRC", corrupt_crc(good, "IHDR"), Stage::kOpen, kPngNotPng},
      {"IDAT CRC", corrupt_crc(good, "IDAT"), Stage::kOpen, kPngBadStructure},
      {"ancillary CRC", corrupt_crc(with([](PngParts& p) { p.middle = {{"tEXt", {'a', 0, 'b'}}}; }), "tEXt"),
       Stage::kOpen, kPngBadStructure},
      {"IEND CRC", corrupt_crc(good, "IEND"), Stage::kOpen, kPngBadStructure},
      {"width 0", with([](PngParts& p) { p.ihdr = Ihdr(0, 2, 8, 6); }), Stage::kOpen, kPngNotPng},
      {"height 0", with([](PngParts& p) { p.ihdr = Ihdr(2, 0, 8, 6); }), Stage::kOpen, kPngNotPng},
      {"width 1600001", with([](PngParts& p) { p.ihdr = Ihdr(1600001, 1, 8, 0); }), Stage::kOpen, kPngNotPng},
      {"width 1600000 opens", with([](PngParts& p) { p.ihdr = Ihdr(1600000, 1, 8, 0); }), Stage::kDecode,
       kPngNotPng},
      {"IHDR length 14", [&] { Bytes b = Signature(); Bytes d = Ihdr(2, 2, 8, 6); d.push_back(0);
         // AddChunk computes the CRC over all 14 bytes, so the length is the only thing wrong with
         // this header.
         AddChunk(&b, "IHDR", d); AddChunk(&b, "IDAT", StoredZlib(SmallRaw())); return b; }(),
       Stage::kOpen, kPngNotPng},
      {"first chunk not IHDR", [&] { Bytes b = Signature(); AddChunk(&b, "IDAT", StoredZlib(SmallRaw()));
         return b; }(), Stage::kOpen, kPngNotPng},
      {"interlaced", with([](PngParts& p) { p.ihdr = Ihdr(2, 2, 8, 6, 1); }), Stage::kOpen, kPngBadStructure},
      {"depth 4 RGB", with([](PngParts& p) { p.ihdr = Ihdr(2, 2, 4, 2); }), Stage::kOpen, kPngBadStructure},
      {"colour type 5", with([](PngParts& p) { p.ihdr = Ihdr(2, 2, 8, 5); }), Stage::kOpen, kPngBadStructure},
      {"palette without PLTE", with([](PngParts& p) { p.ihdr = Ihdr(2, 2, 8, 3); }), Stage::kOpen,
       kPngBadStructure},
      {"PLTE of 257", with([](PngParts& p) { p.ihdr = Ihdr(2, 2, 8, 3); p.middle = {{"PLTE", Bytes(771, 1)}}; }),
       Stage::kOpen, kPngBadStructure},
      {"PLTE of 4 bytes", with([](PngParts& p) { p.ihdr = Ihdr(2, 2, 8, 3); p.middle = {{"PLTE", Bytes(4, 1)}}; }),
       Stage::kOpen, kPngBadStructure},
      {"unknown critical", with([](PngParts& p) { p.middle = {{"ZZZZ", {1}}}; }), Stage::kOpen, kPngBadStructure},
      {"no IDAT", with([](PngParts& p) { p.idats.clear(); }), Stage::kOpen, kPngBadStructure},
      {"compression method 1", with([](PngParts& p) { p.ihdr[10] = 1; }), Stage::kOpen, kPngBadStructure},
      {"filter method 1", with([](PngParts& p) { p.ihdr[11] = 1; }), Stage::kOpen, kPngBadStructure},
      {"garbage after IEND", [&] { Bytes b = good; b.insert(b.end(), {1, 2, 3, 4, 5, 6, 7}); return b; }(),
       Stage::kOk, 0},
      // Bytes after IEND that happen to form a chunk are not looked at.
      {"12 zero bytes after IEND", [&] { Bytes b = good; b.insert(b.end(), 12, 0); return b; }(), Stage::kOk, 0},
      {"chunk with a bad CRC after IEND", [&] { Bytes b = good; AddChunk(&b, "tEXt", {'a', 0, 'b'});
         b.back() ^= 1; return b; }(), Stage::kOk, 0},
      {"unknown critical chunk after IEND", [&] { Bytes b = good; AddChunk(&b, "ZZZZ", {1}); return b; }(),
       Stage::kOk, 0},
      {"IDAT after IEND", [&] { Bytes b = Signature(); AddChunk(&b, "IHDR", Ihdr(2, 2, 8, 6));
         // Reading ends at IEND, so the IDAT behind it does not count and the file is refused like
         // one without any.
         AddChunk(&b, "IEND", {}); AddChunk(&b, "IDAT", StoredZlib(SmallRaw())); return b; }(),
       Stage::kOpen, kPngBadStructure},
      {"split IDAT", with([](PngParts& p) {
         Bytes z = p.idats[0];
         // Five bytes are the zlib header, the block header and the block length, so the cut falls
         // inside the block's own fields, and an empty IDAT stands between the halves. The pieces
         // have to be read as one stream.
         p.idats = {Bytes(z.begin(), z.begin() + 5), {}, Bytes(z.begin() + 5, z.end())};
       }), Stage::kOk, 0},
      {"ancillary between IDATs", with([](PngParts& p) {
         Bytes z = p.idats[0];
         // The same cut as in the case before, so the failure comes from the text chunk between
         // the pieces and not from the split.
         p.idats = {Bytes(z.begin(), z.begin() + 5), Bytes(z.begin() + 5, z.end())};
         p.between = {{"tEXt", {'a', 0, 'b'}}};
       }), Stage::kDecode, kPngNotPng},
      {"data shorter than the image", with([](PngParts& p) { p.idats = {StoredZlib(Bytes(17, 0))}; }),
       Stage::kDecode, kPngNotPng},
      {"wrong Adler-32", with([](PngParts& p) { p.idats[0].back() ^= 1; }), Stage::kDecode, kPngNotPng},
      {"preset dictionary", with([](PngParts& p) { p.idats[0][1] |= 0x20; }), Stage::kDecode, kPngNotPng},
      {"filter type 5", with([](PngParts& p) { Bytes raw = SmallRaw(); raw[9] = 5;
         // Byte 9 is the filter byte of the second row, after one filter byte and eight samples.
         // The stream is built anew so that its Adler-32 fits and decoding succeeds.
         p.idats = {StoredZlib(raw)}; }), Stage::kConvert, kPngBadStructure},
      {"no IEND", with([](PngParts& p) { p.iend = false; }), Stage::kOk, 0},
      {"lower-case first letter of IDAT", [&] {
         // This file has no other data chunk, and one without data is refused at open; passing
         // therefore means that the chunk is read as an IDAT.
         Bytes b = Signature(); AddChunk(&b, "IHDR", Ihdr(2, 2, 8, 6)); AddChunk(&b, "iDAT", StoredZlib(SmallRaw()));
         return b; }(), Stage::kOk, 0},
      {"image far larger than its data", with([](PngParts& p) { p.ihdr = Ihdr(100000, 100000, 8, 6); }),
       Stage::kDecode, kPngNotPng},
  };
  for (const Case& c : cases) {
    uint32_t error = 0;
    EXPECT_EQ(RunDecoder(c.file, &error), c.stage) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

TEST(PngDecoder, TruncationAnywhereFailsCleanly) {
  Bytes good = PngParts().Build();
  // Every cut before the end of the IDAT chunk fails; cuts inside IEND only
  // lose the IEND.
  const size_t idat_end = good.size() - 12;
  // The good file has 86 bytes and its IDAT ends at 74, so cuts 0 to 73 must fail and 74 to 85
  // must pass.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    uint32_t error = 0;
    // Each cut gets a buffer of its own length, so a read beyond the cut would leave the buffer
    // instead of finding the rest of the good file.
    Stage stage = RunDecoder(Bytes(good.begin(), good.begin() + cut), &error);
    EXPECT_EQ(stage == Stage::kOk, cut >= idat_end) << cut;
  }
}

#if defined(HAVE_LIBPNG)
// Encodes with libpng: one filter for every row, a zlib level, and a small
// compression buffer so that the data is split over many IDAT chunks.
Bytes EncodeWithLibpng(const Bytes& rows, int width, int height, int depth, int type, int filter, int level) {
  // Takes packed rows without filter bytes; the row size follows from the total and the height.
  // The result is empty when libpng reports an error.
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // With no error handler given, libpng reports errors by jumping back to this point, so it must
  // be set before the calls that can fail.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, size_t n) {
        auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
        o->insert(o->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, width, height, depth, type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (type == PNG_COLOR_TYPE_PALETTE) {
    // One entry for each index the depth can hold, 4 for two bits and 256 for eight, so no sample
    // can point outside the palette.
    std::vector<png_color> palette(1 << depth);
    for (size_t i = 0; i < palette.size(); ++i) palette[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)};
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  }
  // Filters 0 to 4 ask for one kind each; 5 permits them all and leaves the choice for each row to
  // libpng.
  static const int kFilters[] = {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG, PNG_FILTER_PAETH,
                                 PNG_ALL_FILTERS};
  png_set_filter(png, PNG_FILTER_TYPE_BASE, kFilters[filter]);
  png_set_compression_level(png, level);
  png_set_compression_buffer_size(png, 200);
  png_write_info(png, info);
  const size_t row_bytes = rows.size() / height;
  for (int y = 0; y < height; ++y) png_write_row(png, rows.data() + y * row_bytes);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// libpng's reading of the stored samples, no transforms.
Bytes DecodeWithLibpng(const Bytes& file) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  Bytes out;
  struct Reader {
    const Bytes* file;
    size_t pos;
  } reader{&file, 0};
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return {};
  }
  png_set_read_fn(png, &reader, [](png_structp p, png_bytep data, size_t n) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(p));
    // png_error does not return but jumps to the setjmp above, so the copy below never runs past
    // the end of the file.
    if (r->pos + n > r->file->size()) png_error(p, "short");
    std::memcpy(data, r->file->data() + r->pos, n);
    r->pos += n;
  });
  png_read_info(png, info);
  const size_t row_bytes = png_get_rowbytes(png, info);
  const uint32_t height = png_get_image_height(png, info);
  out.resize(row_bytes * height);
  for (uint32_t y = 0; y < height; ++y) png_read_row(png, out.data() + y * row_bytes, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return out;
}

// Rows of stored samples with gradients and noise, so every filter matters.
Bytes SampleRows(int width, int height, int depth, int channels, uint32_t seed) {
  std::mt19937 random(seed);
  // Bits rounded up to whole bytes: 37 one-bit pixels take 5 bytes.
  const size_t row_bytes = (static_cast<size_t>(width) * depth * channels + 7) / 8;
  Bytes rows(row_bytes * height);
  for (int y = 0; y < height; ++y) {
    for (size_t i = 0; i < row_bytes; ++i) {
      rows[y * row_bytes + i] = static_cast<uint8_t>(i * 3 + y * 5 + (random() % 4 == 0 ? random() : 0));
    }
  }
  if (depth < 8) {
    // Keep the padding bits of each row clear, as an encoder writes them.
    const int used = (width * depth * channels) % 8;
    if (used != 0) {
      // With 37 one-bit pixels 5 bits of the last byte are used, and the mask F8 clears the other
      // three. Rows are compared byte by byte later, so stray padding bits could look like a
      // difference.
      for (int y = 0; y < height; ++y) rows[y * row_bytes + row_bytes - 1] &= static_cast<uint8_t>(0xFF << (8 - used));
    }
  }
  return rows;
}

// Blue, green, red (alpha) from stored 8-bit red, green, blue (alpha) rows.
Bytes SwapRedAndBlue(Bytes rows, int channels) {
  // For 8-bit samples only, with the alpha byte left where it is. Such rows have no padding, so
  // one loop can run across all of them.
  for (size_t i = 0; i + 2 < rows.size(); i += channels) std::swap(rows[i], rows[i + 2]);
  return rows;
}

// Every kind, filter and level, at widths that leave the vector loops a
// tail, with the vector loops and the plain ones: the same rows as libpng,
// and for 8-bit colour files the same pixels in the image loader's layouts.
TEST(PngDecoder, GeneratedCorpusMatchesLibpng) {
  struct Kind {
    int type, depth;
  } kinds[] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
               {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};
  // The call gives back the setting that was in force, which is restored at the end for the tests
  // that follow.
  const bool before = UseVectorCodecLoops(true);
  int files = 0;
  for (const Kind& kind : kinds) {
    const int channels = PngChannels(static_cast<uint8_t>(kind.type));
    for (int filter = 0; filter < 6; ++filter) {
      for (int level : {0, 1, 9}) {
        // The largest width grows with the filter, from 37 to 42, so the rest left over by the
        // vector loops varies.
        for (int width : {1, 6, 37 + filter}) {
          const int height = 13 + level;
          Bytes rows = SampleRows(width, height, kind.depth, channels, filter * 31 + level + width);
          if (kind.type == 3) {
            // Palette indexes must stay inside the palette.
            for (uint8_t& b : rows) b &= kind.depth == 8 ? 0x7F : 0xFF;
          }
          Bytes file = EncodeWithLibpng(rows, width, height, kind.depth, kind.type, filter, level);
          ASSERT_FALSE(file.empty());
          Bytes expected = DecodeWithLibpng(file);
          // Checks the measure itself first: if libpng does not give back the rows it was given, a
          // later difference would say nothing about the decoder.
          ASSERT_EQ(expected, rows);
          // Here 0 means that there is no second layout to check; only 8-bit RGB and RGBA files
          // have one.
          const uint32_t layout = kind.depth != 8 ? 0 : kind.type == 2 ? kPngLayoutBgr : kind.type == 6 ? kPngLayoutBgra : 0;
          for (bool vector : {true, false}) {
            UseVectorCodecLoops(vector);
            SCOPED_TRACE(testing::Message() << "type " << kind.type << " depth " << kind.depth << " filter "
                                            << filter << " level " << level << " width " << width
                                            << (vector ? " vector" : " plain"));
            uint32_t error = 0;
            Bytes ours;
            ASSERT_EQ(RunDecoder(file, &error, kPngRaw, &ours), Stage::kOk);
            ASSERT_EQ(ours, expected);
            if (layout != 0) {
              ASSERT_EQ(RunDecoder(file, &error, layout, &ours), Stage::kOk);
              ASSERT_EQ(ours, SwapRedAndBlue(expected, channels));
            }
          }
          ++files;
        }
      }
    }
  }
  UseVectorCodecLoops(before);
  // 810 files, each counted once although it is decoded with both kinds of loops. The count shows
  // that no combination was passed over.
  EXPECT_EQ(files, 15 * 6 * 3 * 3);
}

TEST(PngDecoder, ConvertersRearrangeSamples) {
  // One pixel per kind, the samples counting up from 1.
  struct Case {
    int type, depth;
    uint32_t layout;
    // PNG stores 16-bit samples high byte first. An RGB pixel 1 to 6 thus has blue in 5, 6; the
    // 16-bit layouts turn it low byte first, giving 6, 5, 4, 3, 2, 1, and the 8-bit ones keep the
    // high bytes, giving 5, 3, 1.
    Bytes expected;
  } cases[] = {
      {0, 16, kPngGrey16, {2, 1}},
      {2, 16, kPngRgb16ToBgr16, {6, 5, 4, 3, 2, 1}},
      {6, 16, kPngRgba16ToBgr16, {6, 5, 4, 3, 2, 1}},
      {6, 16, kPngRgba16ToBgra16, {6, 5, 4, 3, 2, 1, 8, 7}},
      {4, 16, kPngGreyAlpha16ToGrey16, {2, 1}},
      {0, 16, kPngGrey16ToGrey8, {1}},
      {2, 16, kPngRgb16ToBgr8, {5, 3, 1}},
      {6, 16, kPngRgba16ToBgr8, {5, 3, 1}},
      {6, 16, kPngRgba16ToBgra8, {5, 3, 1, 7}},
      {4, 16, kPngGreyAlpha16ToGrey8, {1}},
      {2, 8, kPngLayoutBgr, {3, 2, 1}},
      {6, 8, kPngRgbaToBgr, {3, 2, 1}},
      {6, 8, kPngLayoutBgra, {3, 2, 1, 4}},
  };
  for (const Case& c : cases) {
    // Bytes in the single pixel: four channels of 16 bits make 8, so the samples run from 1 to 8
    // behind the filter byte.
    const int bytes = PngChannels(static_cast<uint8_t>(c.type)) * c.depth / 8;
    Bytes raw = {0};
    for (int i = 1; i <= bytes; ++i) raw.push_back(static_cast<uint8_t>(i));
    PngParts parts;
    parts.ihdr = Ihdr(1, 1, static_cast<uint8_t>(c.depth), static_cast<uint8_t>(c.type));
    parts.idats = {StoredZlib(raw)};
    uint32_t error = 0;
    Bytes out;
    ASSERT_EQ(RunDecoder(parts.Build(), &error, c.layout, &out), Stage::kOk) << c.layout;
    EXPECT_EQ(out, c.expected) << "layout " << c.layout;
  }
  // 2-bit samples into nibbles: 3 pixels 01 10 11 -> 0x12, 0x30.
  PngParts two;
  two.ihdr = Ihdr(3, 1, 2, 0);
  // 0x6C is 01 10 11 00 in bits: the three pixels and two bits of padding. Three nibbles need two
  // bytes, and the unused last nibble comes out as 0.
  two.idats = {StoredZlib({0, 0x6C})};
  uint32_t error = 0;
  Bytes out;
  ASSERT_EQ(RunDecoder(two.Build(), &error, kPng2BitTo4Bit, &out), Stage::kOk);
  EXPECT_EQ(out, (Bytes{0x12, 0x30}));
}

TEST(PngDecoder, ImageLoaderTakesEightBitKinds) {
  struct Case {
    // A bpp of 0 marks a kind that the loader must refuse: grey with alpha, and samples of fewer
    // than 8 bits. 16-bit kinds are expected with 8 bits a channel.
    int type, depth, bpp;
  } cases[] = {{0, 8, 8}, {3, 8, 8}, {2, 8, 24}, {6, 8, 32}, {0, 16, 8}, {2, 16, 24}, {6, 16, 32},
               {4, 8, 0}, {0, 4, 0}, {3, 2, 0}};
  for (const Case& c : cases) {
    const int channels = PngChannels(static_cast<uint8_t>(c.type));
    Bytes rows = SampleRows(21, 7, c.depth, channels, 5);
    if (c.type == 3) {
      for (uint8_t& b : rows) b &= c.depth == 8 ? 0x7F : 0xFF;
    }
    Bytes file = EncodeWithLibpng(rows, 21, 7, c.depth, c.type, 5, 6);
    CSMImage image;
    ASSERT_EQ(image.LoadFromMemory(file.data(), file.size(), 4), c.bpp != 0) << c.type << "/" << c.depth;
    if (c.bpp == 0) continue;
    EXPECT_TRUE(image.loaded_);
    EXPECT_EQ(image.bits_per_pixel_, c.bpp);
    ASSERT_EQ(image.width_, 21);
    const size_t row_bytes = rows.size() / 7;
    // Bytes in one stored sample, 1 or 2 here, since the shallower kinds have already left the
    // loop body.
    const int sample = c.depth / 8;
    for (int y = 0; y < 7; ++y) {
      for (int x = 0; x < 21; ++x) {
        const uint8_t* stored = rows.data() + y * row_bytes + x * channels * sample;
        const uint8_t* pixel = image.Row(y) + x * (c.bpp / 8);
        // Blue, green, red from the stored red, green, blue (high bytes).
        for (int k = 0; k < c.bpp / 8; ++k) {
          // Only the three colours are mirrored; grey, palette index and alpha keep their place.
          // For 16-bit RGBA byte 0 of the pixel comes from sample 2, at stored byte 4, the high
          // byte of blue.
          const int source = (c.bpp >= 24 && k < 3) ? 2 - k : k;
          ASSERT_EQ(pixel[k], stored[source * sample]) << x << "," << y << " byte " << k;
        }
      }
    }
  }
}
#endif

}  // namespace
