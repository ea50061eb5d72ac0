/*
 * Serves resources from a table linked into the program: Find scans it and returns a view of the
 * entry's own bytes, empty when nothing matches, while LoadString answers from a map parsed once,
 * in the constructor.
 */
#include "platform/linux/embedded_program_resources.h"

#include "platform/embedded_resource.h"

namespace platform {
namespace {

const EmbeddedResource* FindEmbedded(std::string_view type, int id) {
  // The entry with a null type ends the table; the first match wins.
  for (const EmbeddedResource* entry = kEmbeddedResources; entry->type != nullptr; ++entry) {
    if (entry->id == id && type == entry->type) return entry;
  }
  return nullptr;
}

}  // namespace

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
  // An unknown number clears `out`, so no earlier text is left in it.
  if (found == strings_.end()) {
    out->clear();
    return false;
  }
  *out = found->second;
  return true;
}

}  // namespace platform
