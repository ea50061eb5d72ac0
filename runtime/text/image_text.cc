#include "runtime/text/image_text.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/glyph_rasterizer.h"
#include "platform/numbers.h"
#include "platform/service.h"
#include "runtime/image/image.h"
#include "runtime/draw/image_draw.h"
#include "runtime/image/image_effects.h"
#include "runtime/core/matrix.h"
#include "runtime/core/string.h"

namespace {

// Characters are compared as signed bytes, so everything from 128 up counts
// as a control code.
int SignedCode(uint8_t c) {
  return static_cast<signed char>(c);
}

// The glyph-table key of a character: bytes from 128 up become 0xFF80 and
// above, which no range of a metrics text reaches in practice.
uint16_t TableCode(uint8_t c) {
  return static_cast<uint16_t>(static_cast<int16_t>(SignedCode(c)));
}

// x * c / 255 for 8-bit values, with the engine's rounding.
int Scale255(int x, int c) {
  const int p = x * c;
  return (p + p / 256 + 1) / 256;
}

bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Calls `line` with every line of the text (split at "\n", trimmed) and its
// index; answers the number of lines.
template <class Fn>
int ForEachTrimmedLine(const char* text, Fn line) {
  std::string_view rest(text);
  int index = 0;
  while (true) {
    const size_t end = rest.find('\n');
    line(std::string(Trim(rest.substr(0, end))), index++);
    if (end == std::string_view::npos) return index;
    rest.remove_prefix(end + 1);
  }
}

// Anchors of an alignment code: 0 left or top, 1 centre, 2 right or bottom.
void Anchors(int alignment, int* horizontal, int* vertical) {
  static constexpr int kHorizontal[9] = {1, 0, 2, 1, 1, 0, 2, 0, 2};
  static constexpr int kVertical[9] = {1, 1, 1, 0, 2, 0, 0, 2, 2};
  const bool known = alignment >= 0 && alignment < 9;
  *horizontal = known ? kHorizontal[alignment] : 0;
  *vertical = known ? kVertical[alignment] : 0;
}

}  // namespace

CSMImageText::CSMImageText(CSMImageOwner* images) : images_(images) {}
CSMImageText::~CSMImageText() = default;

// --- Making -------------------------------------------------------------------

bool CSMImageText::CreateTrueTypeFont(const char* face, int point_size, int base_offset, bool bold,
                                      bool italic, bool underline, uint32_t colour, int outline_width) {
  // A negative shadow width would shrink the cells; it means no shadow.
  outline_width_ = std::max(outline_width, 0);
  platform::GlyphRasterizer* rasterizer = platform::Find<platform::GlyphRasterizer>();
  if (rasterizer == nullptr || face == nullptr) return false;
  const int pixel_height = std::abs(platform::MulDiv(point_size, platform::kFontDpi, 72));
  platform::FontRequest request{face, pixel_height, bold, italic, underline};
  face_ = rasterizer->OpenFace(request);
  if (face_ == nullptr) return false;
  const platform::FontMetrics metrics = face_->Metrics();
  baseline_ = base_offset + metrics.ascent;
  // At least one pixel per line and one line per page, so that no division
  // by the line height or the rows per page can be by zero.
  line_height_ = std::max(1, metrics.height + 2 * outline_width_);
  end_adjust_ = letter_spacing_ = 0;
  space_measured_ = false;
  colour_ = colour & 0xFFFFFF;
  rows_per_page_ = std::max(1, kPageWidth / line_height_);
  page_index_ = page_row_ = page_x_ = 0;
  glyph_table_ = std::make_unique<CSMGlyphTable>();
  ForgetByteGlyphs();
  glyph_gap_ = 1;
  // Glyphs, and the page they go on, are made when a text first needs them:
  // most fonts of a screen show few of their characters, or none.
  return true;
}

bool CSMImageText::AddGlyphPage() {
  const int height = rows_per_page_ * line_height_;
  std::unique_ptr<CSMImage> page;
  if (images_ != nullptr) {
    page.reset(images_->CreateImage(kPageWidth, height));
  } else {
    page = std::make_unique<CSMImage>();
    page->width_ = kPageWidth;
    page->height_ = height;
    page->bits_per_pixel_ = 32;
    page->created_blank_ = true;
    page->AllocPixels();
  }
  // A page that cannot be had stays in the list without pixels, so that the
  // glyph records keep pointing at the right pages; its glyphs draw nothing.
  const bool made = page->pixels_ != nullptr;
  if (made) page->Fill(outline_width_ == 0 ? colour_ : 0);
  glyph_pages_.push_back(std::move(page));
  return made;
}

void CSMImageText::WriteGlyph(const uint8_t* pixels, int bytes_per_pixel, int width, int height, int x, int y,
                              const RECT& cell) {
  CSMImage* page = glyph_pages_[page_index_].get();
  if (page->pixels_ == nullptr) return;
  // Only the part inside the cell (and the page) is written.
  RECT clip;
  if (!IntersectRect(&clip, cell, RECT{0, 0, page->width_, page->height_})) return;
  RECT part;
  if (!IntersectRect(&part, clip, RECT{x, y, x + width, y + height})) return;
  const intptr_t pitch = static_cast<intptr_t>(width) * bytes_per_pixel;
  const uint8_t* first = pixels + (part.top - y) * pitch + (part.left - x) * bytes_per_pixel;
  if (bytes_per_pixel == 1) {
    BlitGlyphMask(first, pitch, part.Width(), part.Height(), part.top, outline_width_ > 0, colour_, part.left,
                  *page);
    return;
  }
  for (int row = 0; row < part.Height(); ++row) {
    std::memcpy(page->Row(part.top + row) + part.left * 4, first + row * pitch,
                static_cast<size_t>(part.Width()) * 4);
  }
  page->PixelsChanged(part);
}

bool CSMImageText::CacheGlyph(uint8_t c) {
  platform::GlyphImage glyph;
  if (face_ == nullptr || !face_->RenderGlyph(c, &glyph)) {
    glyph_table_->AddGlyph(TableCode(c), GlyphRecord{});
    return false;
  }
  const int r = outline_width_;
  const int ox = std::max(glyph.origin_x, 0);
  const int width = glyph.width + 2 * r + ox;
  if (glyph_pages_.empty()) AddGlyphPage();
  if (width + page_x_ > kPageWidth) {
    ++page_row_;
    page_x_ = 0;
  }
  if (page_row_ >= rows_per_page_) {
    ++page_index_;
    page_row_ = 0;
    AddGlyphPage();
  }

  // Coverage 0..64 becomes alpha 0..255.
  const int bw = glyph.width;
  const int bh = glyph.height;
  std::vector<uint8_t> alpha(static_cast<size_t>(bw) * bh);
  for (int y = 0; y < bh; ++y) {
    for (int x = 0; x < bw; ++x) {
      const int v = glyph.coverage[static_cast<size_t>(y) * glyph.pitch + x];
      alpha[static_cast<size_t>(y) * bw + x] =
          static_cast<uint8_t>(v >= platform::kGlyphCoverageLevels ? 255 : 4 * v);
    }
  }
  // Every write stays inside the glyph's own cell: its width on the row, and
  // the row's height, whatever the glyph's overhang or the base offset.
  const int row_top = page_row_ * line_height_;
  const RECT cell{page_x_, row_top, page_x_ + width, row_top + line_height_};
  const int gx = page_x_ + ox;
  const int gy = row_top + baseline_ - glyph.origin_y;
  WriteGlyph(alpha.data(), 1, bw, bh, gx, gy, cell);

  if (r > 0 && bw > 0 && bh > 0) {
    // A soft black copy of the glyph, r pixels down and to the right, with
    // the glyph over it.
    const int sw = bw + 2 * r;
    const int sh = bh + 2 * r;
    std::vector<uint8_t> shadow(static_cast<size_t>(sw) * sh, 0);
    BoxBlur(RECT{0, 0, bw, bh}, alpha.data(), bw, 1, shadow.data(), sw, 1, r);
    std::vector<uint8_t> composed(static_cast<size_t>(sw) * sh * 4, 0);
    for (int y = 0; y < sh; ++y) {
      for (int x = 0; x < sw; ++x) {
        const int ga = (x < bw && y < bh) ? alpha[static_cast<size_t>(y) * bw + x] : 0;
        const int sa = shadow[static_cast<size_t>(y) * sw + x];
        const int a = ga + Scale255(sa, 255 - ga);
        uint8_t* pixel = composed.data() + (static_cast<size_t>(y) * sw + x) * 4;
        if (a == 0) continue;
        pixel[0] = static_cast<uint8_t>(((colour_ >> 16) & 0xFF) * ga / a);
        pixel[1] = static_cast<uint8_t>(((colour_ >> 8) & 0xFF) * ga / a);
        pixel[2] = static_cast<uint8_t>((colour_ & 0xFF) * ga / a);
        pixel[3] = static_cast<uint8_t>(a);
      }
    }
    WriteGlyph(composed.data(), 4, sw, sh, gx, gy, cell);
  }

  // Ink that starts left of the origin keeps its place: the cell is drawn
  // that far left of the pen (the advance is the same).
  glyph_table_->AddGlyph(TableCode(c), GlyphRecord{page_index_ * rows_per_page_ + page_row_, page_x_, width,
                                                   glyph.advance - width, std::min(glyph.origin_x, 0)});
  page_x_ += glyph_gap_ + width;
  return true;
}

bool CSMImageText::LoadBitmapFontFromMemory(int font_id, std::span<const uint8_t> metrics) {
  font_id_ = font_id;
  if (metrics.empty()) return false;
  return ParseFontMetrics(metrics);
}

bool CSMImageText::LoadBuiltinFont() {
  return LoadBitmapFontFromMemory(kBuiltinFontId, LoadFontMetricsResource());
}

bool CSMImageText::ParseFontMetrics(std::span<const uint8_t> text) {
  BitmapFontMetrics metrics = ParseFontMetricsText(text);
  if (metrics.table == nullptr) return true;
  line_height_ = metrics.line_height;
  end_adjust_ = metrics.end_adjust;
  letter_spacing_ = metrics.letter_spacing;
  space_width_ = metrics.space_width;
  space_measured_ = true;
  glyph_gap_ = metrics.glyph_gap;
  glyph_table_ = std::move(metrics.table);
  ForgetByteGlyphs();
  return true;
}

// --- Glyphs and advances ------------------------------------------------------

int CSMImageText::space_width() const {
  if (!space_measured_) {
    space_measured_ = true;
    space_width_ = (face_ != nullptr ? face_->Advance(' ') : 0) + 2 * outline_width_;
  }
  return space_width_;
}

CSMImageText::Glyph CSMImageText::Lookup(uint8_t c, uint8_t next) {
  if (glyph_table_ == nullptr) return Glyph{};
  if (face_ != nullptr) return TrueTypeGlyph(c);
  GlyphLookup found;
  if (!glyph_table_->FindGlyph(TableCode(c), TableCode(next), &found)) return Glyph{};
  return Glyph{true, found.row, found.x, found.width, found.adjustment, found.left};
}

const CSMImageText::Glyph& CSMImageText::FindTrueTypeGlyph(uint8_t c) {
  Glyph& glyph = byte_glyphs_[c];
  byte_glyph_known_[c] = true;
  glyph = Glyph{};
  if (SignedCode(c) <= 32) return glyph;
  // The next character does not matter: records carry no kerning pairs.
  GlyphLookup found;
  if (!glyph_table_->FindGlyph(TableCode(c), 0, &found)) {
    CacheGlyph(c);
    if (!glyph_table_->FindGlyph(TableCode(c), 0, &found)) return glyph;
  }
  if (found.width > 0) glyph = Glyph{true, found.row, found.x, found.width, found.adjustment, found.left};
  return glyph;
}

int CSMImageText::Advance(const char* text, int i, int x, bool tab_stops) {
  const uint8_t c = static_cast<uint8_t>(text[i]);
  if (c == ' ') {
    int advance = space_width();
    if (i > 0) {
      // The kerning of the pair around the blank. A TrueType letter whose
      // ink reaches past its advance ("f" in a book face) would take that
      // overhang off the blank after it and join the words: a blank is never
      // narrower than the font's space.
      const uint8_t before = static_cast<uint8_t>(text[i - 1]);
      if (face_ == nullptr) {
        const Glyph glyph = Lookup(before, static_cast<uint8_t>(text[i + 1]));
        if (glyph.found) advance += glyph.adjustment;
      } else if (SignedCode(before) > 32) {
        const Glyph glyph = Lookup(before, static_cast<uint8_t>(text[i + 1]));
        if (glyph.found) advance += std::max(glyph.adjustment, 0);
      }
    }
    return advance;
  }
  if (c == '\t' && tab_stops) return GetTabAdvance(text + i + 1, x);
  const Glyph glyph = Lookup(c, static_cast<uint8_t>(text[i + 1]));
  return LetterAdvance(glyph);
}

int CSMImageText::MeasureRange(const char* text, int end) {
  if (end > kMaxTextLength) return 0;
  int sum = 0;
  if (face_ != nullptr && glyph_table_ != nullptr) {
    // Advance for a TrueType font, the letters straight from the kept glyphs.
    for (int i = 0; i < end; ++i) {
      const uint8_t c = static_cast<uint8_t>(text[i]);
      if (c == ' ' || c == '\t') {
        sum += Advance(text, i, sum);
      } else {
        sum += LetterAdvance(TrueTypeGlyph(c));
      }
    }
  } else {
    for (int i = 0; i < end; ++i) sum += Advance(text, i, sum);
  }
  return sum - letter_spacing_ - end_adjust_;
}

// --- Measuring ----------------------------------------------------------------

int CSMImageText::MeasureText(const char* text, char stop) {
  if (text == nullptr || text[0] == 0) return 0;
  // Up to the zero, the stop or one past the limit (MeasureRange answers 0 then).
  size_t end = strnlen(text, kMaxTextLength + 1);
  if (stop != 0) {
    if (const void* found = std::memchr(text, stop, end)) end = static_cast<const char*>(found) - text;
  }
  return MeasureRange(text, static_cast<int>(end));
}

int CSMImageText::MeasureMultilineWidth(const char* text) {
  if (text == nullptr) return 0;
  int widest = 0;
  ForEachTrimmedLine(
      text, [&](const std::string& line, int) { widest = std::max(widest, MeasureText(line.c_str())); });
  return widest;
}

int CSMImageText::MeasureMultilineHeight(const char* text, int line_spacing) const {
  const int newlines =
      text == nullptr ? 0 : static_cast<int>(std::count(text, text + std::strlen(text), '\n'));
  return newlines * line_spacing + line_height_;
}

int CSMImageText::FitChars(const char* text, int width) {
  if (text == nullptr) return 0;
  int x = 0;
  int count = 0;
  while (text[count] != 0 && count <= kMaxTextLength) {
    const int advance = Advance(text, count, x);
    if (x + advance > width) break;
    x += advance;
    ++count;
  }
  return count;
}

const int* CSMImageText::GetCharAdvances(const char* text, int* count) {
  *count = 0;
  if (text == nullptr || text[0] == 0) return advance_buffer_.data();
  const size_t length = strnlen(text, kMaxTextLength + 1);
  if (length > static_cast<size_t>(kMaxTextLength)) return nullptr;
  if (advance_buffer_.size() < length) advance_buffer_.resize(length);
  // A tab is taken like any other character here: it has no glyph.
  for (size_t i = 0; i < length; ++i) advance_buffer_[i] = Advance(text, static_cast<int>(i), 0, false);
  *count = static_cast<int>(length);
  return advance_buffer_.data();
}

bool CSMImageText::HasGlyph(char c) {
  const uint8_t code = static_cast<uint8_t>(c);
  if (SignedCode(code) < 32 || glyph_table_ == nullptr) return false;
  if (face_ == nullptr || code == ' ') return glyph_table_->Contains(TableCode(code), nullptr);
  bool known_missing = false;
  if (glyph_table_->Contains(TableCode(code), &known_missing)) return true;
  if (known_missing) return false;
  return CacheGlyph(code);
}

void CSMImageText::FilterSupportedChars(CSMString* text) {
  std::string kept;
  for (char c : text->view()) {
    if (HasGlyph(c)) kept += c;
  }
  *text = CSMString(std::string_view(kept));
}

int CSMImageText::GetTabAdvance(const char* text_after_tab, int x) {
  for (int i = 0; i < tab_count_; ++i) {
    const int position = tab_positions_[i];
    if (position <= x) continue;
    switch (tab_kinds_[i]) {
      case 0:
        return position - x;
      case 1:
        return position - MeasureTabCell(text_after_tab) / 2 - x;
      case 2:
        return position - x - MeasureTabCell(text_after_tab);
      default:
        break;
    }
  }
  return 0;
}

int CSMImageText::MeasureTabCell(const char* text) {
  if (text == nullptr || text[0] == 0) return 0;
  int end = 0;
  while (text[end] != 0 && text[end] != '\t' && text[end] != '\r' && text[end] != '\n' &&
         end <= kMaxTextLength) {
    ++end;
  }
  return MeasureRange(text, end);
}

POINT CSMImageText::AlignmentOffset(int lines, int alignment, const char* text, int line_spacing) {
  int horizontal;
  int vertical;
  Anchors(alignment, &horizontal, &vertical);
  POINT start;
  if (horizontal == 1) start.x = -(MeasureText(text) / 2);
  if (horizontal == 2) start.x = -MeasureText(text);
  const int h = line_height_;
  const int s = line_spacing;
  const int n = lines;
  // The block formulas for several lines are the ones the game's layouts
  // were made with (they are not half and all of the block's height).
  if (vertical == 1) start.y = n <= 1 ? -(h * n / 2) : -(((h + s) / 2 + (s - 1) * n) / 2);
  if (vertical == 2) start.y = n <= 1 ? -(h * n) : -((h + s) / 2) - (s - 1) * n;
  return start;
}

// --- Drawing ------------------------------------------------------------------

void CSMImageText::DrawGlyph(CSMTextCanvas* layer, const CSMMatrix3& transform, float x, float y,
                             const Glyph& glyph, int alpha) {
  if (layer == nullptr && target_image_ == nullptr) return;
  // A translation by (x, y), then the caller's transform.
  CSMMatrix3 placed = transform;
  placed.m[2] = transform.m[0] * x + transform.m[1] * y + transform.m[2];
  placed.m[5] = transform.m[3] * x + transform.m[4] * y + transform.m[5];
  const int h = line_height_;
  if (face_ == nullptr) {
    const RECT source{glyph.x, glyph.row * h, glyph.x + glyph.width - glyph_gap_, (glyph.row + 1) * h};
    if (target_image_ == nullptr) {
      layer->DrawTextImageById(font_id_, source, placed, alpha);
    } else if (CSMImage* image = images_ != nullptr ? images_->GetImage(font_id_) : nullptr) {
      DrawImageOntoImage(*target_image_, *image, &source, &placed, alpha);
    }
    return;
  }
  const size_t page = static_cast<size_t>(glyph.row / rows_per_page_);
  if (page >= glyph_pages_.size() || glyph_pages_[page]->pixels_ == nullptr) return;
  const int row = glyph.row % rows_per_page_;
  const RECT source{glyph.x, row * h, std::min(glyph.x + glyph.width, static_cast<int>(kPageWidth)),
                    row * h + h};
  if (target_image_ == nullptr) {
    layer->DrawTextImage(glyph_pages_[page].get(), source, placed, alpha);
  } else {
    DrawImageOntoImage(*target_image_, *glyph_pages_[page], &source, &placed, alpha);
  }
}

void CSMImageText::DrawText(CSMTextCanvas* layer, int x, int y, int alignment, const char* text,
                            int max_width, int alpha) {
  CSMMatrix3 transform;
  transform.Translate(static_cast<float>(x), static_cast<float>(y));
  DrawTextEx(1, layer, transform, alignment, text, max_width, alpha, 0, 0);
}

void CSMImageText::DrawTextWithMatrix(CSMTextCanvas* layer, const CSMMatrix3& transform, int alignment,
                                      const char* text, int alpha) {
  DrawTextEx(1, layer, transform, alignment, text, -1, alpha, 0, 0);
}

int CSMImageText::DrawTextEx(int lines, CSMTextCanvas* layer, const CSMMatrix3& transform, int alignment,
                             const char* text, int max_width, int alpha, int y_offset, int line_spacing) {
  if (text == nullptr || text[0] == 0) return 0;
  const POINT start = AlignmentOffset(lines, alignment, text, line_spacing);
  int x = start.x;
  int i = 0;
  for (; text[i] != 0 && i <= kMaxTextLength; ++i) {
    const uint8_t c = static_cast<uint8_t>(text[i]);
    const int advance = Advance(text, i, x);
    if (c != ' ' && c != '\t') {
      const Glyph glyph = Lookup(c, static_cast<uint8_t>(text[i + 1]));
      if (glyph.found) {
        if (max_width != -1 && x + advance > max_width) return i;
        DrawGlyph(layer, transform, static_cast<float>(x + glyph.left), static_cast<float>(start.y + y_offset),
                  glyph, alpha);
      }
    }
    x += advance;
  }
  return i;
}

void CSMImageText::DrawMultilineText(const char* text, CSMTextCanvas* layer, const CSMMatrix3& transform,
                                     int alignment, int line_spacing, int alpha) {
  if (text == nullptr) return;
  const int lines = static_cast<int>(std::count(text, text + std::strlen(text), '\n')) + 1;
  ForEachTrimmedLine(text, [&](const std::string& line, int k) {
    DrawTextEx(lines, layer, transform, alignment, line.c_str(), -1, alpha, k * line_spacing, line_spacing);
  });
}

void CSMImageText::DrawMultilineTextAt(CSMTextCanvas* layer, int x, int alignment, const char* text,
                                       int line_spacing) {
  CSMMatrix3 transform;
  transform.Translate(static_cast<float>(x), 0.0f);
  DrawMultilineText(text, layer, transform, alignment, line_spacing, 255);
}

bool CSMImageText::NextWrappedLine(const char* text, int* start, int width, int* length,
                                   bool* ended_by_newline) {
  *length = 0;
  *ended_by_newline = false;
  // A negative width fits nothing: wrapping ends rather than stepping back.
  if (text == nullptr || width < 0) {
    *length = -1;
    return false;
  }
  int pos = *start;
  while (text[pos] == ' ') ++pos;
  *start = pos;
  if (text[pos] == 0) return false;
  int x = 0;
  int count = 0;
  int break_at = -1;
  while (true) {
    const char c = text[pos + count];
    if (c == 0 || c == '\n') {
      *length = count;
      *ended_by_newline = c == '\n';
      return true;
    }
    if (count > 0) {
      const char before = text[pos + count - 1];
      if ((c == ' ' && before != ' ') || before == ':' || before == ';') break_at = count;
    }
    x += Advance(text, pos + count, x);
    ++count;
    if (count > kMaxTextLength) return false;
    if (x > width) {
      *length = break_at >= 0 ? break_at : count - 1;
      // Not even the first character fits: no line can be made, so wrapping
      // ends instead of producing empty lines for ever.
      return *length > 0;
    }
  }
}

int CSMImageText::DrawWrappedText(CSMTextCanvas* layer, const CSMMatrix3& transform, int alignment,
                                  const char* text, int line_spacing, int width, int height, int alpha) {
  int start = 0;
  int y = 0;
  int lines = 0;
  int length = 0;
  bool ended_by_newline = false;
  while (NextWrappedLine(text, &start, width, &length, &ended_by_newline) && y <= height) {
    if (length > 0) {
      const std::string line(text + start, static_cast<size_t>(length));
      // n = 0: every line aligns horizontally only.
      DrawTextEx(0, layer, transform, alignment, line.c_str(), width + 1, alpha, y, line_spacing);
    }
    start += length + (ended_by_newline ? 1 : 0);
    ++lines;
    y += line_spacing;
  }
  return lines;
}
