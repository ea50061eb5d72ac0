/*
 * Lookups go to the in-memory tree of the given root, while writes reach only the user tree.
 */
#include "platform/headless/memory_settings.h"

namespace platform {

bool MemorySettings::KeyExists(SettingsRoot root, std::string_view key) {
  return tree(root).KeyExists(key);
}

std::optional<SettingValue> MemorySettings::Read(SettingsRoot root, std::string_view key,
                                                 std::string_view name) {
  return tree(root).Read(key, name);
}

bool MemorySettings::Write(std::string_view key, std::string_view name, const SettingValue& value) {
  // Counted before the failure check, so refused writes count too.
  ++write_count_;
  if (writes_fail_) return false;
  user_.Write(key, name, value);
  return true;
}

}  // namespace platform
