// Decoding image files (BMP, TGA, PNG; JPEG in image_jpeg.cc) into images,
// from memory and from the program's own resources, and merging an alpha
// companion into a colour image. Every size in a file is checked against the
// bytes there are before it is used.
#include <cctype>
#include <cstring>

#include "platform/program_resources.h"
#include "platform/service.h"
#include "runtime/image/image.h"
#include "runtime/codec/png_decoder.h"

namespace {

uint32_t Le16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8; }
uint32_t Le32(const uint8_t* p) { return Le16(p) | Le16(p + 2) << 16; }

bool SideOk(int64_t side) { return side >= 1 && side <= kMaxImageSide; }

}  // namespace

int ImageTypeFromExtension(const char* name) {
  if (name == nullptr) return 0;
  const size_t length = std::strlen(name);
  if (length < 4) return 0;
  char ext[5] = {};
  for (int i = 0; i < 4; ++i) ext[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[length - 4 + i])));
  if (std::strcmp(ext, ".BMP") == 0) return 1;
  if (std::strcmp(ext, ".JPG") == 0) return 2;
  if (std::strcmp(ext, ".TGA") == 0) return 3;
  if (std::strcmp(ext, ".PNG") == 0) return 4;
  return 0;
}

bool CSMImage::LoadFromMemory(const uint8_t* bytes, size_t size, int type) {
  Free();
  if (bytes == nullptr) return false;
  bool ok = false;
  if (type == 0) {
    for (int attempt = 1; attempt <= 4 && !ok; ++attempt) {
      Free();
      ok = DecodeByType(bytes, size, attempt);
    }
  } else {
    ok = DecodeByType(bytes, size, type);
  }
  if (ok) {
    loaded_ = true;
  } else {
    Free();
  }
  return ok;
}

bool CSMImage::DecodeByType(const uint8_t* bytes, size_t size, int type) {
  switch (type) {
    case 1:
      // A BMP file: "BM" and the 14-byte file header before the info header.
      if (size < 14 || bytes[0] != 'B' || bytes[1] != 'M') return false;
      return DecodeBMP(bytes + 14, size - 14);
    case 2:
      if (size < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8) return false;
      return DecodeJPEG(bytes, size);
    case 3:
      return DecodeTGA(bytes, size);
    case 4:
      if (size < 4 || bytes[0] != 0x89 || bytes[1] != 0x50 || bytes[2] != 0x4E || bytes[3] != 0x47) return false;
      return DecodePNG(bytes, size);
    default:
      return false;
  }
}

bool CSMImage::LoadFromResource(int resource_id) {
  Free();
  platform::ProgramResources* resources = platform::Find<platform::ProgramResources>();
  if (resources == nullptr) return false;
  static constexpr struct {
    const char* type;
    int code;
  } kTypes[] = {{"BITMAP", 1}, {"JPG", 2}, {"TGA", 3}, {"PNG", 4}};
  for (const auto& kind : kTypes) {
    std::span<const uint8_t> data = resources->Find(kind.type, resource_id);
    if (data.empty()) continue;
    // A bitmap resource has no file header: it begins with the info header.
    const bool ok = kind.code == 1 ? DecodeBMP(data.data(), data.size())
                                   : DecodeByType(data.data(), data.size(), kind.code);
    if (ok) {
      loaded_ = true;
    } else {
      Free();
    }
    return ok;
  }
  return false;
}

bool CSMImage::DecodeBMP(const uint8_t* bytes, size_t size) {
  if (size < 40) return false;
  const uint32_t header_size = Le32(bytes);
  const int32_t width = static_cast<int32_t>(Le32(bytes + 4));
  const int32_t height = static_cast<int32_t>(Le32(bytes + 8));
  const uint32_t bit_count = Le16(bytes + 14);
  const uint32_t compression = Le32(bytes + 16);
  if ((bit_count != 24 && bit_count != 32) || compression != 0 || height <= 0) return false;
  if (!SideOk(width) || !SideOk(height) || header_size < 40 || header_size > size) return false;
  const size_t row_bytes = static_cast<size_t>(width) * (bit_count / 8);
  const size_t stored_row = (row_bytes + 3) & ~static_cast<size_t>(3);
  if ((size - header_size) / stored_row < static_cast<size_t>(height)) return false;
  width_ = width;
  height_ = height;
  bits_per_pixel_ = static_cast<int32_t>(bit_count);
  if (!AllocPixels()) return false;
  // Rows are stored bottom-up.
  const uint8_t* stored = bytes + header_size;
  for (int y = 0; y < height; ++y) std::memcpy(Row(height - 1 - y), stored + y * stored_row, row_bytes);
  return true;
}

bool CSMImage::DecodeTGA(const uint8_t* bytes, size_t size) {
  if (size < 18) return false;
  const size_t id_length = bytes[0];
  const uint8_t image_type = bytes[2];
  const int width = static_cast<int>(Le16(bytes + 12));
  const int height = static_cast<int>(Le16(bytes + 14));
  const int depth = bytes[16];
  if (depth != 8 && depth != 24 && depth != 32) return false;
  if (!SideOk(width) || !SideOk(height) || 18 + id_length > size) return false;
  const bool run_length = image_type == 10 || image_type == 11;
  // Uncompressed true colour or grey, and their run-length forms, only.
  if (image_type != 2 && image_type != 3 && !run_length) return false;
  const uint8_t* data = bytes + 18 + id_length;
  const size_t data_size = size - 18 - id_length;
  const size_t pixel_bytes = static_cast<size_t>(depth / 8);
  const size_t row_bytes = static_cast<size_t>(width) * pixel_bytes;
  width_ = width;
  height_ = height;
  bits_per_pixel_ = depth;
  if (!run_length) {
    // The first stored row is the top row.
    if (data_size / row_bytes < static_cast<size_t>(height)) return false;
    if (!AllocPixels()) return false;
    for (int y = 0; y < height; ++y) std::memcpy(Row(y), data + y * row_bytes, row_bytes);
    return true;
  }
  // Run-length rows from the bottom up; packets may run on into the next
  // row, and the data must be used up exactly. A packet takes at least a
  // header and one pixel and gives at most 128 pixels: refuse pictures the
  // data cannot fill before allocating them.
  const uint64_t most_pixels = (data_size / (1 + pixel_bytes) + 1) * 128;
  if (static_cast<uint64_t>(width) * height > most_pixels) return false;
  if (!AllocPixels()) return false;
  const uint8_t* in = data;
  const uint8_t* const end = data + data_size;
  int row = height - 1;
  size_t column = 0;  // bytes written into the current row
  while (row >= 0) {
    if (in == end) return false;
    const uint8_t header = *in++;
    const bool run = (header & 0x80) != 0;
    size_t count = run ? header - 127u : header + 1u;
    if (run) {
      if (static_cast<size_t>(end - in) < pixel_bytes) return false;
      const uint8_t* pixel = in;
      in += pixel_bytes;
      while (count-- > 0 && row >= 0) {
        std::memcpy(Row(row) + column, pixel, pixel_bytes);
        column += pixel_bytes;
        if (column == row_bytes) {
          column = 0;
          --row;
        }
      }
    } else {
      while (count-- > 0 && row >= 0) {
        if (static_cast<size_t>(end - in) < pixel_bytes) return false;
        std::memcpy(Row(row) + column, in, pixel_bytes);
        in += pixel_bytes;
        column += pixel_bytes;
        if (column == row_bytes) {
          column = 0;
          --row;
        }
      }
      // Literal pixels of a packet that go past the last row are still part
      // of the data, and make it too long.
      if (count != static_cast<size_t>(-1)) return false;
    }
  }
  return in == end;
}

bool CSMImage::DecodePNG(const uint8_t* bytes, size_t size) {
  PngDecoder png;
  PngDecoder_Init(&png);
  bool ok = PngDecoder_Open(&png, bytes, size) && SideOk(png.width) && SideOk(png.height);
  uint32_t layout = 0;
  if (ok) {
    // The image's depth and the converter by the file's kind; 16-bit files
    // keep their high bytes. Grey with alpha and packed depths are refused.
    const int type = png.colour_type;
    const int depth = png.bit_depth;
    if ((type == 0 || type == 3) && depth == 8) {
      bits_per_pixel_ = 8;
      layout = type == 3 ? kPngLayoutPalette : kPngLayoutGrey;
    } else if (type == 0 && depth == 16) {
      bits_per_pixel_ = 8;
      layout = kPngGrey16ToGrey8;
    } else if (type == 2) {
      bits_per_pixel_ = 24;
      layout = depth == 8 ? kPngLayoutBgr : kPngRgb16ToBgr8;
    } else if (type == 6) {
      bits_per_pixel_ = 32;
      layout = depth == 8 ? kPngLayoutBgra : kPngRgba16ToBgra8;
    } else {
      ok = false;
    }
  }
  ok = ok && PngDecoder_Decode(&png);
  if (ok) {
    width_ = static_cast<int32_t>(png.width);
    height_ = static_cast<int32_t>(png.height);
    ok = AllocPixels() && PngDecoder_Convert(&png, pixels_, layout, pitch_);
  }
  PngDecoder_Close(&png);
  return ok;
}

bool CSMImage::ApplyAlphaImage(const CSMImage& alpha) {
  if (bits_per_pixel_ != 24 || alpha.bits_per_pixel_ != 8 || pixels_ == nullptr || alpha.pixels_ == nullptr ||
      alpha.width_ != width_ || alpha.height_ != height_) {
    return false;
  }
  const size_t pitch = PaddedRowBytes(width_, 32);
  uint8_t* buffer = AllocPixelBuffer(pitch * static_cast<size_t>(height_));
  if (buffer == nullptr) return false;
  for (int y = 0; y < height_; ++y) {
    const uint8_t* __restrict colour = Row(y);
    const uint8_t* __restrict a = alpha.Row(y);
    uint8_t* __restrict out = buffer + y * pitch;
    for (int x = 0; x < width_; ++x) {
      out[x * 4 + 0] = colour[x * 3 + 0];
      out[x * 4 + 1] = colour[x * 3 + 1];
      out[x * 4 + 2] = colour[x * 3 + 2];
      out[x * 4 + 3] = a[x];
    }
  }
  ReleaseTextures();
  if (owns_pixels_) FreePixelBuffer(pixels_);
  pixels_ = buffer;
  owns_pixels_ = true;
  pitch_ = static_cast<int32_t>(pitch);
  bits_per_pixel_ = 32;
  return true;
}
