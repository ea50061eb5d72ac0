#include "runtime/xml/xml_attributes.h"

#include <cstdlib>
#include <cstring>

#include "runtime/core/string.h"

namespace {

// strtol with a 32-bit long: decimal numbers saturate at the int range.
int32_t DecimalInt32(const char* text) {
  long long value = std::strtoll(text, nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// A hexadecimal colour number: all 32 bits count ("FFFFFFFF" is
// 0xFFFFFFFF), larger numbers saturate there.
uint32_t HexColor32(const char* text) {
  long long value = std::strtoll(text, nullptr, 16);
  if (value > static_cast<long long>(UINT32_MAX)) return UINT32_MAX;
  if (value < INT32_MIN) return static_cast<uint32_t>(INT32_MIN);
  return static_cast<uint32_t>(value);
}

float FloatOf(const char* text) {
  return static_cast<float>(std::atof(text));
}

// The text after the tilde of "a~b", or null for a single value.
const char* SecondOfRange(const char* text) {
  const char* tilde = std::strchr(text, '~');
  return tilde ? tilde + 1 : nullptr;
}

}  // namespace

uint32_t ParseColorValue(const char* text) {
  constexpr uint32_t kNoColor = 0xFFFFFFFF;
  if (text == nullptr || text[0] == 0) return kNoColor;
  if (std::strchr(text, ',') == nullptr) return HexColor32(text);
  CSMString all(text);
  int pos = 0;
  CSMString red = all.Tokenize(',', pos);
  CSMString green = all.Tokenize(',', pos);
  CSMString blue = all.Tokenize(',', pos);
  if (red.IsEmpty() || green.IsEmpty() || blue.IsEmpty()) return kNoColor;
  return (static_cast<uint32_t>(blue.ToInt()) & 0xFF) << 16 |
         (static_cast<uint32_t>(green.ToInt()) & 0xFF) << 8 | (static_cast<uint32_t>(red.ToInt()) & 0xFF);
}

bool XMLGetIntAttribute(const CSMXMLNode& node, const char* name, int32_t& value) {
  const char* text = node.GetAttribute(name);
  if (text == nullptr) return false;
  value = DecimalInt32(text);
  return true;
}

bool XMLGetFloatAttribute(const CSMXMLNode& node, const char* name, float& value) {
  const char* text = node.GetAttribute(name);
  if (text == nullptr) return false;
  value = FloatOf(text);
  return true;
}

bool XMLGetBoolAttribute(const CSMXMLNode& node, const char* name, bool& value) {
  const char* text = node.GetAttribute(name);
  if (text == nullptr) return false;
  if (EqualsNoCase(text, "true")) {
    value = true;
    return true;
  }
  if (EqualsNoCase(text, "false")) {
    value = false;
    return true;
  }
  return false;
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
