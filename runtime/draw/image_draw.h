// Drawing images: onto the 1024 x 768 picture (texture tiles on the
// accelerated path, our own composition on the software path), into other
// images, and the screen-level fills, fades and lines.
#pragma once

#include <cstdint>

#include "platform/rect.h"
#include "runtime/draw/frame_damage.h"
#include "runtime/image/image.h"

class CSMMatrix3;

// The rectangle with one more pixel on every side (an empty one stays).
RECT GrownByOne(const RECT& rect);
// Records a draw op of the frame's record pass (frame_damage.h): what it
// can change, grown by a pixel against rounding and cut to the clip (and,
// in software, to the picture), with its key. `covers`: the op writes every
// pixel of its bounds opaque (the picture under it is never seen there).
void RecordDrawOp(const RECT& bounds, const RECT* clip, const DrawOpKey& key, bool covers = false);

// The draw needs alpha blending: a colour key, 32-bit pixels or an alpha
// below 255, and no bump map.
bool ImageNeedsBlending(const CSMImage& image, int alpha);

// Composes the source rectangle of the image through the transform (null:
// identity) with an alpha of 0..255 into a 32-bit buffer, clipped to the
// rectangle (null: (0, 0, 1024, 768)), which must lie inside the buffer.
// With `straight` off the source's premultiplied copy is composed with the
// premultiplied over (an opaque 24-bit source moved without scaling or
// turning at full alpha needs none: its own rows are copied); with it on the
// source's straight pixels are composed with the straight over (a straight
// target). With a limit only the pixels
// inside it are written, each as the whole draw writes it. False when
// nothing overlaps or the source has no pixels to compose.
bool ComposeImage(const CSMImage& source, const RECT& source_rect, const CSMMatrix3* transform, int alpha,
                  const RECT* clip, uint8_t* dest, intptr_t dest_pitch, bool straight,
                  const RECT* limit = nullptr);

// Draws the source rectangle of `source` into `dest` (a 32-bit image)
// through the transform (null: identity), clipped to `dest`; the
// destination's straight-alpha flag chooses the over. False for a
// destination of another depth, a source without pixels or a failed
// allocation.
bool DrawImageOntoImage(CSMImage& dest, CSMImage& source, const RECT* source_rect,
                        const CSMMatrix3* transform, int alpha);

// The colour (0x00BBGGRR) in blue, green and red of every pixel of the
// rectangle (null: the whole picture).
void FillScreenRect(uint32_t colour, const RECT* rect);
// d·(255 - a)/255 + c·a/255 over the rectangle (null: the whole picture).
void FadeScreenRect(int alpha, const RECT* rect, uint32_t colour);
// A one-pixel line on the accelerated path; nothing in software.
void DrawScreenLine(uint32_t colour, float x1, float y1, float x2, float y2);

// Screen colours 0x00BBGGRR as the device's 0xAARRGGBB.
inline uint32_t DeviceColour(uint32_t colour, uint32_t alpha) {
  return (alpha << 24) | ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}
