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

// The resources the build embedded.
class EmbeddedProgramResources : public ProgramResources {
 public:
  EmbeddedProgramResources();
  std::span<const uint8_t> Find(std::string_view type, int id) override;
  bool LoadString(int id, std::string* out) override;

 protected:
  std::map<int, std::string> strings_;
};

// The embedded resources with entries a test puts over them.
class HeadlessProgramResources : public EmbeddedProgramResources {
 public:
  std::span<const uint8_t> Find(std::string_view type, int id) override;
  void SetString(int id, std::string text) { strings_[id] = std::move(text); }
  void RemoveString(int id) { strings_.erase(id); }
  void SetResource(std::string type, int id, std::vector<uint8_t> bytes) {
    extra_[{std::move(type), id}] = std::move(bytes);
  }

 private:
  std::map<std::pair<std::string, int>, std::vector<uint8_t>> extra_;
};

}  // namespace platform
