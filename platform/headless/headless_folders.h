// Folders that a test chooses.
#pragma once

#include <string>

#include "platform/linux/linux_folders.h"

namespace platform {

// Folders a test chooses; creation is real, below whatever paths it gives.
class HeadlessFolders : public LinuxFolders {
 public:
  std::string program_file = "/opt/zandric/zandric";
  std::string data_folder_override;
  std::string config_folder;
  std::string data_folder;
  std::string runtime_folder;
  bool refuse_create = false;

  std::string ProgramFile() override { return program_file; }
  std::string DataFolderOverride() override { return data_folder_override; }
  std::string UserConfigFolder() override { return config_folder; }
  std::string UserDataFolder() override { return data_folder; }
  std::string RuntimeFolder() override { return runtime_folder; }
  bool CreateFolder(const std::string& path) override {
    return !refuse_create && LinuxFolders::CreateFolder(path);
  }
};

}  // namespace platform
