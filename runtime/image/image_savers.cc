// Writing images as BMP and TGA files.
#include <cstdio>

#include "platform/files.h"
#include "platform/service.h"
#include "runtime/image/image.h"

namespace {

// Low byte first, as both file formats want. Bits above 15 are dropped, which lets Put32 split a
// value into two calls.
void Put16(std::vector<uint8_t>* out, uint32_t value) {
  out->push_back(static_cast<uint8_t>(value));
  out->push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>* out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// Through the files service when the program installed one (engine paths,
// replaced atomically), else straight to the host path.
bool WriteWholeFile(const char* path, const std::vector<uint8_t>& bytes) {
  if (platform::Files* files = platform::Find<platform::Files>()) return files->WriteAll(path, bytes);
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Buffered bytes may reach the disk only in fclose, so a failure there counts as a failed write.
  if (std::fclose(file) != 0) ok = false;
  return ok;
}

}  // namespace

bool CSMImage::EncodeBMP(std::vector<uint8_t>* out) const {
  out->clear();
  if (pixels_ == nullptr || (bits_per_pixel_ != 24 && bits_per_pixel_ != 32)) return false;
  // Rows are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes of pixels, and (15 + 3)
  // & ~3 = 16.
  const uint32_t row_size = (static_cast<uint32_t>(width_) * 3 + 3) & ~3u;
  const uint32_t image_size = row_size * static_cast<uint32_t>(height_);
  out->reserve(54 + image_size);
  // File header.
  out->push_back('B');
  out->push_back('M');
  // 54 is the 14-byte file header plus the 40-byte info header, and so also the offset of the
  // pixels.
  Put32(out, 54 + image_size);
  Put32(out, 0);
  Put32(out, 54);
  // Info header: positive height, rows stored bottom-up.
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(width_));
  Put32(out, static_cast<uint32_t>(height_));
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);
  Put32(out, image_size);
  for (int i = 0; i < 4; ++i) Put32(out, 0);
  const int step = BytesPerPixel();
  for (int y = height_ - 1; y >= 0; --y) {
    const uint8_t* row = Row(y);
    // Takes the first three bytes of a pixel, so a 32-bit image loses its alpha.
    for (int x = 0; x < width_; ++x) out->insert(out->end(), row + x * step, row + x * step + 3);
    out->insert(out->end(), row_size - static_cast<uint32_t>(width_) * 3, 0);
  }
  return true;
}

bool CSMImage::EncodeTGA(std::vector<uint8_t>* out) const {
  out->clear();
  // The header holds each side in 16 bits, so a larger image is refused instead of cut.
  if (pixels_ == nullptr || bits_per_pixel_ != 32 || width_ > 0xFFFF || height_ > 0xFFFF) return false;
  out->reserve(18 + static_cast<size_t>(width_) * height_ * 4);
  out->push_back(0);  // ID length
  out->push_back(0);  // no colour map
  out->push_back(2);  // uncompressed true colour
  out->insert(out->end(), 9, 0);
  Put16(out, static_cast<uint32_t>(width_));
  Put16(out, static_cast<uint32_t>(height_));
  out->push_back(32);
  // A zero descriptor puts the origin at the bottom left, which is why the rows below go out last
  // to first.
  out->push_back(0);
  for (int y = height_ - 1; y >= 0; --y) out->insert(out->end(), Row(y), Row(y) + width_ * 4);
  return true;
}

bool CSMImage::SaveBMP(const char* path) const {
  std::vector<uint8_t> bytes;
  // A failed encode stops here, before the file is opened, so an existing file is kept.
  return EncodeBMP(&bytes) && WriteWholeFile(path, bytes);
}

bool CSMImage::SaveTGA(const char* path) const {
  std::vector<uint8_t> bytes;
  return EncodeTGA(&bytes) && WriteWholeFile(path, bytes);
}
