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
};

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

// Settings kept in files: the user file is read at Open and rewritten whole,
// safely (temporary file, then rename), after every write; the machine file
// is only read.
class FileSettings : public MemorySettings {
 public:
  // Loads both files (missing or unreadable files give empty roots).
  void Open(std::string user_file, std::string machine_file);
  bool Write(std::string_view key, std::string_view name, const SettingValue& value) override;
  const std::string& user_file() const { return user_file_; }

 private:
  std::string user_file_;
};

}  // namespace platform
