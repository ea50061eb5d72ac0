/*
 * Turns string-table text into a map from id to CP1252 string, one line at a time, skipping
 * malformed lines without reporting them.
 */
#include "platform/program_resources.h"

#include <cstdlib>

#include "platform/text_encoding.h"

namespace platform {
namespace {

// A backslash before any character but n or t yields that character; one that ends the text is
// kept.
std::string Unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      char next = text[++i];
      out.push_back(next == 'n' ? '\n' : next == 't' ? '\t' : next);
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace

std::map<int, std::string> ParseStringTable(std::string_view text) {
  std::map<int, std::string> table;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // Without a final newline, end is text.size(), so this steps past it and ends the loop.
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    size_t tab = line.find('\t');
    if (tab == std::string_view::npos || tab == 0) continue;
    std::string number(line.substr(0, tab));
    char* number_end = nullptr;
    long id = std::strtol(number.c_str(), &number_end, 10);
    // Trailing characters reject the line, as in "12x".
    if (*number_end != '\0' || id < 1 || id > 0xFFFF) continue;
    // A repeated id replaces the earlier entry.
    table[static_cast<int>(id)] = Utf8ToCp1252(Unescape(line.substr(tab + 1)));
  }
  return table;
}

}  // namespace platform
