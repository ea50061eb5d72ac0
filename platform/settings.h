// The settings store that stands in for the registry: keys named by
// backslash paths ("Software\\Marrowick\\Zandric\\3DSettings"), each with
// named values that are typed, a number or a text, so that a value of the
// wrong type reads as missing. Key and value names ignore case.
//
// The user root is a per-user file that the game writes; the machine root is
// a file beside the game that it only reads.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class SettingsRoot { kUser, kMachine };

struct SettingValue {
  enum class Type { kNumber, kText };
  Type type = Type::kNumber;
  uint32_t number = 0;
  std::string text;  // CP1252

  static SettingValue Number(uint32_t value) { return {Type::kNumber, value, {}}; }
  static SettingValue Text(std::string value) { return {Type::kText, 0, std::move(value)}; }
  bool operator==(const SettingValue&) const = default;
};

class Settings {
 public:
  virtual ~Settings() = default;
  virtual bool KeyExists(SettingsRoot root, std::string_view key) = 0;
  virtual std::optional<SettingValue> Read(SettingsRoot root, std::string_view key,
                                           std::string_view name) = 0;
  // Writes into the user root, creating the key; false when the value could
  // not be kept (the store's file is then left as it was).
  virtual bool Write(std::string_view key, std::string_view name, const SettingValue& value) = 0;
  // Where the settings live once the folders are known: the user's file and
  // the machine's (a plain file path each). A store without files keeps
  // what it holds.
  virtual void Open(std::string /*user_file*/, std::string /*machine_file*/) {}
};

}  // namespace platform
