// Settings kept in text files, replaced atomically when written.
#pragma once

#include <string>
#include <string_view>

#include "platform/headless/memory_settings.h"

namespace platform {

// Settings kept in files: the user file is read at Open and rewritten whole,
// safely (temporary file, then rename), after every write; the machine file
// is only read. A file that cannot be written is named once on stderr, with
// the reason; the values are kept for the run.
class FileSettings : public MemorySettings {
 public:
  // Loads both files (missing or unreadable files give empty roots).
  void Open(std::string user_file, std::string machine_file) override;
  bool Write(std::string_view key, std::string_view name, const SettingValue& value) override;
  const std::string& user_file() const { return user_file_; }

 private:
  std::string user_file_;
  bool failure_reported_ = false;
};

}  // namespace platform
