#include "runtime/text/image_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/headless/box_glyph_rasterizer.h"
#include "platform/linux/embedded_program_resources.h"
#include "platform/linux/freetype_glyph_rasterizer.h"
#include "platform/program_resources.h"
#include "platform/service.h"
#include "runtime/core/matrix.h"
#include "runtime/core/string.h"
#include "runtime/image/image.h"

namespace {

// Records every glyph a font draws.
class RecordingCanvas : public CSMTextCanvas {
 public:
  struct Draw {
    CSMImage* image;
    int image_id;
    RECT source;
    float x, y;
    int alpha;
  };
  void DrawTextImage(CSMImage* image, const RECT& source, const CSMMatrix3& transform, int alpha) override {
    draws.push_back({image, -1, source, transform.m[2], transform.m[5], alpha});
  }
  void DrawTextImageById(int image_id, const RECT& source, const CSMMatrix3& transform, int alpha) override {
    draws.push_back({nullptr, image_id, source, transform.m[2], transform.m[5], alpha});
  }
  std::vector<Draw> draws;
};

class BuiltinFontTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(font_.LoadBuiltinFont()); }
  platform::EmbeddedProgramResources resources_;
  platform::ScopedService<platform::ProgramResources> installed_{&resources_};
  CSMImageText font_;
};

TEST_F(BuiltinFontTest, MeasuresAsDesigned) {
  EXPECT_EQ(font_.font_id(), 55);
  EXPECT_EQ(font_.line_height(), 11);
  EXPECT_FALSE(font_.is_truetype());
  struct Case {
    const char* text;
    int width;
  };
  const Case cases[] = {
      {"10", 12},      // 5 + 7
      {"70", 14},      // 8 kerned by -1 toward the zero, then 7
      {".1", 7},       // one pixel narrower than 3 + 5
      {"74", 14},      // a seven before a four: two pixels
      {"1 0", 22},     // the blank is 10 wide, no pair kerns across it here
      {"7 4", 24},     // 8, the blank 10 kerned by the pair (7, 4) around it, 8
      {"1\r\n0", 12},  // line ends take no room
      {"1\t0", 12},    // a tab advances nothing
      {"1a0", 12},     // no glyph: no room
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(font_.MeasureText(c.text), c.width) << c.text;
  EXPECT_EQ(font_.MeasureText("10.5", '.'), 12);
  EXPECT_EQ(font_.MeasureTabCell("10\t55"), 12);

  EXPECT_EQ(font_.MeasureText(std::string(2000, '1').c_str()), 2000 * 5);
  EXPECT_EQ(font_.MeasureText(std::string(2001, '1').c_str()), 0);
  int count = -1;
  EXPECT_EQ(font_.GetCharAdvances(std::string(2001, '1').c_str(), &count), nullptr);
  const int* advances = font_.GetCharAdvances("70 1", &count);
  ASSERT_EQ(count, 4);
  EXPECT_EQ(std::vector<int>(advances, advances + 4), (std::vector<int>{7, 7, 10, 5}));

  EXPECT_EQ(font_.FitChars("1111", 12), 2);
  EXPECT_EQ(font_.FitChars("1111", 15), 3);
  EXPECT_EQ(font_.FitChars("", 15), 0);
  EXPECT_EQ(font_.MeasureMultilineWidth("1\n  70  \n0"), 14);
  EXPECT_EQ(font_.MeasureMultilineHeight("1\n2\n3", 20), 40 + 11);
}

TEST_F(BuiltinFontTest, ImageMatchesTheMetrics) {
  CSMImage image;
  ASSERT_TRUE(image.LoadFromResource(55));
  ASSERT_EQ(image.GetWidth(), 89);
  ASSERT_EQ(image.GetHeight(), 22);
  ASSERT_EQ(image.bits_per_pixel_, 32);
  // Every cell's last column is the glyph gap, and every glyph has ink.
  const CSMGlyphTable& table = *font_.glyph_table();
  for (int r = 0; r < table.range_count(); ++r) {
    const GlyphRange& range = table.range(r);
    for (int i = 0; i < range.count; ++i) {
      int ink = 0;
      for (int y = r * 11; y < (r + 1) * 11; ++y) {
        const uint8_t* row = image.Row(y);
        EXPECT_EQ(row[(range.positions[i] + range.widths[i] - 1) * 4 + 3], 0);
        for (int x = range.positions[i]; x < range.positions[i] + range.widths[i]; ++x)
          ink += row[x * 4 + 3] != 0;
      }
      EXPECT_GT(ink, 0) << static_cast<char>(range.first_char + i);
    }
  }
}

TEST_F(BuiltinFontTest, GlyphQueries) {
  EXPECT_TRUE(font_.HasGlyph('5'));
  EXPECT_TRUE(font_.HasGlyph(' '));
  EXPECT_TRUE(font_.HasGlyph('v'));
  EXPECT_FALSE(font_.HasGlyph('A'));
  EXPECT_FALSE(font_.HasGlyph('\t'));
  EXPECT_FALSE(font_.HasGlyph(static_cast<char>(0xE9)));
  CSMString text("a1 b2\t3");
  font_.FilterSupportedChars(&text);
  EXPECT_EQ(text, "1 23");
}

TEST_F(BuiltinFontTest, AlignmentOffsets) {
  struct Case {
    int lines, alignment, spacing;
    POINT start;
  };
  const Case cases[] = {
      {1, ALIGN_CENTER, 0, {-7, -5}},
      {1, ALIGN_LEFT, 0, {0, -5}},
      {1, ALIGN_RIGHT, 0, {-14, -5}},
      {1, ALIGN_TOP, 0, {-7, 0}},
      {1, ALIGN_BOTTOM, 0, {-7, -11}},
      {1, ALIGN_LEFT_TOP, 0, {0, 0}},
      {1, ALIGN_RIGHT_TOP, 0, {-14, 0}},
      {1, ALIGN_LEFT_BOTTOM, 0, {0, -11}},
      {1, ALIGN_RIGHT_BOTTOM, 0, {-14, -11}},
      {1, 9, 0, {0, 0}},
      {1, -1, 0, {0, 0}},
      // Several lines use the block formulas the layouts were made with.
      {3, ALIGN_CENTER, 20, {-7, -36}},
      {3, ALIGN_BOTTOM, 20, {-7, -72}},
      {3, ALIGN_TOP, 20, {-7, 0}},
      {0, ALIGN_CENTER, 20, {-7, 0}},
      {0, ALIGN_BOTTOM, 20, {-7, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(font_.AlignmentOffset(c.lines, c.alignment, "70", c.spacing), c.start)
        << c.lines << " lines, alignment " << c.alignment;
  }
}

TEST_F(BuiltinFontTest, DrawsCellsOfItsImage) {
  RecordingCanvas canvas;
  font_.DrawText(&canvas, 100, 50, ALIGN_LEFT_TOP, "7 0\r\nv", -1, 200);
  ASSERT_EQ(canvas.draws.size(), 3u);
  const RecordingCanvas::Draw& seven = canvas.draws[0];
  EXPECT_EQ(seven.image_id, 55);
  EXPECT_EQ(seven.source, (RECT{65, 0, 72, 11}));  // the cell without its gap column
  EXPECT_FLOAT_EQ(seven.x, 100);
  EXPECT_FLOAT_EQ(seven.y, 50);
  EXPECT_EQ(seven.alpha, 200);
  EXPECT_EQ(canvas.draws[1].source, (RECT{15, 0, 21, 11}));
  EXPECT_FLOAT_EQ(canvas.draws[1].x, 100 + 8 + 9);  // seven, then the blank kerned by the pair (7, 0)
  EXPECT_EQ(canvas.draws[2].source, (RECT{0, 11, 6, 22}));

  // The maximum width ends the line at the first glyph that would pass it.
  canvas.draws.clear();
  CSMMatrix3 identity;
  EXPECT_EQ(font_.DrawTextEx(1, &canvas, identity, ALIGN_LEFT_TOP, "1111", 12, 255, 0, 0), 2);
  EXPECT_EQ(canvas.draws.size(), 2u);

  // Lines of a multi-line text are trimmed and stacked by the spacing.
  canvas.draws.clear();
  font_.DrawMultilineTextAt(&canvas, 10, ALIGN_LEFT_TOP, "1\n   0  ", 20);
  ASSERT_EQ(canvas.draws.size(), 2u);
  EXPECT_FLOAT_EQ(canvas.draws[1].x, 10);
  EXPECT_FLOAT_EQ(canvas.draws[1].y, 20);
  EXPECT_EQ(canvas.draws[1].alpha, 255);
}

TEST(ImageTextTest, FontWithoutGlyphTableHasNoGlyphs) {
  CSMImageText font;
  const std::string no_header = "S:48,5\n";
  EXPECT_TRUE(font.LoadBitmapFontFromMemory(
      7, {reinterpret_cast<const uint8_t*>(no_header.data()), no_header.size()}));
  EXPECT_EQ(font.glyph_table(), nullptr);
  EXPECT_EQ(font.MeasureText("000"), 0);
  EXPECT_FALSE(font.HasGlyph('0'));
  RecordingCanvas canvas;
  font.DrawText(&canvas, 0, 0, ALIGN_CENTER, "000", -1, 255);
  EXPECT_TRUE(canvas.draws.empty());
  EXPECT_FALSE(font.CreateTrueTypeFont("Any", 12, 0, false, false, false, 0, 0));  // no rasteriser installed
}

// TrueType fonts on the box rasteriser: at 12 points (16 pixels) every glyph
// is 8 pixels wide and advances 9, the blank advances 5, a line is 16 high
// with the baseline at 12.
class BoxFontTest : public ::testing::Test {
 protected:
  bool Make(CSMImageText* font, int points, int base_offset = 0, int outline = 0,
            uint32_t colour = 0x0000FF) {
    return font->CreateTrueTypeFont("Box", points, base_offset, false, false, false, colour, outline);
  }
  // Measures the printable characters in order, which makes their glyphs.
  static void UsePrintable(CSMImageText* font) {
    std::string all;
    for (int c = 33; c <= 126; ++c) all += static_cast<char>(c);
    font->MeasureText(all.c_str());
  }
  GlyphLookup Record(const CSMImageText& font, char c) {
    GlyphLookup found;
    EXPECT_TRUE(font.glyph_table()->FindGlyph(static_cast<uint8_t>(c), 0, &found)) << c;
    return found;
  }
  // Every pixel with alpha lies in the cell of some recorded glyph.
  void ExpectWritesInsideCells(const CSMImageText& font) {
    for (int p = 0; p < font.page_count(); ++p) {
      const CSMImage* page = font.page(p);
      ASSERT_NE(page->pixels_, nullptr);
      for (int y = 0; y < page->height_; ++y) {
        for (int x = 0; x < page->width_; ++x) {
          if (page->Row(y)[x * 4 + 3] == 0) continue;
          const int row = p * font.rows_per_page() + y / font.line_height();
          bool inside = false;
          for (int c = 33; c < 127 && !inside; ++c) {
            GlyphLookup found;
            if (!font.glyph_table()->FindGlyph(static_cast<uint16_t>(c), 0, &found)) continue;
            inside = found.row == row && x >= found.x && x < found.x + found.width;
          }
          ASSERT_TRUE(inside) << "page " << p << " pixel " << x << "," << y;
        }
      }
    }
  }
  platform::BoxGlyphRasterizer rasterizer_;
  platform::ScopedService<platform::GlyphRasterizer> installed_{&rasterizer_};
};

TEST_F(BoxFontTest, MakesGlyphsWhenATextFirstNeedsThemAndAdvances) {
  CSMImageText font;
  ASSERT_TRUE(Make(&font, 12));
  EXPECT_TRUE(font.is_truetype());
  EXPECT_EQ(font.line_height(), 16);
  EXPECT_EQ(font.baseline(), 12);
  EXPECT_EQ(font.space_width(), 5);
  EXPECT_EQ(font.rows_per_page(), 16);
  // Nothing is rasterised, and no page made, before a text needs it.
  EXPECT_EQ(font.glyph_table()->record_count(), 0u);
  EXPECT_EQ(rasterizer_.rendered_count(), 0);
  EXPECT_EQ(font.page_count(), 0);
  EXPECT_EQ(font.MeasureText("ABBA"), 36);
  EXPECT_EQ(rasterizer_.rendered_count(), 2) << "each glyph once";
  EXPECT_EQ(font.page_count(), 1);
  EXPECT_EQ(Record(font, 'A').x, 0);
  EXPECT_EQ(Record(font, 'B').x, 9);
  // In order of first use: 28 cells of 8 + 1 fit a 256-pixel row.
  CSMImageText ordered;
  ASSERT_TRUE(Make(&ordered, 12));
  UsePrintable(&ordered);
  EXPECT_EQ(ordered.glyph_table()->record_count(), 94u);

  EXPECT_EQ(Record(ordered, '!').x, 0);
  EXPECT_EQ(Record(ordered, static_cast<char>('!' + 27)).x, 27 * 9);
  EXPECT_EQ(Record(ordered, static_cast<char>('!' + 28)).row, 1);
  EXPECT_EQ(Record(ordered, static_cast<char>('!' + 28)).x, 0);
  EXPECT_EQ(Record(font, 'A').width, 8);
  EXPECT_EQ(Record(font, 'A').adjustment, 1);
  EXPECT_EQ(font.MeasureText("AB"), 18);
  EXPECT_EQ(font.MeasureText("A B"), 9 + 5 + 1 + 9);       // inc(A) + blank + (inc(A) - W(A)) + inc(B)
  EXPECT_EQ(font.MeasureText("A  B"), 9 + 5 + 1 + 5 + 9);  // the second blank follows a blank: no pair

  // The coverage is the page's alpha, the text colour its colour everywhere.
  const GlyphLookup a = Record(font, 'A');
  const uint8_t* pixel = font.page(0)->Row(a.row * 16 + 5) + (a.x + 2) * 4;
  EXPECT_EQ(pixel[3], 255);
  EXPECT_EQ(pixel[2], 0xFF);                                            // red, from 0x0000FF
  EXPECT_EQ(font.page(0)->Row(a.row * 16 + 14)[(a.x + 2) * 4 + 3], 0);  // below the baseline
  ExpectWritesInsideCells(ordered);
}

TEST_F(BoxFontTest, MissingGlyphIsRecordedOnceWithWidthZero) {
  rasterizer_.RemoveGlyph(0x7F);
  rasterizer_.RemoveGlyph('Q');
  CSMImageText font;
  ASSERT_TRUE(Make(&font, 12));
  UsePrintable(&font);
  const int rendered = rasterizer_.rendered_count();
  EXPECT_EQ(Record(font, 'Q').width, 0);
  EXPECT_EQ(font.MeasureText("QQ"), 0);
  EXPECT_FALSE(font.HasGlyph('Q'));
  EXPECT_FALSE(font.HasGlyph(0x7F));
  EXPECT_FALSE(font.HasGlyph(0x7F));
  EXPECT_EQ(font.MeasureText("\x7F\x7F"), 0);
  EXPECT_EQ(rasterizer_.rendered_count(), rendered + 1);  // 0x7F once, Q never again
  bool known_missing = false;
  EXPECT_FALSE(font.glyph_table()->Contains(0x7F, &known_missing));
  EXPECT_TRUE(known_missing);
  EXPECT_FALSE(font.HasGlyph(static_cast<char>(0xE9)));  // signed: below 32
  EXPECT_EQ(rasterizer_.rendered_count(), rendered + 1);
}

TEST_F(BoxFontTest, GlyphPageTurnsOverWhenItsRowsAreFull) {
  CSMImageText font;
  ASSERT_TRUE(Make(&font, 75));  // 100 pixels: cells 50 wide, 5 to a row, 2 rows a page
  UsePrintable(&font);
  EXPECT_EQ(font.rows_per_page(), 2);
  EXPECT_EQ(font.page_count(), 10);  // 94 glyphs in 19 rows
  EXPECT_EQ(font.page(0)->height_, 200);
  const GlyphLookup eleventh = Record(font, static_cast<char>('!' + 10));
  EXPECT_EQ(eleventh.row, 2);
  EXPECT_EQ(eleventh.x, 0);
  RecordingCanvas canvas;
  font.DrawText(&canvas, 0, 0, ALIGN_LEFT_TOP, "+", -1, 255);
  ASSERT_EQ(canvas.draws.size(), 1u);
  EXPECT_EQ(canvas.draws[0].image, font.page(1));
  EXPECT_EQ(canvas.draws[0].source, (RECT{0, 0, 50, 100}));
}

TEST_F(BoxFontTest, LinesTallerThanAPageDoNotDivideByZero) {
  CSMImageText font;
  ASSERT_TRUE(Make(&font, 195));  // 260 pixels
  UsePrintable(&font);
  EXPECT_EQ(font.line_height(), 260);
  EXPECT_EQ(font.rows_per_page(), 1);
  EXPECT_EQ(font.page_count(), 94);
  RecordingCanvas canvas;
  font.DrawText(&canvas, 0, 0, ALIGN_CENTER, "AB", -1, 255);
  ASSERT_EQ(canvas.draws.size(), 2u);
  EXPECT_EQ(canvas.draws[1].image, font.page('B' - '!'));
}

TEST_F(BoxFontTest, GlyphWritesStayInTheirCells) {
  // An italic-like overhang past the advance, a glyph reaching far above
  // the row and one hanging far below it.
  rasterizer_.SetGlyph('W', platform::BoxGlyphRasterizer::Box(30, 10, -6, 40, 12));
  rasterizer_.SetGlyph('g', platform::BoxGlyphRasterizer::Box(8, 60, 3, 2, 9));
  for (int base_offset : {-30, 0, 500}) {
    for (int outline : {0, 3}) {
      CSMImageText font;
      ASSERT_TRUE(Make(&font, 12, base_offset, outline));
      UsePrintable(&font);
      ExpectWritesInsideCells(font);
    }
  }
}

// A glyph whose ink starts left of its origin (italic "g") is drawn that
// far left of the pen, where the rasteriser put it, with the advances as
// they were; one that starts right of it carries the gap in its cell.
TEST_F(BoxFontTest, InkLeftOfTheOriginKeepsItsPlace) {
  rasterizer_.SetGlyph('g', platform::BoxGlyphRasterizer::Box(8, 10, -3, 8, 9));
  rasterizer_.SetGlyph('j', platform::BoxGlyphRasterizer::Box(6, 10, 2, 8, 9));
  CSMImageText font;
  ASSERT_TRUE(Make(&font, 12));
  UsePrintable(&font);
  EXPECT_EQ(Record(font, 'g').width, 8);
  EXPECT_EQ(Record(font, 'g').left, -3);
  EXPECT_EQ(Record(font, 'j').width, 8);  // the gap of 2, then the ink
  EXPECT_EQ(Record(font, 'j').left, 0);
  EXPECT_EQ(font.MeasureText("AgjA"), 4 * 9);
  RecordingCanvas canvas;
  font.DrawText(&canvas, 0, 0, ALIGN_LEFT_TOP, "AgjA", -1, 255);
  ASSERT_EQ(canvas.draws.size(), 4u);
  EXPECT_FLOAT_EQ(canvas.draws[0].x, 0);
  EXPECT_FLOAT_EQ(canvas.draws[1].x, 9 - 3);
  EXPECT_FLOAT_EQ(canvas.draws[2].x, 18);
  EXPECT_FLOAT_EQ(canvas.draws[3].x, 27);
  ExpectWritesInsideCells(font);
}

TEST_F(BoxFontTest, DropShadowLiesDownAndRightInsideTheCell) {
  CSMImageText font;
  ASSERT_TRUE(Make(&font, 12, 0, 2, 0x00FF00));
  UsePrintable(&font);
  EXPECT_EQ(font.line_height(), 20);
  EXPECT_EQ(font.space_width(), 5 + 4);
  const GlyphLookup a = Record(font, 'A');
  EXPECT_EQ(a.width, 8 + 4);
  EXPECT_EQ(a.adjustment, 9 - 12);
  const CSMImage* page = font.page(0);
  const int top = a.row * 20 + 12 - 12;  // the box's top: baseline - ascent
  const uint8_t* glyph = page->Row(top + 4) + (a.x + 4) * 4;
  EXPECT_EQ(glyph[3], 255);
  EXPECT_EQ(glyph[1], 0xFF);  // green glyph
  // Below and right of the box: the shadow, black and partly transparent.
  const uint8_t* shadow = page->Row(top + 12 + 1) + (a.x + 8 + 1) * 4;
  EXPECT_GT(shadow[3], 0);
  EXPECT_LT(shadow[3], 255);
  EXPECT_EQ(shadow[0] + shadow[1] + shadow[2], 0);
  // The gap column after the cell stays empty.
  EXPECT_EQ(page->Row(top + 13)[(a.x + 12) * 4 + 3], 0);
  ExpectWritesInsideCells(font);
}

TEST_F(BoxFontTest, Wrapping) {
  CSMImageText font;
  ASSERT_TRUE(Make(&font, 12));  // letters advance 9, a blank after a letter 6
  struct Case {
    const char* name;
    const char* text;
    int width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"break at the blank after a colon", "Name: value", 70, {"Name:", "value"}},
      {"break after a semicolon", "one;two", 40, {"one;", "two"}},
      {"overlong word cut before the overflow", "abcdefgh", 30, {"abc", "def", "gh"}},
      {"newlines end lines, empty ones too", "ab\n\ncd", 100, {"ab", "", "cd"}},
      {"leading blanks skipped", "   ab  cd", 20, {"ab", "cd"}},
      {"negative width ends", "abc", -5, {}},
      {"first character wider than the width ends", "abc", 5, {}},
      {"zero width ends", "abc", 0, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    int start = 0;
    int length = 0;
    bool newline = false;
    while (lines.size() < 20 && font.NextWrappedLine(c.text, &start, c.width, &length, &newline)) {
      lines.emplace_back(c.text + start, static_cast<size_t>(length));
      start += length + (newline ? 1 : 0);
    }
    EXPECT_EQ(lines, c.lines) << c.name;
  }
  int start = 0;
  int length = 0;
  bool newline = false;
  EXPECT_FALSE(font.NextWrappedLine("abc", &start, -1, &length, &newline));
  EXPECT_EQ(length, -1);
  EXPECT_FALSE(font.NextWrappedLine(std::string(2001, 'a').c_str(), &start, 1000000, &length, &newline));

  RecordingCanvas canvas;
  CSMMatrix3 identity;
  EXPECT_EQ(font.DrawWrappedText(&canvas, identity, ALIGN_LEFT_TOP, "abcdefgh", 10, 30, 100, 255), 3);
  EXPECT_EQ(canvas.draws.size(), 8u);
  EXPECT_FLOAT_EQ(canvas.draws[3].y, 10);  // "d" starts the second line
  EXPECT_FLOAT_EQ(canvas.draws[3].x, 0);
  // The height limits the lines; no spacing and no room end as well.
  EXPECT_EQ(font.DrawWrappedText(&canvas, identity, ALIGN_LEFT_TOP, "abcdefgh", 10, 30, 10, 255), 2);
  EXPECT_EQ(font.DrawWrappedText(&canvas, identity, ALIGN_LEFT_TOP, "abcdefgh", 0, 5, 100, 255), 0);
  EXPECT_EQ(font.DrawWrappedText(&canvas, identity, ALIGN_LEFT_TOP, "abcdefgh", -10, -1, 100, 255), 0);
  // Centred lines align each on its own, with no vertical shift.
  canvas.draws.clear();
  font.DrawWrappedText(&canvas, identity, ALIGN_CENTER, "ab cdef", 10, 40, 100, 255);
  ASSERT_EQ(canvas.draws.size(), 6u);
  EXPECT_FLOAT_EQ(canvas.draws[0].x, -9);
  EXPECT_FLOAT_EQ(canvas.draws[0].y, 0);
  EXPECT_FLOAT_EQ(canvas.draws[2].x, -18);
  EXPECT_FLOAT_EQ(canvas.draws[2].y, 10);
}

TEST_F(BoxFontTest, TransformAppliesAfterTheGlyphPlacement) {
  CSMImageText font;
  ASSERT_TRUE(Make(&font, 12));
  RecordingCanvas canvas;
  CSMMatrix3 transform;
  transform.Scale(2, 2);
  transform.Translate(100, 0);
  font.DrawTextWithMatrix(&canvas, transform, ALIGN_LEFT_TOP, "AB", 128);
  ASSERT_EQ(canvas.draws.size(), 2u);
  EXPECT_FLOAT_EQ(canvas.draws[1].x, 100 + 2 * 9);
  EXPECT_EQ(canvas.draws[1].alpha, 128);
}

TEST(TrueTypeFontTest, DejaVuFromMemoryKeepsTheAdvanceRelations) {
  const char* path = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::unique_ptr<platform::GlyphRasterizer> rasterizer = platform::CreateFreeTypeGlyphRasterizer();
  platform::ScopedService<platform::GlyphRasterizer> installed(rasterizer.get());
  ASSERT_GT(rasterizer->AddFontFromMemory(bytes, nullptr), 0);
  CSMImageText font;
  ASSERT_TRUE(font.CreateTrueTypeFont("dejavu serif", 14, 0, false, true, false, 0xFFFFFF, 0));
  auto increment = [&](char c) {
    GlyphLookup found;
    EXPECT_TRUE(font.glyph_table()->FindGlyph(static_cast<uint8_t>(c), 0, &found));
    return found.width + found.adjustment;
  };
  auto width = [&](char c) {
    GlyphLookup found;
    font.glyph_table()->FindGlyph(static_cast<uint8_t>(c), 0, &found);
    return found.width;
  };
  // Measuring makes the glyphs it needs.
  const int ab = font.MeasureText("AB");
  EXPECT_EQ(ab, increment('A') + increment('B'));
  // The blank adds the letter's bearings, never takes its overhang away.
  const int a_b = font.MeasureText("A B");
  EXPECT_EQ(a_b, increment('A') + font.space_width() + std::max(increment('A') - width('A'), 0) +
                     increment('B'));
  EXPECT_GT(font.line_height(), 14);
  EXPECT_LE(font.baseline(), font.line_height());
}

// A book face's "f" and "g" reach past their advance; the blank after them
// keeps at least the width of a space, so "of the" never reads "ofthe".
TEST(TrueTypeFontTest, ABlankAfterAnOverhangingLetterKeepsItsWidth) {
  const char* path = "/usr/share/fonts/truetype/ebgaramond/EBGaramond12-Italic.ttf";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "fonts-ebgaramond-extra is not installed";
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::unique_ptr<platform::GlyphRasterizer> rasterizer = platform::CreateFreeTypeGlyphRasterizer();
  platform::ScopedService<platform::GlyphRasterizer> installed(rasterizer.get());
  ASSERT_GT(rasterizer->AddFontFromMemory(bytes, nullptr), 0);
  CSMImageText font;
  ASSERT_TRUE(font.CreateTrueTypeFont("EB Garamond 12", 20, 0, false, true, false, 0xFFFFFF, 0));
  bool overhangs = false;
  for (const char* letters : {"f", "g", "A", "t"}) {
    // Measuring makes the glyphs it needs.
    const std::string word = std::string(letters) + " x";
    EXPECT_GE(font.MeasureText(word.c_str()),
              font.MeasureText(letters) + font.space_width() + font.MeasureText("x"))
        << letters;
    GlyphLookup found;
    ASSERT_TRUE(font.glyph_table()->FindGlyph(static_cast<uint8_t>(letters[0]), 0, &found));
    overhangs = overhangs || found.adjustment < 0;
  }
  EXPECT_TRUE(overhangs) << "no letter of the face reaches past its advance";
}

}  // namespace
