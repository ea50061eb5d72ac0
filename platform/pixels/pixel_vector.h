// The AVX2 versions of the hottest pixel loops, used by pixel_ops.cc when the
// processor has AVX2. Each gives exactly the bytes of the plain loop it
// stands in for. Not for other callers: use the functions of pixel_ops.h.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/pixels/pixel_ops.h"

namespace platform::vector {

// True when this processor runs the loops below.
bool Available();

// OverPremultiplied and CopyColourBytes of pixel_ops.h.
void OverRows(const uint8_t* source, intptr_t source_pitch, uint8_t* dest, intptr_t dest_pitch, int32_t width,
              int32_t height);
void CopyColourRows(const uint8_t* source, intptr_t source_pitch, uint8_t* dest, intptr_t dest_pitch,
                    int32_t width, int32_t height);

// CopyColourBytesFrom24 of pixel_ops.h.
void CopyColourRowsFrom24(const uint8_t* source, intptr_t source_pitch, uint8_t* dest, intptr_t dest_pitch,
                          int32_t width, int32_t height);
// Pixels `from` to `width` of one such row, the plain way: four bytes read
// per pixel but the row's last, whose fourth may lie past the image.
inline void CopyColourRowFrom24Tail(const uint8_t* __restrict s, uint8_t* __restrict d, int32_t from,
                                    int32_t width) {
  int32_t x = from;
  for (; x + 1 < width; ++x) {
    uint32_t colour, under;
    std::memcpy(&colour, s + 3 * x, 4);
    std::memcpy(&under, d + 4 * x, 4);
    colour = (colour & 0x00FFFFFFu) | (under & 0xFF000000u);
    std::memcpy(d + 4 * x, &colour, 4);
  }
  for (; x < width; ++x) {
    d[4 * x + 0] = s[3 * x + 0];
    d[4 * x + 1] = s[3 * x + 1];
    d[4 * x + 2] = s[3 * x + 2];
  }
}

// The source of a warp: at least 2 x 2 pixels (max_x, max_y >= 1), all of
// its rows within 2 GiB of the first byte.
struct WarpSource {
  const uint8_t* pixels;
  intptr_t pitch;
  int32_t max_x, max_y;  // the last column and row
};

// `count` bilinear samples from the 16.16 source position (su, sv), stepping
// by (du, dv), written to `out` or, when `over`, laid over it with the
// premultiplied over.
void WarpInside(const WarpSource& source, int32_t su, int32_t sv, int32_t du, int32_t dv, int32_t count,
                uint8_t* out, bool over);

// One row of the warp in source coordinates: pixel x of the row has its
// centre at (u0 + du·x, v0 + dv·x); per_gu and per_gv are the window pixels
// per source unit across the u and v edges, width and height the source's.
struct BorderLine {
  float u0, v0, du, dv, per_gu, per_gv, width, height;
};

// The border pixels of a row at both ends of its inside (left_from..left_to
// and right_from..right_to), each weighted by how much of it the quad
// covers, as WarpAffine treats its border.
void WarpBorder(const WarpSource& source, const BorderLine& line, int32_t left_from, int32_t left_to,
                int32_t right_from, int32_t right_to, uint8_t* row, WarpEdges edges);

// StretchBilinear's two steps: one source row (of row_width pixels)
// stretched across, out[i] = a + (b - a)·f/256 in every byte, a and b the
// row's pixels at the indices left[i] and right[i] (increasing), f =
// weight[i]; and two such rows blended into the window's row with one
// weight for all.
void StretchRow(const uint8_t* row, int32_t row_width, const int32_t* left, const int32_t* right,
                const uint32_t* weight, int32_t count, uint32_t* out);
void BlendRows(const uint32_t* a, const uint32_t* b, uint32_t weight, int32_t count, uint8_t* out);

}  // namespace platform::vector
