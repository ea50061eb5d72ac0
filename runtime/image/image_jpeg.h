// The two pieces of the JPEG path that libjpeg calls back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

// Installs a data source over the caller's bytes (allocated from the
// decompressor's permanent pool). Once the bytes are used up it supplies an
// end-of-image marker.
void SetJpegMemorySource(j_decompress_ptr cinfo, const uint8_t* bytes, size_t size);

// The error exit: formats the library's message, drops it, and returns to
// the loader's return point.
[[noreturn]] void JpegErrorExit(j_common_ptr cinfo);
