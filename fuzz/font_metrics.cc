// The bitmap-font metrics reader on arbitrary text, with every lookup the
// fonts make afterwards.
#include <cstddef>
#include <cstdint>

#include "runtime/text/glyph_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BitmapFontMetrics metrics = ParseFontMetricsText({data, size});
  if (metrics.table == nullptr) return 0;
  GlyphLookup found;
  for (int c = 0; c < 256; ++c) {
    metrics.table->FindGlyph(static_cast<uint16_t>(c), static_cast<uint16_t>((c * 7) & 0xFF), &found);
    metrics.table->Contains(static_cast<uint16_t>(c), nullptr);
  }
  return 0;
}
