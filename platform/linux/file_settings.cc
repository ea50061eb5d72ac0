#include "platform/linux/file_settings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/paths.h"

namespace platform {

void FileSettings::Open(std::string user_file, std::string machine_file) {
  user_file_ = std::move(user_file);
  failure_reported_ = false;
  user_ = SettingsTree();
  machine_ = SettingsTree();
  std::string text;
  if (!user_file_.empty()) RemoveStaleTemporaryFiles(user_file_);
  if (!user_file_.empty() && ReadNativeFile(user_file_, &text)) user_.Parse(text);
  if (!machine_file.empty() && ReadNativeFile(machine_file, &text)) machine_.Parse(text);
}

bool FileSettings::Write(std::string_view key, std::string_view name, const SettingValue& value) {
  ++write_count_;
  if (writes_fail_) return false;
  // The value is kept for this run even when the file cannot be written.
  user_.Write(key, name, value);
  if (user_file_.empty()) return false;
  size_t slash = user_file_.find_last_of('/');
  bool written = (slash == std::string::npos || slash == 0 || CreateOwnerOnlyFolders(user_file_.substr(0, slash))) &&
                 WriteNativeFileAtomically(user_file_, user_.Serialize());
  if (!written && !failure_reported_) {
    // Once: the game goes on with the values for this run.
    failure_reported_ = true;
    std::fprintf(stderr, "%s: cannot write the settings file %s: %s\n", program_invocation_short_name,
                 user_file_.c_str(), std::strerror(errno));
  }
  return written;
}

}  // namespace platform
