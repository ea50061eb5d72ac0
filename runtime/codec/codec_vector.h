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

}  // namespace codec_vector
