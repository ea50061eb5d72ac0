/*
 * Turns engine paths into native ones and back, and reads, writes and creates files and folders by
 * native path. Reading goes through one opening routine that accepts regular files alone. Writing
 * fills a temporary file beside the target and renames it into place; the cleanup routine parses
 * the same name pattern to remove what dead writers left, so the two must change together.
 */
#include "platform/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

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

// Makes missing parents first, by recursion; folders that exist keep their permissions. With
// "a/b/" the recursion makes "a/b", then mkdir finds it there and the EEXIST test below still
// gives true. The same test accepts a folder that another process made in between.
bool CreateOwnerOnlyFolders(const std::string& path) {
  if (path.empty()) return false;
  if (NativeFolderExists(path)) return true;
  size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !CreateOwnerOnlyFolders(path.substr(0, slash))) return false;
  if (mkdir(path.c_str(), 0700) == 0) return true;
  return errno == EEXIST && NativeFolderExists(path);
}

int OpenRegularFile(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return -1;
  if (!S_ISREG(info.st_mode)) {
    errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    return -1;
  }
  // Not blocking, should a FIFO take the file's place meanwhile.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  // The name may have come to mean another file since stat, so the opened file itself is checked
  // again.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    errno = EINVAL;
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool ReadNativeFile(const std::string& path, std::string* contents) {
  int fd = OpenRegularFile(path);
  if (fd < 0) return false;
  // Cleared after the opening, so a file that cannot be opened leaves the caller's string alone; a
  // failed read leaves the part read so far.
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
  // A new file under a name nobody can guess (made with O_EXCL, so a link
  // planted in its place is never followed); the process id in it tells a
  // later start whether its writer still runs.
  std::string temporary = path + ".tmp." + std::to_string(getpid()) + ".XXXXXX";
  int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  // fchmod is not subject to the umask, so the mode is set exactly as asked.
  if (fchmod(fd, static_cast<mode_t>(mode)) != 0) {
    int reason = errno;
    close(fd);
    unlink(temporary.c_str());
    errno = reason;
    return false;
  }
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
  // The data must reach the disk before the rename, or a crash could leave the target name on an
  // incomplete file.
  if (ok && fsync(fd) != 0) ok = false;
  if (close(fd) != 0) ok = false;
  if (ok && rename(temporary.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) {
    int reason = errno;
    unlink(temporary.c_str());
    errno = reason;
  }
  return ok;
}

void RemoveStaleTemporaryFiles(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp.";
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  while (dirent* entry = readdir(dir)) {
    std::string_view name(entry->d_name);
    if (!name.starts_with(prefix)) continue;
    // "<pid>.XXXXXX", or the "<pid>" of older copies of the game.
    std::string_view digits = name.substr(prefix.size());
    if (size_t dot = digits.find('.'); dot != std::string_view::npos) {
      if (digits.size() - dot - 1 != 6) continue;
      digits = digits.substr(0, dot);
    }
    // Nine digits stay below 1,000,000,000 and so fit pid_t.
    if (digits.empty() || digits.size() > 9) continue;
    if (!std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) continue;
    pid_t pid = static_cast<pid_t>(std::stol(std::string(digits)));
    // Signal 0 only tests for the process. ESRCH alone proves it gone; EPERM, for one, means it
    // runs under another user.
    if (pid <= 0 || pid == getpid() || kill(pid, 0) == 0 || errno != ESRCH) continue;
    struct stat info {};
    if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)) {
      unlinkat(dirfd(dir), entry->d_name, 0);
    }
  }
  closedir(dir);
}

}  // namespace platform
