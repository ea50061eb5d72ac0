#include "runtime/xml/xml_attributes.h"

#include <cstdlib>
#include <cstring>

#include "runtime/core/file_limits.h"
#include "runtime/core/string.h"

namespace {

// Blanks as strtol and strtod skip them in the "C" locale.
bool IsBlank(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// Far outside every range the readers keep: a number that reaches it is
// clamped like any other too large one.
constexpr int64_t kIntegerCap = int64_t{1} << 40;

// A whole number read as strtoll reads it in base 10 or 16 (blanks, a sign,
// for base 16 an optional 0x, then digits up to the first other character;
// 0 when there are none), but without locale calls. Values beyond
// kIntegerCap stop growing there, which the callers' clamping cannot tell
// from strtoll's own saturation.
int64_t ReadInteger(const char* p, int base) {
  while (IsBlank(*p)) ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  if (base == 16 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) p += 2;
  int64_t value = 0;
  for (;; ++p) {
    int digit;
    if (*p >= '0' && *p <= '9') {
      digit = *p - '0';
    } else if (base == 16 && ((*p | 0x20) >= 'a' && (*p | 0x20) <= 'f')) {
      digit = (*p | 0x20) - 'a' + 10;
    } else {
      break;
    }
    if (value < kIntegerCap) value = value * base + digit;
  }
  return negative ? -value : value;
}

// ReadInteger in base 10, the readers' common case, on its own.
int64_t ReadDecimal(const char* p) {
  while (IsBlank(*p)) ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  int64_t value = 0;
  for (unsigned digit; (digit = static_cast<unsigned char>(*p) - unsigned{'0'}) < 10; ++p) {
    value = value * 10 + digit;
    // Further digits only make it larger.
    if (value >= kIntegerCap) break;
  }
  return negative ? -value : value;
}

// strtol with a 32-bit long: decimal numbers saturate at the int range.
int32_t DecimalInt32(const char* text) {
  int64_t value = ReadDecimal(text);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// A hexadecimal colour number: all 32 bits count ("FFFFFFFF" is
// 0xFFFFFFFF), larger numbers saturate there.
uint32_t HexColor32(const char* text) {
  int64_t value = ReadInteger(text, 16);
  if (value > static_cast<int64_t>(UINT32_MAX)) return UINT32_MAX;
  if (value < INT32_MIN) return static_cast<uint32_t>(INT32_MIN);
  return static_cast<uint32_t>(value);
}

// CSMString::ToInt of the part [start, end) of a text: base 16 after its
// first x, else base 10, saturating at the int range. The digits stop at the
// part's end by themselves (a comma or the text's end).
int32_t PartToInt(const char* start, const char* end) {
  int base = 10;
  for (const char* p = start; p < end; ++p) {
    if (*p == 'x' || *p == 'X') {
      start = p + 1;
      base = 16;
      break;
    }
  }
  int64_t value = ReadInteger(start, base);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// atof. The plain decimals of layer files ("1.5", "-20", "0.25") are read
// here exactly as strtod reads them: the digits as a whole number of at most
// 2^53 divided by a power of ten up to 10^22 are both exact doubles, and one
// division rounds correctly. Anything else (exponents, hexadecimal, inf and
// nan, long digit strings) goes to atof itself.
float FloatOf(const char* text) {
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const char* p = text;
  while (IsBlank(*p)) ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  uint64_t mantissa = 0;
  int digits = 0;
  int fraction = 0;
  for (; *p >= '0' && *p <= '9' && digits < 20; ++p, ++digits) mantissa = mantissa * 10 + (*p - '0');
  if (*p == '.') {
    for (++p; *p >= '0' && *p <= '9' && digits < 20; ++p, ++digits, ++fraction)
      mantissa = mantissa * 10 + (*p - '0');
  }
  const bool plain = digits > 0 && digits < 20 && mantissa <= (uint64_t{1} << 53) && fraction <= 22 &&
                     *p != 'e' && *p != 'E' && *p != 'x' && *p != 'X';
  if (!plain) return static_cast<float>(std::atof(text));
  double value = static_cast<double>(mantissa) / kPowersOfTen[fraction];
  return static_cast<float>(negative ? -value : value);
}

// The text after the tilde of "a~b", or null for a single value.
const char* SecondOfRange(const char* text) {
  const char* tilde = std::strchr(text, '~');
  return tilde ? tilde + 1 : nullptr;
}

}  // namespace

int32_t XMLParseInt(const char* text) {
  return DecimalInt32(text);
}

float XMLParseFloat(const char* text) {
  return FloatOf(text);
}

bool XMLParseBool(const char* text, bool& value) {
  if (XMLEqualsNoCase(text, "true")) {
    value = true;
    return true;
  }
  if (XMLEqualsNoCase(text, "false")) {
    value = false;
    return true;
  }
  return false;
}

uint32_t ParseColorValue(const char* text) {
  constexpr uint32_t kNoColor = 0xFFFFFFFF;
  if (text == nullptr || text[0] == 0) return kNoColor;
  if (std::strchr(text, ',') == nullptr) return HexColor32(text);
  // Red, green and blue as CSMString::Tokenize cuts them at the commas; an
  // empty one (also a missing one) gives no colour.
  uint32_t parts[3];
  const char* part = text;
  for (uint32_t& value : parts) {
    if (part == nullptr || *part == 0) return kNoColor;
    const char* comma = std::strchr(part, ',');
    const char* end = comma != nullptr ? comma : part + std::strlen(part);
    if (end == part) return kNoColor;
    value = static_cast<uint32_t>(PartToInt(part, end)) & 0xFF;
    part = comma != nullptr ? comma + 1 : nullptr;
  }
  return parts[2] << 16 | parts[1] << 8 | parts[0];
}

bool XMLGetIntAttribute(const CSMXMLNode& node, const char* name, int32_t& value) {
  return XMLReadInt(node.GetAttribute(name), value);
}

bool XMLGetIntAttributeInRange(const CSMXMLNode& node, const char* name, int32_t& value, int32_t low,
                               int32_t high) {
  return XMLReadIntInRange(node.GetAttribute(name), value, low, high);
}

bool XMLGetCoordinateAttribute(const CSMXMLNode& node, const char* name, int32_t& value) {
  return XMLGetIntAttributeInRange(node, name, value, -kFileCoordinateLimit, kFileCoordinateLimit);
}

bool XMLGetCountAttribute(const CSMXMLNode& node, const char* name, int32_t& value) {
  return XMLGetIntAttributeInRange(node, name, value, 0, kFileCountLimit);
}

bool XMLGetTimeAttribute(const CSMXMLNode& node, const char* name, int32_t& value) {
  return XMLGetIntAttributeInRange(node, name, value, -kFileTimeLimit, kFileTimeLimit);
}

bool XMLGetFloatAttribute(const CSMXMLNode& node, const char* name, float& value) {
  return XMLReadFloat(node.GetAttribute(name), value);
}

bool XMLGetBoolAttribute(const CSMXMLNode& node, const char* name, bool& value) {
  return XMLReadBool(node.GetAttribute(name), value);
}

bool XMLGetColorAttribute(const CSMXMLNode& node, uint32_t& color) {
  const char* text = node.GetAttribute("Color");
  if (text == nullptr) return false;
  color = ParseColorValue(text);
  return true;
}

bool XMLGetIntRangeAttribute(const CSMXMLNode& node, const char* name, int32_t& low, int32_t& high) {
  return XMLGetIntPairAttribute(node, name, &low, &high);
}

bool XMLGetIntPairAttribute(const CSMXMLNode& node, const char* name, int32_t* first, int32_t* second) {
  const char* text = node.GetAttribute(name);
  if (text == nullptr) return false;
  const char* rest = SecondOfRange(text);
  int32_t a = DecimalInt32(text);
  *first = a;
  *second = rest ? DecimalInt32(rest) : a;
  return true;
}

bool XMLGetFloatRangeAttribute(const CSMXMLNode& node, const char* name, float& low, float& high) {
  const char* text = node.GetAttribute(name);
  if (text == nullptr) return false;
  const char* rest = SecondOfRange(text);
  low = FloatOf(text);
  high = rest ? FloatOf(rest) : low;
  return true;
}

bool XMLGetColorRangeAttribute(const CSMXMLNode& node, uint32_t& low, uint32_t& high) {
  const char* text = node.GetAttribute("Color");
  if (text == nullptr) return false;
  const char* rest = SecondOfRange(text);
  low = HexColor32(text);
  high = rest ? HexColor32(rest) : low;
  return true;
}
