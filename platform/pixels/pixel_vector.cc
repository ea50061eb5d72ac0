#include "platform/pixels/pixel_vector.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

#include <immintrin.h>

#include <algorithm>
#include <cstring>

#define ZANDRIC_AVX2 __attribute__((target("avx2")))

namespace platform::vector {

namespace {

// d = s + d·(255 - source alpha)/255 in all 32 bytes, saturating, with the
// engine's rounding of an 8-bit product.
ZANDRIC_AVX2 inline __m256i Over8(__m256i s, __m256i d) {
  // Channels in 16-bit lanes without shuffles: blue and red (even bytes),
  // green and alpha (odd bytes), each times 255 - source alpha, which the
  // one shuffle puts in both halves of each pixel.
  const __m256i low_bytes = _mm256_set1_epi16(0x00FF);
  const __m256i rest =
      _mm256_shuffle_epi8(_mm256_xor_si256(s, _mm256_set1_epi8(-1)),
                          _mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1, 3, -1,
                                           3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1));
  const __m256i even = _mm256_mullo_epi16(_mm256_and_si256(d, low_bytes), rest);
  const __m256i odd = _mm256_mullo_epi16(_mm256_srli_epi16(d, 8), rest);
  // (p + p / 256 + 1) / 256 equals (p + 1)·257 / 65536 for every product
  // of two bytes.
  const __m256i one = _mm256_set1_epi16(1), factor = _mm256_set1_epi16(257);
  const __m256i even_scaled = _mm256_mulhi_epu16(_mm256_add_epi16(even, one), factor);
  const __m256i odd_scaled = _mm256_mulhi_epu16(_mm256_add_epi16(odd, one), factor);
  return _mm256_adds_epu8(s, _mm256_or_si256(even_scaled, _mm256_slli_epi16(odd_scaled, 8)));
}

// a + (b - a)·f/256 in every byte, rounded, f (0..256) one per pixel.
ZANDRIC_AVX2 inline __m256i Lerp8(__m256i a, __m256i b, __m256i f) {
  const __m256i zero = _mm256_setzero_si256();
  // Each pixel's factor in its four 16-bit channels, for pixels 0 1 | 4 5
  // (lo) and 2 3 | 6 7 (hi) as the byte unpacks have them.
  const __m256i spread_lo = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5, 0, 1, 0, 1, 0, 1,
                                             0, 1, 4, 5, 4, 5, 4, 5, 4, 5);
  const __m256i spread_hi = _mm256_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13, 8, 9, 8,
                                             9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13);
  const __m256i g = _mm256_sub_epi32(_mm256_set1_epi32(256), f);
  const __m256i f_lo = _mm256_shuffle_epi8(f, spread_lo), f_hi = _mm256_shuffle_epi8(f, spread_hi);
  const __m256i g_lo = _mm256_shuffle_epi8(g, spread_lo), g_hi = _mm256_shuffle_epi8(g, spread_hi);
  const __m256i round = _mm256_set1_epi16(128);
  const __m256i lo = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(a, zero), g_lo),
                                        _mm256_mullo_epi16(_mm256_unpacklo_epi8(b, zero), f_lo)),
                       round),
      8);
  const __m256i hi = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(a, zero), g_hi),
                                        _mm256_mullo_epi16(_mm256_unpackhi_epi8(b, zero), f_hi)),
                       round),
      8);
  return _mm256_packus_epi16(lo, hi);
}

}  // namespace

bool Available() {
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
}

namespace {

// Up to four pixels (1..4) as one 128-bit value, and back: the short end of
// a row, without the masked stores that cost much on some processors.
ZANDRIC_AVX2 inline __m128i LoadFew(const uint8_t* p, int32_t count) {
  if (count >= 4) return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  __m128i value = _mm_setzero_si128();
  if (count & 2) value = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
  if (count & 1) {
    int32_t last;
    std::memcpy(&last, p + 4 * (count & 2), 4);
    value = (count & 2) ? _mm_insert_epi32(value, last, 2) : _mm_cvtsi32_si128(last);
  }
  return value;
}

ZANDRIC_AVX2 inline void StoreFew(uint8_t* p, int32_t count, __m128i value) {
  if (count >= 4) return _mm_storeu_si128(reinterpret_cast<__m128i*>(p), value);
  if (count & 2) _mm_storel_epi64(reinterpret_cast<__m128i*>(p), value);
  if (count & 1) {
    const int32_t last = (count & 2) ? _mm_extract_epi32(value, 2) : _mm_cvtsi128_si32(value);
    std::memcpy(p + 4 * (count & 2), &last, 4);
  }
}

// Up to eight pixels (0..8) as one 256-bit value, and back.
ZANDRIC_AVX2 inline __m256i LoadUpTo8(const uint8_t* p, int32_t count) {
  if (count >= 8) return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  if (count <= 0) return _mm256_setzero_si256();
  if (count <= 4) return _mm256_castsi128_si256(LoadFew(p, count));
  return _mm256_inserti128_si256(_mm256_castsi128_si256(LoadFew(p, 4)), LoadFew(p + 16, count - 4), 1);
}

ZANDRIC_AVX2 inline void StoreUpTo8(uint8_t* p, int32_t count, __m256i value) {
  if (count >= 8) return _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), value);
  if (count <= 0) return;
  StoreFew(p, std::min(count, 4), _mm256_castsi256_si128(value));
  if (count > 4) StoreFew(p + 16, count - 4, _mm256_extracti128_si256(value, 1));
}

// Runs `eight` on the row's groups of eight pixels and `few` on what is
// left at its end (1..7 pixels), each given source and destination and, for
// `few`, the count.
template <class Eight, class Few>
ZANDRIC_AVX2 inline void EachRow(const uint8_t* source, intptr_t source_pitch, uint8_t* dest,
                                 intptr_t dest_pitch, int32_t width, int32_t height, Eight eight, Few few) {
  for (int32_t y = 0; y < height; ++y, source += source_pitch, dest += dest_pitch) {
    int32_t x = 0;
    // On long rows up to seven pixels first, so that the destination's
    // groups do not straddle cache lines; short rows (glyphs) go straight.
    if (width >= 64) {
      x = static_cast<int32_t>((32 - reinterpret_cast<uintptr_t>(dest) % 32) % 32 / 4);
      if (x > 0) few(source, dest, x);
    }
    for (; x + 8 <= width; x += 8) eight(source + 4 * x, dest + 4 * x);
    if (x < width) few(source + 4 * x, dest + 4 * x, width - x);
  }
}

}  // namespace

ZANDRIC_AVX2 void OverRows(const uint8_t* source, intptr_t source_pitch, uint8_t* dest, intptr_t dest_pitch,
                           int32_t width, int32_t height) {
  const __m256i alpha_bits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  EachRow(
      source, source_pitch, dest, dest_pitch, width, height,
      [&](const uint8_t* from, uint8_t* to) ZANDRIC_AVX2 {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
        if (_mm256_testz_si256(s, s)) return;  // all clear
        __m256i* at = reinterpret_cast<__m256i*>(to);
        if (_mm256_testc_si256(s, alpha_bits)) return _mm256_storeu_si256(at, s);  // all opaque
        _mm256_storeu_si256(at, Over8(s, _mm256_loadu_si256(at)));
      },
      [&](const uint8_t* from, uint8_t* to, int32_t count) ZANDRIC_AVX2 {
        const __m256i s = LoadUpTo8(from, count);
        if (_mm256_testz_si256(s, s)) return;
        StoreUpTo8(to, count, Over8(s, LoadUpTo8(to, count)));
      });
}

ZANDRIC_AVX2 void CopyColourRows(const uint8_t* source, intptr_t source_pitch, uint8_t* dest,
                                 intptr_t dest_pitch, int32_t width, int32_t height) {
  const __m256i alpha_bits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  EachRow(
      source, source_pitch, dest, dest_pitch, width, height,
      [&](const uint8_t* from, uint8_t* to) ZANDRIC_AVX2 {
        __m256i* at = reinterpret_cast<__m256i*>(to);
        _mm256_storeu_si256(at, _mm256_blendv_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)),
                                                   _mm256_loadu_si256(at), alpha_bits));
      },
      [&](const uint8_t* from, uint8_t* to, int32_t count) ZANDRIC_AVX2 {
        StoreUpTo8(to, count, _mm256_blendv_epi8(LoadUpTo8(from, count), LoadUpTo8(to, count), alpha_bits));
      });
}

ZANDRIC_AVX2 void CopyColourRowsFrom24(const uint8_t* source, intptr_t source_pitch, uint8_t* dest,
                                       intptr_t dest_pitch, int32_t width, int32_t height) {
  // Four 3-byte pixels of each 128-bit half spread to 4-byte ones, alpha 0.
  const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0, 1, 2, -1, 3, 4,
                                          5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  const __m256i alpha_bits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  for (int32_t y = 0; y < height; ++y, source += source_pitch, dest += dest_pitch) {
    int32_t x = 0;
    // Eight pixels read as 16 bytes at 3x and at 3x + 12: the second read
    // ends 28 bytes on, within the row while ten pixels are left.
    for (; x + 10 <= width; x += 8) {
      const uint8_t* s = source + 3 * x;
      const __m256i colour = _mm256_shuffle_epi8(
          _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s))),
                                  _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 12)), 1),
          spread);
      __m256i* at = reinterpret_cast<__m256i*>(dest + 4 * x);
      _mm256_storeu_si256(at, _mm256_or_si256(colour, _mm256_and_si256(_mm256_loadu_si256(at), alpha_bits)));
    }
    CopyColourRowFrom24Tail(source, dest, x, width);
  }
}

namespace {

// The 64-bit pairs (a pixel and its right-hand neighbour) at a and at b.
ZANDRIC_AVX2 inline __m128i Pairs(const uint8_t* a, const uint8_t* b) {
  return _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a))),
                                       reinterpret_cast<const double*>(b)));
}

// One channel weighed: tl·w_tl + tr·w_tr + bl·w_bl + br·w_br, rounded, in
// 32-bit lanes. `t` and `b` hold the top and bottom pairs as interleaved
// 16-bit channels, `top` and `bottom` the weight pairs.
ZANDRIC_AVX2 inline __m256i Weigh(__m256i t, __m256i b, __m256i top, __m256i bottom) {
  const __m256i sum = _mm256_add_epi32(_mm256_madd_epi16(t, top), _mm256_madd_epi16(b, bottom));
  return _mm256_srli_epi32(_mm256_add_epi32(sum, _mm256_set1_epi32(128)), 8);
}

// Four bilinear samples i, j (low lane half) and k, l (high half) with
// i = kFirst, j = kSecond, k = i + 4, l = j + 4: `at` holds the byte offsets
// of the top-left pixels from `upper` (and of the bottom-left ones from
// `lower`), `top` and `bottom` the weight pairs w_tl | w_tr << 16 and
// w_bl | w_br << 16 of the eight samples. The result: 16-bit channels,
// samples i and j in the low half, k and l in the high half.
template <int kFirst, int kSecond>
ZANDRIC_AVX2 inline __m256i Sample4(const uint8_t* upper, const uint8_t* lower, const uint32_t* at,
                                    __m256i top, __m256i bottom) {
  // Each channel of a pixel next to that of its neighbour.
  const __m256i pairs = _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15, 0, 4, 1, 5, 2,
                                         6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
  const __m256i zero = _mm256_setzero_si256();
  constexpr int i = kFirst, j = kSecond, k = kFirst + 4, l = kSecond + 4;
  const __m256i t =
      _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(Pairs(upper + at[i], upper + at[j])),
                                                  Pairs(upper + at[k], upper + at[l]), 1),
                          pairs);
  const __m256i b =
      _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(Pairs(lower + at[i], lower + at[j])),
                                                  Pairs(lower + at[k], lower + at[l]), 1),
                          pairs);
  const __m256i ik =
      Weigh(_mm256_unpacklo_epi8(t, zero), _mm256_unpacklo_epi8(b, zero),
            _mm256_shuffle_epi32(top, kFirst * 0x55), _mm256_shuffle_epi32(bottom, kFirst * 0x55));
  const __m256i jl =
      Weigh(_mm256_unpackhi_epi8(t, zero), _mm256_unpackhi_epi8(b, zero),
            _mm256_shuffle_epi32(top, kSecond * 0x55), _mm256_shuffle_epi32(bottom, kSecond * 0x55));
  return _mm256_packus_epi32(ik, jl);
}

// Eight bilinear samples at the 24.8 positions (fu, fv), with the plain
// loop's weights. Positions outside the source are clamped to it first;
// on its last column and row the missing neighbour has weight 0, so the
// pair is read one pixel (or row) earlier with the weights moved across.
template <bool kMayClamp>
ZANDRIC_AVX2 inline __m256i Samples8(const WarpSource& source, __m256i fu, __m256i fv) {
  const __m256i last_u = _mm256_set1_epi32(source.max_x << 8);
  const __m256i last_v = _mm256_set1_epi32(source.max_y << 8);
  bool clamped = false;
  if constexpr (kMayClamp) {
    // Unsigned fu < last_u and fv < last_v in every lane: no neighbour is
    // missing and nothing lies outside.
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i below_u = _mm256_sub_epi32(last_u, one), below_v = _mm256_sub_epi32(last_v, one);
    const __m256i inside = _mm256_and_si256(_mm256_cmpeq_epi32(_mm256_min_epu32(fu, below_u), fu),
                                            _mm256_cmpeq_epi32(_mm256_min_epu32(fv, below_v), fv));
    clamped = _mm256_movemask_epi8(inside) != -1;
  }
  if (clamped) {
    const __m256i zero = _mm256_setzero_si256();
    fu = _mm256_min_epi32(_mm256_max_epi32(fu, zero), last_u);
    fv = _mm256_min_epi32(_mm256_max_epi32(fv, zero), last_v);
  }
  // The weights as the plain loop has them; every product fits 16 bits.
  const __m256i low_byte = _mm256_set1_epi32(255);
  const __m256i whole = _mm256_set1_epi32(256);
  const __m256i fx = _mm256_and_si256(fu, low_byte), fy = _mm256_and_si256(fv, low_byte);
  const __m256i gx = _mm256_sub_epi32(whole, fx), gy = _mm256_sub_epi32(whole, fy);
  const __m256i w_tr = _mm256_srli_epi32(_mm256_mullo_epi16(fx, gy), 8);
  const __m256i w_bl = _mm256_srli_epi32(_mm256_mullo_epi16(gx, fy), 8);
  const __m256i w_br = _mm256_srli_epi32(_mm256_mullo_epi16(fx, fy), 8);
  const __m256i w_tl = _mm256_sub_epi32(_mm256_sub_epi32(_mm256_sub_epi32(whole, w_tr), w_bl), w_br);
  __m256i top = _mm256_or_si256(w_tl, _mm256_slli_epi32(w_tr, 16));
  __m256i bottom = _mm256_or_si256(w_bl, _mm256_slli_epi32(w_br, 16));
  const __m256i row_bytes = _mm256_set1_epi32(static_cast<int>(source.pitch));
  __m256i offsets = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(fv, 8), row_bytes),
                                     _mm256_slli_epi32(_mm256_srai_epi32(fu, 8), 2));
  if (clamped) {
    const __m256i right = _mm256_cmpeq_epi32(fu, last_u);  // fx is 0 there
    offsets = _mm256_sub_epi32(offsets, _mm256_and_si256(right, _mm256_set1_epi32(4)));
    top = _mm256_blendv_epi8(top, _mm256_slli_epi32(top, 16), right);
    bottom = _mm256_blendv_epi8(bottom, _mm256_slli_epi32(bottom, 16), right);
    const __m256i below = _mm256_cmpeq_epi32(fv, last_v);  // fy is 0 there
    offsets = _mm256_sub_epi32(offsets, _mm256_and_si256(below, row_bytes));
    bottom = _mm256_blendv_epi8(bottom, top, below);
    top = _mm256_andnot_si256(below, top);
  }
  // The offsets go through memory: eight scalar loads cost less than
  // eight extractions, which compete with the shuffles below.
  alignas(32) uint32_t at[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(at), offsets);
  __asm__("" : "+m"(at));
  const uint8_t* upper = source.pixels;
  const uint8_t* lower = source.pixels + source.pitch;
  // Pixels 0 1 | 4 5 and 2 3 | 6 7, so that each lane half's weights sit in
  // the same lane half; the pack then leaves them in order.
  const __m256i first = Sample4<0, 1>(upper, lower, at, top, bottom);
  const __m256i second = Sample4<2, 3>(upper, lower, at, top, bottom);
  return _mm256_packus_epi16(first, second);
}

// Clamped to 0..1.
ZANDRIC_AVX2 inline __m256 Unit(__m256 value) {
  return _mm256_min_ps(_mm256_max_ps(value, _mm256_setzero_ps()), _mm256_set1_ps(1.0f));
}

template <bool kOver, bool kMayClamp>
ZANDRIC_AVX2 void WarpInsideAs(const WarpSource& source, int32_t su, int32_t sv, int32_t du, int32_t dv,
                               int32_t count, uint8_t* out) {
  const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i u = _mm256_add_epi32(_mm256_set1_epi32(su), _mm256_mullo_epi32(steps, _mm256_set1_epi32(du)));
  __m256i v = _mm256_add_epi32(_mm256_set1_epi32(sv), _mm256_mullo_epi32(steps, _mm256_set1_epi32(dv)));
  const __m256i step_u = _mm256_set1_epi32(8 * du), step_v = _mm256_set1_epi32(8 * dv);
  const __m256i half = _mm256_set1_epi32(128);
  for (int32_t done = 0; done < count; done += 8, out += 32) {
    // 16.16 accumulators rounded to 24.8, as the plain loop does.
    const __m256i samples = Samples8<kMayClamp>(source, _mm256_srai_epi32(_mm256_add_epi32(u, half), 8),
                                                _mm256_srai_epi32(_mm256_add_epi32(v, half), 8));
    const int32_t n = count - done;
    StoreUpTo8(out, n, kOver ? Over8(samples, LoadUpTo8(out, n)) : samples);
    u = _mm256_add_epi32(u, step_u);
    v = _mm256_add_epi32(v, step_v);
  }
}

}  // namespace

ZANDRIC_AVX2 void WarpInside(const WarpSource& source, int32_t su, int32_t sv, int32_t du, int32_t dv,
                             int32_t count, uint8_t* out, bool over) {
  if (count <= 0) return;
  // Samples lie on a line and the source is convex: when the first and the
  // k-th have all four neighbours, so have all between, and those need no
  // clamping. Only the last few of a span usually fall on the last column
  // or row.
  auto whole = [&](int32_t k) {
    const int64_t fu = (su + static_cast<int64_t>(k) * du + 128) >> 8;
    const int64_t fv = (sv + static_cast<int64_t>(k) * dv + 128) >> 8;
    return fu >= 0 && fv >= 0 && fu < (int64_t{source.max_x} << 8) && fv < (int64_t{source.max_y} << 8);
  };
  int32_t fast = 0;
  if (whole(0)) {
    for (int32_t k = count - 1; k >= 0 && k >= count - 16; --k) {
      if (whole(k)) {
        fast = k + 1;
        break;
      }
    }
  }
  // Whole groups of eight only: a shorter group samples past the span.
  fast -= fast % 8;
  const int32_t rest = count - fast;
  uint8_t* const tail = out + 4 * static_cast<intptr_t>(fast);
  const int32_t tail_u = su + fast * du, tail_v = sv + fast * dv;
  if (over) {
    WarpInsideAs<true, false>(source, su, sv, du, dv, fast, out);
    WarpInsideAs<true, true>(source, tail_u, tail_v, du, dv, rest, tail);
  } else {
    WarpInsideAs<false, false>(source, su, sv, du, dv, fast, out);
    WarpInsideAs<false, true>(source, tail_u, tail_v, du, dv, rest, tail);
  }
}

namespace {

// Border pixels at the window columns `xs` (as floats) of one row: the
// samples weighted by coverage and combined with `dest` as `edges` says;
// pixels the quad misses keep what `dest` holds.
ZANDRIC_AVX2 inline __m256i Border8(const WarpSource& source, const BorderLine& line, __m256 xs, __m256i dest,
                                    WarpEdges edges) {
  const __m256 half = _mm256_set1_ps(0.5f);
  const __m256 per_gu = _mm256_set1_ps(line.per_gu), per_gv = _mm256_set1_ps(line.per_gv);
  const __m256 scale = _mm256_set1_ps(256.0f);
  const __m256 u = _mm256_add_ps(_mm256_set1_ps(line.u0), _mm256_mul_ps(_mm256_set1_ps(line.du), xs));
  const __m256 v = _mm256_add_ps(_mm256_set1_ps(line.v0), _mm256_mul_ps(_mm256_set1_ps(line.dv), xs));
  // How much of each pixel the quad covers, in 256ths, worked out as the
  // plain loop does.
  __m256 c = _mm256_mul_ps(
      Unit(_mm256_add_ps(_mm256_mul_ps(u, per_gu), half)),
      Unit(_mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(_mm256_set1_ps(line.width), u), per_gu), half)));
  c = _mm256_mul_ps(c, Unit(_mm256_add_ps(_mm256_mul_ps(v, per_gv), half)));
  c = _mm256_mul_ps(
      c, Unit(_mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(_mm256_set1_ps(line.height), v), per_gv), half)));
  const __m256i cover = _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(c, scale), half));
  const __m256i missed = _mm256_cmpeq_epi32(cover, _mm256_setzero_si256());
  const __m256i fu = _mm256_cvtps_epi32(_mm256_mul_ps(_mm256_sub_ps(u, half), scale));
  const __m256i fv = _mm256_cvtps_epi32(_mm256_mul_ps(_mm256_sub_ps(v, half), scale));
  const __m256i samples = Samples8<true>(source, fu, fv);
  __m256i result;
  if (edges == WarpEdges::kStraight) {
    const __m256i alpha = _mm256_srli_epi32(
        _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(samples, 24), cover), _mm256_set1_epi32(128)),
        8);
    result = _mm256_or_si256(_mm256_and_si256(samples, _mm256_set1_epi32(0x00FFFFFF)),
                             _mm256_slli_epi32(alpha, 24));
  } else if (edges == WarpEdges::kOver) {
    result = Over8(Lerp8(_mm256_setzero_si256(), samples, cover), dest);
  } else {
    result = Lerp8(dest, samples, cover);
  }
  return _mm256_blendv_epi8(result, dest, missed);
}

}  // namespace

ZANDRIC_AVX2 void WarpBorder(const WarpSource& source, const BorderLine& line, int32_t left_from,
                             int32_t left_to, int32_t right_from, int32_t right_to, uint8_t* row,
                             WarpEdges edges) {
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const int32_t left = left_to - left_from, right = right_to - right_from;
  uint8_t* const left_at = row + 4 * static_cast<intptr_t>(left_from);
  uint8_t* const right_at = row + 4 * static_cast<intptr_t>(right_from);
  if (left + right <= 8) {
    // Both ends in one pass: the left end in lanes 0 .. left - 1, the right
    // end in the lanes after it, each read and written at its own place.
    const __m256i first = _mm256_cmpgt_epi32(_mm256_set1_epi32(left), lane);
    const __m256i xs = _mm256_add_epi32(
        lane, _mm256_blendv_epi8(_mm256_set1_epi32(right_from - left), _mm256_set1_epi32(left_from), first));
    const __m256i up = _mm256_sub_epi32(lane, _mm256_set1_epi32(left));
    const __m256i dest = _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(LoadUpTo8(right_at, right), up),
                                            LoadUpTo8(left_at, left), first);
    const __m256i result = Border8(source, line, _mm256_cvtepi32_ps(xs), dest, edges);
    StoreUpTo8(left_at, left, result);
    const __m256i down = _mm256_add_epi32(lane, _mm256_set1_epi32(left));
    StoreUpTo8(right_at, right, _mm256_permutevar8x32_epi32(result, down));
    return;
  }
  const int32_t ends[2][2] = {{left_from, left_to}, {right_from, right_to}};
  for (const auto& end : ends) {
    for (int32_t x = end[0], to = end[1]; x < to; x += 8) {
      uint8_t* at = row + 4 * static_cast<intptr_t>(x);
      const int32_t count = std::min(to - x, 8);
      const __m256 xs = _mm256_cvtepi32_ps(_mm256_add_epi32(lane, _mm256_set1_epi32(x)));
      StoreUpTo8(at, count, Border8(source, line, xs, LoadUpTo8(at, count), edges));
    }
  }
}

ZANDRIC_AVX2 void StretchRow(const uint8_t* row, int32_t row_width, const int32_t* left, const int32_t* right,
                             const uint32_t* weight, int32_t count, uint32_t* out) {
  const int* pixels = reinterpret_cast<const int*>(row);
  int32_t i = 0;
  for (; i + 8 <= count; i += 8) {
    // Eight window pixels mostly take their sources from eight source
    // pixels in a row (a stretch, not a shrink): one load and two permutes;
    // otherwise the sources are gathered.
    const __m256i from_left = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(left + i));
    const __m256i from_right = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(right + i));
    const __m256i f = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weight + i));
    const int32_t base = left[i];
    __m256i a, b;
    if (right[i + 7] - base < 8 && base + 8 <= row_width) {
      const __m256i eight = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + base));
      const __m256i first = _mm256_set1_epi32(base);
      a = _mm256_permutevar8x32_epi32(eight, _mm256_sub_epi32(from_left, first));
      b = _mm256_permutevar8x32_epi32(eight, _mm256_sub_epi32(from_right, first));
    } else {
      a = _mm256_i32gather_epi32(pixels, from_left, 4);
      b = _mm256_i32gather_epi32(pixels, from_right, 4);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), Lerp8(a, b, f));
  }
  if (i < count) {
    const int32_t n = count - i;
    int32_t l[8] = {}, r[8] = {};
    uint32_t w[8] = {};
    std::memcpy(l, left + i, 4 * static_cast<size_t>(n));
    std::memcpy(r, right + i, 4 * static_cast<size_t>(n));
    std::memcpy(w, weight + i, 4 * static_cast<size_t>(n));
    const __m256i a =
        _mm256_i32gather_epi32(pixels, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(l)), 4);
    const __m256i b =
        _mm256_i32gather_epi32(pixels, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r)), 4);
    const __m256i f = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w));
    StoreUpTo8(reinterpret_cast<uint8_t*>(out + i), n, Lerp8(a, b, f));
  }
}

ZANDRIC_AVX2 void BlendRows(const uint32_t* a, const uint32_t* b, uint32_t weight, int32_t count,
                            uint8_t* out) {
  const __m256i f = _mm256_set1_epi32(static_cast<int>(weight));
  int32_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i top = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
    const __m256i bottom = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * i), Lerp8(top, bottom, f));
  }
  if (i < count) {
    const int32_t n = count - i;
    const __m256i top = LoadUpTo8(reinterpret_cast<const uint8_t*>(a + i), n);
    const __m256i bottom = LoadUpTo8(reinterpret_cast<const uint8_t*>(b + i), n);
    StoreUpTo8(out + 4 * i, n, Lerp8(top, bottom, f));
  }
}

}  // namespace platform::vector

#else

namespace platform::vector {

bool Available() {
  return false;
}
void OverRows(const uint8_t*, intptr_t, uint8_t*, intptr_t, int32_t, int32_t) {}
void CopyColourRows(const uint8_t*, intptr_t, uint8_t*, intptr_t, int32_t, int32_t) {}
void CopyColourRowsFrom24(const uint8_t*, intptr_t, uint8_t*, intptr_t, int32_t, int32_t) {}
void WarpInside(const WarpSource&, int32_t, int32_t, int32_t, int32_t, int32_t, uint8_t*, bool) {}
void WarpBorder(const WarpSource&, const BorderLine&, int32_t, int32_t, int32_t, int32_t, uint8_t*,
                WarpEdges) {}
void StretchRow(const uint8_t*, int32_t, const int32_t*, const int32_t*, const uint32_t*, int32_t,
                uint32_t*) {}
void BlendRows(const uint32_t*, const uint32_t*, uint32_t, int32_t, uint8_t*) {}

}  // namespace platform::vector

#endif
