/*
 * Checks how font metrics in text form become a glyph table and how glyphs are looked up in it. An
 * H line gives the general measures and the number of ranges, S lines give a first character and
 * the widths from there on, and K lines give adjustments for pairs of characters. FindGlyph then
 * returns row, position, width and adjustment, and Contains only tells whether a character can be
 * drawn. A table can also be filled glyph by glyph with AddGlyph, without any ranges.
 */
#include "runtime/text/glyph_table.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/linux/embedded_program_resources.h"
#include "platform/program_resources.h"
#include "platform/service.h"

namespace {

// A view, not a copy: the string has to outlive the use of the span.
std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The resources are installed only during this call, so the metrics it returns must not depend on
// them afterwards.
BitmapFontMetrics BuiltinMetrics() {
  platform::EmbeddedProgramResources resources;
  platform::ScopedService<platform::ProgramResources> installed(&resources);
  return ParseFontMetricsText(LoadFontMetricsResource());
}

TEST(GlyphTableTest, BuiltinDigitsMetrics) {
  BitmapFontMetrics metrics = BuiltinMetrics();
  ASSERT_NE(metrics.table, nullptr);
  EXPECT_EQ(metrics.line_height, 11);
  EXPECT_EQ(metrics.space_width, 10);
  EXPECT_EQ(metrics.glyph_gap, 1);
  ASSERT_EQ(metrics.table->range_count(), 2);
  EXPECT_EQ(metrics.table->range(0).count, 14);
  // The last glyph's position plus its width is the width of the whole row: '9' starts at 81 and
  // is 8 wide.
  EXPECT_EQ(metrics.table->range(0).positions.back() + metrics.table->range(0).widths.back(), 89);

  struct Case {
    char c, next;
    bool found;
    int row, x, width, adjustment;
  };
  // The first range runs from ',' (44) to '9' (57), 14 characters, so '+' (43) and ':' (58) test
  // its two borders. The row is the index of the range, hence 1 for 'v'. A following space or 0
  // gives no adjustment.
  const Case cases[] = {
      {'7', '4', true, 0, 65, 8, -2}, {'7', ' ', true, 0, 65, 8, 0}, {'7', 0, true, 0, 65, 8, 0},
      {'7', '0', true, 0, 65, 8, -1}, {'.', '1', true, 0, 7, 3, -1}, {',', '1', true, 0, 0, 2, 0},
      {'9', '7', true, 0, 81, 8, -1}, {'v', '7', true, 1, 0, 7, 0},  {'a', 0, false, 0, 0, 0, 0},
      {'+', 0, false, 0, 0, 0, 0},    {':', 0, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    GlyphLookup found;
    ASSERT_EQ(metrics.table->FindGlyph(c.c, c.next, &found), c.found) << c.c;
    if (!c.found) continue;
    EXPECT_EQ(found.row, c.row) << c.c;
    EXPECT_EQ(found.x, c.x) << c.c;
    EXPECT_EQ(found.width, c.width) << c.c;
    EXPECT_EQ(found.adjustment, c.adjustment) << c.c << c.next;
  }
  // The space lies outside the ranges but still counts as present, since the metrics give its
  // width separately.
  EXPECT_TRUE(metrics.table->Contains(' ', nullptr));
  EXPECT_TRUE(metrics.table->Contains('5', nullptr));
  EXPECT_FALSE(metrics.table->Contains('A', nullptr));
}

TEST(GlyphTableTest, KerningOnlyForCharactersInARange) {
  CSMGlyphTable table(1);
  // Covers 'A' with width 4 and 'B' with width 5. 'C' (67) is outside, so the kerning line for it
  // is refused.
  table.ParseRangeLine("S:65,4,5");
  EXPECT_FALSE(table.ParseKerningLine("K:67,65,-3"));
  EXPECT_TRUE(table.ParseKerningLine("K:65,66,-2"));
  EXPECT_TRUE(table.ParseKerningLine("K:65,65,-1,66,-9"));  // extends the list; the first pair wins
  GlyphLookup found;
  ASSERT_TRUE(table.FindGlyph('A', 'B', &found));
  EXPECT_EQ(found.adjustment, -2);
  ASSERT_TRUE(table.FindGlyph('A', 'A', &found));
  EXPECT_EQ(found.adjustment, -1);
  // 'B' is in the range but has no pairs, which gives 0 and not a failed lookup.
  ASSERT_TRUE(table.FindGlyph('B', 'A', &found));
  EXPECT_EQ(found.adjustment, 0);
  EXPECT_FALSE(table.FindGlyph('C', 0, &found));
}

TEST(GlyphTableTest, TrueTypeRecordsAndKnownMissing) {
  CSMGlyphTable table;
  table.AddGlyph('A', {3, 10, 7, 1});
  table.AddGlyph('A', {9, 9, 9, 9});  // the first record stays
  // A record of zeros marks a character known to be missing. Contains reports that through its
  // second argument, which stays false for 'Z', a character without any record.
  table.AddGlyph(0xE9, {0, 0, 0, 0});
  GlyphLookup found;
  ASSERT_TRUE(table.FindGlyph('A', 'B', &found));
  EXPECT_EQ(found.row, 3);
  EXPECT_EQ(found.x, 10);
  EXPECT_EQ(found.width, 7);
  // Here the adjustment comes from the glyph's own record, not from the character that follows.
  EXPECT_EQ(found.adjustment, 1);
  // Starts as true, so the check below proves that Contains writes false.
  bool missing = true;
  EXPECT_TRUE(table.Contains('A', &missing));
  EXPECT_FALSE(missing);
  EXPECT_FALSE(table.Contains(0xE9, &missing));
  EXPECT_TRUE(missing);
  EXPECT_FALSE(table.Contains('Z', &missing));
  EXPECT_FALSE(missing);
  EXPECT_TRUE(table.Contains(' ', &missing));
}

TEST(GlyphTableTest, MetricsTextValuesAndGuards) {
  struct Case {
    const char* name;
    std::string text;
    bool has_table;
    int line_height, ranges, first_char, count, first_width;
  };
  // In the first case 0x41 is 'A', "5abc" is read up to its first letter, and the empty field
  // still counts, which makes five widths. Values too large for an int stop at its limits. A
  // refused H leaves room for a later good one, while a good H shuts out the next.
  const Case cases[] = {
      {"hex and signs", "H:0X0b,-1,+2,7,1,1\nS:0x41,3,-4,5abc,,9", true, 11, 1, 'A', 5, 3},
      {"lines before H ignored", "S:65,3\nK:65,66,1\nH:5,0,0,3,1,0\r\n\r\nS:66,4", true, 5, 1, 'B', 1, 4},
      {"second H ignored", "H:5,0,0,3,1,0\nH:9,0,0,3,2,0\nS:65,2\nS:66,2", true, 5, 1, 'A', 1, 2},
      {"huge range count refused", "H:5,0,0,3,100000000,0\nS:65,2", false, 0, 0, 0, 0, 0},
      {"negative range count refused", "H:5,0,0,3,-1,0\nS:65,2", false, 0, 0, 0, 0, 0},
      {"bad count, then a good H", "H:5,0,0,3,-1,0\nH:6,0,0,3,1,0\nS:65,2", true, 6, 1, 'A', 1, 2},
      {"more S lines than ranges", "H:5,0,0,3,1,0\nS:65,2\nS:66,2", true, 5, 1, 'A', 1, 2},
      {"no H at all", "S:65,2\nK:65,66,1\n", false, 0, 0, 0, 0, 0},
      {"saturating values", "H:99999999999999,0,0,3,1,0\nS:65,-99999999999,99999999999", true, 2147483647, 1,
       'A', 2, -2147483647 - 1},
      {"short H", "H:7", true, 7, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    BitmapFontMetrics metrics = ParseFontMetricsText(Bytes(c.text));
    ASSERT_EQ(metrics.table != nullptr, c.has_table) << c.name;
    // Without a table the remaining columns are only fillers.
    if (!c.has_table) continue;
    EXPECT_EQ(metrics.line_height, c.line_height) << c.name;
    ASSERT_EQ(metrics.table->range_count(), c.ranges) << c.name;
    if (c.ranges == 0) continue;
    EXPECT_EQ(metrics.table->range(0).first_char, c.first_char) << c.name;
    EXPECT_EQ(metrics.table->range(0).count, c.count) << c.name;
    EXPECT_EQ(metrics.table->range(0).widths[0], c.first_width) << c.name;
  }
}

TEST(GlyphTableTest, RangeLineWidthLimit) {
  std::string line = "S:32";
  for (int i = 0; i < CSMGlyphTable::kMaxRangeWidths; ++i) line += ",1";
  CSMGlyphTable table(2);
  // The whole line is dropped, not cut to the limit, so the count stays 0 and the next line
  // becomes the first range.
  table.ParseRangeLine(line + ",1");  // one width too many: ignored
  EXPECT_EQ(table.range_count(), 0);
  table.ParseRangeLine(line);
  ASSERT_EQ(table.range_count(), 1);
  // Positions are running sums of the widths, so with widths of 1 the last glyph starts at the
  // count minus one.
  EXPECT_EQ(table.range(0).positions.back(), CSMGlyphTable::kMaxRangeWidths - 1);
}

TEST(GlyphTableTest, ReadTextLine) {
  // Covers both line endings, empty lines, which are skipped, and a last line without an ending.
  // The position carries over between calls and finishes at the text's end.
  const std::string text = "ab\r\n\r\ncd\n\ne";
  size_t position = 0;
  std::string_view line;
  std::vector<std::string> lines;
  while (ReadTextLine(Bytes(text), &position, &line)) lines.emplace_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"ab", "cd", "e"}));
  EXPECT_EQ(position, text.size());
  position = 0;
  EXPECT_FALSE(ReadTextLine({}, &position, &line));
}

}  // namespace
