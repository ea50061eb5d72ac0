// The AVX2 versions of the decoders' hottest loops, used by inflate.cc and
// png_decoder.cc when the processor has AVX2. Each gives exactly the result
// of the plain loop it stands in for.
#pragma once

#include <cstddef>
#include <cstdint>

// Whether the decoders use the vector loops (when the processor has them);
// returns the previous setting. Tests compare both ways.
bool UseVectorCodecLoops(bool on);
bool VectorCodecLoops();

namespace codec_vector {

// True when this processor runs the loops below.
bool Available();

// Adler32 of inflate.h.
uint32_t Adler32(uint32_t adler, const uint8_t* data, size_t size);

// Undoes the filter of one PNG row of n bytes with a filter distance of
// `bpp` bytes (3 or 4); the row above is `prev`. Handles up for any bpp, sub for 4 and
// Paeth for 3 and 4 (false for the rest, which the plain loop does). Reads
// and writes up to 3 bytes past the end of each row.
bool UnfilterRow(int filter, const uint8_t* raw, const uint8_t* prev, uint8_t* cur, size_t n, size_t bpp);

// Red, green, blue (alpha) to blue, green, red (alpha), for the first pixels
// of a row of `width`; returns how many it did (the plain loop does the rest).
uint32_t RgbaToBgra(const uint8_t* source, uint8_t* dest, uint32_t width);
uint32_t RgbToBgr(const uint8_t* source, uint8_t* dest, uint32_t width);

}  // namespace codec_vector
