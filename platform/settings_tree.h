// The settings file's text: keys with typed values, parsed and written back.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/settings.h"

namespace platform {

// The keys and values of one root, with its text form:
//   [Software\Marrowick\Zandric]
//   "SoundsVolume"=dword:00000064
//   "LastTestVersion"="1.0.0.0"
// Texts are stored as UTF-8 with \\ and \" escaped. Parsing keeps whatever
// lines it understands and skips the rest.
class SettingsTree {
 public:
  void Parse(std::string_view text);
  std::string Serialize() const;
  bool KeyExists(std::string_view key) const;
  std::optional<SettingValue> Read(std::string_view key, std::string_view name) const;
  void Write(std::string_view key, std::string_view name, const SettingValue& value);

 private:
  struct Key {
    std::string name;                                                    // as first written
    std::map<std::string, std::pair<std::string, SettingValue>> values;  // folded name -> (name, value)
  };
  std::map<std::string, Key> keys_;  // folded key path -> key
};

}  // namespace platform
