#include "platform/pixels/pixel_ops.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/pixels/pixel_vector.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The row loops below are written for the vectoriser; GCC needs its full
// optimisation level for that even in builds with debug info.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O3")
#endif

// The hottest loops are built twice, for AVX2 and for the baseline, and the
// processor picks at load time.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__)
#define ZANDRIC_PIXEL_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define ZANDRIC_PIXEL_CLONES
#endif

namespace platform {

namespace {

bool vector_loops = vector::Available();

inline uint32_t Load32(const uint8_t* p) {
  uint32_t value;
  std::memcpy(&value, p, 4);
  return value;
}

inline void Store32(uint8_t* p, uint32_t value) {
  std::memcpy(p, &value, 4);
}

// The four bytes of a pixel in four 16-bit lanes, and back.
inline uint64_t Spread(uint32_t pixel) {
  uint64_t x = pixel;
  x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
  return (x | (x << 8)) & 0x00FF00FF00FF00FFull;
}

inline uint32_t Pack(uint64_t x) {
  x = (x | (x >> 8)) & 0x0000FFFF0000FFFFull;
  return static_cast<uint32_t>(x | (x >> 16));
}

// Sixteen bytes (four pixels) and the same in 16-bit lanes, for the
// compiler's vector operations.
typedef uint8_t Bytes16 __attribute__((vector_size(16)));
typedef uint16_t Lanes16 __attribute__((vector_size(32)));
typedef int32_t I4 __attribute__((vector_size(16)));
typedef uint32_t U4 __attribute__((vector_size(16)));

constexpr uint64_t kLaneMask = 0x00FF00FF00FF00FFull;
constexpr uint64_t kLaneHalf = 0x0080008000800080ull;

// a + (b - a)·f/256 in every lane, rounded; f is 0..256.
inline uint64_t Lerp(uint64_t a, uint64_t b, uint32_t f) {
  return ((a * (256 - f) + b * f + kLaneHalf) >> 8) & kLaneMask;
}

}  // namespace

bool UseVectorPixelLoops(bool on) {
  const bool before = vector_loops;
  vector_loops = on && vector::Available();
  return before;
}

ZANDRIC_PIXEL_CLONES void PremultiplyRows(uint8_t* pixels, intptr_t pitch, int32_t width, int32_t height) {
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* __restrict row = pixels + y * pitch;
    for (int32_t x = 0; x < width; ++x) {
      uint32_t a = row[4 * x + 3];
      row[4 * x + 0] = static_cast<uint8_t>(Mul255(row[4 * x + 0], a));
      row[4 * x + 1] = static_cast<uint8_t>(Mul255(row[4 * x + 1], a));
      row[4 * x + 2] = static_cast<uint8_t>(Mul255(row[4 * x + 2], a));
    }
  }
}

ZANDRIC_PIXEL_CLONES void CopyOpaquePixels(const uint8_t* source, intptr_t source_pitch, uint8_t* dest,
                                           intptr_t dest_pitch, int32_t width, int32_t height) {
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* __restrict s = source + y * source_pitch;
    uint8_t* __restrict d = dest + y * dest_pitch;
    for (int32_t x = 0; x < width; ++x) {
      uint32_t pixel = Load32(s + 4 * x);
      uint32_t old = Load32(d + 4 * x);
      Store32(d + 4 * x, pixel > 0x00FFFFFFu ? pixel | 0xFF000000u : old);
    }
  }
}

ZANDRIC_PIXEL_CLONES void CopyColourBytesFrom24(const uint8_t* source, intptr_t source_pitch, uint8_t* dest,
                                                intptr_t dest_pitch, int32_t width, int32_t height) {
  if (vector_loops) return vector::CopyColourRowsFrom24(source, source_pitch, dest, dest_pitch, width, height);
  for (int32_t y = 0; y < height; ++y) {
    vector::CopyColourRowFrom24Tail(source + y * source_pitch, dest + y * dest_pitch, 0, width);
  }
}

ZANDRIC_PIXEL_CLONES void CopyColourBytes(const uint8_t* source, intptr_t source_pitch, uint8_t* dest,
                                          intptr_t dest_pitch, int32_t width, int32_t height) {
  if (vector_loops) return vector::CopyColourRows(source, source_pitch, dest, dest_pitch, width, height);
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* __restrict s = source + y * source_pitch;
    uint8_t* __restrict d = dest + y * dest_pitch;
    for (int32_t x = 0; x < width; ++x) {
      Store32(d + 4 * x, (Load32(s + 4 * x) & 0x00FFFFFFu) | (Load32(d + 4 * x) & 0xFF000000u));
    }
  }
}

ZANDRIC_PIXEL_CLONES void BlendConstantAlpha(const uint8_t* source, intptr_t source_pitch, uint8_t* dest,
                                             intptr_t dest_pitch, int32_t width, int32_t height,
                                             uint32_t alpha) {
  const uint32_t rest = 255 - alpha;
  const int32_t bytes = width * 4;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* __restrict s = source + y * source_pitch;
    uint8_t* __restrict d = dest + y * dest_pitch;
    for (int32_t i = 0; i < bytes; ++i) {
      d[i] = static_cast<uint8_t>(Mul255(s[i], alpha) + Mul255(d[i], rest));
    }
  }
}

ZANDRIC_PIXEL_CLONES void OverPremultiplied(const uint8_t* source, intptr_t source_pitch, uint8_t* dest,
                                            intptr_t dest_pitch, int32_t width, int32_t height) {
  if (vector_loops) return vector::OverRows(source, source_pitch, dest, dest_pitch, width, height);
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* __restrict s = source + y * source_pitch;
    uint8_t* __restrict d = dest + y * dest_pitch;
    int32_t x = 0;
    // Four pixels at a time in 16-bit lanes.
    for (; x + 4 <= width; x += 4) {
      Bytes16 sb, db;
      std::memcpy(&sb, s + 4 * x, 16);
      const uint32_t first = Load32(s + 4 * x), second = Load32(s + 4 * x + 4);
      const uint32_t third = Load32(s + 4 * x + 8), fourth = Load32(s + 4 * x + 12);
      if ((first & second & third & fourth) >= 0xFF000000u) {
        std::memcpy(d + 4 * x, s + 4 * x, 16);  // all opaque
        continue;
      }
      if ((first | second | third | fourth) == 0) continue;  // all clear
      std::memcpy(&db, d + 4 * x, 16);
      const Lanes16 s16 = __builtin_convertvector(sb, Lanes16);
      const Lanes16 d16 = __builtin_convertvector(db, Lanes16);
      const Lanes16 a =
          __builtin_shufflevector(s16, s16, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
      Lanes16 p = d16 * (255 - a);
      p = (p + (p >> 8) + 1) >> 8;
      Lanes16 sum = s16 + p;
      sum |= -(sum >> 8);  // saturate: sums are at most 510
      const Bytes16 out = __builtin_convertvector(sum, Bytes16);
      std::memcpy(d + 4 * x, &out, 16);
    }
    for (; x < width; ++x) {
      const uint32_t rest = 255u - s[4 * x + 3];
      for (int c = 0; c < 4; ++c) {
        uint32_t value = s[4 * x + c] + Mul255(d[4 * x + c], rest);
        d[4 * x + c] = static_cast<uint8_t>(value > 255 ? 255 : value);
      }
    }
  }
}

ZANDRIC_PIXEL_CLONES void ScaleAllBytes(const uint8_t* source, intptr_t source_pitch, uint8_t* dest,
                                        intptr_t dest_pitch, int32_t width, int32_t height, uint32_t alpha) {
  const int32_t bytes = width * 4;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* s = source + y * source_pitch;
    uint8_t* d = dest + y * dest_pitch;
    for (int32_t i = 0; i < bytes; ++i) d[i] = static_cast<uint8_t>(Mul255(s[i], alpha));
  }
}

ZANDRIC_PIXEL_CLONES void ScaleAlphaByte(const uint8_t* source, intptr_t source_pitch, uint8_t* dest,
                                         intptr_t dest_pitch, int32_t width, int32_t height, uint32_t alpha) {
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* s = source + y * source_pitch;
    uint8_t* d = dest + y * dest_pitch;
    for (int32_t x = 0; x < width; ++x) {
      uint32_t pixel = Load32(s + 4 * x);
      Store32(d + 4 * x, (pixel & 0x00FFFFFFu) | (Mul255(pixel >> 24, alpha) << 24));
    }
  }
}

ZANDRIC_PIXEL_CLONES void MultiplyChannels(const uint8_t* source, intptr_t source_pitch, uint8_t* dest,
                                           intptr_t dest_pitch, int32_t width, int32_t height,
                                           const uint8_t factors[4]) {
  // The factors repeated over a block of 16 pixels, so that the block's loop
  // works on bytes in 16-bit lanes (p + p / 256 + 1 stays below 65536).
  constexpr int32_t kBlock = 64;
  uint16_t pattern[kBlock];
  for (int32_t i = 0; i < kBlock; ++i) pattern[i] = factors[i & 3];
  const int32_t bytes = width * 4;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* s = source + y * source_pitch;
    uint8_t* d = dest + y * dest_pitch;
    int32_t i = 0;
    for (; i + kBlock <= bytes; i += kBlock) {
      for (int32_t k = 0; k < kBlock; ++k) {
        const uint16_t p = static_cast<uint16_t>(s[i + k] * pattern[k]);
        d[i + k] = static_cast<uint8_t>(static_cast<uint16_t>(p + (p >> 8) + 1) >> 8);
      }
    }
    for (; i < bytes; ++i) d[i] = static_cast<uint8_t>(Mul255(s[i], factors[i & 3]));
  }
}

ZANDRIC_PIXEL_CLONES void SetColourBytes(uint8_t* dest, intptr_t dest_pitch, int32_t width, int32_t height,
                                         uint32_t colour) {
  // Blocks of 16 pixels, so that the loop is one the compiler vectorises.
  constexpr int32_t kBlock = 16;
  const uint32_t rgb = colour & 0x00FFFFFFu;
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* d = dest + y * dest_pitch;
    int32_t x = 0;
    for (; x + kBlock <= width; x += kBlock) {
      uint32_t block[kBlock];
      std::memcpy(block, d + 4 * x, sizeof block);
      for (int32_t k = 0; k < kBlock; ++k) block[k] = (block[k] & 0xFF000000u) | rgb;
      std::memcpy(d + 4 * x, block, sizeof block);
    }
    for (; x < width; ++x) Store32(d + 4 * x, (Load32(d + 4 * x) & 0xFF000000u) | rgb);
  }
}

ZANDRIC_PIXEL_CLONES void AddSaturate(const uint8_t* source, intptr_t source_pitch, uint8_t* dest,
                                      intptr_t dest_pitch, int32_t width, int32_t height) {
  const int32_t bytes = width * 4;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* __restrict s = source + y * source_pitch;
    uint8_t* __restrict d = dest + y * dest_pitch;
    for (int32_t i = 0; i < bytes; ++i) {
      uint32_t value = static_cast<uint32_t>(s[i]) + d[i];
      d[i] = static_cast<uint8_t>(value > 255 ? 255 : value);
    }
  }
}

namespace {

// The open interval of x where lo < u0 + k·x < hi.
void SolveSpan(float u0, float k, float lo, float hi, float* from, float* to) {
  if (k > 1e-9f) {
    *from = (lo - u0) / k;
    *to = (hi - u0) / k;
  } else if (k < -1e-9f) {
    *from = (hi - u0) / k;
    *to = (lo - u0) / k;
  } else if (u0 > lo && u0 < hi) {
    *from = -1e9f;
    *to = 1e9f;
  } else {
    *from = 1e9f;
    *to = -1e9f;
  }
}

// Rounded to the nearest integer, halves to even, as lrint does; without a
// call into the maths library.
inline int32_t RoundToInt(float value) {
#if defined(__SSE2__)
  return _mm_cvtss_si32(_mm_set_ss(value));
#else
  return static_cast<int32_t>(std::lrint(value));
#endif
}

int32_t ClampToInt(float value, int32_t low, int32_t high) {
  if (!(value > static_cast<float>(low))) return low;
  if (!(value < static_cast<float>(high))) return high;
  return static_cast<int32_t>(value);
}

typedef uint8_t Bytes8 __attribute__((vector_size(8)));
typedef uint16_t Lanes8 __attribute__((vector_size(16)));

// One bilinear sample at (su, sv), 24.8 fixed-point pixel-index coordinates
// already clamped to the source. The four weights add up to 256, so that
// whole-pixel positions copy exactly and no lane overflows.
// The weighted sum of the 2 x 2 pixels at `top` (two pixels) and `bottom`.
inline uint32_t Weigh(const uint8_t* top, const uint8_t* bottom, uint16_t fx, uint16_t fy) {
  Bytes8 t, b;
  std::memcpy(&t, top, 8);
  std::memcpy(&b, bottom, 8);
  const uint16_t w_tr = static_cast<uint16_t>((fx * (256 - fy)) >> 8);
  const uint16_t w_bl = static_cast<uint16_t>(((256 - fx) * fy) >> 8);
  const uint16_t w_br = static_cast<uint16_t>((fx * fy) >> 8);
  const uint16_t w_tl = static_cast<uint16_t>(256 - w_tr - w_bl - w_br);
  const Lanes8 wt = {w_tl, w_tl, w_tl, w_tl, w_tr, w_tr, w_tr, w_tr};
  const Lanes8 wb = {w_bl, w_bl, w_bl, w_bl, w_br, w_br, w_br, w_br};
  Lanes8 sum = __builtin_convertvector(t, Lanes8) * wt + __builtin_convertvector(b, Lanes8) * wb;
  sum += __builtin_shufflevector(sum, sum, 4, 5, 6, 7, 0, 1, 2, 3);
  sum = (sum + 128) >> 8;
  const Bytes8 out = __builtin_convertvector(sum, Bytes8);
  uint32_t pixel;
  std::memcpy(&pixel, &out, 4);
  return pixel;
}

// One bilinear sample at (su, sv), 24.8 fixed-point pixel-index coordinates
// already clamped to the source. The four weights add up to 256, so that
// whole-pixel positions copy exactly and no lane overflows.
inline uint32_t Bilinear(const uint8_t* source, intptr_t pitch, int32_t su, int32_t sv, int32_t max_x,
                         int32_t max_y) {
  const int32_t x0 = su >> 8;
  const int32_t y0 = sv >> 8;
  const uint8_t* row0 = source + y0 * pitch + 4 * x0;
  const uint8_t* row1 = y0 < max_y ? row0 + pitch : row0;
  const uint16_t fx = static_cast<uint16_t>(su & 0xFF), fy = static_cast<uint16_t>(sv & 0xFF);
  if (x0 < max_x) return Weigh(row0, row1, fx, fy);
  // The last column has no right-hand neighbour: it stands in for it.
  uint8_t top[8], bottom[8];
  std::memcpy(top, row0, 4);
  std::memcpy(top + 4, row0, 4);
  std::memcpy(bottom, row1, 4);
  std::memcpy(bottom + 4, row1, 4);
  return Weigh(top, bottom, fx, fy);
}

// Two bilinear samples at once: `a` and `b` point at the top-left pixels,
// `w` holds the weights top-left, top-right, bottom-left, bottom-right of
// the first sample, then of the second.
inline void WeighTwo(const uint8_t* a, const uint8_t* b, intptr_t pitch, const uint16_t w[8],
                     uint32_t out[2]) {
  Bytes16 top, bottom;
  std::memcpy(&top, a, 8);
  std::memcpy(reinterpret_cast<uint8_t*>(&top) + 8, b, 8);
  std::memcpy(&bottom, a + pitch, 8);
  std::memcpy(reinterpret_cast<uint8_t*>(&bottom) + 8, b + pitch, 8);
  const Lanes16 wt = {w[0], w[0], w[0], w[0], w[1], w[1], w[1], w[1],
                      w[4], w[4], w[4], w[4], w[5], w[5], w[5], w[5]};
  const Lanes16 wb = {w[2], w[2], w[2], w[2], w[3], w[3], w[3], w[3],
                      w[6], w[6], w[6], w[6], w[7], w[7], w[7], w[7]};
  Lanes16 sum = __builtin_convertvector(top, Lanes16) * wt + __builtin_convertvector(bottom, Lanes16) * wb;
  sum += __builtin_shufflevector(sum, sum, 4, 5, 6, 7, 0, 1, 2, 3, 12, 13, 14, 15, 8, 9, 10, 11);
  sum = (sum + 128) >> 8;
  const Bytes16 bytes = __builtin_convertvector(sum, Bytes16);
  std::memcpy(&out[0], &bytes, 4);
  std::memcpy(&out[1], reinterpret_cast<const uint8_t*>(&bytes) + 8, 4);
}

// The same away from the last row and column: no neighbour is missing.
inline uint32_t BilinearInside(const uint8_t* source, intptr_t pitch, int32_t su, int32_t sv) {
  const uint8_t* row0 = source + (sv >> 8) * pitch + 4 * (su >> 8);
  return Weigh(row0, row0 + pitch, static_cast<uint16_t>(su & 0xFF), static_cast<uint16_t>(sv & 0xFF));
}

// The premultiplied over of one pixel.
inline uint32_t Over(uint32_t source, uint32_t dest) {
  const uint32_t rest = 255u - (source >> 24);
  uint64_t p = Spread(dest) * rest;
  p = ((p + ((p >> 8) & kLaneMask) + 0x0001000100010001ull) >> 8) & kLaneMask;
  uint64_t sum = Spread(source) + p;
  sum |= ((sum >> 8) & 0x0001000100010001ull) * 0xFF;
  return Pack(sum & kLaneMask);
}

}  // namespace

ZANDRIC_PIXEL_CLONES bool WarpAffine(const uint8_t* source, intptr_t source_pitch, int32_t width,
                                     int32_t height, const float m[6], uint8_t* dest, intptr_t dest_pitch,
                                     int32_t dest_width, int32_t dest_height, WarpEdges edges,
                                     const WarpPart* part) {
  if (width <= 0 || height <= 0 || dest_width <= 0 || dest_height <= 0) return false;
  // The rows and columns written: the part, inside the window.
  const int32_t part_left = part != nullptr ? std::clamp(part->left, 0, dest_width) : 0;
  const int32_t part_right = part != nullptr ? std::clamp(part->right, part_left, dest_width) : dest_width;
  const int32_t part_top = part != nullptr ? std::clamp(part->top, 0, dest_height) : 0;
  const int32_t part_bottom = part != nullptr ? std::clamp(part->bottom, part_top, dest_height) : dest_height;
  if (part_left >= part_right || part_top >= part_bottom) return true;
  const double det = static_cast<double>(m[0]) * m[4] - static_cast<double>(m[1]) * m[3];
  if (!std::isfinite(det) || std::fabs(det) < 1e-12) return false;
  // Window coordinates back to source coordinates: u = ia x + ib y + ic.
  const float ia = static_cast<float>(m[4] / det);
  const float ib = static_cast<float>(-m[1] / det);
  const float ic =
      static_cast<float>((static_cast<double>(m[1]) * m[5] - static_cast<double>(m[4]) * m[2]) / det);
  const float id = static_cast<float>(-m[3] / det);
  const float ie = static_cast<float>(m[0] / det);
  const float ifv =
      static_cast<float>((static_cast<double>(m[3]) * m[2] - static_cast<double>(m[0]) * m[5]) / det);
  if (!std::isfinite(ia) || !std::isfinite(ib) || !std::isfinite(ic) || !std::isfinite(id) ||
      !std::isfinite(ie) || !std::isfinite(ifv)) {
    return false;
  }
  // A source unit in window pixels across each pair of edges: distances to
  // the edges u = 0, u = width (v likewise) in window pixels are u / gu ...
  const float gu = std::sqrt(ia * ia + ib * ib);
  const float gv = std::sqrt(id * id + ie * ie);
  const float fw = static_cast<float>(width);
  const float fh = static_cast<float>(height);
  const int32_t max_x = width - 1;
  const int32_t max_y = height - 1;
  const int32_t max_su = max_x << 8;
  const int32_t max_sv = max_y << 8;
  // The vector loops address the source with 32-bit offsets and read 2 x 2
  // pixels.
  const bool vector_warp = vector_loops && max_x > 0 && max_y > 0 && source_pitch > 0 &&
                           static_cast<int64_t>(height) * source_pitch < (int64_t{1} << 31);
  const vector::WarpSource vector_source{source, source_pitch, max_x, max_y};
  // Source steps per window pixel along a row, 16.16.
  const int32_t du = static_cast<int32_t>(std::lrint(ia * 65536.0f));
  const int32_t dv = static_cast<int32_t>(std::lrint(id * 65536.0f));

  const float per_gu = 1.0f / gu, per_gv = 1.0f / gv;
  auto coverage = [&](float u, float v) {
    float c = std::clamp(u * per_gu + 0.5f, 0.0f, 1.0f) * std::clamp((fw - u) * per_gu + 0.5f, 0.0f, 1.0f) *
              std::clamp(v * per_gv + 0.5f, 0.0f, 1.0f) * std::clamp((fh - v) * per_gv + 0.5f, 0.0f, 1.0f);
    return static_cast<uint32_t>(c * 256.0f + 0.5f);
  };
  // 24.8 sample coordinates of a pixel centre, rounded so that whole-pixel
  // placements sample exactly. Edge pixels lie within a pixel of the source,
  // so the values are small.
  auto fixed = [](float value, int32_t high) {
    return std::clamp(RoundToInt((value - 0.5f) * 256.0f), 0, high);
  };
  auto edge_pixel = [&](uint8_t* out, float u, float v) {
    uint32_t c = coverage(u, v);
    if (c == 0) return;
    uint32_t sample = Bilinear(source, source_pitch, fixed(u, max_su), fixed(v, max_sv), max_x, max_y);
    if (edges == WarpEdges::kStraight) {
      Store32(out, (sample & 0x00FFFFFFu) | ((((sample >> 24) * c + 128) >> 8) << 24));
    } else if (edges == WarpEdges::kOver) {
      Store32(out, Over(Pack(Lerp(0, Spread(sample), c)), Load32(out)));
    } else {
      Store32(out, Pack(Lerp(Spread(Load32(out)), Spread(sample), c)));
    }
  };

  for (int32_t y = part_top; y < part_bottom; ++y) {
    const float cy = static_cast<float>(y) + 0.5f;
    const float u0 = ia * 0.5f + ib * cy + ic;
    const float v0 = id * 0.5f + ie * cy + ifv;
    float a1, b1, a2, b2;
    SolveSpan(u0, ia, -0.5f * gu, fw + 0.5f * gu, &a1, &b1);
    SolveSpan(v0, id, -0.5f * gv, fh + 0.5f * gv, &a2, &b2);
    const int32_t outer_from = ClampToInt(std::floor(std::max(a1, a2)), 0, dest_width);
    const int32_t outer_to = ClampToInt(std::ceil(std::min(b1, b2)) + 1.0f, 0, dest_width);
    if (outer_from >= outer_to) continue;
    SolveSpan(u0, ia, 0.5f * gu, fw - 0.5f * gu, &a1, &b1);
    SolveSpan(v0, id, 0.5f * gv, fh - 0.5f * gv, &a2, &b2);
    int32_t inner_from = ClampToInt(std::ceil(std::max(a1, a2)), outer_from, outer_to);
    int32_t inner_to = ClampToInt(std::floor(std::min(b1, b2)) + 1.0f, inner_from, outer_to);
    // Pixels on the spans' ends are weighed one by one.
    if (inner_to - inner_from < 2) inner_to = inner_from;

    uint8_t* row = dest + y * dest_pitch;
    // The inside's first sample: 16.16 accumulators, rounded to 24.8 per
    // pixel.
    int32_t su =
        static_cast<int32_t>(std::lrint((u0 + ia * static_cast<float>(inner_from) - 0.5f) * 65536.0f));
    int32_t sv =
        static_cast<int32_t>(std::lrint((v0 + id * static_cast<float>(inner_from) - 0.5f) * 65536.0f));
    // Only the part's columns: every pixel keeps the sample a whole warp
    // gives it (the accumulators step by whole numbers).
    auto cut = [&](int32_t x) { return std::clamp(x, part_left, part_right); };
    const int32_t first_inside = cut(inner_from);
    su += (first_inside - inner_from) * du;
    sv += (first_inside - inner_from) * dv;
    const int32_t left_from = cut(outer_from), right_to = cut(outer_to);
    inner_from = first_inside;
    inner_to = cut(inner_to);
    if (vector_warp) {
      const vector::BorderLine line{u0, v0, ia, id, per_gu, per_gv, fw, fh};
      vector::WarpBorder(vector_source, line, left_from, inner_from, inner_to, right_to, row, edges);
      if (inner_from < inner_to) {
        vector::WarpInside(vector_source, su, sv, du, dv, inner_to - inner_from, row + 4 * inner_from,
                           edges == WarpEdges::kOver);
      }
      continue;
    }
    for (int32_t x = left_from; x < inner_from; ++x) {
      edge_pixel(row + 4 * x, u0 + ia * static_cast<float>(x), v0 + id * static_cast<float>(x));
    }
    if (inner_from < inner_to) {
      uint8_t* out = row + 4 * inner_from;
      // Samples away from the last row and column take the short way.
      const uint32_t inside_u = static_cast<uint32_t>(max_x) << 8, inside_v = static_cast<uint32_t>(max_y)
                                                                              << 8;
      auto sample_at = [&](int32_t u16, int32_t v16) {
        const int32_t fu = (u16 + 128) >> 8, fv = (v16 + 128) >> 8;
        if (static_cast<uint32_t>(fu) < inside_u && static_cast<uint32_t>(fv) < inside_v) {
          return BilinearInside(source, source_pitch, fu, fv);
        }
        return Bilinear(source, source_pitch, std::clamp(fu, 0, max_su), std::clamp(fv, 0, max_sv), max_x,
                        max_y);
      };
      // Four samples at a time while all four lie away from the last row
      // and column.
      const I4 steps_u = {0, du, 2 * du, 3 * du}, steps_v = {0, dv, 2 * dv, 3 * dv};
      const int32_t pitch32 = static_cast<int32_t>(source_pitch);
      int32_t x = inner_from;
      for (; x + 4 <= inner_to; x += 4, su += 4 * du, sv += 4 * dv, out += 16) {
        const I4 fu = ((su + steps_u) + 128) >> 8;
        const I4 fv = ((sv + steps_v) + 128) >> 8;
        const I4 inside =
            (reinterpret_cast<const U4&>(fu) < inside_u) & (reinterpret_cast<const U4&>(fv) < inside_v);
        uint32_t samples[4];
        if ((inside[0] & inside[1] & inside[2] & inside[3]) != 0) {
          const I4 fx = fu & 255, fy = fv & 255;
          const I4 w_tr = (fx * (256 - fy)) >> 8, w_bl = ((256 - fx) * fy) >> 8, w_br = (fx * fy) >> 8;
          const I4 w_tl = 256 - w_tr - w_bl - w_br;
          const I4 offset = (fv >> 8) * pitch32 + (fu >> 8) * 4;
          uint16_t w[16];
          for (int i = 0; i < 4; ++i) {
            w[4 * i] = static_cast<uint16_t>(w_tl[i]), w[4 * i + 1] = static_cast<uint16_t>(w_tr[i]);
            w[4 * i + 2] = static_cast<uint16_t>(w_bl[i]), w[4 * i + 3] = static_cast<uint16_t>(w_br[i]);
          }
          WeighTwo(source + offset[0], source + offset[1], source_pitch, w, samples);
          WeighTwo(source + offset[2], source + offset[3], source_pitch, w + 8, samples + 2);
        } else {
          for (int i = 0; i < 4; ++i) samples[i] = sample_at(su + i * du, sv + i * dv);
        }
        for (int i = 0; i < 4; ++i) {
          if (edges != WarpEdges::kOver || samples[i] >= 0xFF000000u) {
            Store32(out + 4 * i, samples[i]);
          } else if (samples[i] != 0) {
            Store32(out + 4 * i, Over(samples[i], Load32(out + 4 * i)));
          }
        }
      }
      if (edges == WarpEdges::kOver) {
        for (; x < inner_to; ++x, su += du, sv += dv, out += 4) {
          const uint32_t sample = sample_at(su, sv);
          if (sample >= 0xFF000000u) {
            Store32(out, sample);
          } else if (sample != 0) {
            Store32(out, Over(sample, Load32(out)));
          }
        }
      } else {
        for (; x < inner_to; ++x, su += du, sv += dv, out += 4) Store32(out, sample_at(su, sv));
      }
    }
    for (int32_t x = inner_to; x < right_to; ++x) {
      edge_pixel(row + 4 * x, u0 + ia * static_cast<float>(x), v0 + id * static_cast<float>(x));
    }
  }
  return true;
}

namespace {

// The 24.8 place on the source of the window's pixel `at`: its centre mapped
// back onto the source's pixel centres, held inside the source.
int32_t StretchPosition(int32_t at, int32_t source, int32_t window) {
  const int64_t place = ((2 * int64_t{at} + 1) * source * 128) / window - 128;
  return static_cast<int32_t>(std::clamp<int64_t>(place, 0, int64_t{source - 1} * 256));
}

}  // namespace

void StretchBilinear(const uint8_t* source, intptr_t source_pitch, int32_t source_width,
                     int32_t source_height, int32_t window_width, int32_t window_height, const WarpPart& part,
                     uint8_t* dest, intptr_t dest_pitch) {
  const int32_t width = part.right - part.left, height = part.bottom - part.top;
  if (width <= 0 || height <= 0 || source_width <= 0 || source_height <= 0 || window_width <= 0 ||
      window_height <= 0) {
    return;
  }
  // Each column's two source pixels and the weight of the right one.
  std::vector<int32_t> left(static_cast<size_t>(width)), right(static_cast<size_t>(width));
  std::vector<uint32_t> weight(static_cast<size_t>(width));
  for (int32_t i = 0; i < width; ++i) {
    const int32_t place = StretchPosition(part.left + i, source_width, window_width);
    left[i] = place >> 8;
    right[i] = std::min((place >> 8) + 1, source_width - 1);
    weight[i] = static_cast<uint32_t>(place & 0xFF);
  }
  // Source rows stretched across; two kept, as the window's rows go down
  // the source.
  std::vector<uint32_t> rows[2] = {std::vector<uint32_t>(static_cast<size_t>(width)),
                                   std::vector<uint32_t>(static_cast<size_t>(width))};
  int32_t kept[2] = {-1, -1};
  auto across = [&](int32_t source_row) -> const uint32_t* {
    for (int k = 0; k < 2; ++k) {
      if (kept[k] == source_row) return rows[k].data();
    }
    // The row kept longer ago makes room.
    const int k = kept[0] < kept[1] ? 0 : 1;
    kept[k] = source_row;
    const uint8_t* from = source + static_cast<intptr_t>(source_row) * source_pitch;
    uint32_t* out = rows[k].data();
    if (vector_loops) {
      vector::StretchRow(from, source_width, left.data(), right.data(), weight.data(), width, out);
    } else {
      for (int32_t i = 0; i < width; ++i) {
        out[i] =
            Pack(Lerp(Spread(Load32(from + 4 * left[i])), Spread(Load32(from + 4 * right[i])), weight[i]));
      }
    }
    return out;
  };
  for (int32_t y = 0; y < height; ++y) {
    const int32_t place = StretchPosition(part.top + y, source_height, window_height);
    const int32_t top_row = place >> 8;
    const uint32_t down = static_cast<uint32_t>(place & 0xFF);
    const uint32_t* top = across(top_row);
    uint8_t* out = dest + static_cast<intptr_t>(y) * dest_pitch;
    if (down == 0) {
      std::memcpy(out, top, static_cast<size_t>(width) * 4);
      continue;
    }
    const uint32_t* bottom = across(std::min(top_row + 1, source_height - 1));
    if (vector_loops) {
      vector::BlendRows(top, bottom, down, width, out);
    } else {
      for (int32_t i = 0; i < width; ++i)
        Store32(out + 4 * i, Pack(Lerp(Spread(top[i]), Spread(bottom[i]), down)));
    }
  }
}

}  // namespace platform
