// The program's folders on Linux.
#pragma once

#include <string>

#include "platform/folders.h"

namespace platform {

// The real folders, from /proc/self/exe and the environment.
class LinuxFolders : public Folders {
 public:
  std::string ProgramFile() override;
  std::string DataFolderOverride() override;
  std::string UserConfigFolder() override;
  std::string UserDataFolder() override;
  std::string RuntimeFolder() override;
  bool CreateFolder(const std::string& path) override;
  bool FolderExists(const std::string& path) override;
};

}  // namespace platform
