// The program's own resources as the build embedded them.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "platform/program_resources.h"

namespace platform {

// The resources the build embedded.
class EmbeddedProgramResources : public ProgramResources {
 public:
  EmbeddedProgramResources();
  std::span<const uint8_t> Find(std::string_view type, int id) override;
  bool LoadString(int id, std::string* out) override;

 protected:
  std::map<int, std::string> strings_;
};

}  // namespace platform
