// The embedded resources with what a test puts over them.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/linux/embedded_program_resources.h"

namespace platform {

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
