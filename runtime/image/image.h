// The engine's picture: a block of pixels in memory with its size, depth and
// colour key, and the derived forms drawing builds from it (texture tiles,
// a premultiplied copy, a sprite batch, a bump map).
//
// Pixel layout, binding for every piece of code that touches pixels:
// - depth 8, 24 or 32 bits. 32-bit pixels are the bytes blue, green, red,
//   alpha; 24-bit pixels blue, green, red; an 8-bit pixel is a coverage or
//   alpha value, never a palette index;
// - rows run top to bottom, `pitch_` bytes apart; buffers the image allocates
//   round the row length up to a multiple of 32 bytes and start on a 32-byte
//   boundary;
// - alpha is straight; the premultiplied copy holds colour times alpha. An
//   image composed in memory from premultiplied draws (a pre-rendered label)
//   holds colour times alpha already and says so with
//   `premultiplied_pixels_`, so that drawing it does not multiply again;
// - colours handed to image operations are 0xAABBGGRR; the colour key is kept
//   as 0x00RRGGBB, the little-endian value of a 24-bit pixel's three bytes.
//
// Every operation that changes pixels first drops the derived data
// (`ReleaseTextures`); the next draw rebuilds it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/rect.h"
#include "runtime/image/hit_mask.h"

class CSMImage;
class CSMImageTextures;
class CSMMatrix3;
class CSMVector2;

// The largest width or height of an image the engine makes or decodes.
inline constexpr int kMaxImageSide = 16384;

// Bytes per row for a width and depth, rounded up to a multiple of 32; 0 when
// the width is outside 1..kMaxImageSide or the depth is not 8, 24 or 32.
size_t PaddedRowBytes(int width, int bits_per_pixel);

// A value no image has had: images take one when they are made and a new one
// whenever their pixels change, so that equal stamps mean equal pixels.
uint64_t NextImageStamp();

// Pixel buffers of images and of their premultiplied copies: 32-byte aligned,
// freed with FreePixelBuffer. Null for 0 bytes or when memory runs out.
uint8_t* AllocPixelBuffer(size_t bytes);
void FreePixelBuffer(void* buffer);

// What an image asks of the renderer that made it, and what makes images for
// others (the glyph pages of a font). The renderer implements it and sets
// `CSMImage::renderer_` on the images it creates.
class CSMImageOwner {
 public:
  // A blank 32-bit image of that size that its user deletes (its pixels are
  // left unset, and null when they cannot be had); not in the id registry.
  virtual CSMImage* CreateImage(int width, int height) = 0;
  // The image registered under the id, or null.
  virtual CSMImage* GetImage(int id) = 0;
  // Removes the image from the renderer's list of unnamed images (called
  // whenever the image frees its pixels, also when it is not in the list).
  virtual void ForgetImage(CSMImage* image) = 0;

 protected:
  ~CSMImageOwner() = default;
};

// One texture tile of an image (or its bump-map texture). The drawing code
// derives from it and releases its device texture in the destructor; the image
// owns the list and deletes it when the pixels change.
class CSMImageTextures {
 public:
  virtual ~CSMImageTextures() = default;
  RECT covered;            // the part of the image the tile holds, in image pixels
  int32_t tile_width = 0;  // the texture's size in texels
  int32_t tile_height = 0;
  CSMImageTextures* next = nullptr;
};

// The bump map of the ripple effect: kSize x kSize texels of a signed du and
// a signed dv each (du in the low byte, dv in the high byte). Our devices have
// no bump-environment stage, so the map stays in memory and the drawing code
// moves the image's pixels by it (DisplaceByBumpMap).
class CSMBumpMap : public CSMImageTextures {
 public:
  static constexpr int32_t kSize = 512;
  std::vector<uint16_t> texels = std::vector<uint16_t>(static_cast<size_t>(kSize) * kSize);
  int Du(int x, int y) const { return static_cast<int8_t>(texels[Index(x, y)] & 0xFF); }
  int Dv(int x, int y) const { return static_cast<int8_t>(texels[Index(x, y)] >> 8); }
  // The matrix the image's bump tile was last displaced with; the drawing
  // code displaces again when the image's matrix differs.
  float displaced_with[4] = {0.0f, 0.0f, 0.0f, 0.0f};

 private:
  static size_t Index(int x, int y) { return static_cast<size_t>(y) * kSize + static_cast<size_t>(x); }
};

// The abstract image interface the renderer and the layers work through.
class CSMImageMem {
 public:
  virtual ~CSMImageMem() = default;
  virtual bool ColourTwistFrom(int source_id, const float matrix[12]) = 0;
  virtual bool CopyPixelsFrom(int source_id) = 0;
  virtual void ReleaseTextures() = 0;
  virtual bool Fill(uint32_t colour) = 0;
  virtual bool SetPixelsFromRGB(const uint8_t* rows, intptr_t pitch, bool top_down) = 0;
  virtual void SetStraightAlpha(bool straight) = 0;
  virtual bool ClearAlpha() = 0;
  virtual bool IsOpaqueAt(int x, int y, int threshold, int radius) const = 0;
  virtual bool SaveBMP(const char* path) const = 0;
  virtual bool SaveTGA(const char* path) const = 0;
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
  virtual bool FillRect(const RECT& rect, uint32_t value) = 0;
  virtual void EnableBumpEffect() = 0;
  virtual void DisableBumpEffect() = 0;
  virtual void SetBumpMatrix(float a, float b, float c, float d) = 0;
  virtual HitMask* CreateTransformedHitMask(const RECT* source, const CSMMatrix3& transform,
                                            int threshold) const = 0;
  virtual HitMask* CreateHitMask(const RECT* source, int threshold) const = 0;
  virtual void ApplyInnerShadow(int radius) = 0;
  virtual void EraseQuad(const RECT& rect, const CSMMatrix3& transform) = 0;
  virtual void FillPolygon(const CSMVector2* points, int count, bool fill) = 0;
};

class CSMImage : public CSMImageMem {
 public:
  CSMImage() = default;
  ~CSMImage() override;
  CSMImage(const CSMImage&) = delete;
  CSMImage& operator=(const CSMImage&) = delete;

  // --- Pixel operations ---------------------------------------------------

  // Replaces this 32-bit image's colour by the colour of the image registered
  // under the id passed through a 3 x 4 matrix (row by row: blue, green, red
  // outputs; columns blue, green, red, constant); the alpha is the source's.
  bool ColourTwistFrom(int source_id, const float matrix[12]) override;
  bool ColourTwistFromImage(const CSMImage& source, const float matrix[12]);
  // Takes the pixels of the image registered under the id, converted to this
  // image's depth, over the size both images share.
  bool CopyPixelsFrom(int source_id) override;
  bool CopyPixelsFromImage(const CSMImage& source);
  // Drops the texture tiles, the bump map and the premultiplied copy: the
  // pixels change (the image takes a new content stamp).
  void ReleaseTextures() override;
  // Drops the texture tiles and the bump map only.
  void ReleaseTextureTiles();
  // Drops the premultiplied copy only.
  void ReleasePremultipliedCopy();
  // The pixels inside `area` were written: as ReleaseTextures, except that
  // the premultiplied copy of a plain 32-bit image (no colour key) is
  // brought up to date inside the area instead of being made anew, whole,
  // at the next draw (a glyph page gains its glyphs one by one).
  void PixelsChanged(const RECT& area);
  // Sets every pixel: an 8-bit image takes the colour's alpha, a 32-bit image
  // its blue, green, red and alpha. False for 24-bit images.
  bool Fill(uint32_t colour) override;
  // Fills this 32-bit image from 24-bit rows, every pixel opaque; with
  // top_down the first source row is the top row, else the bottom row.
  bool SetPixelsFromRGB(const uint8_t* rows, intptr_t pitch, bool top_down) override;
  void SetStraightAlpha(bool straight) override { straight_alpha_target_ = straight; }
  // Multiplies the colour of every pixel of a 32-bit image by its alpha and
  // marks the pixels premultiplied; nothing when they already are. False for
  // other depths.
  bool PremultiplyPixels();
  // Sets the alpha byte of every pixel of a 32-bit image to 0.
  bool ClearAlpha() override;
  // Radius below 1: the alpha at (x, y) is above the threshold. Radius r: some
  // pixel inside the image with x - r <= i < x + r, y - r <= j < y + r is.
  // False for images that are not 32-bit.
  bool IsOpaqueAt(int x, int y, int threshold, int radius) const override;
  // Sets every pixel of the rectangle, clipped to (0, 0, 1024, 768) and to
  // the image, to the value's bytes from the top byte down (32-bit images).
  bool FillRect(const RECT& rect, uint32_t value) override;
  // A new mask (the caller owns it) of the whole image or of the rectangle,
  // clipped to the image: bit set where alpha is above the threshold. 24-bit
  // images count as opaque except where the colour key matches; 8-bit images
  // and images without pixels give null.
  HitMask* CreateHitMask(const RECT* source, int threshold) const override;
  // The mask of the image (or of the rectangle) as it would be drawn through
  // the transform: warped into the shared scratch buffer (bilinear, smoothed
  // edges) and taken from its alpha; a pure translation gives CreateHitMask's
  // mask. The mask's origin is the top-left corner of the transformed
  // bounds.
  HitMask* CreateTransformedHitMask(const RECT* source, const CSMMatrix3& transform,
                                    int threshold) const override;

  int GetWidth() const override { return width_; }
  int GetHeight() const override { return height_; }

  // --- Effects (image_effects.cc) ------------------------------------------

  // A bevel on a 32-bit image: colour darkened where the lower right of a
  // pixel lies near transparency and lightened where the upper left does,
  // over a distance of about the radius. Alpha is unchanged.
  void ApplyInnerShadow(int radius) override;
  // Clears the alpha of the pixels inside the rectangle as the transform
  // places it (32-bit images); colour bytes stay.
  void EraseQuad(const RECT& rect, const CSMMatrix3& transform) override;
  // Paints the closed polygon into an 8-bit mask (255 inside) with `fill`,
  // or cuts it out (0 inside) without; the pixels its edges cross partly take
  // their coverage. Other depths and fewer than 2 points are left alone.
  void FillPolygon(const CSMVector2* points, int count, bool fill) override;

  // Bump state on: the next upload builds a bump map; off: the map goes.
  // The ripple shows on the accelerated path only; the software path draws
  // the image as it is.
  void EnableBumpEffect() override;
  void DisableBumpEffect() override;
  // The bump-environment matrix (00 = a, 10 = b, 01 = c, 11 = d), taken only
  // while a bump map exists: a bump texel (du, dv) moves the image's texture
  // coordinate by (a du + b dv, c du + d dv), du and dv scaled to -1..1.
  // The caller animates it to move the ripple.
  void SetBumpMatrix(float a, float b, float c, float d) override;
  // Makes the bump map (the upload calls it while the bump state is on) and
  // the UV rectangle that lays the square map over the image: its longer
  // side covered, centred on the shorter one. False, without a map, when
  // memory runs out.
  bool CreateBumpMap();

  // --- Buffers -----------------------------------------------------------

  // Frees the pixels (when owned) with everything derived from them, and
  // leaves the renderer's list of unnamed images. Loaders call it first.
  void Free();
  // A buffer for the current width, height and depth, rows padded to 32
  // bytes, contents undefined. False (no pixels, pitch 0) when the size is
  // outside 1..kMaxImageSide, the depth is not 8, 24 or 32, or memory runs
  // out.
  bool AllocPixels();
  uint8_t* Row(int y) { return pixels_ + static_cast<ptrdiff_t>(y) * pitch_; }
  const uint8_t* Row(int y) const { return pixels_ + static_cast<ptrdiff_t>(y) * pitch_; }
  int BytesPerPixel() const { return bits_per_pixel_ / 8; }

  // --- Loading and saving (image_loaders.cc, image_jpeg.cc) ----------------

  // Frees the pixels and decodes the bytes by type code (0 unknown: BMP,
  // JPEG, TGA and PNG are tried in turn; 1 BMP file; 2 JPEG; 3 TGA; 4 PNG).
  // The bytes stay the caller's.
  bool LoadFromMemory(const uint8_t* bytes, size_t size, int type);
  // Decodes the program's own image resource with the id, trying the types
  // "BITMAP" (an info header without file header), "JPG", "TGA", "PNG".
  bool LoadFromResource(int resource_id);
  bool DecodeByType(const uint8_t* bytes, size_t size, int type);
  bool DecodeBMP(const uint8_t* bytes, size_t size);
  bool DecodeJPEG(const uint8_t* bytes, size_t size);
  bool DecodeTGA(const uint8_t* bytes, size_t size);
  bool DecodePNG(const uint8_t* bytes, size_t size);
  // Makes this 24-bit image 32-bit with the 8-bit alpha image (of the same
  // size) as its alpha channel; nothing happens otherwise.
  bool ApplyAlphaImage(const CSMImage& alpha);
  // The bytes of the image as a 24-bit BMP file, and as a 32-bit type 2 TGA
  // file (32-bit images only), rows bottom-up.
  bool EncodeBMP(std::vector<uint8_t>* out) const;
  bool EncodeTGA(std::vector<uint8_t>* out) const;
  bool SaveBMP(const char* path) const override;
  bool SaveTGA(const char* path) const override;

  // --- Drawing (image_draw.cc, texture_tiles.cc) ----------------------------

  // Draws the source rectangle through the transform with an alpha of
  // 1..255, clipped to the rectangle (null: none on the device, the picture
  // in software): texture tiles through the render device, or our own
  // composition into the software back buffer.
  bool DrawToScreen(const RECT& source, const CSMMatrix3& transform, int alpha, const RECT* clip);
  // Cuts the image into power-of-two texture tiles on the render device.
  bool UploadTextures();
  // The premultiplied 32-bit copy the software path composes from.
  bool MakePremultipliedCopy();

  // --- Sprite batches (sprite_batch.cc) ---------------------------------------

  // Cells of a sprite sheet of columns x rows, room for `sprites` quads.
  void DefineSpriteCells(int columns, int rows, int sprites);
  bool PrepareSpriteBatch();
  // Queues one cell through the transform; colour 0x00BBGGRR tints it.
  void AddSpriteQuad(uint32_t colour, const CSMMatrix3& transform, int cell, int alpha);
  // Draws the queue; `dest_blend` 2 adds the sprites, anything else blends
  // them over the picture.
  bool FlushSpriteBatch(const RECT* clip, int dest_blend);

  // --- Data, in the order the engine keeps it ------------------------------
  // Changes with the pixels (ReleaseTextures): the frame's damage tracking
  // tells a changed picture from an unchanged one by it.
  uint64_t content_stamp_ = NextImageStamp();
  bool loaded_ = false;
  int32_t width_ = 0;
  int32_t height_ = 0;
  uint8_t* pixels_ = nullptr;
  bool owns_pixels_ = false;
  int32_t pitch_ = 0;
  int32_t bits_per_pixel_ = 0;
  uint32_t colour_key_ = 0;  // 0x00RRGGBB
  bool colour_key_on_ = false;
  bool textures_uploaded_ = false;
  bool premultiplied_valid_ = false;
  // Set once the image was the source of an image-to-image draw: building the
  // premultiplied copy then keeps the tiles, and uploading keeps the copy.
  bool keep_both_copies_ = false;
  CSMImageTextures* tiles_ = nullptr;
  CSMBumpMap* bump_map_ = nullptr;
  // width x (height + 1) 32-bit pixels (one spare row), from AllocPixelBuffer.
  uint8_t* premultiplied_ = nullptr;
  int32_t premultiplied_pitch_ = 0;
  bool created_blank_ = false;
  bool straight_alpha_target_ = false;
  // The pixels already hold colour times alpha (set by their maker; a loader
  // starts from straight pixels). The software path's premultiplied copy
  // takes them as they are and the accelerated path blends them with
  // (one, inverse source alpha).
  bool premultiplied_pixels_ = false;
  CSMImageOwner* renderer_ = nullptr;
  bool sprite_gaps_filled_ = false;
  int32_t bump_state_ = 0;  // 0 off, 1 on
  float uv_rect_[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  // The bump-environment matrix 00, 10, 01, 11; zero moves nothing.
  float bump_matrix_[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  // Sprite batch; the buffers come from std::malloc and go with the image.
  bool sprite_uvs_normalised_ = false;
  int32_t sprite_vertex_capacity_ = 0;
  int32_t sprite_cell_count_ = 0;
  void* sprite_vertices_ = nullptr;
  float* sprite_cell_quads_ = nullptr;
  float* sprite_cell_uvs_ = nullptr;
  int32_t sprite_queued_vertices_ = 0;
};

// The image type code of a file name by its last four characters, compared
// without regard to case: ".BMP" 1, ".JPG" 2, ".TGA" 3, ".PNG" 4, else 0.
int ImageTypeFromExtension(const char* name);

// Converts rows between depths: a 32-bit source to 32 bits is copied; a 24-bit
// source to 32 bits gets alpha 255, except that with the key image's colour key
// on a pixel equal to the key becomes 0 (transparent black). To 16 bits:
// without the alpha-channel flag a 24-bit source becomes RGB 565; with it a
// 32-bit source becomes ARGB 4444, a 24-bit one ARGB 4444 (keyed pixels 0).
// An 8-bit source, and any other pair, converts nothing (false).
bool ConvertPixelRows(int source_bpp, int dest_bpp, const CSMImage* key_image, const uint8_t* source,
                      intptr_t source_pitch, uint8_t* dest, intptr_t dest_pitch, int width, int height,
                      bool alpha_channel);

// The engine's one shared 32-bit scratch buffer (software drawing, warped hit
// masks). Callers use its top-left width x height pixels.
struct ScratchBuffer {
  uint8_t* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t pitch = 0;
};

// Grows the buffer when it is narrower than width + 4 or lower than
// height + 4 (to the largest of that, 512 and the old size); with `clear` the
// top-left (width + 4) x (height + 4) pixels, or all of a buffer that just
// grew, become 0. Null for sizes outside 1..kMaxImageSide or when memory runs
// out.
ScratchBuffer* EnsureScratchBuffer(bool clear, int height, int width);
// Frees the scratch buffer (at shutdown).
void FreeScratchBuffer();
