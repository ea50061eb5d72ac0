// Readers of attribute values shared by every document class: numbers,
// booleans, colours and ranges. Each returns false and leaves its outputs
// as they were when the attribute is absent (or has no value); a malformed
// number reads as far as it can be read (0 when nothing can): as strtol
// (base 10) and atof read it in the "C" locale, whatever the locale is.
// Numbers keep 32-bit results, as the data was written for.
#pragma once

#include <cstdint>

#include "runtime/xml/xml_node.h"

// An engine colour, 0xAABBGGRR, from a layer-file text:
// - "r,g,b" (each decimal, or hexadecimal after an x) gives 0x00BBGGRR;
// - one hexadecimal number ("FF00FF", "0x80FFFFFF") is the colour as it
//   stands, all 32 bits of it;
// - an empty text, or an empty part, gives 0xFFFFFFFF (which is also opaque
//   white: the data never tells them apart).
uint32_t ParseColorValue(const char* text);

// How the readers read a value: a decimal number as strtol reads it,
// saturating at the int range; a number as atof reads it; "true" or
// "false" (false and nothing written for any other text).
int32_t XMLParseInt(const char* text);
float XMLParseFloat(const char* text);
bool XMLParseBool(const char* text, bool& value);

// The same readings of a value already found (CSMXMLNode::GetAttributes):
// null is an absent attribute, which returns false and writes nothing.
inline bool XMLReadInt(const char* text, int32_t& value) {
  if (text == nullptr) return false;
  value = XMLParseInt(text);
  return true;
}
inline bool XMLReadFloat(const char* text, float& value) {
  if (text == nullptr) return false;
  value = XMLParseFloat(text);
  return true;
}
inline bool XMLReadBool(const char* text, bool& value) {
  return text != nullptr && XMLParseBool(text, value);
}

bool XMLGetIntAttribute(const CSMXMLNode& node, const char* name, int32_t& value);
// The same saturated into [low, high].
inline bool XMLReadIntInRange(const char* text, int32_t& value, int32_t low, int32_t high) {
  if (text == nullptr) return false;
  const int32_t read = XMLParseInt(text);
  value = read < low ? low : read > high ? high : read;
  return true;
}
bool XMLGetIntAttributeInRange(const CSMXMLNode& node, const char* name, int32_t& value, int32_t low,
                               int32_t high);
// A position, offset or size (plus or minus kFileCoordinateLimit), a count
// of cells, rows or columns (0 to kFileCountLimit) and a time in ms (plus or
// minus kFileTimeLimit); runtime/core/file_limits.h says why.
bool XMLGetCoordinateAttribute(const CSMXMLNode& node, const char* name, int32_t& value);
bool XMLGetCountAttribute(const CSMXMLNode& node, const char* name, int32_t& value);
bool XMLGetTimeAttribute(const CSMXMLNode& node, const char* name, int32_t& value);
bool XMLGetFloatAttribute(const CSMXMLNode& node, const char* name, float& value);
// "true" or "false" without regard to case; any other text answers false
// and writes nothing.
bool XMLGetBoolAttribute(const CSMXMLNode& node, const char* name, bool& value);
// The attribute "Color", through ParseColorValue.
bool XMLGetColorAttribute(const CSMXMLNode& node, uint32_t& color);
// "a~b", or "a" for a range of one value.
bool XMLGetIntRangeAttribute(const CSMXMLNode& node, const char* name, int32_t& low, int32_t& high);
// Both ends of a range saturated into [low, high].
inline void XMLSaturateRange(int32_t& first, int32_t& second, int32_t low, int32_t high) {
  first = first < low ? low : first > high ? high : first;
  second = second < low ? low : second > high ? high : second;
}
bool XMLGetIntPairAttribute(const CSMXMLNode& node, const char* name, int32_t* first, int32_t* second);
bool XMLGetFloatRangeAttribute(const CSMXMLNode& node, const char* name, float& low, float& high);
// The attribute "Color" as "a~b" or "a", plain hexadecimal numbers (not the
// "r,g,b" form).
bool XMLGetColorRangeAttribute(const CSMXMLNode& node, uint32_t& low, uint32_t& high);
