/*
 * Turns a PNG held in memory into rows of pixels in a chosen layout. PngDecoder_Init clears the
 * state, PngDecoder_Open walks the chunks, PngDecoder_Decode inflates the image data into one
 * buffer of still filtered rows, and PngDecoder_Convert undoes the filters row by row and rewrites
 * the pixels for the caller. The PngDecoder's state field goes from 0 to 1 to 2 along this path,
 * and each step refuses to run out of turn. The decoder keeps pointers into the caller's bytes, so
 * these must outlive it until PngDecoder_Close.
 */
#include "runtime/codec/png_decoder.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "runtime/codec/codec_vector.h"
#include "runtime/codec/inflate.h"

namespace {

constexpr uint8_t kSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

// CRC-32 tables for eight bytes at a time, made by the compiler.
constexpr std::array<std::array<uint32_t, 256>, 8> MakeCrcTables() {
  std::array<std::array<uint32_t, 256>, 8> t{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[0][n] = c;
  }
  for (uint32_t n = 0; n < 256; ++n) {
    // Table k holds the CRC of byte n followed by k zero bytes: each step pushes one more zero
    // byte through the table before it.
    for (int k = 1; k < 8; ++k) t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
  }
  return t;
}
constexpr auto kCrcTables = MakeCrcTables();

// Assembled byte by byte, so p needs no alignment.
uint32_t ReadBe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

enum class ChunkKind { kIhdr, kPlte, kIdat, kIend, kAncillary, kUnknownCritical };

// The kind of a chunk type, the case bit of its first letter ignored.
ChunkKind KindOf(const uint8_t* type) {
  // Clearing bit 5 maps a lower-case letter to its capital: 'i' (0x69) becomes 'I' (0x49).
  const uint8_t first = type[0] & 0xDF;
  auto rest = [&](const char* tail) { return std::memcmp(type + 1, tail, 3) == 0; };
  if (first == 'I' && rest("HDR")) return ChunkKind::kIhdr;
  if (first == 'P' && rest("LTE")) return ChunkKind::kPlte;
  if (first == 'I' && rest("DAT")) return ChunkKind::kIdat;
  if (first == 'I' && rest("END")) return ChunkKind::kIend;
  // Reached only by names not matched above, so the case bit decides just whether an unfamiliar
  // chunk may be skipped.
  return (type[0] & 0x20) ? ChunkKind::kAncillary : ChunkKind::kUnknownCritical;
}

// Bytes past the raw data and past each work row that the vector row loops
// may read or write (a 4-byte load or store at the last 3-byte pixel).
constexpr size_t kRowSlack = 8;

const uint8_t* SourceEnd(const PngDecoder& png) { return png.source + png.source_size; }

// A chunk is readable when its header and its CRC lie inside the source.
bool Readable(const PngDecoder& png, const uint8_t* chunk) {
  // The chunk must not start past the end of the source, or this difference wraps to a huge size.
  const size_t left = static_cast<size_t>(SourceEnd(png) - chunk);
  // The 12 bytes are length, type and CRC, so a 13-byte IHDR needs 25. The sum is made in 64 bits
  // because a length near 2^32 would wrap in 32 and look small.
  return left >= 12 && static_cast<uint64_t>(ReadBe32(chunk)) + 12 <= left;
}

bool CrcMatches(const uint8_t* chunk) {
  const uint32_t length = ReadBe32(chunk);
  // The CRC covers the type and the data but not the length field, and is stored right after the
  // data. Call this only on a Readable chunk.
  return PngCrc32(0, chunk + 4, static_cast<size_t>(length) + 4) == ReadBe32(chunk + 8 + length);
}

// For a Readable chunk the result is at most the end of the source, which is what Readable needs
// of its argument.
const uint8_t* NextChunk(const uint8_t* chunk) { return chunk + 12 + static_cast<size_t>(ReadBe32(chunk)); }

bool Accepted(uint8_t colour_type, uint8_t depth) {
  switch (colour_type) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 2: return depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 4: return depth == 8 || depth == 16;
    case 6: return depth == 8 || depth == 16;
    default: return false;
  }
}

bool Fail(PngDecoder* png, uint32_t code) {
  png->error = code;
  return false;
}

bool PngDecoder_ParseChunks(PngDecoder* png) {
  if (png->source_size < 16 || std::memcmp(png->source, kSignature, 8) != 0) return Fail(png, kPngNotPng);
  const uint8_t* chunk = png->source + 8;
  png->chunk = chunk;
  // Readable has to come first: the type and length tests read the bytes that it checks.
  if (!Readable(*png, chunk) || KindOf(chunk + 4) != ChunkKind::kIhdr || ReadBe32(chunk) != 13) {
    return Fail(png, kPngNotPng);
  }
  const uint8_t* ihdr = chunk + 8;
  const uint32_t width = ReadBe32(ihdr);
  const uint32_t height = ReadBe32(ihdr + 4);
  if (width == 0 || height == 0 || width > kPngMaxSide || height > kPngMaxSide || !CrcMatches(chunk)) {
    return Fail(png, kPngNotPng);
  }
  png->ihdr = ihdr;
  png->width = width;
  png->height = height;
  // Stored as they come; the checks after the walk refuse unsupported values before the open
  // succeeds.
  png->bit_depth = ihdr[8];
  png->colour_type = ihdr[9];
  png->interlace = ihdr[12];

  // The walk ends at IEND: what follows it is not part of the image (padding,
  // appended data), even when it happens to look like a chunk.
  bool ended = false;
  // A chunk that is not Readable also ends the walk, without an error of its own; the checks below
  // then decide on what was found.
  for (chunk = NextChunk(chunk); !ended && Readable(*png, chunk); chunk = NextChunk(chunk)) {
    png->chunk = chunk;
    if (!CrcMatches(chunk)) return Fail(png, kPngBadStructure);
    const uint32_t length = ReadBe32(chunk);
    switch (KindOf(chunk + 4)) {
      case ChunkKind::kIend: ended = true; break;
      case ChunkKind::kPlte:
        // The first palette wins; a later one is skipped once its CRC has matched.
        if (png->palette == nullptr) {
          if (length % 3 != 0 || length == 0 || length > 256 * 3) return Fail(png, kPngBadStructure);
          png->palette = chunk + 8;
          png->palette_entries = length / 3;
        }
        break;
      case ChunkKind::kIdat:
        // The first is enough to remember: IdatData finds the others by stepping on from it.
        if (png->first_idat == nullptr) png->first_idat = chunk;
        break;
      case ChunkKind::kUnknownCritical: return Fail(png, kPngBadStructure);
      // Ancillary chunks and a repeated IHDR are passed over.
      default: break;
    }
  }
  if (png->first_idat == nullptr || !Accepted(png->colour_type, png->bit_depth)) return Fail(png, kPngBadStructure);
  // Compression, filter and interlace method must be 0. The row arithmetic in PngDecoder_RawSize
  // and PngDecoder_Convert relies on there being no interlacing.
  if (ihdr[10] != 0 || ihdr[11] != 0 || ihdr[12] != 0) return Fail(png, kPngBadStructure);
  if (png->colour_type == 3 && png->palette == nullptr) return Fail(png, kPngBadStructure);
  png->error = 0;
  return true;
}

// The image data: the first IDAT, then every IDAT that follows it directly
// (the case bit of the type's last letter ignored). Anything else ends it.
class IdatData final : public InflateSource {
 public:
  explicit IdatData(const PngDecoder& png) : png_(png) {}
  bool NextPiece(const uint8_t** begin, const uint8_t** end) override {
    if (chunk_ == nullptr) {
      chunk_ = png_.first_idat;
    } else {
      // No CRC check is needed here: the walk in PngDecoder_ParseChunks has already passed over
      // these chunks and checked them.
      const uint8_t* next = NextChunk(chunk_);
      if (!Readable(png_, next)) return false;
      const uint8_t* type = next + 4;
      if (type[0] != 'I' || type[1] != 'D' || type[2] != 'A' || (type[3] & 0xDF) != 'T') return false;
      chunk_ = next;
    }
    *begin = chunk_ + 8;
    *end = *begin + ReadBe32(chunk_);
    return true;
  }

 private:
  const PngDecoder& png_;
  // The chunk handed out last, null before the first call.
  const uint8_t* chunk_ = nullptr;
};

int BitsPerPixel(const PngDecoder& png) { return PngChannels(png.colour_type) * png.bit_depth; }

// The filtered rows' size: each row's bytes and its filter byte, for every
// row; in 64 bits, so that no header overflows it.
uint64_t PngDecoder_RawSize(const PngDecoder& png) {
  // For 3 RGB pixels of 8 bits in 2 rows this is (9 + 1) * 2 = 20.
  return static_cast<uint64_t>(PngRowBytes(png) + 1) * png.height;
}

// Row reconstruction, one filter type per row; `prev` is the row above
// (zeros above the first row), `fd` the filter distance.
bool Unfilter(int filter, const uint8_t* __restrict raw, const uint8_t* __restrict prev, uint8_t* __restrict cur,
              size_t n, size_t fd) {
  // Sums wrap modulo 256 through the casts. The first fd bytes have no pixel to their left, which
  // then counts as zero, hence the separate loops.
  switch (filter) {
    case 0:
      std::memcpy(cur, raw, n);
      return true;
    case 1:
      for (size_t i = 0; i < fd && i < n; ++i) cur[i] = raw[i];
      for (size_t i = fd; i < n; ++i) cur[i] = static_cast<uint8_t>(raw[i] + cur[i - fd]);
      return true;
    case 2:
      for (size_t i = 0; i < n; ++i) cur[i] = static_cast<uint8_t>(raw[i] + prev[i]);
      return true;
    case 3:
      for (size_t i = 0; i < fd && i < n; ++i) cur[i] = static_cast<uint8_t>(raw[i] + (prev[i] >> 1));
      // The sum is an int and keeps its ninth bit: 200 and 100 give 150, where a byte sum would
      // give 22.
      for (size_t i = fd; i < n; ++i) cur[i] = static_cast<uint8_t>(raw[i] + ((cur[i - fd] + prev[i]) >> 1));
      return true;
    case 4:
      // With left and upper left both zero the predictor below always comes out as the byte above.
      for (size_t i = 0; i < fd && i < n; ++i) cur[i] = static_cast<uint8_t>(raw[i] + prev[i]);
      for (size_t i = fd; i < n; ++i) {
        const int a = cur[i - fd];
        const int b = prev[i];
        const int c = prev[i - fd];
        // These are the distances of a + b - c from a, b and c. For a = 10, b = 20, c = 12 they
        // are 8, 2 and 6, so b is taken. Ties go to a, then b, and changing that order would
        // decode other pixels.
        const int pa = std::abs(b - c);
        const int pb = std::abs(a - c);
        const int pc = std::abs(a + b - 2 * c);
        const int predictor = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
        cur[i] = static_cast<uint8_t>(raw[i] + predictor);
      }
      return true;
    default:
      return false;
  }
}

// What each converter needs: colour type (-1 any) and bit depth (0 any).
struct ConverterNeed {
  int colour_type;
  int depth;
};
// Indexed by the converter number, the low byte of a layout; PngOutputRowBytes tests the image
// against it.
constexpr ConverterNeed kNeeds[15] = {
    {-1, 0}, {0, 16}, {2, 16}, {6, 16}, {6, 16}, {4, 16}, {0, 16}, {2, 16},
    {6, 16}, {6, 16}, {4, 16}, {-1, 2}, {2, 8},  {6, 8},  {6, 8},
};

// Converts w pixels from s to d, which must not overlap. Only converter 0 uses n. The caller has
// matched the converter to the image through PngOutputRowBytes, as nothing is checked here.
void ConvertRow(uint32_t converter, const uint8_t* __restrict s, uint8_t* __restrict d, uint32_t w, size_t n) {
  switch (converter) {
    case 0: std::memcpy(d, s, n); break;
    case 1:
      // PNG stores 16-bit samples high byte first; the output has the low byte first.
      for (uint32_t x = 0; x < w; ++x) { d[2 * x] = s[2 * x + 1]; d[2 * x + 1] = s[2 * x]; }
      break;
    case 2:
      for (uint32_t x = 0; x < w; ++x) {
        for (int c = 0; c < 3; ++c) {
          // Reverses the channels and the bytes of each sample together: for the first pixel, d[0]
          // and d[1] come from s[5] and s[4].
          d[6 * x + 2 * c] = s[6 * x + 2 * (2 - c) + 1];
          d[6 * x + 2 * c + 1] = s[6 * x + 2 * (2 - c)];
        }
      }
      break;
    case 3:
      for (uint32_t x = 0; x < w; ++x) {
        for (int c = 0; c < 3; ++c) {
          d[6 * x + 2 * c] = s[8 * x + 2 * (2 - c) + 1];
          d[6 * x + 2 * c + 1] = s[8 * x + 2 * (2 - c)];
        }
      }
      break;
    case 4:
      for (uint32_t x = 0; x < w; ++x) {
        for (int c = 0; c < 3; ++c) {
          d[8 * x + 2 * c] = s[8 * x + 2 * (2 - c) + 1];
          d[8 * x + 2 * c + 1] = s[8 * x + 2 * (2 - c)];
        }
        // Alpha stays in last place and just has its bytes swapped.
        d[8 * x + 6] = s[8 * x + 7];
        d[8 * x + 7] = s[8 * x + 6];
      }
      break;
    case 5:
      for (uint32_t x = 0; x < w; ++x) { d[2 * x] = s[4 * x + 1]; d[2 * x + 1] = s[4 * x]; }
      break;
    case 6:
      // Keeps the high byte of each sample, without rounding: 0x12FF becomes 0x12.
      for (uint32_t x = 0; x < w; ++x) d[x] = s[2 * x];
      break;
    case 7:
      for (uint32_t x = 0; x < w; ++x) { d[3 * x] = s[6 * x + 4]; d[3 * x + 1] = s[6 * x + 2]; d[3 * x + 2] = s[6 * x]; }
      break;
    case 8:
      for (uint32_t x = 0; x < w; ++x) { d[3 * x] = s[8 * x + 4]; d[3 * x + 1] = s[8 * x + 2]; d[3 * x + 2] = s[8 * x]; }
      break;
    case 9:
      for (uint32_t x = 0; x < w; ++x) {
        d[4 * x] = s[8 * x + 4];
        d[4 * x + 1] = s[8 * x + 2];
        d[4 * x + 2] = s[8 * x];
        d[4 * x + 3] = s[8 * x + 6];
      }
      break;
    case 10:
      for (uint32_t x = 0; x < w; ++x) d[x] = s[4 * x];
      break;
    case 11:
      // Widens 2-bit pixels to 4 bits, two to an output byte, leftmost in the high half: 0xB1
      // holds 2, 3, 0, 1 and becomes 0x23, 0x01.
      for (uint32_t x = 0; x < w; x += 2) {
        const uint32_t first = (s[x / 4] >> (6 - 2 * (x % 4))) & 3;
        // With an odd width the last byte has no second pixel; its low half is zero and s is not
        // read past the row.
        const uint32_t second = x + 1 < w ? (s[(x + 1) / 4] >> (6 - 2 * ((x + 1) % 4))) & 3 : 0;
        d[x / 2] = static_cast<uint8_t>(first << 4 | second);
      }
      break;
    case 12:
      for (uint32_t x = 0; x < w; ++x) { d[3 * x] = s[3 * x + 2]; d[3 * x + 1] = s[3 * x + 1]; d[3 * x + 2] = s[3 * x]; }
      break;
    case 13:
      for (uint32_t x = 0; x < w; ++x) { d[3 * x] = s[4 * x + 2]; d[3 * x + 1] = s[4 * x + 1]; d[3 * x + 2] = s[4 * x]; }
      break;
    case 14:
      for (uint32_t x = 0; x < w; ++x) {
        uint32_t p;
        // Copied through memcpy since neither row need be aligned. The masks assume a
        // little-endian load: bytes 11 22 33 44 load as 0x44332211 and are stored as 33 22 11 44.
        std::memcpy(&p, s + 4 * x, 4);
        // R G B A in memory -> B G R A: swap the first and third bytes.
        p = (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
        std::memcpy(d + 4 * x, &p, 4);
      }
      break;
  }
}

}  // namespace

uint32_t PngCrc32(uint32_t crc, const uint8_t* data, size_t size) {
  // Inverted on entry and on return, so a result can be passed back in to continue over more data;
  // 0 starts afresh.
  uint32_t c = ~crc;
  while (size >= 8) {
    uint32_t lo, hi;
    std::memcpy(&lo, data, 4);
    std::memcpy(&hi, data + 4, 4);
    lo ^= c;
    // Each byte uses the table for the number of bytes that follow it in the group: the first has
    // seven after it, the last none.
    c = kCrcTables[7][lo & 0xFF] ^ kCrcTables[6][(lo >> 8) & 0xFF] ^ kCrcTables[5][(lo >> 16) & 0xFF] ^
        kCrcTables[4][lo >> 24] ^ kCrcTables[3][hi & 0xFF] ^ kCrcTables[2][(hi >> 8) & 0xFF] ^
        kCrcTables[1][(hi >> 16) & 0xFF] ^ kCrcTables[0][hi >> 24];
    data += 8;
    size -= 8;
  }
  while (size-- > 0) c = kCrcTables[0][(c ^ *data++) & 0xFF] ^ (c >> 8);
  return ~c;
}

int PngChannels(uint8_t colour_type) {
  switch (colour_type) {
    case 0: return 1;
    case 2: return 3;
    case 3: return 1;
    case 4: return 2;
    case 6: return 4;
    default: return 0;
  }
}

size_t PngRowBytes(const PngDecoder& png) {
  // Rounded up to whole bytes: 5 pixels of 2 bits take 10 bits, so 2 bytes.
  return (static_cast<size_t>(png.width) * static_cast<size_t>(BitsPerPixel(png)) + 7) / 8;
}

size_t PngOutputRowBytes(const PngDecoder& png, uint32_t layout) {
  // Zero is the answer for a layout that does not suit the image, and PngDecoder_Convert refuses
  // on it.
  const uint32_t converter = layout & 0xFF;
  if (converter > 14) return 0;
  const ConverterNeed need = kNeeds[converter];
  if (need.colour_type >= 0 && need.colour_type != png.colour_type) return 0;
  if (need.depth != 0 && need.depth != png.bit_depth) return 0;
  const size_t w = png.width;
  // The zeros for converters 0 and 11 are never used; their sizes are worked out below.
  static constexpr uint8_t kBytesPerPixel[15] = {0, 2, 6, 6, 8, 2, 1, 3, 3, 4, 1, 0, 3, 3, 4};
  if (converter == 0) return PngRowBytes(png);
  if (converter == 11) return (w + 1) / 2;
  return w * kBytesPerPixel[converter];
}

// Must run before the first PngDecoder_Open, which reads state and ownership. It frees nothing, so
// an open decoder goes through PngDecoder_Close instead.
void PngDecoder_Init(PngDecoder* png) { std::memset(png, 0, sizeof(*png)); }

bool PngDecoder_Open(PngDecoder* png, const uint8_t* bytes, size_t size) {
  if (png->state != 0 || png->ownership != 0) return Fail(png, kPngAlreadyOpen);
  if (bytes == nullptr || size > std::numeric_limits<uint32_t>::max()) return Fail(png, kPngNotPng);
  png->source = bytes;
  png->source_size = static_cast<uint32_t>(size);
  png->ownership = 3;
  png->palette = nullptr;
  png->palette_entries = 0;
  png->first_idat = nullptr;
  if (!PngDecoder_ParseChunks(png)) {
    // With state still 0 as well, the decoder can be opened again after a failure.
    png->ownership = 0;
    return false;
  }
  png->state = 1;
  return true;
}

bool PngDecoder_Decode(PngDecoder* png) {
  if (png->state != 1) return Fail(png, kPngNotOpen);
  // Set ahead so that the early returns below report it; success clears it. They leave state at 1.
  png->error = kPngNotPng;
  // Refuse sizes the data cannot possibly fill before allocating them.
  const uint64_t raw_size = PngDecoder_RawSize(*png);
  // A 1000-byte source can give at most 1033032 bytes, so a 1000 by 1000 RGBA image of 8 bits,
  // needing 4001000, is refused here.
  if (raw_size > MaxInflatedSize(png->source_size) || raw_size > std::numeric_limits<size_t>::max()) return false;
  uint8_t* raw = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(raw_size) + kRowSlack));
  if (raw == nullptr) return false;
  IdatData data(*png);
  size_t written = 0;
  // A stream that ends early is refused too, since PngDecoder_Convert reads the full raw_size.
  if (!InflateZlib(&data, raw, static_cast<size_t>(raw_size), &written) || written != raw_size) {
    std::free(raw);
    return false;
  }
  // The decoder owns the buffer from here on, and PngDecoder_Close frees it because state becomes
  // 2.
  png->raw = raw;
  png->raw_size = static_cast<size_t>(raw_size);
  png->error = 0;
  png->state = 2;
  return true;
}

// Leaves the state and the raw rows as they are, so it can be called again with another layout. A
// negative pitch writes upwards from output.
bool PngDecoder_Convert(PngDecoder* png, uint8_t* output, uint32_t layout, ptrdiff_t pitch) {
  if (png->state != 2) return Fail(png, kPngNotOpen);
  if (output == nullptr || PngOutputRowBytes(*png, layout) == 0) return Fail(png, kPngBadStructure);
  const size_t n = PngRowBytes(*png);
  // The distance in bytes to the same byte of the pixel on the left; pixels smaller than a byte
  // use 1.
  const size_t fd = BitsPerPixel(*png) >= 8 ? static_cast<size_t>(BitsPerPixel(*png) / 8) : 1;
  // Zeroed, because the first row is unfiltered against a row of zeros. Both rows share this
  // block, which is freed through rows since prev and cur trade places.
  uint8_t* rows = static_cast<uint8_t*>(std::calloc(2, n + kRowSlack));
  if (rows == nullptr) return false;
  uint8_t* prev = rows;
  uint8_t* cur = rows + n + kRowSlack;
  const uint32_t converter = layout & 0xFF;
  // The vector loops take filter distances of 3 and 4 bytes and the two
  // layouts of the image loader that reorder bytes.
  const bool vector = VectorCodecLoops();
  const bool vector_rows = vector && (fd == 3 || fd == 4);
  bool ok = true;
  for (uint32_t y = 0; y < png->height; ++y) {
    const uint8_t* stored = png->raw + static_cast<size_t>(y) * (n + 1);
    // A false result from the vector version is not yet an error: the plain one then takes the row
    // and has the last word on the filter type.
    if (!(vector_rows && codec_vector::UnfilterRow(stored[0], stored + 1, prev, cur, n, fd)) &&
        !Unfilter(stored[0], stored + 1, prev, cur, n, fd)) {
      // Rows converted before this one stay in the output.
      ok = Fail(png, kPngBadStructure);
      break;
    }
    uint8_t* const row = output + static_cast<ptrdiff_t>(y) * pitch;
    uint32_t done = 0;  // pixels the vector loop converted
    if (vector && converter == kPngRgbaToBgra) done = codec_vector::RgbaToBgra(cur, row, png->width);
    if (vector && converter == kPngRgbToBgr) done = codec_vector::RgbToBgr(cur, row, png->width);
    const size_t skip = static_cast<size_t>(done) * fd;  // as many bytes a pixel in as out
    ConvertRow(converter, cur + skip, row + skip, png->width - done, n - skip);
    // The unfiltered row, not the converted one, is what the next row's filter refers to; the old
    // one gets overwritten.
    uint8_t* t = prev;
    prev = cur;
    cur = t;
  }
  std::free(rows);
  return ok;
}

void PngDecoder_Close(PngDecoder* png) {
  // The source is freed just for ownership 1. PngDecoder_Open sets 3, which leaves the bytes with
  // the caller.
  if (png->ownership == 1) std::free(const_cast<uint8_t*>(png->source));
  if (png->state == 2) std::free(png->raw);
  // Clearing the freed pointers and the state makes a second close harmless and allows a new open.
  PngDecoder_Init(png);
}
