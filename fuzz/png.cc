// The PNG decoder on arbitrary files: open, decode, and every row converter
// that fits the file, with the vector loops and the plain ones; then the
// image loader's PNG branch.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/codec/codec_vector.h"
#include "runtime/codec/png_decoder.h"
#include "runtime/image/image.h"

namespace {

// Most mutations break a CRC; a copy with every readable chunk's CRC made
// right lets the fuzzer reach the inflate and the filters.
std::vector<uint8_t> WithFixedCrcs(const uint8_t* data, size_t size) {
  std::vector<uint8_t> copy(data, data + size);
  size_t pos = 8;
  while (pos + 12 <= copy.size()) {
    const uint32_t length = static_cast<uint32_t>(copy[pos]) << 24 | copy[pos + 1] << 16 | copy[pos + 2] << 8 | copy[pos + 3];
    if (length > copy.size() - pos - 12) break;
    const uint32_t crc = PngCrc32(0, copy.data() + pos + 4, length + 4);
    for (int i = 0; i < 4; ++i) copy[pos + 8 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    pos += 12 + length;
  }
  return copy;
}

void DecodeEveryWay(const uint8_t* data, size_t size) {
  PngDecoder png;
  PngDecoder_Init(&png);
  if (PngDecoder_Open(&png, data, size) && static_cast<uint64_t>(png.width) * png.height <= (1u << 22) &&
      PngDecoder_Decode(&png)) {
    for (uint32_t layout = 0; layout <= 14; ++layout) {
      const size_t row = PngOutputRowBytes(png, layout);
      if (row == 0) continue;
      // The vector row loops must give the plain loops' answer and bytes.
      std::vector<uint8_t> out(row * png.height);
      std::vector<uint8_t> plain(out.size());
      const bool ok = PngDecoder_Convert(&png, out.data(), layout, static_cast<ptrdiff_t>(row));
      const bool vector = UseVectorCodecLoops(false);
      const bool plain_ok = PngDecoder_Convert(&png, plain.data(), layout, static_cast<ptrdiff_t>(row));
      UseVectorCodecLoops(vector);
      if (ok != plain_ok || out != plain) __builtin_trap();
    }
  }
  PngDecoder_Close(&png);
  CSMImage image;
  image.LoadFromMemory(data, size, 4);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DecodeEveryWay(data, size);
  std::vector<uint8_t> fixed = WithFixedCrcs(data, size);
  DecodeEveryWay(fixed.data(), fixed.size());
  return 0;
}
