/*
 * Converts text between CP1252 and UTF-8 one character at a time, with a Unicode code point as the
 * step between. Both directions share one table for the bytes 0x80 to 0x9F, indexed one way and
 * searched the other.
 */
#include "platform/text_encoding.h"

namespace platform {
namespace {

// Code points of the bytes 0x80..0x9F; the rest of CP1252 equals Latin-1.
constexpr char32_t kHighControls[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Packs a code point into one to four bytes, six bits in each continuation byte: 0x20AC becomes E2
// 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

char32_t Cp1252ToUnicode(uint8_t byte) {
  if (byte >= 0x80 && byte < 0xA0) return kHighControls[byte - 0x80];
  return byte;
}

uint8_t UnicodeToCp1252(char32_t c) {
  // Code points 0x80 to 0x9F must go through the table: U+0081 stands there and keeps its byte,
  // but U+0080 does not and becomes '?', as byte 0x80 belongs to U+20AC.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<uint8_t>(c);
  for (int i = 0; i < 32; ++i) {
    if (kHighControls[i] == c) return static_cast<uint8_t>(0x80 + i);
  }
  return '?';
}

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) AppendUtf8(out, Cp1252ToUnicode(static_cast<uint8_t>(ch)));
  return out;
}

std::string Utf8ToCp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    uint8_t lead = static_cast<uint8_t>(text[i]);
    // The lead byte tells how many continuation bytes follow; -1 marks a stray continuation byte
    // or a lead from 0xF8 up.
    int extra = lead < 0x80           ? 0
                : (lead >> 5) == 0x6  ? 1
                : (lead >> 4) == 0xE  ? 2
                : (lead >> 3) == 0x1E ? 3
                                      : -1;
    if (extra < 0) {
      out.push_back('?');
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the lead: 0x1F, 0x0F or 0x07 for one, two or three
    // further bytes.
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    bool valid = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= text.size() || (static_cast<uint8_t>(text[i + k]) & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      c = (c << 6) | (static_cast<uint8_t>(text[i + k]) & 0x3F);
    }
    if (!valid) {
      out.push_back('?');
      // Only the lead is passed over, so the next byte is looked at afresh: C3 41 gives ?A, and a
      // text cut off after E2 82 gives two question marks.
      ++i;
      continue;
    }
    out.push_back(static_cast<char>(UnicodeToCp1252(c)));
    i += extra + 1;
  }
  return out;
}

bool IsCp1252AlphaNumeric(uint8_t byte) {
  if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')) return true;
  // Latin-1 letters (without the multiplication and division signs) and
  // the extra letters CP1252 puts among its punctuation.
  if (byte >= 0xC0 && byte != 0xD7 && byte != 0xF7) return true;
  // The bytes up to 0x9F are letters by the table above, such as 0x83 for U+0192; the last three
  // are the ordinal signs and the micro sign, which Latin-1 places below 0xC0.
  return byte == 0x83 || byte == 0x8A || byte == 0x8C || byte == 0x8E || byte == 0x9A || byte == 0x9C ||
         byte == 0x9E || byte == 0x9F || byte == 0xAA || byte == 0xB5 || byte == 0xBA;
}

}  // namespace platform
