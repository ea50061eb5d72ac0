// A glyph rasteriser for tests: every face is a box font whose geometry the
// test knows exactly. A character's glyph is a filled box of `width` x
// `ascent` pixels standing on the baseline, advancing by width + 1; a test
// may put any glyph of its own in place of a character's box, or take the
// glyph away.
#pragma once

#include <map>
#include <set>

#include "platform/glyph_rasterizer.h"

namespace platform {

class BoxGlyphRasterizer : public GlyphRasterizer {
 public:
  // The geometry of a face at pixel height p: ascent p * 4 / 5 (at least 1),
  // descent the rest, box width p / 2 (at least 1), blank advance p / 3.
  int AddFontFromMemory(std::span<const uint8_t> bytes, int* face_count) override;
  void RemoveFont(int handle) override { fonts_.erase(handle); }
  std::unique_ptr<GlyphFace> OpenFace(const FontRequest& request) override;

  void SetGlyph(uint8_t ch, GlyphImage glyph) { glyphs_[ch] = std::move(glyph); }
  void RemoveGlyph(uint8_t ch) { missing_.insert(ch); }
  // Faces are found by any name unless this is set; then only registered
  // fonts (their bytes are taken as the family name) and this list are.
  void RestrictFaces(std::set<std::string> names) {
    restricted_ = true;
    system_faces_ = std::move(names);
  }
  int opened_count() const { return opened_; }
  // How many glyphs the faces have rasterised.
  int rendered_count() const { return rendered_; }

  // A filled box glyph of the given size (coverage kGlyphCoverageLevels).
  static GlyphImage Box(int width, int height, int origin_x, int origin_y, int advance);

 private:
  std::map<int, std::string> fonts_;
  std::map<uint8_t, GlyphImage> glyphs_;
  std::set<uint8_t> missing_;
  std::set<std::string> system_faces_;
  bool restricted_ = false;
  int next_handle_ = 1;
  int opened_ = 0;
  int rendered_ = 0;
};

}  // namespace platform
