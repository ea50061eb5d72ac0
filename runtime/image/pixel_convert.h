// Pixel-format converters of the software back end: the finished 1024 x 768
// picture into the display's format, the 16-bit texture formats, 24-bit row
// copies for the image savers, the 3D test's read-back, and the straight
// alpha-over of one row onto another.
//
// A 32-bit pixel is the bytes blue, green, red, alpha (the value 0xAARRGGBB);
// a 24-bit pixel the bytes blue, green, red; 16-bit values are little-endian.
// Rows are addressed by a pitch in bytes.
#pragma once

#include <cstdint>

#include "platform/render_device.h"
#include "runtime/core/picture_size.h"

// Shifts that bring an 8-bit channel into a display format's mask.
struct ChannelLayout {
  int32_t bytes_per_pixel = 0;
  uint32_t red_mask = 0;
  int32_t red_right_shift = 8;
  int32_t red_left_shift = 0;
  uint32_t green_mask = 0;
  int32_t green_right_shift = 8;
  int32_t green_left_shift = 0;
  uint32_t blue_mask = 0;
  int32_t blue_right_shift = 8;
  int32_t blue_left_shift = 0;
  uint32_t alpha_mask = 0;  // set in every converted pixel
};

ChannelLayout AnalyseChannelMasks(const platform::PixelLayout& format);

// Row i of 32-bit pixels to row i of 24-bit pixels.
void ConvertRows32To24(int32_t rows, int32_t source_pitch, int32_t destination_pitch, const uint8_t* source,
                       uint8_t* destination, int32_t width);
// width x 3 bytes a row, source row i to destination row rows - 1 - i.
void CopyRows24(int32_t width, const uint8_t* source, int32_t rows, uint8_t* destination, int32_t source_pitch,
                int32_t destination_pitch);

// The whole 1024 x 768 picture (32-bit, `source_pitch`) into a surface.
void ConvertBufferTo565(int32_t destination_pitch, const uint8_t* source, int32_t source_pitch,
                        uint8_t* destination);
void ConvertBufferTo555(int32_t destination_pitch, const uint8_t* source, int32_t source_pitch,
                        uint8_t* destination);
void ConvertRowByMasks(const ChannelLayout& layout, const uint8_t* source, uint8_t* destination);
// `count` pixels by the layout.
void ConvertPixelsByMasks(const ChannelLayout& layout, const uint8_t* source, uint8_t* destination,
                          int32_t count);
// `count` 32-bit pixels into a display format by the software back end's
// conversion kind: 0 copied (32-bit RGB 888), 1 to 24 bits, 2 to RGB 565,
// 3 to RGB 555, any other by the layout's masks.
void ConvertPixels(int32_t kind, const ChannelLayout& layout, const uint8_t* source, uint8_t* destination,
                   int32_t count);
void ConvertBufferByMasks(int32_t destination_pitch, const uint8_t* source, int32_t source_pitch,
                          uint8_t* destination, const ChannelLayout& layout);

// The 3D test's 64 x 64 pixels of a 16- or 24-bit surface as 32-bit pixels;
// other depths convert nothing.
void ReadTestPixels(const platform::PixelLayout& format, const uint8_t* source, int32_t source_pitch,
                    uint8_t* destination, int32_t destination_pitch);

// Texture formats: `count` pixels each.
void ConvertRgbToArgb4444(int32_t count, uint16_t* destination, const uint8_t* source);
// As above, but a pixel whose 0x00RRGGBB value equals `key` becomes 0.
void ConvertRgbToArgb4444Keyed(int32_t count, uint16_t* destination, const uint8_t* source, uint32_t key);
void ConvertArgbToArgb4444(int32_t count, uint16_t* destination, const uint8_t* source);
void ConvertRgbToRgb565(int32_t count, uint16_t* destination, const uint8_t* source);

// Straight (not premultiplied) alpha-over of `count` 32-bit pixels.
void AlphaOverRow(const uint8_t* source, uint8_t* destination, int32_t count);
