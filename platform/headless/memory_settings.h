// Settings in memory, for tests.
#pragma once

#include <optional>
#include <string_view>

#include "platform/settings.h"
#include "platform/settings_tree.h"

namespace platform {

// Settings kept in memory only (tests; and the store before its files are
// known).
class MemorySettings : public Settings {
 public:
  bool KeyExists(SettingsRoot root, std::string_view key) override;
  std::optional<SettingValue> Read(SettingsRoot root, std::string_view key, std::string_view name) override;
  bool Write(std::string_view key, std::string_view name, const SettingValue& value) override;

  SettingsTree& tree(SettingsRoot root) { return root == SettingsRoot::kUser ? user_ : machine_; }
  // When set, every write fails as an unwritable store would.
  void SetWritesFail(bool fail) { writes_fail_ = fail; }
  int write_count() const { return write_count_; }

 protected:
  SettingsTree user_;
  SettingsTree machine_;
  bool writes_fail_ = false;
  int write_count_ = 0;
};

}  // namespace platform
