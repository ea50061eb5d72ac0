#include "platform/program_resources.h"

#include <cstdlib>

#include "platform/embedded_resource.h"
#include "platform/text_encoding.h"

namespace platform {
namespace {

const EmbeddedResource* FindEmbedded(std::string_view type, int id) {
  for (const EmbeddedResource* entry = kEmbeddedResources; entry->type != nullptr; ++entry) {
    if (entry->id == id && type == entry->type) return entry;
  }
  return nullptr;
}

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
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    size_t tab = line.find('\t');
    if (tab == std::string_view::npos || tab == 0) continue;
    std::string number(line.substr(0, tab));
    char* number_end = nullptr;
    long id = std::strtol(number.c_str(), &number_end, 10);
    if (*number_end != '\0' || id < 1 || id > 0xFFFF) continue;
    table[static_cast<int>(id)] = Utf8ToCp1252(Unescape(line.substr(tab + 1)));
  }
  return table;
}

EmbeddedProgramResources::EmbeddedProgramResources() {
  if (const EmbeddedResource* table = FindEmbedded("STRINGS", 1)) {
    strings_ = ParseStringTable(std::string_view(reinterpret_cast<const char*>(table->data), table->size));
  }
}

std::span<const uint8_t> EmbeddedProgramResources::Find(std::string_view type, int id) {
  const EmbeddedResource* entry = FindEmbedded(type, id);
  if (entry == nullptr) return {};
  return {entry->data, entry->size};
}

bool EmbeddedProgramResources::LoadString(int id, std::string* out) {
  auto found = strings_.find(id);
  if (found == strings_.end()) {
    out->clear();
    return false;
  }
  *out = found->second;
  return true;
}

std::span<const uint8_t> HeadlessProgramResources::Find(std::string_view type, int id) {
  auto found = extra_.find({std::string(type), id});
  if (found != extra_.end()) return {found->second.data(), found->second.size()};
  return EmbeddedProgramResources::Find(type, id);
}

}  // namespace platform
