/*
 * Converts pixels between 32-bit and the 24-bit, 16-bit and mask-described formats, and blends one
 * 32-bit row over another. The mask path needs AnalyseChannelMasks first: it turns each channel
 * mask into a pair of shifts, which ConvertRowByMasksAs normalises and applies to each pixel.
 * ConvertPixels picks between the fixed converters and that path by kind, while the whole-picture
 * functions loop over kPictureHeight rows. Nothing here keeps state or checks buffer sizes, so
 * callers must pass pointers, pitches and counts that fit.
 */
#include "runtime/image/pixel_convert.h"

#include <cstddef>
#include <cstring>

namespace {

// Goes through memcpy because p need not be aligned to 4 bytes.
inline uint32_t Load32(const uint8_t* p) {
  uint32_t value;
  std::memcpy(&value, p, 4);
  return value;
}

// The top byte of the result is zero, which the key comparison in ConvertRgbToArgb4444Keyed
// depends on.
inline uint32_t Load24(const uint8_t* p) { return p[0] | (p[1] << 8) | (static_cast<uint32_t>(p[2]) << 16); }

inline void Store16(uint8_t* p, uint16_t value) { std::memcpy(p, &value, 2); }

// Gives 32 for an empty mask; HighestBit gives -1. Analyse returns before either could become a
// shift count.
int32_t LowestBit(uint32_t mask) {
  int32_t shift = 0;
  while (shift < 32 && (mask & (1u << shift)) == 0) ++shift;
  return shift;
}

int32_t HighestBit(uint32_t mask) {
  int32_t bit = 31;
  while (bit >= 0 && (mask & (1u << bit)) == 0) --bit;
  return bit;
}

// The right shift cuts 8 bits down to the width of the mask, the left shift moves them into place.
// Mask 0x07E0 spans bits 5 to 10, so left is 5 and right is 8 - 6 = 2. A mask wider than 8 bits
// gives a negative right shift, which ChannelShifts resolves.
void Analyse(uint32_t mask, uint32_t* out_mask, int32_t* right_shift, int32_t* left_shift) {
  *out_mask = mask;
  if (mask == 0) {
    *right_shift = 8;
    *left_shift = 0;
    return;
  }
  *left_shift = LowestBit(mask);
  *right_shift = 8 - (HighestBit(mask) - *left_shift + 1);
}

// Keeps the top 5, 6 and 5 bits of red, green and blue without rounding: 0xFFFF8040 becomes 0xF800
// | 0x0400 | 0x0008 = 0xFC08.
uint16_t To565(uint32_t p) {
  return static_cast<uint16_t>(((p >> 8) & 0xF800) | ((p >> 5) & 0x07E0) | ((p >> 3) & 0x001F));
}

// Green keeps 5 bits here and bit 15 stays clear: 0xFFFF8040 becomes 0x7C00 | 0x0200 | 0x0008 =
// 0x7E08.
uint16_t To555(uint32_t p) {
  return static_cast<uint16_t>(((p >> 9) & 0x7C00) | ((p >> 6) & 0x03E0) | ((p >> 3) & 0x001F));
}

template <class Convert>
void ConvertPicture(int32_t destination_pitch, const uint8_t* source, int32_t source_pitch, uint8_t* destination,
                    Convert convert) {
  for (int32_t y = 0; y < kPictureHeight; ++y) {
    // Widened before the multiplication, so the row offset is not limited to 32 bits where
    // pointers are larger.
    const uint8_t* in = source + static_cast<ptrdiff_t>(y) * source_pitch;
    uint8_t* out = destination + static_cast<ptrdiff_t>(y) * destination_pitch;
    for (int32_t x = 0; x < kPictureWidth; ++x) Store16(out + 2 * x, convert(Load32(in + 4 * x)));
  }
}

}  // namespace

ChannelLayout AnalyseChannelMasks(const platform::PixelLayout& format) {
  ChannelLayout layout;
  // 16, 24 and 32 bits give 2, 3 and 4, the sizes ConvertPixelsByMasks handles.
  layout.bytes_per_pixel = format.bits_per_pixel / 8;
  Analyse(format.red_mask, &layout.red_mask, &layout.red_right_shift, &layout.red_left_shift);
  Analyse(format.green_mask, &layout.green_mask, &layout.green_right_shift, &layout.green_left_shift);
  Analyse(format.blue_mask, &layout.blue_mask, &layout.blue_right_shift, &layout.blue_left_shift);
  layout.alpha_mask = format.alpha_mask;
  return layout;
}

void ConvertRows32To24(int32_t rows, int32_t source_pitch, int32_t destination_pitch, const uint8_t* source,
                       uint8_t* destination, int32_t width) {
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* in = source + static_cast<ptrdiff_t>(y) * source_pitch;
    uint8_t* out = destination + static_cast<ptrdiff_t>(y) * destination_pitch;
    for (int32_t x = 0; x < width; ++x) {
      out[3 * x] = in[4 * x];
      out[3 * x + 1] = in[4 * x + 1];
      out[3 * x + 2] = in[4 * x + 2];
    }
  }
}

// Turns the picture upside down. The rows are copied with memcpy, so source and destination must
// not overlap.
void CopyRows24(int32_t width, const uint8_t* source, int32_t rows, uint8_t* destination, int32_t source_pitch,
                int32_t destination_pitch) {
  for (int32_t y = 0; y < rows; ++y) {
    std::memcpy(destination + static_cast<ptrdiff_t>(rows - 1 - y) * destination_pitch,
                source + static_cast<ptrdiff_t>(y) * source_pitch, static_cast<size_t>(width) * 3);
  }
}

void ConvertBufferTo565(int32_t destination_pitch, const uint8_t* source, int32_t source_pitch,
                        uint8_t* destination) {
  ConvertPicture(destination_pitch, source, source_pitch, destination, To565);
}

void ConvertBufferTo555(int32_t destination_pitch, const uint8_t* source, int32_t source_pitch,
                        uint8_t* destination) {
  ConvertPicture(destination_pitch, source, source_pitch, destination, To555);
}

namespace {

// Right and left shift counts of one channel, both non-negative: a channel
// wider than 8 bits moves further left instead of right.
struct Shifts {
  uint32_t right;
  uint32_t left;
  uint32_t mask;
};

// Folds a negative right shift into the left one, since a negative shift count is undefined. Mask
// 0x3FF00000 arrives as right -2, left 20 and leaves as right 0, left 22, which puts 8 bits at the
// top of the 10-bit field.
Shifts ChannelShifts(int32_t right, int32_t left, uint32_t mask) {
  if (mask == 0) return {0, 0, 0};
  return right >= 0 ? Shifts{static_cast<uint32_t>(right), static_cast<uint32_t>(left), mask}
                    : Shifts{0, static_cast<uint32_t>(left - right), mask};
}

template <int kBytes>
void ConvertRowByMasksAs(const ChannelLayout& layout, const uint8_t* source, uint8_t* destination,
                         int32_t count) {
  const Shifts red = ChannelShifts(layout.red_right_shift, layout.red_left_shift, layout.red_mask);
  const Shifts green = ChannelShifts(layout.green_right_shift, layout.green_left_shift, layout.green_mask);
  const Shifts blue = ChannelShifts(layout.blue_right_shift, layout.blue_left_shift, layout.blue_mask);
  const uint32_t alpha = layout.alpha_mask;
  for (int32_t x = 0; x < count; ++x) {
    uint32_t p = Load32(source + 4 * x);
    // Red 0xFF with mask 0xF800 has shifts 3 and 11: 0xFF >> 3 = 31, and 31 << 11 = 0xF800. The
    // alpha mask is ORed in whole, so the source alpha has no effect.
    uint32_t value = ((((p >> 16) & 0xFF) >> red.right << red.left) & red.mask) |
                     ((((p >> 8) & 0xFF) >> green.right << green.left) & green.mask) |
                     (((p & 0xFF) >> blue.right << blue.left) & blue.mask) | alpha;
    // The low bytes of the value in order (little-endian).
    std::memcpy(destination + x * kBytes, &value, kBytes);
  }
}

}  // namespace

void ConvertRowByMasks(const ChannelLayout& layout, const uint8_t* source, uint8_t* destination) {
  ConvertPixelsByMasks(layout, source, destination, kPictureWidth);
}

void ConvertPixelsByMasks(const ChannelLayout& layout, const uint8_t* source, uint8_t* destination,
                          int32_t count) {
  switch (layout.bytes_per_pixel) {
    case 2:
      return ConvertRowByMasksAs<2>(layout, source, destination, count);
    case 3:
      return ConvertRowByMasksAs<3>(layout, source, destination, count);
    case 4:
      return ConvertRowByMasksAs<4>(layout, source, destination, count);
    default:
      return;  // other sizes leave the row as it is
  }
}

void ConvertPixels(int32_t kind, const ChannelLayout& layout, const uint8_t* source, uint8_t* destination,
                   int32_t count) {
  switch (kind) {
    case 0:
      std::memcpy(destination, source, static_cast<size_t>(count) * 4);
      return;
    case 1:
      // With a single row the pitches are only multiplied by zero, so 0 will do for both.
      ConvertRows32To24(1, 0, 0, source, destination, count);
      return;
    case 2:
      for (int32_t x = 0; x < count; ++x) Store16(destination + 2 * x, To565(Load32(source + 4 * x)));
      return;
    case 3:
      for (int32_t x = 0; x < count; ++x) Store16(destination + 2 * x, To555(Load32(source + 4 * x)));
      return;
    // The layout matters only on this path; the kinds above ignore it.
    default:
      ConvertPixelsByMasks(layout, source, destination, count);
      return;
  }
}

void ConvertBufferByMasks(int32_t destination_pitch, const uint8_t* source, int32_t source_pitch,
                          uint8_t* destination, const ChannelLayout& layout) {
  for (int32_t y = 0; y < kPictureHeight; ++y) {
    ConvertRowByMasks(layout, source + static_cast<ptrdiff_t>(y) * source_pitch,
                      destination + static_cast<ptrdiff_t>(y) * destination_pitch);
  }
}

void ReadTestPixels(const platform::PixelLayout& format, const uint8_t* source, int32_t source_pitch,
                    uint8_t* destination, int32_t destination_pitch) {
  constexpr int32_t kSize = 64;
  if (format.bits_per_pixel != 16 && format.bits_per_pixel != 24) return;
  for (int32_t y = 0; y < kSize; ++y) {
    const uint8_t* in = source + static_cast<ptrdiff_t>(y) * source_pitch;
    uint8_t* out = destination + static_cast<ptrdiff_t>(y) * destination_pitch;
    for (int32_t x = 0; x < kSize; ++x) {
      uint32_t pixel;
      if (format.bits_per_pixel == 24) {
        uint32_t v = Load24(in + 3 * x);
        // The channels are masked but not moved, so they keep the positions they have in the
        // surface.
        pixel = (v & format.red_mask) | (v & format.green_mask) | (v & format.blue_mask);
      } else {
        uint32_t v = in[2 * x] | (in[2 * x + 1] << 8);
        // Five bits become the top five of a byte and the low three stay zero, so full blue reads
        // 248, not 255.
        uint32_t red, green, blue = (v & format.blue_mask) << 3;
        // The green mask alone tells 565 from 555; any other value is handled as 555. For v =
        // 0xFFFF with 565 masks, red is 0xF8 and green 0xFC.
        if (format.green_mask == 0x07E0) {
          red = (v >> 8) & (format.red_mask >> 8);
          green = (v >> 3) & (format.green_mask >> 3);
        } else {
          red = (v >> 7) & (format.red_mask >> 7);
          green = (v >> 2) & (format.green_mask >> 2);
        }
        pixel = ((red & 0xFF) << 16) | ((green & 0xFF) << 8) | (blue & 0xFF);
      }
      pixel |= 0xFF000000u;
      std::memcpy(out + 4 * x, &pixel, 4);
    }
  }
}

// Keeps the high four bits of each channel under a full alpha: bytes 0x12, 0x34, 0x56 become
// 0xF531.
void ConvertRgbToArgb4444(int32_t count, uint16_t* destination, const uint8_t* source) {
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* p = source + 3 * i;
    destination[i] = static_cast<uint16_t>(0xF000 | ((p[2] >> 4) << 8) | ((p[1] >> 4) << 4) | (p[0] >> 4));
  }
}

void ConvertRgbToArgb4444Keyed(int32_t count, uint16_t* destination, const uint8_t* source, uint32_t key) {
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* p = source + 3 * i;
    // The whole 24-bit value must match, so a key with bits set above 23 matches no pixel. A match
    // gives alpha 0, any other pixel alpha 15.
    destination[i] = Load24(p) == key
                         ? 0
                         : static_cast<uint16_t>(0xF000 | ((p[2] >> 4) << 8) | ((p[1] >> 4) << 4) | (p[0] >> 4));
  }
}

// Alpha is cut to four bits as well, so source values below 16 become fully transparent.
void ConvertArgbToArgb4444(int32_t count, uint16_t* destination, const uint8_t* source) {
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* p = source + 4 * i;
    destination[i] = static_cast<uint16_t>(((p[3] >> 4) << 12) | ((p[2] >> 4) << 8) | ((p[1] >> 4) << 4) | (p[0] >> 4));
  }
}

void ConvertRgbToRgb565(int32_t count, uint16_t* destination, const uint8_t* source) {
  for (int32_t i = 0; i < count; ++i) {
    uint32_t p = Load24(source + 3 * i);
    destination[i] = static_cast<uint16_t>(((p >> 8) & 0xF800) | ((p >> 5) & 0x07E0) | ((p >> 3) & 0x001F));
  }
}

void AlphaOverRow(const uint8_t* source, uint8_t* destination, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* s = source + 4 * i;
    uint8_t* d = destination + 4 * i;
    int32_t e = s[3];
    if (e == 0) continue;
    int32_t da = d[3];
    // An opaque source hides the destination, and a transparent destination has no colour to mix
    // in. Past this point da is at least 1, so the division by a below cannot be by zero.
    if (e == 255 || da == 0) {
      std::memcpy(d, s, 4);
      continue;
    }
    // The destination colour is weighted by its own alpha and by what the source lets through,
    // then divided by the new alpha. With da = 128 and e = 128, a = 128 + 63 = 191; colours 100
    // under 200 give (6374 + 25600) / 191 = 167.
    int32_t a = da + ((255 - da) * e) / 255;
    for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((d[c] * da * (255 - e) / 255 + s[c] * e) / a);
    d[3] = static_cast<uint8_t>(a);
  }
}
