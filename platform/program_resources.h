// The program's own resources: the string table, the icon, cursors, a few
// images, the bitmap-font metrics and the click sound, embedded by the build.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class ProgramResources {
 public:
  virtual ~ProgramResources() = default;
  // The bytes of resource (type, id), or an empty span when there is none.
  virtual std::span<const uint8_t> Find(std::string_view type, int id) = 0;
  // The string-table entry `id` in CP1252; false (and `out` empty) when
  // the table has no such entry.
  virtual bool LoadString(int id, std::string* out) = 0;
};

// Parses a string table: lines "ID<tab>text" (UTF-8, converted to CP1252);
// "\n", "\t" and "\\" are escapes; lines starting with '#' are comments.
std::map<int, std::string> ParseStringTable(std::string_view text);

}  // namespace platform
