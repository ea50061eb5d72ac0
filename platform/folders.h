// Where the program is and where it may keep things (native Linux paths,
// without a trailing slash).
#pragma once

#include <string>

namespace platform {

class Folders {
 public:
  virtual ~Folders() = default;
  // The canonical path of the running program file.
  virtual std::string ProgramFile() = 0;
  // The canonical folder named by ZANDRIC_DIR, or empty when it is unset.
  virtual std::string DataFolderOverride() = 0;
  // $XDG_CONFIG_HOME (else ~/.config) and $XDG_DATA_HOME (else ~/.local/share).
  virtual std::string UserConfigFolder() = 0;
  virtual std::string UserDataFolder() = 0;
  // $XDG_RUNTIME_DIR, or empty.
  virtual std::string RuntimeFolder() = 0;
  // Creates the folder and its missing parents owner-only (0700).
  virtual bool CreateFolder(const std::string& path) = 0;
  virtual bool FolderExists(const std::string& path) = 0;
};

}  // namespace platform
