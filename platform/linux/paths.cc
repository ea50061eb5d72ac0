#include "platform/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

std::string ToNativePath(std::string_view engine_path) {
  std::string native(engine_path);
  for (char& ch : native) {
    if (ch == '\\') ch = '/';
  }
  return native;
}

std::string ToEnginePath(std::string_view native_path) {
  std::string engine(native_path);
  for (char& ch : engine) {
    if (ch == '/') ch = '\\';
  }
  return engine;
}

bool NativeFolderExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool CreateOwnerOnlyFolders(const std::string& path) {
  if (path.empty()) return false;
  if (NativeFolderExists(path)) return true;
  size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !CreateOwnerOnlyFolders(path.substr(0, slash))) return false;
  if (mkdir(path.c_str(), 0700) == 0) return true;
  return errno == EEXIST && NativeFolderExists(path);
}

bool ReadNativeFile(const std::string& path, std::string* contents) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  contents->clear();
  char buffer[16384];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      close(fd);
      return false;
    }
    if (n == 0) break;
    contents->append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return true;
}

bool WriteNativeFileAtomically(const std::string& path, std::string_view contents, int mode) {
  std::string temporary = path + ".tmp." + std::to_string(getpid());
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return false;
  bool ok = true;
  size_t written = 0;
  while (ok && written < contents.size()) {
    ssize_t n = write(fd, contents.data() + written, contents.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      ok = false;
    else
      written += static_cast<size_t>(n);
  }
  if (ok && fsync(fd) != 0) ok = false;
  if (close(fd) != 0) ok = false;
  if (ok && rename(temporary.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) unlink(temporary.c_str());
  return ok;
}

}  // namespace platform
