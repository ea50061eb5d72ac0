// The settings file parser on arbitrary text: no crash, and whatever it
// keeps survives a rewrite unchanged.
#include "platform/settings.h"
#include "platform/settings_tree.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::SettingsTree tree;
  tree.Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  std::string once = tree.Serialize();
  platform::SettingsTree again;
  again.Parse(once);
  if (again.Serialize() != once) std::abort();
  return 0;
}
