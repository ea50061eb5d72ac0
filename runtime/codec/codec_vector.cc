#include "runtime/codec/codec_vector.h"

namespace {

bool vector_loops = codec_vector::Available();

}  // namespace

bool UseVectorCodecLoops(bool on) {
  const bool before = vector_loops;
  vector_loops = on && codec_vector::Available();
  return before;
}

bool VectorCodecLoops() {
  return vector_loops;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

#include <immintrin.h>

#include <cstring>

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
  const __m256i weights_high =
      _mm256_setr_epi8(64, 63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44, 43,
                       42, 41, 40, 39, 38, 37, 36, 35, 34, 33);
  const __m256i weights_low = _mm256_setr_epi8(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17,
                                               16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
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
      sums =
          _mm256_add_epi32(sums, _mm256_add_epi32(_mm256_sad_epu8(high, zero), _mm256_sad_epu8(low, zero)));
      // A pair of weighted bytes is at most 255 x (64 + 63): it fits a signed
      // 16-bit lane, two of them do not.
      weighted =
          _mm256_add_epi32(weighted, _mm256_madd_epi16(_mm256_maddubs_epi16(high, weights_high), ones));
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

namespace {

ZANDRIC_AVX2 inline __m128i Load4(const uint8_t* p) {
  int32_t word;
  std::memcpy(&word, p, 4);
  return _mm_cvtsi32_si128(word);
}

ZANDRIC_AVX2 inline void Store4(uint8_t* p, __m128i v) {
  const int32_t word = _mm_cvtsi128_si32(v);
  std::memcpy(p, &word, 4);
}

// Up: the row above added, 32 bytes at a time.
ZANDRIC_AVX2 void UnfilterUp(const uint8_t* raw, const uint8_t* prev, uint8_t* cur, size_t n) {
  size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(raw + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(prev + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(cur + i), _mm256_add_epi8(x, b));
  }
  for (; i < n; ++i) cur[i] = static_cast<uint8_t>(raw[i] + prev[i]);
}

// Sub with four bytes a pixel: a running sum over the pixels, four at a
// time (two shifted adds), carried on by the last pixel of the step before.
ZANDRIC_AVX2 void UnfilterSub4(const uint8_t* raw, uint8_t* cur, size_t n) {
  __m128i left = _mm_setzero_si128();
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(raw + i));
    x = _mm_add_epi8(x, _mm_slli_si128(x, 4));
    x = _mm_add_epi8(x, _mm_slli_si128(x, 8));
    x = _mm_add_epi8(x, left);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cur + i), x);
    left = _mm_shuffle_epi32(x, 0xFF);
  }
  for (; i < n; ++i) cur[i] = static_cast<uint8_t>(raw[i] + (i >= 4 ? cur[i - 4] : 0));
}

// Paeth, one pixel at a time in 16-bit lanes: a the pixel to the left, b
// the one above, c above left. The predictor is the one of a, b, c nearest
// to a + b - c, ties going to a, then b.
ZANDRIC_AVX2 void UnfilterPaeth(const uint8_t* raw, const uint8_t* prev, uint8_t* cur, size_t n, size_t bpp) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i low_bytes = _mm_set1_epi16(0x00FF);
  __m128i a = zero;
  __m128i c = zero;
  for (size_t i = 0; i < n; i += bpp) {
    const __m128i b = _mm_unpacklo_epi8(Load4(prev + i), zero);
    const __m128i x = _mm_unpacklo_epi8(Load4(raw + i), zero);
    const __m128i bc = _mm_sub_epi16(b, c);
    const __m128i ac = _mm_sub_epi16(a, c);
    const __m128i pa = _mm_abs_epi16(bc);
    const __m128i pb = _mm_abs_epi16(ac);
    const __m128i pc = _mm_abs_epi16(_mm_add_epi16(bc, ac));
    const __m128i b_or_c = _mm_blendv_epi8(b, c, _mm_cmpgt_epi16(pb, pc));
    const __m128i predictor = _mm_blendv_epi8(a, b_or_c, _mm_cmpgt_epi16(pa, _mm_min_epi16(pb, pc)));
    a = _mm_and_si128(_mm_add_epi16(x, predictor), low_bytes);
    c = b;
    Store4(cur + i, _mm_packus_epi16(a, a));
  }
}

}  // namespace

ZANDRIC_AVX2 bool UnfilterRow(int filter, const uint8_t* raw, const uint8_t* prev, uint8_t* cur, size_t n,
                              size_t bpp) {
  switch (filter) {
    case 1:
      if (bpp != 4) return false;
      UnfilterSub4(raw, cur, n);
      return true;
    case 2:
      UnfilterUp(raw, prev, cur, n);
      return true;
    case 4:
      UnfilterPaeth(raw, prev, cur, n, bpp);
      return true;
    default:
      return false;
  }
}

ZANDRIC_AVX2 uint32_t RgbaToBgra(const uint8_t* source, uint8_t* dest, uint32_t width) {
  const __m256i order = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2, 1, 0, 3, 6,
                                         5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
  uint32_t x = 0;
  for (; x + 8 <= width; x += 8) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + 4 * x));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + 4 * x), _mm256_shuffle_epi8(p, order));
  }
  return x;
}

// Five pixels a step from 16-byte loads; the 16th byte stored is rewritten
// by the next step or the plain loop, so nothing is stored past the row.
ZANDRIC_AVX2 uint32_t RgbToBgr(const uint8_t* source, uint8_t* dest, uint32_t width) {
  const __m128i order = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
  uint32_t x = 0;
  for (; x + 6 <= width; x += 5) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 3 * x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + 3 * x), _mm_shuffle_epi8(p, order));
  }
  return x;
}

}  // namespace codec_vector

#else

namespace codec_vector {

bool Available() {
  return false;
}
uint32_t Adler32(uint32_t, const uint8_t*, size_t) {
  return 0;
}
bool UnfilterRow(int, const uint8_t*, const uint8_t*, uint8_t*, size_t, size_t) {
  return false;
}
uint32_t RgbaToBgra(const uint8_t*, uint8_t*, uint32_t) { return 0; }
uint32_t RgbToBgr(const uint8_t*, uint8_t*, uint32_t) { return 0; }

}  // namespace codec_vector

#endif
