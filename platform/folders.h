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
