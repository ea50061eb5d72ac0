// Our own inflate: zlib streams (RFC 1950) of DEFLATE blocks (RFC 1951)
// decoded into a buffer of known size, as the PNG decoder needs them.
#pragma once

#include <cstddef>
#include <cstdint>

// Hands the inflater its compressed bytes piece by piece (the PNG decoder
// passes the data of one IDAT chunk after another).
class InflateSource {
 public:
  // The next piece of data; false when there is no more. Empty pieces are
  // allowed.
  virtual bool NextPiece(const uint8_t** begin, const uint8_t** end) = 0;

 protected:
  ~InflateSource() = default;
};

// Inflates one zlib stream into out[0, out_size). The header must name
// method 8 with a window below 2^15 and no preset dictionary (its check bits
// are not verified); the Adler-32 at the end must match. Fails on any
// malformed block, on over-subscribed Huffman codes, on output that would not
// fit, on references before the start, and when the stream needs more data
// than there is. `written` receives the bytes produced (also on failure).
bool InflateZlib(InflateSource* source, uint8_t* out, size_t out_size, size_t* written);

// The same over one block of memory.
bool InflateZlib(const uint8_t* data, size_t size, uint8_t* out, size_t out_size, size_t* written);

// Adler-32 of the bytes, continuing from `adler` (1 for a new stream).
uint32_t Adler32(uint32_t adler, const uint8_t* data, size_t size);

// The most bytes DEFLATE data of `compressed` bytes can inflate to (258
// bytes per two bits), used to refuse impossible sizes before allocating.
inline uint64_t MaxInflatedSize(uint64_t compressed) { return compressed * 1032 + 1032; }
