// Our own PNG decoder: takes a PNG file held in memory, checks its chunks,
// inflates the image data (runtime/codec/inflate.h) and hands back reconstructed
// rows in a requested layout. Interlaced files are refused.
#pragma once

#include <cstddef>
#include <cstdint>

// Error codes left in `PngDecoder::error`.
inline constexpr uint32_t kPngAlreadyOpen = 0x1002;
inline constexpr uint32_t kPngNotPng = 0x2000;  // also left by a failed inflate
inline constexpr uint32_t kPngBadStructure = 0x2001;
inline constexpr uint32_t kPngNotOpen = 0x2003;

// The largest width or height an IHDR may give.
inline constexpr uint32_t kPngMaxSide = 1600000;

// Output layouts: the low byte picks the row converter, the upper bytes by
// convention hold the colour type, the bit depth and 1.
enum PngLayout : uint32_t {
  kPngRaw = 0,               // the bytes as stored (8-bit grey, palette indexes, packed samples)
  kPngGrey16 = 1,            // 16-bit grey, low byte first
  kPngRgb16ToBgr16 = 2,      // 16-bit blue, green, red, low bytes first
  kPngRgba16ToBgr16 = 3,     // alpha dropped
  kPngRgba16ToBgra16 = 4,
  kPngGreyAlpha16ToGrey16 = 5,
  kPngGrey16ToGrey8 = 6,     // high bytes
  kPngRgb16ToBgr8 = 7,
  kPngRgba16ToBgr8 = 8,
  kPngRgba16ToBgra8 = 9,
  kPngGreyAlpha16ToGrey8 = 10,
  kPng2BitTo4Bit = 11,       // each 2-bit sample in a nibble of its own
  kPngRgbToBgr = 12,
  kPngRgbaToBgr = 13,
  kPngRgbaToBgra = 14,
};
// The codes the image loader passes.
inline constexpr uint32_t kPngLayoutBgra = 0x0608010E;
inline constexpr uint32_t kPngLayoutBgr = 0x0208010C;
inline constexpr uint32_t kPngLayoutPalette = 0x03080100;
inline constexpr uint32_t kPngLayoutGrey = 0x00080100;

// The decoder context: a plain record, cleared when made and when closed.
struct PngDecoder {
  uint32_t width;
  uint32_t height;
  uint32_t error;
  uint32_t palette_entries;
  uint8_t colour_type;
  uint8_t bit_depth;
  uint8_t interlace;
  const uint8_t* source;
  uint32_t source_size;
  const uint8_t* chunk;  // the chunk being examined
  uint8_t* raw;          // inflated, still filtered rows
  size_t raw_size;
  const uint8_t* palette;  // PLTE data inside the source, or null
  uint32_t ownership;      // 3 the caller's bytes, 1 the decoder's, 0 closed
  const uint8_t* ihdr;
  const uint8_t* first_idat;
  uint32_t state;  // 0 closed, 1 parsed, 2 decoded
};

void PngDecoder_Init(PngDecoder* png);
// Takes the bytes (they stay the caller's and must outlive the decoder) and
// checks the chunks.
bool PngDecoder_Open(PngDecoder* png, const uint8_t* bytes, size_t size);
// Inflates the image data. Data that does not fill every row fails.
bool PngDecoder_Decode(PngDecoder* png);
// Undoes the filters and writes every row through the layout's converter,
// row i at output + i * pitch. A converter that does not fit the file's colour
// type and depth is refused.
bool PngDecoder_Convert(PngDecoder* png, uint8_t* output, uint32_t layout, ptrdiff_t pitch);
void PngDecoder_Close(PngDecoder* png);

// Channels of a colour type (0 for an unknown type).
int PngChannels(uint8_t colour_type);
// Bytes of one stored row without its filter byte.
size_t PngRowBytes(const PngDecoder& png);
// Bytes one converted row of the layout takes (0 when it does not fit).
size_t PngOutputRowBytes(const PngDecoder& png, uint32_t layout);

// The PNG CRC-32 of the bytes, continuing from `crc` (0 for a new sum).
uint32_t PngCrc32(uint32_t crc, const uint8_t* data, size_t size);
