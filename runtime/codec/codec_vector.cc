#include "runtime/codec/codec_vector.h"

namespace {

bool vector_loops = codec_vector::Available();

}  // namespace

bool UseVectorCodecLoops(bool on) {
  const bool before = vector_loops;
  vector_loops = on && codec_vector::Available();
  return before;
}

bool VectorCodecLoops() { return vector_loops; }

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

#include <immintrin.h>

#define ZANDRIC_AVX2 __attribute__((target("avx2")))

namespace codec_vector {

bool Available() {
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
}

namespace {

ZANDRIC_AVX2 inline uint32_t Sum32(__m256i v) {
  __m128i s = _mm_add_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
  s = _mm_add_epi32(s, _mm_shuffle_epi32(s, 0x4E));
  s = _mm_add_epi32(s, _mm_shuffle_epi32(s, 0xB1));
  return static_cast<uint32_t>(_mm_cvtsi128_si32(s));
}

}  // namespace

// Over 64 bytes at a time: a grows by the byte sums, b by 64 times the a
// before each step plus the bytes weighted 64 down to 1. The lanes cannot
// overflow within a block of 5504 bytes (the modulo is taken after each).
ZANDRIC_AVX2 uint32_t Adler32(uint32_t adler, const uint8_t* data, size_t size) {
  uint64_t a = adler & 0xFFFF;
  uint64_t b = adler >> 16;
  const __m256i weights_high = _mm256_setr_epi8(64, 63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48,
                                                47, 46, 45, 44, 43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 33);
  const __m256i weights_low = _mm256_setr_epi8(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16,
                                               15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
  const __m256i ones = _mm256_set1_epi16(1);
  const __m256i zero = _mm256_setzero_si256();
  while (size >= 64) {
    size_t block = size < 5504 ? size & ~size_t{63} : 5504;
    size -= block;
    b += a * block;
    __m256i sums = zero;      // byte sums, in four 64-bit lanes
    __m256i previous = zero;  // the byte sums before each step, added up
    __m256i weighted = zero;
    for (; block > 0; block -= 64, data += 64) {
      const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data));
      const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 32));
      previous = _mm256_add_epi32(previous, sums);
      sums = _mm256_add_epi32(sums, _mm256_add_epi32(_mm256_sad_epu8(high, zero), _mm256_sad_epu8(low, zero)));
      // A pair of weighted bytes is at most 255 x (64 + 63): it fits a signed
      // 16-bit lane, two of them do not.
      weighted = _mm256_add_epi32(weighted, _mm256_madd_epi16(_mm256_maddubs_epi16(high, weights_high), ones));
      weighted = _mm256_add_epi32(weighted, _mm256_madd_epi16(_mm256_maddubs_epi16(low, weights_low), ones));
    }
    b += Sum32(_mm256_add_epi32(weighted, _mm256_slli_epi32(previous, 6)));
    a += Sum32(sums);
    a %= 65521;
    b %= 65521;
  }
  while (size-- > 0) {
    a += *data++;
    b += a;
  }
  return static_cast<uint32_t>(b % 65521 << 16 | a % 65521);
}

}  // namespace codec_vector

#else

namespace codec_vector {

bool Available() { return false; }
uint32_t Adler32(uint32_t, const uint8_t*, size_t) { return 0; }

}  // namespace codec_vector

#endif
