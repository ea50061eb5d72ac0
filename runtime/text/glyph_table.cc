/*
 * Finds a character's place, width and spacing adjustment in a bitmap font. A table works in one
 * of two forms, chosen by has_ranges_: ranges of consecutive characters with kerning pairs, or
 * single glyph records added through AddGlyph. ParseFontMetricsText builds the first form from
 * text lines, where an H line creates the table, S lines add ranges and K lines add kerning to
 * ranges already there, so their order matters. FindGlyph and Contains answer for both forms.
 */
#include "runtime/text/glyph_table.h"

#include <climits>

#include "platform/program_resources.h"
#include "platform/service.h"

namespace {

constexpr int kMetricsResourceId = 54;

int DigitValue(char ch, int base) {
  int value;
  if (ch >= '0' && ch <= '9') {
    value = ch - '0';
  } else if (ch >= 'a' && ch <= 'f') {
    value = ch - 'a' + 10;
  } else if (ch >= 'A' && ch <= 'F') {
    value = ch - 'A' + 10;
  } else {
    return -1;
  }
  return value < base ? value : -1;
}

// One value of a metrics line: hexadecimal after an "x" or "X", else
// decimal with an optional sign; read as far as it is a number, saturating
// at the 32-bit range (an empty value is 0).
int ParseValue(std::string_view value) {
  // An x anywhere makes the value hexadecimal, and reading starts after it: "0x1F" gives 31.
  // Whatever stands before the x, a sign included, is ignored.
  size_t pos = value.find_first_of("xX");
  int base = 16;
  bool negative = false;
  if (pos == std::string_view::npos) {
    base = 10;
    pos = 0;
    while (pos < value.size() && (value[pos] == ' ' || value[pos] == '\t')) ++pos;
    if (pos < value.size() && (value[pos] == '-' || value[pos] == '+')) negative = value[pos++] == '-';
  } else {
    ++pos;
  }
  int64_t result = 0;
  for (; pos < value.size(); ++pos) {
    const int digit = DigitValue(value[pos], base);
    if (digit < 0) break;
    result = result * base + digit;
    // Stopping at one above INT_MAX keeps the next multiplication within 64 bits and still lets
    // "-2147483648" come out exactly. Without a minus sign the same digits are lowered to
    // 2147483647 below.
    if (result > static_cast<int64_t>(INT_MAX) + 1) result = static_cast<int64_t>(INT_MAX) + 1;
  }
  if (negative) result = -result;
  if (result > INT_MAX) result = INT_MAX;
  return static_cast<int>(result);
}

// The comma-separated values of a line from its third character on.
std::vector<int> ParseValues(std::string_view line) {
  std::vector<int> values;
  // Skips the line's letter and the separator after it: "S,65,10" gives 65 and 10. A line with
  // nothing more still gives one value, 0, so callers may read values[0] unchecked.
  std::string_view rest = line.size() > 2 ? line.substr(2) : std::string_view();
  while (true) {
    const size_t comma = rest.find(',');
    values.push_back(ParseValue(rest.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return values;
}

}  // namespace

// The capacity must not be negative. ParseRangeLine accepts no ranges beyond it, so the reserved
// vector does not reallocate as they are added.
CSMGlyphTable::CSMGlyphTable(int range_capacity) : range_capacity_(range_capacity), has_ranges_(true) {
  ranges_.reserve(static_cast<size_t>(range_capacity));
}

const GlyphRange* CSMGlyphTable::RangeOf(uint16_t c, int* index) const {
  for (size_t i = 0; i < ranges_.size(); ++i) {
    const GlyphRange& range = ranges_[i];
    // The sum is computed as int, so a range reaching the top of the 16-bit characters does not
    // wrap. Where ranges overlap, the first one wins.
    if (range.first_char <= c && c < range.first_char + range.count) {
      if (index != nullptr) *index = static_cast<int>(i);
      return &range;
    }
  }
  return nullptr;
}

GlyphRange* CSMGlyphTable::RangeOf(uint16_t c) {
  return const_cast<GlyphRange*>(static_cast<const CSMGlyphTable*>(this)->RangeOf(c, nullptr));
}

bool CSMGlyphTable::FindGlyph(uint16_t c, uint16_t n, GlyphLookup* out) const {
  if (has_ranges_) {
    int index = 0;
    const GlyphRange* range = RangeOf(c, &index);
    if (range == nullptr) return false;
    const int offset = c - range->first_char;
    // A range's index is its row, so the order in which ranges are added decides the rows.
    out->row = index;
    out->x = range->positions[offset];
    out->width = range->widths[offset];
    out->adjustment = 0;
    // Kerning applies to the pair of c and the following character n; 0 and a space get none. The
    // first matching pair counts.
    if (n != 0 && n != ' ') {
      for (const KerningPair& pair : range->kerning[offset]) {
        if (pair.second == n) {
          out->adjustment = pair.adjustment;
          break;
        }
      }
    }
    return true;
  }
  const GlyphRecord* record = Record(c);
  if (record == nullptr) return false;
  *out = {record->row, record->x, record->width, record->adjustment, record->left};
  return true;
}

// A space counts as contained even where FindGlyph has no entry for it. A record without a
// positive width sets known_missing, which tells a character recorded as having no glyph from one
// not recorded yet.
bool CSMGlyphTable::Contains(uint16_t c, bool* known_missing) const {
  if (known_missing != nullptr) *known_missing = false;
  if (c == ' ') return true;
  if (has_ranges_) return RangeOf(c, nullptr) != nullptr;
  const GlyphRecord* record = Record(c);
  if (record == nullptr) return false;
  if (record->width > 0) return true;
  if (known_missing != nullptr) *known_missing = true;
  return false;
}

const GlyphRecord* CSMGlyphTable::Record(uint16_t c) const {
  if (c < low_records_.size()) return low_present_[c] ? &low_records_[c] : nullptr;
  auto it = records_.find(c);
  return it == records_.end() ? nullptr : &it->second;
}

// The first record of a character stays, since emplace also leaves an existing entry unchanged.
void CSMGlyphTable::AddGlyph(uint16_t c, const GlyphRecord& record) {
  if (c >= low_records_.size()) {
    records_.emplace(c, record);
  } else if (!low_present_[c]) {
    low_records_[c] = record;
    low_present_[c] = true;
  }
}

void CSMGlyphTable::ParseRangeLine(std::string_view line) {
  if (static_cast<int>(ranges_.size()) >= range_capacity_) return;
  const std::vector<int> values = ParseValues(line);
  // The first value is the first character and the rest are widths. "S,65,10,12,8" covers 65 to 67
  // with positions 0, 10 and 22. A line without widths adds a range that matches no character but
  // still takes up a row.
  const int count = static_cast<int>(values.size()) - 1;
  if (count > kMaxRangeWidths) return;
  GlyphRange range;
  range.first_char = static_cast<uint16_t>(values[0]);
  range.count = count;
  range.positions.resize(count);
  range.widths.resize(count);
  range.kerning.resize(count);
  int position = 0;
  for (int i = 0; i < count; ++i) {
    range.positions[i] = position;
    range.widths[i] = values[i + 1];
    // Widths come from outside; keep the running sum in range.
    const int64_t next = static_cast<int64_t>(position) + values[i + 1];
    position = next > INT_MAX ? INT_MAX : next < INT_MIN ? INT_MIN : static_cast<int>(next);
  }
  ranges_.push_back(std::move(range));
}

bool CSMGlyphTable::ParseKerningLine(std::string_view line) {
  const std::vector<int> values = ParseValues(line);
  const uint16_t first = static_cast<uint16_t>(values[0]);
  GlyphRange* range = RangeOf(first);
  if (range == nullptr) return false;
  std::vector<KerningPair>& pairs = range->kerning[first - range->first_char];
  // Values after the first come in pairs: "K,65,86,-2,87,-1" sets -2 before 86 and -1 before 87. A
  // last value without a partner is ignored.
  for (size_t i = 1; i + 1 < values.size(); i += 2) {
    pairs.push_back({static_cast<uint16_t>(values[i]), values[i + 1]});
  }
  return true;
}

// Takes a whole run of line breaks at once, so "\r\n" counts as one break and blank lines between
// others disappear. An empty line comes out only when the text begins with a break. The line
// points into the text, which must outlive it.
bool ReadTextLine(std::span<const uint8_t> text, size_t* position, std::string_view* line) {
  size_t pos = *position;
  if (pos >= text.size()) return false;
  const size_t start = pos;
  while (pos < text.size() && text[pos] != '\r' && text[pos] != '\n') ++pos;
  *line = std::string_view(reinterpret_cast<const char*>(text.data()) + start, pos - start);
  while (pos < text.size() && (text[pos] == '\r' || text[pos] == '\n')) ++pos;
  *position = pos;
  return true;
}

BitmapFontMetrics ParseFontMetricsText(std::span<const uint8_t> text) {
  BitmapFontMetrics metrics;
  size_t position = 0;
  std::string_view line;
  while (ReadTextLine(text, &position, &line)) {
    if (line.empty()) continue;
    if (line[0] == 'H') {
      if (metrics.table != nullptr) continue;
      std::vector<int> values = ParseValues(line);
      // Missing header values become 0 and extra ones are dropped, so the six reads below stay in
      // bounds.
      values.resize(6, 0);
      // A header with a range count out of bounds is passed over. The table stays null, and a
      // later H line can still create it.
      if (values[4] < 0 || values[4] > CSMGlyphTable::kMaxRanges) continue;
      metrics.line_height = values[0];
      metrics.end_adjust = values[1];
      metrics.letter_spacing = values[2];
      metrics.space_width = values[3];
      metrics.glyph_gap = values[5];
      metrics.table = std::make_unique<CSMGlyphTable>(values[4]);
    } else if (metrics.table == nullptr) {
      continue;
    } else if (line[0] == 'S') {
      metrics.table->ParseRangeLine(line);
    } else if (line[0] == 'K') {
      metrics.table->ParseKerningLine(line);
    }
  }
  return metrics;
}

// Without program resources the result is empty, and ParseFontMetricsText turns empty text into
// metrics with a null table.
std::span<const uint8_t> LoadFontMetricsResource() {
  platform::ProgramResources* resources = platform::Find<platform::ProgramResources>();
  if (resources == nullptr) return {};
  return resources->Find("TXT", kMetricsResourceId);
}
