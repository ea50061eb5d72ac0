// Pixel effects images serve besides plain drawing: the box blur behind soft
// shadows, halos and bevels, copying glyph coverage into glyph pages,
// polygon scan lines for erasing and filling masks, and filling the gaps
// between the cells of a sprite sheet, and the ripple of the bump map.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rect.h"
#include "runtime/image/image.h"

// Blurs the last byte of each source pixel of the rectangle (the alpha of
// 32-bit pixels, the value of 8-bit ones) with a window of 2r + 1 samples
// into the last byte of each destination pixel, r pixels further right and
// down: the destination holds (width + 2r) x (height + 2r) pixels from
// `dest`. Destination rows outside r..height + r - 1 take part in the
// vertical pass with what they hold; callers clear the destination first.
// False when the work buffer cannot be had or a size is not positive.
bool BoxBlur(const RECT& source_rect, const uint8_t* source, intptr_t source_pitch, int32_t source_bytes,
             uint8_t* dest, intptr_t dest_pitch, int32_t dest_bytes, int32_t radius);

// The rectangle's alpha of a 32-bit source blurred into the alpha of the
// destination, which must be 8- or 32-bit and 2 x radius larger than the
// rectangle; then every non-zero alpha times opacity / 255.
bool MakeShadowImage(const CSMImage& source, int radius, CSMImage& dest, const RECT& source_rect,
                     int opacity);
// The same blur; then, with a fill above 0, the destination alpha under
// every source pixel of alpha a becomes MulDiv(alpha, 255 - a, 255) +
// MulDiv(fill, a, 255); then every non-zero alpha times strength / 2, at
// most 255. The colour bytes are the caller's.
bool MakeGlowImage(const CSMImage& source, CSMImage& dest, const RECT& source_rect, int radius, int strength,
                   int fill);

// Copies an 8-bit coverage bitmap into the alpha bytes of a 32-bit image at
// (x, row); with `set_colour` the colour (0x00BBGGRR) goes into the pixels
// whose coverage is not 0. Whatever falls outside the image is left out.
bool BlitGlyphMask(const uint8_t* coverage, intptr_t coverage_pitch, int32_t width, int32_t height,
                   int32_t row, bool set_colour, uint32_t colour, int32_t x, CSMImage& image);

// One edge of a polygon for the scan-line fills: `upper` is the end with
// the smaller y. dx_dy is 1e12 for a horizontal edge, dy_dx (|dy/dx|) 1e12
// for a vertical one; `down` tells whether the polygon runs from upper to
// lower along it.
struct PolygonEdge {
  float upper_x, upper_y, lower_x, lower_y;
  double dx_dy, dy_dx;
  bool down;
};
// The edges of the closed polygon through the points (count of them),
// sorted by their upper point, y then x; points repeated in a row give no
// edge.
std::vector<PolygonEdge> MakePolygonEdges(const CSMVector2* points, int count);

// A sprite sheet of rows x columns cells separated by 2-pixel gaps.
struct SpriteSheetCell {
  int32_t width;
  int32_t height;
};
SpriteSheetCell SpriteCellSize(int32_t image_width, int32_t image_height, int32_t columns, int32_t rows);
// Fills the gaps once per image: each gap row or column repeats the cell
// pixels next to it, so that filtered draws of a cell do not pick up the
// gap. 8-bit images are only marked.
void PadSpriteSheetCells(int rows, CSMImage& image, int columns);

// The image's pixels as a bump-environment draw samples them, into `out`
// (the image's depth, rows `pitch` bytes apart): each pixel takes the pixel
// at its texture coordinate moved by the bump map's (du, dv) (scaled to
// -1..1) through the image's bump matrix, in units of a texture of
// texture_width x texture_height texels; nearest texel, kept inside the
// image. The bump map lies over the image by its UV rectangle. A zero matrix
// gives the pixels unchanged. False without a bump map or pixels.
bool DisplaceByBumpMap(const CSMImage& image, int32_t texture_width, int32_t texture_height, uint8_t* out,
                       intptr_t pitch);
