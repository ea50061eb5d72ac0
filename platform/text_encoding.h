// CP1252 <-> UTF-8 at the platform boundary (window title, text input,
// clipboard, message boxes, glyph lookup). Inside the engine text is CP1252.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The Unicode code point of a CP1252 byte (bytes CP1252 leaves undefined map
// to the same C1 code point, as Windows does).
char32_t Cp1252ToUnicode(uint8_t byte);
// The CP1252 byte of a code point, or '?' when CP1252 has none.
uint8_t UnicodeToCp1252(char32_t code_point);

std::string Cp1252ToUtf8(std::string_view text);
// Invalid UTF-8 sequences and characters outside CP1252 become '?'.
std::string Utf8ToCp1252(std::string_view text);

// Whether a CP1252 byte is a letter or a digit (the ASCII ones and the
// letters of the upper half).
bool IsCp1252AlphaNumeric(uint8_t byte);

}  // namespace platform
