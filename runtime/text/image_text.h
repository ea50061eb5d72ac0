// CSMImageText: the engine's font. Either a TrueType font, rasterised glyph by
// glyph into 256-pixel-wide 32-bit glyph pages the first time a character is
// needed (with an optional soft drop shadow), or a bitmap font: an image
// registered under the font's own id plus a metrics text giving every
// character's cell. It measures, fits and wraps 8-bit CP1252 text, aligns it
// by the nine TextAlign codes and draws it with an alpha.
//
// Text rules: a line ends at "\n"; "\r" and characters without a glyph take
// no room; a tab advances to the next tab stop, and fonts have none, so it
// advances by nothing. Bytes from 128 up count as below 32 (signed), so they
// have no glyph: texts are ASCII.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/rect.h"
#include "runtime/text/glyph_table.h"

class CSMImage;
class CSMMatrix3;
class CSMImageOwner;
class CSMString;
namespace platform {
class GlyphFace;
}

// Alignment codes shared with layer files: a horizontal and a vertical anchor
// each. Other codes shift nothing.
enum TextAlign : int {
  ALIGN_CENTER = 0,
  ALIGN_LEFT = 1,
  ALIGN_RIGHT = 2,
  ALIGN_TOP = 3,
  ALIGN_BOTTOM = 4,
  ALIGN_LEFT_TOP = 5,
  ALIGN_RIGHT_TOP = 6,
  ALIGN_LEFT_BOTTOM = 7,
  ALIGN_RIGHT_BOTTOM = 8,
};

// What text is drawn onto (unless the font has a target image): a layer's
// image drawing. A layer implements it by
// drawing the image (or the renderer's image of the id, or its packed
// rectangle) through the transform with the alpha, inside its own clip.
class CSMTextCanvas {
 public:
  virtual void DrawTextImage(CSMImage* image, const RECT& source, const CSMMatrix3& transform, int alpha) = 0;
  virtual void DrawTextImageById(int image_id, const RECT& source, const CSMMatrix3& transform,
                                 int alpha) = 0;

 protected:
  ~CSMTextCanvas() = default;
};

class CSMImageText {
 public:
  // The longest text measuring, fitting and wrapping take (longer: 0, null or
  // false); drawing stops after one character more.
  static constexpr int kMaxTextLength = 2000;
  static constexpr int kPageWidth = 256;
  static constexpr int kBuiltinFontId = 55;

  // Glyph pages come from the image owner's blank images (the renderer's, so
  // that a lost device takes their textures too); without one the font makes
  // its own.
  explicit CSMImageText(CSMImageOwner* images = nullptr);
  virtual ~CSMImageText();
  CSMImageText(const CSMImageText&) = delete;
  CSMImageText& operator=(const CSMImageText&) = delete;

  // --- Making ---------------------------------------------------------------

  // A TrueType font through the installed GlyphRasterizer; colour 0x00BBGGRR
  // is baked into the glyphs; an outline width above 0 gives every glyph a
  // soft black shadow that far down and to the right. False when the face
  // cannot be had (the font then has no glyphs).
  bool CreateTrueTypeFont(const char* face, int point_size, int base_offset, bool bold, bool italic,
                          bool underline, uint32_t colour, int outline_width);
  // A bitmap font whose glyph image is registered under `font_id`, with its
  // metrics text.
  bool LoadBitmapFontFromMemory(int font_id, std::span<const uint8_t> metrics);
  // The built-in digits font: id 55, metrics from the program's "TXT" 54.
  bool LoadBuiltinFont();
  // Applies a metrics text; always true (a text without a usable "H:" line
  // leaves the font without glyphs).
  bool ParseFontMetrics(std::span<const uint8_t> text);

  // --- Measuring ------------------------------------------------------------

  // The width of the text up to `stop` (0: the end); 0 for an empty text or
  // one of more than kMaxTextLength characters.
  int MeasureText(const char* text, char stop = 0);
  // The widest line (split at "\n", each trimmed of white space).
  int MeasureMultilineWidth(const char* text);
  // Number of "\n" x spacing + the line height.
  int MeasureMultilineHeight(const char* text, int line_spacing) const;
  // How many leading characters fit into the width.
  int FitChars(const char* text, int width);
  // Every character's advance, in a buffer the font keeps; null for a text of
  // more than kMaxTextLength characters.
  const int* GetCharAdvances(const char* text, int* count);
  bool HasGlyph(char c);
  // Keeps only the characters the font has a glyph for.
  void FilterSupportedChars(CSMString* text);
  int GetTabAdvance(const char* text_after_tab, int x);
  int MeasureTabCell(const char* text);

  // The start of the first glyph relative to the anchor point, for `lines`
  // lines of `spacing` (the block layout DrawTextEx uses).
  POINT AlignmentOffset(int lines, int alignment, const char* text, int line_spacing);

  // --- Drawing --------------------------------------------------------------

  // One line at (x, y); max_width -1 is no limit.
  void DrawText(CSMTextCanvas* layer, int x, int y, int alignment, const char* text, int max_width,
                int alpha);
  void DrawTextWithMatrix(CSMTextCanvas* layer, const CSMMatrix3& transform, int alignment, const char* text,
                          int alpha);
  // Line `y_offset / spacing` of a block of `lines` lines; answers the
  // number of characters processed (drawing ends at the first glyph past
  // max_width).
  int DrawTextEx(int lines, CSMTextCanvas* layer, const CSMMatrix3& transform, int alignment,
                 const char* text, int max_width, int alpha, int y_offset, int line_spacing);
  void DrawMultilineText(const char* text, CSMTextCanvas* layer, const CSMMatrix3& transform, int alignment,
                         int line_spacing, int alpha);
  void DrawMultilineTextAt(CSMTextCanvas* layer, int x, int alignment, const char* text, int line_spacing);
  // Wraps the text into `width`, one line every `line_spacing` pixels while
  // the line's top is within `height`; answers the number of lines.
  int DrawWrappedText(CSMTextCanvas* layer, const CSMMatrix3& transform, int alignment, const char* text,
                      int line_spacing, int width, int height, int alpha);
  // The next line of `text` from `*start` (leading blanks skipped, so the
  // start moves) that fits into `width`: its length and whether "\n" ended
  // it. False when the text is used up, a line runs past kMaxTextLength
  // characters or the width is negative.
  bool NextWrappedLine(const char* text, int* start, int width, int* length, bool* ended_by_newline);

  // While set, drawing goes into this 32-bit image instead of onto the
  // layer (callers set it around a draw and clear it after). A bitmap
  // font's glyph image is then the image owner's image of the font's id.
  void SetTargetImage(CSMImage* image) { target_image_ = image; }
  CSMImage* target_image() const { return target_image_; }

  // --- State ----------------------------------------------------------------

  int font_id() const { return font_id_; }
  int line_height() const { return line_height_; }
  int space_width() const;
  // What the last glyph of a text reaches beyond its measured width.
  int end_adjust() const { return end_adjust_; }
  int baseline() const { return baseline_; }
  int rows_per_page() const { return rows_per_page_; }
  bool is_truetype() const { return face_ != nullptr; }
  const CSMGlyphTable* glyph_table() const { return glyph_table_.get(); }
  int page_count() const { return static_cast<int>(glyph_pages_.size()); }
  CSMImage* page(int index) const { return glyph_pages_[index].get(); }

 private:
  struct Glyph {
    bool found = false;
    int row = 0;
    int x = 0;
    int width = 0;
    int adjustment = 0;
    int left = 0;  // where the cell is drawn, from the pen
  };
  Glyph Lookup(uint8_t c, uint8_t next);
  // Lookup for a TrueType font, which has no kerning pairs: each byte's
  // glyph is looked up (and rasterised) once, then kept.
  const Glyph& TrueTypeGlyph(uint8_t c) {
    return byte_glyph_known_[c] ? byte_glyphs_[c] : FindTrueTypeGlyph(c);
  }
  const Glyph& FindTrueTypeGlyph(uint8_t c);
  // Forgets the kept TrueType glyphs (the glyph table was replaced).
  void ForgetByteGlyphs() { byte_glyph_known_.reset(); }
  // How far a letter moves the pen: its cell, adjustment and the spacing.
  int LetterAdvance(const Glyph& glyph) const {
    return glyph.found ? letter_spacing_ + glyph.width + glyph.adjustment : 0;
  }
  // The advance of text[i] with x the distance reached so far; without tab
  // stops a tab is a character like any other.
  int Advance(const char* text, int i, int x, bool tab_stops = true);
  // The width of text[0..end) as MeasureText sums it; 0 past the limit.
  int MeasureRange(const char* text, int end);
  bool CacheGlyph(uint8_t c);
  bool AddGlyphPage();
  // Writes an 8-bit coverage block (into the page's alpha) or a 32-bit
  // block at (x, y) of the current page, clipped to the glyph's cell.
  void WriteGlyph(const uint8_t* pixels, int bytes_per_pixel, int width, int height, int x, int y,
                  const RECT& cell);
  void DrawGlyph(CSMTextCanvas* layer, const CSMMatrix3& transform, float x, float y, const Glyph& glyph,
                 int alpha);

  CSMImageOwner* images_ = nullptr;
  int font_id_ = -1;
  std::vector<int> advance_buffer_;
  std::unique_ptr<CSMGlyphTable> glyph_table_;
  // TrueTypeGlyph's glyphs; a record never changes once in the table.
  std::array<Glyph, 256> byte_glyphs_{};
  std::bitset<256> byte_glyph_known_;
  int line_height_ = 0;
  int end_adjust_ = 0;
  int letter_spacing_ = 0;
  // A TrueType font measures its space when a text first needs it: the
  // face's hinting is set up only for fonts a screen draws.
  mutable int space_width_ = 0;
  mutable bool space_measured_ = true;
  int glyph_gap_ = 0;
  int tab_count_ = 0;
  int tab_positions_[10] = {};
  int tab_kinds_[10] = {};
  CSMImage* target_image_ = nullptr;
  // TrueType only.
  std::unique_ptr<platform::GlyphFace> face_;
  uint32_t colour_ = 0;  // 0x00BBGGRR
  int page_index_ = 0;
  int page_row_ = 0;
  int page_x_ = 0;
  std::vector<std::unique_ptr<CSMImage>> glyph_pages_;
  int rows_per_page_ = 0;
  int baseline_ = 0;
  int outline_width_ = 0;
};
