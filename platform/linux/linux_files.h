// The files service on the Linux file system.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace platform {

// The files of this machine. A path is mapped with MapHostPath.
class LinuxFiles : public Files {
 public:
  std::unique_ptr<FileReader> OpenRead(std::string_view path) override;
  std::unique_ptr<FileWriter> OpenWrite(std::string_view path) override;
  std::unique_ptr<FileWriter> OpenWriteOwnerOnly(std::string_view path) override;
  bool Exists(std::string_view path) override;
  bool IsFolder(std::string_view path) override;
  bool Delete(std::string_view path) override;
  bool Rename(std::string_view from, std::string_view to) override;
  bool CreateFolder(std::string_view path) override;
  std::vector<std::string> FindFiles(std::string_view pattern) override;

 private:
  // `mode` 0: the permissions of the file replaced, else the usual ones.
  std::unique_ptr<FileWriter> OpenAtomicWriter(std::string_view path, int mode);
};

// The host path of an engine path: backslashes become slashes; when that
// path does not exist, each component is looked up in its folder without
// regard to letter case (the first match in byte order wins). Components
// that exist in no case are kept as given, so a new file can be named.
std::string MapHostPath(std::string_view path);

}  // namespace platform
