/*
 * Judges a web address by its length, its bytes, its scheme and the first character of its host;
 * the rest is not parsed.
 */
#include "platform/shell.h"

namespace platform {

namespace {

// Only the text is folded, so the prefix must be in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char ch = text[i];
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    if (ch != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool IsWebAddress(std::string_view address) {
  if (address.empty() || address.size() > kMaxWebAddressLength) return false;
  for (char ch : address) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte <= 0x20 || byte >= 0x7F) return false;
  }
  size_t host = 0;
  if (StartsWithNoCase(address, "http://")) {
    host = 7;
  } else if (StartsWithNoCase(address, "https://")) {
    host = 8;
  } else {
    return false;
  }
  return host < address.size() && address[host] != '/' && address[host] != '?' && address[host] != '#';
}

}  // namespace platform
