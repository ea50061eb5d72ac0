// CSMGlyphTable: the glyphs of one font. A bitmap font has ranges of
// consecutive characters, each range one row of the font's glyph image, with
// every character's cell width and kerning pairs; a TrueType font has one
// record per character it has rasterised. Also the reader of the bitmap-font
// metrics text:
//   H:lineHeight,endAdjust,letterSpacing,spaceWidth,rangeCount,glyphGap
//   S:firstChar,width,width,...          (one line per range)
//   K:firstChar,second,adjust,second,adjust,...
// Values holding an "x" are hexadecimal after it, others decimal.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

struct KerningPair {
  uint16_t second = 0;
  int adjustment = 0;
};

struct GlyphRange {
  uint16_t first_char = 0;
  int count = 0;
  std::vector<int> positions;                     // x of each cell: the running sum of the widths
  std::vector<int> widths;                        // cell widths, glyph gap included
  std::vector<std::vector<KerningPair>> kerning;  // per character, in file order
};

// A TrueType glyph: row over all pages (page x rowsPerPage + row), x on the
// row, cell width and adjustment (cell increment - width), and how far left
// of the pen its cell is drawn (0, or the overhang of a glyph whose ink
// starts left of its origin, as italic "g" and "y" do). A character without
// a glyph has the record {0, 0, 0, 0, 0}.
struct GlyphRecord {
  int row = 0;
  int x = 0;
  int width = 0;
  int adjustment = 0;
  int left = 0;
};

// What a lookup finds: the range index (bitmap) or row (TrueType), the x
// position, the width, the adjustment toward the next character and the
// cell's offset from the pen (TrueType only, 0 or less).
struct GlyphLookup {
  int row = 0;
  int x = 0;
  int width = 0;
  int adjustment = 0;
  int left = 0;
};

class CSMGlyphTable {
 public:
  // The most ranges and the most widths per range a metrics text may give.
  static constexpr int kMaxRanges = 256;
  static constexpr int kMaxRangeWidths = 256;

  // A TrueType table: records only.
  CSMGlyphTable() = default;
  // A bitmap table with room for `range_capacity` ranges.
  explicit CSMGlyphTable(int range_capacity);

  // c followed by n (0 at the end of the text). Kerning applies only when n
  // is neither 0 nor a blank.
  bool FindGlyph(uint16_t c, uint16_t n, GlyphLookup* out) const;
  // A blank is always contained. For records, `known_missing` (when given)
  // tells whether c was recorded without a glyph.
  bool Contains(uint16_t c, bool* known_missing) const;
  // Adds the record when c has none; an existing record stays.
  void AddGlyph(uint16_t c, const GlyphRecord& record);

  // "S:" line: a new range, unless the table is full or the line has more
  // than kMaxRangeWidths widths (then nothing changes).
  void ParseRangeLine(std::string_view line);
  // "K:" line: pairs appended to the first character's list; false (nothing
  // added) when no range holds that character.
  bool ParseKerningLine(std::string_view line);

  int range_count() const { return static_cast<int>(ranges_.size()); }
  int range_capacity() const { return range_capacity_; }
  const GlyphRange& range(int index) const { return ranges_[index]; }
  size_t record_count() const { return low_present_.count() + records_.size(); }

 private:
  GlyphRange* RangeOf(uint16_t c);
  const GlyphRange* RangeOf(uint16_t c, int* index) const;
  const GlyphRecord* Record(uint16_t c) const;

  std::vector<GlyphRange> ranges_;
  int range_capacity_ = 0;
  bool has_ranges_ = false;  // a bitmap table, even with no ranges
  // Records of the characters below 256 sit in a flat table (the lookup of
  // every character of every drawn text), any others in the map.
  std::array<GlyphRecord, 256> low_records_{};
  std::bitset<256> low_present_;
  std::map<uint16_t, GlyphRecord> records_;
};

// The font-wide values of a metrics text and its table; a text without a
// usable "H:" line leaves `table` null.
struct BitmapFontMetrics {
  int line_height = 0;
  int end_adjust = 0;
  int letter_spacing = 0;
  int space_width = 0;
  int glyph_gap = 0;
  std::unique_ptr<CSMGlyphTable> table;
};

// Reads a metrics text. Only the first "H:" line with a range count of 0 to
// kMaxRanges counts; lines before it, further "H:" lines and lines of other
// kinds are ignored.
BitmapFontMetrics ParseFontMetricsText(std::span<const uint8_t> text);

// One line of `text` from `*position` to the next CR or LF; the position
// moves past the line and the line ends that follow. False at the end.
bool ReadTextLine(std::span<const uint8_t> text, size_t* position, std::string_view* line);

// The program's own metrics text ("TXT" 54) of the built-in digits font;
// empty when the program carries none.
std::span<const uint8_t> LoadFontMetricsResource();
