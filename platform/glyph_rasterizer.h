// Glyph rasteriser and the program's private font registry: the engine's
// TrueType fonts ask it for the metrics of a face at a pixel size and for one
// grey coverage bitmap per character. Characters are CP1252 codes; the
// conversion to Unicode happens here, at the platform boundary.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Coverage values run from 0 (empty) to this value (fully covered): the
// 65 grey levels the font code turns into alpha.
constexpr int kGlyphCoverageLevels = 64;

// The vertical resolution fonts are sized for, fixed so that text does not
// depend on the desktop: point size p is MulDiv(p, 96, 72) pixels.
constexpr int kFontDpi = 96;

struct FontMetrics {
  int height = 0;          // ascent + descent: the height of a text line
  int ascent = 0;          // baseline below the top of a line
  int max_char_width = 0;  // the widest advance of the face
};

// One rasterised glyph.
struct GlyphImage {
  int width = 0;  // black box
  int height = 0;
  int origin_x = 0;               // left edge of the black box, right of the pen position
  int origin_y = 0;               // top edge of the black box, above the baseline
  int advance = 0;                // cell increment: how far the pen moves
  int pitch = 0;                  // bytes per row of `coverage`: width rounded up to 4
  std::vector<uint8_t> coverage;  // height rows, values 0..kGlyphCoverageLevels
};

struct FontRequest {
  std::string face;      // face (family) name, CP1252
  int pixel_height = 0;  // em height in pixels
  bool bold = false;
  bool italic = false;
  bool underline = false;  // glyph bitmaps never carry the underline
};

// One face opened at one size.
class GlyphFace {
 public:
  virtual ~GlyphFace() = default;
  virtual FontMetrics Metrics() const = 0;
  // The family name of the face that was found (a substitute's own name
  // when the requested face was not available).
  virtual std::string FamilyName() const = 0;
  // Rasterises CP1252 character `ch`; false when the face has no glyph for
  // it or it cannot be rasterised.
  virtual bool RenderGlyph(uint8_t ch, GlyphImage* out) = 0;
  // The cell increment of `ch` without rasterising; 0 when it has no glyph.
  virtual int Advance(uint8_t ch) = 0;
};

class GlyphRasterizer {
 public:
  virtual ~GlyphRasterizer() = default;
  // Registers every face of a font file held in memory, private to the
  // process and found afterwards by its family name. Answers a handle
  // (above 0) and the number of faces, or 0 when the bytes hold no font.
  virtual int AddFontFromMemory(std::span<const uint8_t> bytes, int* face_count) = 0;
  // The same for a buffer handed over, which the rasteriser keeps instead
  // of a copy.
  virtual int AddFontFromBuffer(std::unique_ptr<uint8_t[]> bytes, size_t size, int* face_count) {
    return AddFontFromMemory({bytes.get(), size}, face_count);
  }
  // Unregisters a font file; faces opened from it stay usable.
  virtual void RemoveFont(int handle) = 0;
  // The face of that family (compared without regard to case) among the
  // registered fonts, else the system's best match for it (a
  // metric-compatible substitute where one is installed), closest in weight
  // and slant; missing styles are synthesised. Null when nothing is found.
  virtual std::unique_ptr<GlyphFace> OpenFace(const FontRequest& request) = 0;
};

}  // namespace platform
