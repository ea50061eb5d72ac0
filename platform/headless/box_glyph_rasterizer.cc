/*
 * Computes box glyphs from the pixel height instead of reading font data. OpenFace checks the
 * family name and gives the new face pointers to the rasteriser's glyph map, missing set and
 * render counter. Glyphs set or removed later therefore show in faces already open, and the
 * rasteriser must outlive its faces.
 */
#include "platform/headless/box_glyph_rasterizer.h"

#include <algorithm>

namespace platform {
namespace {

class BoxFace : public GlyphFace {
 public:
  BoxFace(std::string family, int pixel_height, const std::map<uint8_t, GlyphImage>* glyphs,
          const std::set<uint8_t>* missing, int* rendered)
      : family_(std::move(family)), glyphs_(glyphs), missing_(missing), rendered_(rendered) {
    // A pixel height of 20 gives ascent 16, box width 10, blank advance 6 and a widest advance of
    // 11, unless a test's own glyph is wider. The lower limits keep a one-pixel face from having
    // an empty box.
    metrics_.ascent = std::max(1, pixel_height * 4 / 5);
    metrics_.height = std::max(metrics_.ascent, pixel_height);
    box_width_ = std::max(1, pixel_height / 2);
    space_advance_ = pixel_height / 3;
    metrics_.max_char_width = box_width_ + 1;
    for (const auto& [ch, glyph] : *glyphs_)
      metrics_.max_char_width = std::max(metrics_.max_char_width, glyph.advance);
  }
  FontMetrics Metrics() const override { return metrics_; }
  std::string FamilyName() const override { return family_; }
  bool RenderGlyph(uint8_t ch, GlyphImage* out) override {
    ++*rendered_;
    return Shape(ch, out);
  }
  // Goes to Shape directly, so measuring text leaves the rendered count alone.
  int Advance(uint8_t ch) override {
    GlyphImage glyph;
    return Shape(ch, &glyph) ? glyph.advance : 0;
  }

 private:
  bool Shape(uint8_t ch, GlyphImage* out) const {
    // Checked before the test's own glyphs, so a removed character stays missing even if SetGlyph
    // supplies it, and codes below 32 have no glyph.
    if (missing_->count(ch) != 0 || ch < 32) return false;
    auto it = glyphs_->find(ch);
    if (it != glyphs_->end()) {
      *out = it->second;
    } else if (ch == ' ') {
      *out = BoxGlyphRasterizer::Box(0, 0, 0, 0, space_advance_);
    } else {
      *out = BoxGlyphRasterizer::Box(box_width_, metrics_.ascent, 0, metrics_.ascent, box_width_ + 1);
    }
    return true;
  }

  std::string family_;
  const std::map<uint8_t, GlyphImage>* glyphs_;
  const std::set<uint8_t>* missing_;
  int* rendered_;
  FontMetrics metrics_;
  int box_width_ = 1;
  int space_advance_ = 0;
};

}  // namespace

GlyphImage BoxGlyphRasterizer::Box(int width, int height, int origin_x, int origin_y, int advance) {
  GlyphImage glyph;
  glyph.width = width;
  glyph.height = height;
  glyph.origin_x = origin_x;
  glyph.origin_y = origin_y;
  glyph.advance = advance;
  // Rounds the row up to a multiple of 4: width 10 gives pitch 12, and the two spare bytes of each
  // row stay 0.
  glyph.pitch = (width + 3) & ~3;
  glyph.coverage.assign(static_cast<size_t>(glyph.pitch) * height, 0);
  for (int y = 0; y < height; ++y) {
    std::fill_n(glyph.coverage.begin() + static_cast<ptrdiff_t>(y) * glyph.pitch, width,
                static_cast<uint8_t>(kGlyphCoverageLevels));
  }
  return glyph;
}

int BoxGlyphRasterizer::AddFontFromMemory(std::span<const uint8_t> bytes, int* face_count) {
  if (face_count != nullptr) *face_count = 0;
  if (bytes.empty()) return 0;
  if (face_count != nullptr) *face_count = 1;
  // The bytes themselves become the family name that OpenFace compares exactly, letter case
  // included. Handles start at 1, leaving 0 for failure.
  fonts_[next_handle_] = std::string(bytes.begin(), bytes.end());
  return next_handle_++;
}

std::unique_ptr<GlyphFace> BoxGlyphRasterizer::OpenFace(const FontRequest& request) {
  if (request.pixel_height <= 0) return nullptr;
  bool found = !restricted_ || system_faces_.count(request.face) != 0;
  for (const auto& [handle, family] : fonts_) found = found || family == request.face;
  if (!found) return nullptr;
  ++opened_;
  return std::make_unique<BoxFace>(request.face, request.pixel_height, &glyphs_, &missing_, &rendered_);
}

}  // namespace platform
