// The pixel loops of the software drawing path: premultiplying, copying,
// constant-alpha blends, the premultiplied over, scaling by an alpha, and the
// affine warp with bilinear interpolation and coverage-weighted edges.
//
// Pixels are 32-bit, the bytes blue, green, red, alpha. Rows are `pitch`
// bytes apart. An 8-bit product "scaled by 1/255" is (p + p / 256 + 1) / 256
// with p the product, everywhere in the engine.
#pragma once

#include <cstdint>

namespace platform {

// Whether the loops below use the processor's vector unit (AVX2) where it
// has one: on by default; off gives the plain loops, which give the same
// bytes. Returns whether vector loops were in use before. For tests and
// benchmarks.
bool UseVectorPixelLoops(bool on);

inline uint32_t Mul255(uint32_t value, uint32_t factor) {
  uint32_t p = value * factor;
  return (p + (p >> 8) + 1) >> 8;
}

// Blue, green and red of every pixel multiplied by its alpha.
void PremultiplyRows(uint8_t* pixels, intptr_t pitch, int32_t width, int32_t height);

// Every source pixel whose value is above 0x00FFFFFF (alpha not 0) is written
// with alpha 255; the others leave the destination alone.
void CopyOpaquePixels(const uint8_t* source, intptr_t source_pitch, uint8_t* dest, intptr_t dest_pitch,
                      int32_t width, int32_t height);
// Blue, green and red copied; the destination's alpha stays.
void CopyColourBytes(const uint8_t* source, intptr_t source_pitch, uint8_t* dest, intptr_t dest_pitch,
                     int32_t width, int32_t height);
// Blue, green and red of 24-bit source rows copied over 32-bit ones, whose
// alpha stays. No byte past a source row's last pixel is read.
void CopyColourBytesFrom24(const uint8_t* source, intptr_t source_pitch, uint8_t* dest, intptr_t dest_pitch,
                           int32_t width, int32_t height);
// Every destination byte, alpha included, becomes a·s/255 + (255 - a)·d/255.
void BlendConstantAlpha(const uint8_t* source, intptr_t source_pitch, uint8_t* dest, intptr_t dest_pitch,
                        int32_t width, int32_t height, uint32_t alpha);
// The premultiplied over: d = s + d·(255 - source alpha)/255 in all four
// bytes, saturating at 255.
void OverPremultiplied(const uint8_t* source, intptr_t source_pitch, uint8_t* dest, intptr_t dest_pitch,
                       int32_t width, int32_t height);
// All four bytes times alpha / 255 (source and destination may be the same).
void ScaleAllBytes(const uint8_t* source, intptr_t source_pitch, uint8_t* dest, intptr_t dest_pitch,
                   int32_t width, int32_t height, uint32_t alpha);
// The alpha byte times alpha / 255, the colour copied (straight pixels).
void ScaleAlphaByte(const uint8_t* source, intptr_t source_pitch, uint8_t* dest, intptr_t dest_pitch,
                    int32_t width, int32_t height, uint32_t alpha);

// Each byte times its channel's factor / 255 (factors in byte order blue,
// green, red, alpha); source and destination may be the same.
void MultiplyChannels(const uint8_t* source, intptr_t source_pitch, uint8_t* dest, intptr_t dest_pitch,
                      int32_t width, int32_t height, const uint8_t factors[4]);
// Blue, green and red of every pixel become the colour's (0x00RRGGBB); the
// alpha bytes stay.
void SetColourBytes(uint8_t* dest, intptr_t dest_pitch, int32_t width, int32_t height, uint32_t colour);
// d = s + d in all four bytes, saturating at 255.
void AddSaturate(const uint8_t* source, intptr_t source_pitch, uint8_t* dest, intptr_t dest_pitch,
                 int32_t width, int32_t height);

// How the warp treats the pixels on the border of the warped quad.
enum class WarpEdges : uint8_t {
  // Blended with what is in the destination by their coverage (all four
  // bytes): premultiplied or opaque sources.
  kBlend,
  // Straight pixels into a cleared destination: the colour is written as it
  // is and the alpha scaled by the coverage.
  kStraight,
  // Premultiplied pixels, border pixels weighted by their coverage, laid
  // over the destination with the premultiplied over: the same pixels as a
  // warp into a cleared buffer followed by OverPremultiplied.
  kOver,
};

// A rectangle of the warp's window: left and top inside, right and bottom
// just outside.
struct WarpPart {
  int32_t left, top, right, bottom;
};

// Warps the source (width x height pixels) into the destination window
// (dest_width x dest_height): `m` maps source coordinates (a pixel spans
// [i, i + 1)) to window coordinates, x' = m0 x + m1 y + m2,
// y' = m3 x + m4 y + m5. Pixels inside the quad are interpolated
// bilinearly; pixels along its border are weighted by how much of them it
// covers; pixels outside are untouched. With a part, only the pixels inside
// it are written, each exactly as the whole warp writes it (`dest` still
// points at the window's first pixel). False when the transform is
// degenerate or a size is not positive (nothing is written).
bool WarpAffine(const uint8_t* source, intptr_t source_pitch, int32_t width, int32_t height, const float m[6],
                uint8_t* dest, intptr_t dest_pitch, int32_t dest_width, int32_t dest_height, WarpEdges edges,
                const WarpPart* part = nullptr);

// Stretches a 32-bit picture (source_width x source_height) over a window of
// window_width x window_height pixels, bilinearly: each window pixel's centre
// maps back onto the picture, whose edge pixels repeat outward. Writes the
// part of the window (window coordinates) to `dest`, which points at the
// part's first pixel; a pixel comes out the same in whatever part it lies.
void StretchBilinear(const uint8_t* source, intptr_t source_pitch, int32_t source_width,
                     int32_t source_height, int32_t window_width, int32_t window_height, const WarpPart& part,
                     uint8_t* dest, intptr_t dest_pitch);

}  // namespace platform
