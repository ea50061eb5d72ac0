/*
 * Looks a resource up among the test's own entries first, then falls back to the embedded ones.
 */
#include "platform/headless/headless_program_resources.h"

namespace platform {

std::span<const uint8_t> HeadlessProgramResources::Find(std::string_view type, int id) {
  auto found = extra_.find({std::string(type), id});
  // The span points into the stored vector, so setting the same resource again can leave it
  // dangling.
  if (found != extra_.end()) return {found->second.data(), found->second.size()};
  return EmbeddedProgramResources::Find(type, id);
}

}  // namespace platform
