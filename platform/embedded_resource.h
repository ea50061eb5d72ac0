// One resource of the program's own, embedded into the executable by the
// build from res/resources.txt.
#pragma once

#include <cstddef>

namespace platform {

struct EmbeddedResource {
  const char* type;  // "STRINGS", "PNG", "ICON", "CURSOR", "TXT", "WAVE"
  int id;
  const unsigned char* data;
  std::size_t size;
};

// The build's table; the last entry has a null type.
extern const EmbeddedResource kEmbeddedResources[];

}  // namespace platform
