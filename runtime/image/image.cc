/*
 * Owns an image's pixel memory and keeps what is derived from it in step: device tiles, the
 * premultiplied copy, the bump map and hit masks. Methods that change pixels call ReleaseTextures
 * or PixelsChanged, which drop or patch the derived data and give the image a new content stamp.
 * Pixel buffers come from AllocPixelBuffer and go back through FreePixelBuffer, which tells mapped
 * buffers from heap ones. Format changes run through ConvertPixelRows, and transformed hit masks
 * are warped into one shared scratch buffer.
 */
#include "runtime/image/image.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/pixels/pixel_ops.h"
#include "runtime/core/matrix.h"
#include "runtime/image/pixel_convert.h"

namespace {

// Loops below are written over plain byte pointers with no aliasing between
// source and destination so that the compiler vectorises them.

void CopyRow32(const uint8_t* __restrict source, uint8_t* __restrict dest, int width) {
  std::memcpy(dest, source, static_cast<size_t>(width) * 4);
}

void ConvertRow24To32(const uint8_t* __restrict source, uint8_t* __restrict dest, int width) {
  // Four bytes at a time, the fourth (the next pixel's first) made the
  // opaque alpha; the last pixel, which has no next one in the row, by bytes.
  static_assert(std::endian::native == std::endian::little);
  int x = 0;
  for (; x + 1 < width; ++x) {
    uint32_t pixel;
    std::memcpy(&pixel, source + x * 3, 4);
    pixel = (pixel & 0x00FFFFFFu) | 0xFF000000u;
    std::memcpy(dest + x * 4, &pixel, 4);
  }
  for (; x < width; ++x) {
    dest[x * 4 + 0] = source[x * 3 + 0];
    dest[x * 4 + 1] = source[x * 3 + 1];
    dest[x * 4 + 2] = source[x * 3 + 2];
    dest[x * 4 + 3] = 255;
  }
}

void ConvertRow24To32Keyed(const uint8_t* __restrict source, uint8_t* __restrict dest, int width,
                           uint32_t key) {
  for (int x = 0; x < width; ++x) {
    // The first byte is the lowest, so the key is compared as 0xRRGGBB for pixels stored blue,
    // green, red. A key with bits above the low 24 matches nothing. A match becomes zero in all
    // four bytes, not just in alpha.
    uint32_t value = source[x * 3 + 0] | source[x * 3 + 1] << 8 | source[x * 3 + 2] << 16;
    uint32_t pixel = value == key ? 0u : value | 0xFF000000u;
    dest[x * 4 + 0] = static_cast<uint8_t>(pixel);
    dest[x * 4 + 1] = static_cast<uint8_t>(pixel >> 8);
    dest[x * 4 + 2] = static_cast<uint8_t>(pixel >> 16);
    dest[x * 4 + 3] = static_cast<uint8_t>(pixel >> 24);
  }
}

// Saturates to 0..255 and rounds halves to the even neighbour (the default
// floating-point rounding mode).
inline uint8_t TwistChannel(float value) {
  // The limits come before the cast, because converting a float outside the byte range is
  // undefined. In between, 2.5 becomes 2 and 3.5 becomes 4.
  if (value >= 255.0f) return 255;
  if (value <= 0.0f) return 0;
  return static_cast<uint8_t>(std::nearbyint(value));
}

// The matrix is three rows of four, giving the new blue, green and red in that order. Each row
// weighs the old blue, green and red and adds its fourth value in units of 0 to 255. Alpha is
// copied unchanged.
void TwistRow(const uint8_t* __restrict source, uint8_t* __restrict dest, int width, const float* m) {
  for (int x = 0; x < width; ++x) {
    const float b = source[x * 4 + 0];
    const float g = source[x * 4 + 1];
    const float r = source[x * 4 + 2];
    dest[x * 4 + 0] = TwistChannel(m[0] * b + m[1] * g + m[2] * r + m[3]);
    dest[x * 4 + 1] = TwistChannel(m[4] * b + m[5] * g + m[6] * r + m[7]);
    dest[x * 4 + 2] = TwistChannel(m[8] * b + m[9] * g + m[10] * r + m[11]);
    dest[x * 4 + 3] = source[x * 4 + 3];
  }
}

// One buffer serves every caller of EnsureScratchBuffer, so its contents last only until the next
// call.
ScratchBuffer scratch;

}  // namespace

// Rows are rounded up to 32 bytes: 100 pixels of 24 bits take 300 bytes and are given 320. A
// result of 0 means a width or depth that is not supported, and callers have to test for it before
// allocating.
size_t PaddedRowBytes(int width, int bits_per_pixel) {
  if (width < 1 || width > kMaxImageSide) return 0;
  if (bits_per_pixel != 8 && bits_per_pixel != 24 && bits_per_pixel != 32) return 0;
  size_t row = static_cast<size_t>(width) * static_cast<size_t>(bits_per_pixel / 8);
  return (row + 31) & ~static_cast<size_t>(31);
}

namespace {

// A buffer of a huge page or more (a picture, a screen-sized image) is
// mapped on its own with its start on a huge page, so that the kernel can
// back each whole 2 MiB of it with one huge page: one fault on its first
// touch instead of 512. What lies past the last whole huge page stays in
// small pages, so the buffer keeps no more memory than it asked for.
constexpr size_t kHugePageBytes = size_t{2} << 20;

// Maps each buffer's start to its length. The length is needed to unmap it, and the entry's
// presence is what marks a buffer as mapped and not from the heap.
struct MappedBuffers {
  std::mutex lock;
  std::unordered_map<void*, size_t> lengths;
};

// Never destroyed: images of static objects are freed after main.
MappedBuffers& Mapped() {
  static MappedBuffers* mapped = new MappedBuffers;
  return *mapped;
}

uint8_t* MapPixelBuffer(size_t bytes) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t length = (bytes + page - 1) & ~(page - 1);
  // The extra 2 MiB guarantees a huge-page boundary with room for the whole buffer after it. For 3
  // MiB, 5 are mapped; if the start lies 1 MiB past a boundary, the first 1 MiB is returned, 3 are
  // kept and the last 1 MiB is returned too.
  const size_t span = length + kHugePageBytes;
  void* base = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (base == MAP_FAILED) return nullptr;
  const uintptr_t start = reinterpret_cast<uintptr_t>(base);
  const uintptr_t aligned = (start + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
  // The parts before the aligned start and after the buffer go back.
  if (aligned > start) munmap(base, aligned - start);
  if (start + span > aligned + length) {
    munmap(reinterpret_cast<void*>(aligned + length), start + span - (aligned + length));
  }
  void* buffer = reinterpret_cast<void*>(aligned);
  // Only a hint, so its result is ignored: if the kernel declines, the buffer works in small
  // pages.
  madvise(buffer, length, MADV_HUGEPAGE);
  MappedBuffers& mapped = Mapped();
  std::lock_guard<std::mutex> hold(mapped.lock);
  mapped.lengths[buffer] = length;
  return static_cast<uint8_t*>(buffer);
}

// Unmaps a buffer of MapPixelBuffer; false for any other.
bool UnmapPixelBuffer(void* buffer) {
  MappedBuffers& mapped = Mapped();
  size_t length = 0;
  {
    std::lock_guard<std::mutex> hold(mapped.lock);
    auto found = mapped.lengths.find(buffer);
    if (found == mapped.lengths.end()) return false;
    length = found->second;
    // The entry goes before the memory does. Once unmapped, the same address may be handed to
    // another thread and recorded again, and a later erase would remove that new entry.
    mapped.lengths.erase(found);
  }
  munmap(buffer, length);
  return true;
}

}  // namespace

uint8_t* AllocPixelBuffer(size_t bytes) {
  if (bytes == 0) return nullptr;
  // aligned_alloc wants a size that is a multiple of the alignment. The rounding also comes before
  // the huge-page test, so a request just below 2 MiB can be mapped as well.
  bytes = (bytes + 31) & ~static_cast<size_t>(31);
  if (bytes >= kHugePageBytes) return MapPixelBuffer(bytes);
  // Heap memory comes uncleared, unlike a fresh mapping, so callers must not count on zeros.
  return static_cast<uint8_t*>(std::aligned_alloc(32, bytes));
}

void FreePixelBuffer(void* buffer) {
  // Takes only buffers from AllocPixelBuffer, or null. The map of mapped buffers is asked first,
  // because passing one of those to free would corrupt the heap.
  if (buffer == nullptr || UnmapPixelBuffer(buffer)) return;
  std::free(buffer);
}

bool ConvertPixelRows(int source_bpp, int dest_bpp, const CSMImage* key_image, const uint8_t* source,
                      intptr_t source_pitch, uint8_t* dest, intptr_t dest_pitch, int width, int height,
                      bool alpha_channel) {
  // 8-bit sources are refused outright. Every refusal in this function comes before the first row
  // is written, so a false result leaves the destination untouched.
  if (source_bpp == 8 || width <= 0 || height <= 0) return false;
  // The key only affects 24-bit sources; 32-bit ones carry their own alpha and ignore it.
  const bool keyed = key_image != nullptr && key_image->colour_key_on_;
  if (dest_bpp == 16) {
    // Texture formats: RGB 565 without an alpha channel, ARGB 4444 with one.
    if (!alpha_channel && source_bpp != 24) return false;
    if (source_bpp != 24 && source_bpp != 32) return false;
    for (int y = 0; y < height; ++y) {
      const uint8_t* in = source + y * source_pitch;
      auto* out = reinterpret_cast<uint16_t*>(dest + y * dest_pitch);
      if (!alpha_channel) {
        ConvertRgbToRgb565(width, out, in);
      } else if (source_bpp == 32) {
        ConvertArgbToArgb4444(width, out, in);
      } else if (keyed) {
        ConvertRgbToArgb4444Keyed(width, out, in, key_image->colour_key_);
      } else {
        ConvertRgbToArgb4444(width, out, in);
      }
    }
    return true;
  }
  // From here on alpha_channel plays no part: 32-bit rows are copied whole, and 24-bit ones always
  // gain an alpha, which is 0 where the key matches and 255 elsewhere.
  if (dest_bpp != 32) return false;
  if (source_bpp == 32) {
    for (int y = 0; y < height; ++y) CopyRow32(source + y * source_pitch, dest + y * dest_pitch, width);
    return true;
  }
  if (source_bpp != 24) return false;
  for (int y = 0; y < height; ++y) {
    if (keyed) {
      ConvertRow24To32Keyed(source + y * source_pitch, dest + y * dest_pitch, width, key_image->colour_key_);
    } else {
      ConvertRow24To32(source + y * source_pitch, dest + y * dest_pitch, width);
    }
  }
  return true;
}

CSMImage::~CSMImage() {
  // Goes first because it releases the textures only when the pixels are owned; the second release
  // covers borrowed pixels and finds little left to do otherwise.
  Free();
  // An image that never owned its pixels still owns its derived data.
  ReleaseTextures();
  // These three arrays are released with free, so whatever fills them has to allocate with the
  // malloc family.
  std::free(sprite_vertices_);
  std::free(sprite_cell_quads_);
  std::free(sprite_cell_uvs_);
}

void CSMImage::ReleaseTextureTiles() {
  while (tiles_ != nullptr) {
    // The link is read before the tile that holds it is deleted.
    CSMImageTextures* next = tiles_->next;
    delete tiles_;
    tiles_ = next;
  }
  // bump_state_ is left alone, so an image with the effect still on gets its map rebuilt by the
  // next UploadTextures.
  delete bump_map_;
  bump_map_ = nullptr;
  textures_uploaded_ = false;
}

void CSMImage::ReleasePremultipliedCopy() {
  FreePixelBuffer(premultiplied_);
  premultiplied_ = nullptr;
  premultiplied_pitch_ = 0;
  premultiplied_valid_ = false;
}

// Stamps count up from 1, so each change gets a number not given out before, and a holder of an
// older stamp can tell that the pixels have moved on.
uint64_t NextImageStamp() {
  static uint64_t last = 0;
  return ++last;
}

void CSMImage::ReleaseTextures() {
  ReleaseTextureTiles();
  ReleasePremultipliedCopy();
  content_stamp_ = NextImageStamp();
}

// Tiles are dropped either way, but a valid premultiplied copy is patched only inside the changed
// area, which saves converting the whole image again. If the copy cannot be patched, or the area
// misses the image, everything derived is released.
void CSMImage::PixelsChanged(const RECT& area) {
  RECT part;
  const bool update = premultiplied_valid_ && premultiplied_ != nullptr && pixels_ != nullptr &&
                      bits_per_pixel_ == 32 && !colour_key_on_ &&
                      IntersectRect(&part, area, RECT{0, 0, width_, height_});
  if (!update) {
    ReleaseTextures();
    return;
  }
  ReleaseTextureTiles();
  content_stamp_ = NextImageStamp();
  uint8_t* copy = premultiplied_ + static_cast<intptr_t>(part.top) * premultiplied_pitch_ + part.left * 4;
  for (int32_t y = 0; y < part.Height(); ++y) {
    // The raw pixels are copied first and then multiplied in place, within the clipped part only,
    // so the rest of the copy stays as it was.
    std::memcpy(copy + static_cast<intptr_t>(y) * premultiplied_pitch_, Row(part.top + y) + part.left * 4,
                static_cast<size_t>(part.Width()) * 4);
  }
  // Pixels that are already premultiplied must not be multiplied again: a value of 200 at alpha
  // 128 would go from about 100 to about 50.
  if (!premultiplied_pixels_) platform::PremultiplyRows(copy, premultiplied_pitch_, part.Width(), part.Height());
}

void CSMImage::Free() {
  // Borrowed pixels are neither freed nor forgotten here. For owned ones, clearing the pointer and
  // the flag makes a second call harmless, as when the destructor follows an explicit Free.
  if (owns_pixels_ && pixels_ != nullptr) {
    ReleaseTextures();
    FreePixelBuffer(pixels_);
    pixels_ = nullptr;
    owns_pixels_ = false;
  }
  // The flag describes the pixels just given up; left set, it would make PremultiplyPixels skip
  // the next ones.
  premultiplied_pixels_ = false;
  if (renderer_ != nullptr) renderer_->ForgetImage(this);
  DisableBumpEffect();
}

// Width, height and depth must be set beforehand. The old pointer is overwritten and not released,
// so an owned buffer has to go through Free first. On failure the image has no pixels and a pitch
// of 0; on success the contents are not cleared.
bool CSMImage::AllocPixels() {
  pixels_ = nullptr;
  pitch_ = 0;
  owns_pixels_ = false;
  size_t row = PaddedRowBytes(width_, bits_per_pixel_);
  if (row == 0 || height_ < 1 || height_ > kMaxImageSide) return false;
  uint8_t* buffer = AllocPixelBuffer(row * static_cast<size_t>(height_));
  if (buffer == nullptr) return false;
  pixels_ = buffer;
  pitch_ = static_cast<int32_t>(row);
  owns_pixels_ = true;
  return true;
}

// Only records the wish. The map itself is made by the next UploadTextures, which the cleared flag
// brings about at the next draw.
void CSMImage::EnableBumpEffect() {
  DisableBumpEffect();
  bump_state_ = 1;
  textures_uploaded_ = false;
}

void CSMImage::DisableBumpEffect() {
  // The bump tile holds the displaced pixels: plain tiles come next.
  if (bump_map_ != nullptr) textures_uploaded_ = false;
  delete bump_map_;
  bump_map_ = nullptr;
  bump_state_ = 0;
}

void CSMImage::SetBumpMatrix(float a, float b, float c, float d) {
  // Values given before a map exists are dropped. Once stored, they reach the screen when
  // RefreshBumpTile sees that they differ from the ones last used.
  if (bump_map_ == nullptr) return;
  bump_matrix_[0] = a;
  bump_matrix_[1] = b;
  bump_matrix_[2] = c;
  bump_matrix_[3] = d;
}

bool CSMImage::CopyPixelsFrom(int source_id) {
  // Without a renderer no id can be looked up, so the copy fails, and this image's textures are
  // kept because nothing has changed.
  CSMImage* source = renderer_ != nullptr ? renderer_->GetImage(source_id) : nullptr;
  if (source == nullptr) return false;
  return CopyPixelsFromImage(*source);
}

bool CSMImage::CopyPixelsFromImage(const CSMImage& source) {
  ReleaseTextures();
  if (pixels_ == nullptr || source.pixels_ == nullptr) return false;
  // Only the part both images cover is converted.
  const int width = std::min(width_, source.width_);
  const int height = std::min(height_, source.height_);
  // The key applied to a 24-bit source is this image's own, not the source's. Pixels outside the
  // shared part keep their old values.
  return ConvertPixelRows(source.bits_per_pixel_, bits_per_pixel_, this, source.pixels_, source.pitch_,
                          pixels_, pitch_, width, height, source.bits_per_pixel_ == 32);
}

bool CSMImage::ColourTwistFrom(int source_id, const float matrix[12]) {
  CSMImage* source = renderer_ != nullptr ? renderer_->GetImage(source_id) : nullptr;
  if (source == nullptr) {
    // Unlike CopyPixelsFrom, a missing source still releases the textures here.
    ReleaseTextures();
    return false;
  }
  return ColourTwistFromImage(*source, matrix);
}

bool CSMImage::ColourTwistFromImage(const CSMImage& source, const float matrix[12]) {
  ReleaseTextures();
  if (pixels_ == nullptr || bits_per_pixel_ != 32 || source.pixels_ == nullptr) return false;
  const int width = std::min(width_, source.width_);
  const int height = std::min(height_, source.height_);
  if (width <= 0 || height <= 0) return false;
  const uint8_t* rows = source.pixels_;
  intptr_t pitch = source.pitch_;
  uint8_t* converted = nullptr;
  if (source.bits_per_pixel_ == 24) {
    // A 24-bit source goes through 32 bits first, with this image's key.
    pitch = static_cast<intptr_t>(PaddedRowBytes(width, 32));
    // The temporary buffer holds only the part both images share, at a pitch of its own, so the
    // loop below must step by this pitch and not the source's.
    converted = AllocPixelBuffer(static_cast<size_t>(pitch) * height);
    if (converted == nullptr) return false;
    ConvertPixelRows(24, 32, this, source.pixels_, source.pitch_, converted, pitch, width, height, false);
    rows = converted;
  } else if (source.bits_per_pixel_ != 32) {
    return false;
  }
  for (int y = 0; y < height; ++y) TwistRow(rows + y * pitch, Row(y), width, matrix);
  // Still null when the source was 32-bit, which FreePixelBuffer accepts.
  FreePixelBuffer(converted);
  return true;
}

bool CSMImage::Fill(uint32_t colour) {
  ReleaseTextures();
  if (pixels_ == nullptr) return false;
  if (bits_per_pixel_ == 8) {
    // An 8-bit image takes just the top byte of the colour, the alpha, as its mask value.
    for (int y = 0; y < height_; ++y) std::memset(Row(y), static_cast<int>(colour >> 24), width_);
    return true;
  }
  if (bits_per_pixel_ != 32) return false;
  // 0xAABBGGRR to the bytes blue, green, red, alpha.
  const uint8_t bytes[4] = {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                            static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 24)};
  for (int y = 0; y < height_; ++y) {
    uint8_t* row = Row(y);
    for (int x = 0; x < width_; ++x) std::memcpy(row + x * 4, bytes, 4);
  }
  return true;
}

// The caller's rows must hold three bytes for each of width_ pixels, with height_ rows in all.
// Every pixel ends up opaque.
bool CSMImage::SetPixelsFromRGB(const uint8_t* rows, intptr_t pitch, bool top_down) {
  ReleaseTextures();
  if (pixels_ == nullptr || bits_per_pixel_ != 32 || rows == nullptr) return false;
  for (int y = 0; y < height_; ++y) {
    // For bottom-up input the rows are mirrored: in a 4-row image, source row 0 goes to row 3.
    const int target = top_down ? y : height_ - 1 - y;
    ConvertRow24To32(rows + y * pitch, Row(target), width_);
  }
  return true;
}

bool CSMImage::PremultiplyPixels() {
  if (pixels_ == nullptr || bits_per_pixel_ != 32) return false;
  // Multiplying twice would darken the colours, so a second call succeeds without doing anything.
  if (premultiplied_pixels_) return true;
  // A copy made from the straight pixels would not match the pixels after this, so it goes before
  // they change.
  ReleaseTextures();
  platform::PremultiplyRows(pixels_, pitch_, width_, height_);
  premultiplied_pixels_ = true;
  return true;
}

bool CSMImage::ClearAlpha() {
  ReleaseTextures();
  if (pixels_ == nullptr || bits_per_pixel_ != 32) return false;
  for (int y = 0; y < height_; ++y) {
    uint8_t* row = Row(y);
    for (int x = 0; x < width_; ++x) {
      uint32_t pixel;
      std::memcpy(&pixel, row + x * 4, 4);
      pixel &= 0x00FFFFFFu;  // the alpha byte is the top byte of the little-endian value
      std::memcpy(row + x * 4, &pixel, 4);
    }
  }
  return true;
}

bool CSMImage::IsOpaqueAt(int x, int y, int threshold, int radius) const {
  if (pixels_ == nullptr || bits_per_pixel_ != 32) return false;
  // Without a radius the point itself must lie inside the image; with one, a point outside can
  // still hit through the part of its square that reaches in.
  if (radius < 1) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    return Row(y)[x * 4 + 3] > threshold;
  }
  const int left = std::max(x - radius, 0);
  // The right and bottom ends are exclusive: radius 2 around x = 10 looks at columns 8 to 11.
  const int right = std::min(x + radius, width_);
  const int top = std::max(y - radius, 0);
  const int bottom = std::min(y + radius, height_);
  for (int j = top; j < bottom; ++j) {
    const uint8_t* row = Row(j);
    for (int i = left; i < right; ++i) {
      if (row[i * 4 + 3] > threshold) return true;
    }
  }
  return false;
}

bool CSMImage::FillRect(const RECT& rect, uint32_t value) {
  ReleaseTextures();
  if (pixels_ == nullptr || bits_per_pixel_ != 32) return false;
  RECT area;
  // The area is held to 1024 x 768 as well as to the image, so pixels of a larger image beyond
  // that stay untouched.
  if (!IntersectRect(&area, rect, RECT{0, 0, 1024, 768})) return false;
  if (!IntersectRect(&area, area, RECT{0, 0, width_, height_})) return false;
  // The argument's top byte goes into the first pixel byte.
  const uint8_t bytes[4] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                            static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
  // The byte order differs from Fill: 0x11223344 is stored here as 11 22 33 44, so the lowest byte
  // of the value becomes the alpha.
  for (int y = area.top; y < area.bottom; ++y) {
    uint8_t* row = Row(y);
    for (int x = area.left; x < area.right; ++x) std::memcpy(row + x * 4, bytes, 4);
  }
  return true;
}

HitMask* CSMImage::CreateHitMask(const RECT* source, int threshold) const {
  if (pixels_ == nullptr || (bits_per_pixel_ != 32 && bits_per_pixel_ != 24)) return nullptr;
  RECT area{0, 0, width_, height_};
  // The mask starts at the clipped corner: with a source whose left is -5, bit 0 stands for image
  // column 0 and not for column -5.
  if (source != nullptr && !IntersectRect(&area, *source, area)) return nullptr;
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  // The caller owns the mask. If BuildHitMask cannot size it, the caller still gets an object,
  // with no solid pixels, and not null.
  auto* mask = new HitMask;
  if (bits_per_pixel_ == 32) {
    BuildHitMask(width, height, mask, Row(area.top) + area.left * 4, pitch_, threshold);
    return mask;
  }
  // 24-bit pixels are opaque except where the colour key matches.
  const size_t pitch = PaddedRowBytes(width, 32);
  uint8_t* converted = AllocPixelBuffer(pitch * height);
  if (converted == nullptr) {
    delete mask;
    return nullptr;
  }
  // Keyed pixels get alpha 0 and the others 255, so any threshold from 0 to 254 separates them.
  ConvertPixelRows(24, 32, this, Row(area.top) + area.left * 3, pitch_, converted,
                   static_cast<intptr_t>(pitch), width, height, false);
  BuildHitMask(width, height, mask, converted, static_cast<intptr_t>(pitch), threshold);
  FreePixelBuffer(converted);
  return mask;
}

HitMask* CSMImage::CreateTransformedHitMask(const RECT* source, const CSMMatrix3& transform, int threshold) const {
  // A pure shift does not change the shape, so the cheaper direct mask serves; the caller accounts
  // for the offset.
  if (transform.IsTranslationOnly()) return CreateHitMask(source, threshold);
  if (pixels_ == nullptr || (bits_per_pixel_ != 32 && bits_per_pixel_ != 24)) return nullptr;
  RECT area{0, 0, width_, height_};
  if (source != nullptr && !IntersectRect(&area, *source, area)) return nullptr;
  const int width = area.Width();
  const int height = area.Height();
  RECT bounds;
  float smallest_x = 0.0f;
  float smallest_y = 0.0f;
  transform.TransformRect(RECT{0, 0, width, height}, bounds, smallest_x, smallest_y);
  // Checked before any memory is taken: a transform that flattens the picture to nothing, or blows
  // it up past the largest image side, gives no mask.
  if (bounds.Empty() || bounds.Width() > kMaxImageSide || bounds.Height() > kMaxImageSide) return nullptr;
  // The warp reads 32-bit pixels: 24-bit ones go through the key first.
  const uint8_t* pixels = Row(area.top) + area.left * BytesPerPixel();
  intptr_t pitch = pitch_;
  uint8_t* converted = nullptr;
  if (bits_per_pixel_ == 24) {
    pitch = static_cast<intptr_t>(PaddedRowBytes(width, 32));
    converted = AllocPixelBuffer(static_cast<size_t>(pitch) * height);
    if (converted == nullptr) return nullptr;
    ConvertPixelRows(24, 32, this, pixels, pitch_, converted, pitch, width, height, false);
    pixels = converted;
  }
  CSMMatrix3 moved = transform;
  // Moves the transformed picture so that its smallest corner lands at 0, 0. A picture turned into
  // x = -20 to 0 is shifted right by 20 and fits the scratch buffer, and the mask's coordinates
  // count from that corner.
  moved.Translate(-smallest_x, -smallest_y);
  const float window[6] = {moved.m[0], moved.m[1], moved.m[2], moved.m[3], moved.m[4], moved.m[5]};
  // The buffer has to be cleared: places the warp does not write would otherwise keep alpha from
  // an earlier use and count as solid.
  ScratchBuffer* scratch = EnsureScratchBuffer(true, bounds.Height(), bounds.Width());
  HitMask* mask = nullptr;
  if (scratch != nullptr && platform::WarpAffine(pixels, pitch, width, height, window, scratch->pixels, scratch->pitch,
                                                 bounds.Width(), bounds.Height(), platform::WarpEdges::kStraight)) {
    mask = new HitMask;
    BuildHitMask(bounds.Width(), bounds.Height(), mask, scratch->pixels, scratch->pitch, threshold);
  }
  // The converted copy is released whether or not the warp worked; the scratch buffer stays for
  // the next caller.
  FreePixelBuffer(converted);
  return mask;
}

ScratchBuffer* EnsureScratchBuffer(bool clear, int height, int width) {
  if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide) return nullptr;
  // The buffer leaves a margin of 4 pixels in each direction beyond the size asked for, and the
  // clearing below includes it.
  const int need_width = width + 4;
  const int need_height = height + 4;
  bool grown = false;
  if (scratch.pixels == nullptr || scratch.width < need_width || scratch.height < need_height) {
    // Neither side ever shrinks. A request for 600 x 100 makes 604 x 512, and a later one for 100
    // x 700 makes 604 x 704, so alternating shapes settle on one buffer.
    const int new_width = std::max({need_width, 512, scratch.width});
    const int new_height = std::max({need_height, 512, scratch.height});
    const size_t pitch = static_cast<size_t>(new_width) * 4;  // a multiple of 32 once rounded
    const size_t padded = (pitch + 31) & ~static_cast<size_t>(31);
    uint8_t* buffer = AllocPixelBuffer(padded * static_cast<size_t>(new_height));
    if (buffer == nullptr) return nullptr;
    // The old buffer goes only after the new one has been obtained, so a failed allocation leaves
    // the previous buffer usable. Its contents are not carried over.
    FreePixelBuffer(scratch.pixels);
    scratch.pixels = buffer;
    scratch.width = new_width;
    scratch.height = new_height;
    scratch.pitch = static_cast<int32_t>(padded);
    grown = true;
  }
  if (clear) {
    // A new buffer is cleared in full; a reused one only over the requested size and its margin,
    // so stale pixels may remain beyond that.
    if (grown) {
      std::memset(scratch.pixels, 0, static_cast<size_t>(scratch.pitch) * scratch.height);
    } else {
      for (int y = 0; y < need_height; ++y) {
        std::memset(scratch.pixels + static_cast<size_t>(y) * scratch.pitch, 0,
                    static_cast<size_t>(need_width) * 4);
      }
    }
  }
  return &scratch;
}

void FreeScratchBuffer() {
  FreePixelBuffer(scratch.pixels);
  // Resetting the sizes along with the pointer makes the next EnsureScratchBuffer allocate again.
  // Pixel pointers taken from the buffer earlier are no longer valid.
  scratch = ScratchBuffer{};
}
