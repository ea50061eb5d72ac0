#include "platform/linux/linux_files.h"

#include "platform/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

bool PathExists(const std::string& path) {
  struct stat info {};
  return !path.empty() && lstat(path.c_str(), &info) == 0;
}

std::string FoldedName(std::string_view name) {
  std::string folded(name);
  for (char& ch : folded) ch = (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
  return folded;
}

// What a folder held when it was last listed, by each name folded to lower
// case (the smallest of names that differ only in case). A folder that has
// not changed since (the same file, the same modification time) is not
// listed again, so looking up many names in one folder costs one listing.
// File times move in clock ticks: a listing taken within a tick of the
// folder's last change might miss a change in that same tick, so only a
// listing taken well after the change is trusted.
struct FolderListing {
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};
  bool trusted = false;
  std::unordered_map<std::string, std::string> names;
};

constexpr int64_t kSettledNs = 50'000'000;

int64_t Nanoseconds(const timespec& time) { return static_cast<int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec; }

class FolderListings {
 public:
  std::string Find(const std::string& folder, std::string_view name) {
    const std::string path = folder.empty() ? "." : folder;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return {};
    std::lock_guard<std::mutex> hold(mutex_);
    // Too many folders remembered: start afresh (with the lock held, so
    // without calling ourselves again).
    if (listings_.size() >= kMaxFolders && listings_.count(path) == 0) listings_.clear();
    FolderListing& listing = listings_[path];
    if (!listing.trusted || listing.device != info.st_dev || listing.inode != info.st_ino ||
        Nanoseconds(listing.modified) != Nanoseconds(info.st_mtim)) {
      if (!List(path, &listing)) {
        listings_.erase(path);
        return {};
      }
      listing.device = info.st_dev;
      listing.inode = info.st_ino;
      listing.modified = info.st_mtim;
      timespec now{};
      clock_gettime(CLOCK_REALTIME, &now);
      listing.trusted = Nanoseconds(now) - Nanoseconds(info.st_mtim) > kSettledNs;
    }
    auto found = listing.names.find(FoldedName(name));
    return found == listing.names.end() ? std::string() : found->second;
  }

 private:
  static constexpr size_t kMaxFolders = 256;

  static bool List(const std::string& path, FolderListing* listing) {
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr) return false;
    listing->names.clear();
    while (dirent* entry = readdir(dir)) {
      std::string entry_name(entry->d_name);
      std::string& best = listing->names[FoldedName(entry_name)];
      if (best.empty() || entry_name < best) best = std::move(entry_name);
    }
    closedir(dir);
    return true;
  }

  std::mutex mutex_;
  std::unordered_map<std::string, FolderListing> listings_;
};

// The entry of `folder` equal to `name` without regard to case, or "".
std::string FindEntryNoCase(const std::string& folder, std::string_view name) {
  static FolderListings listings;
  return listings.Find(folder, name);
}

std::string JoinPath(const std::string& folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  if (folder.back() == '/') return folder + std::string(name);
  return folder + "/" + std::string(name);
}

class PosixFileReader : public FileReader {
 public:
  PosixFileReader(int fd, uint64_t size) : fd_(fd), size_(size) {}
  ~PosixFileReader() override { close(fd_); }
  uint64_t Size() override { return size_; }
  bool Seek(uint64_t offset) override {
    if (offset > size_) return false;
    return lseek(fd_, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
  }
  size_t Read(void* buffer, size_t size) override {
    size_t done = 0;
    auto* out = static_cast<uint8_t*>(buffer);
    while (done < size) {
      ssize_t got = read(fd_, out + done, size - done);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return 0;
      if (got == 0) break;
      done += static_cast<size_t>(got);
    }
    return done;
  }

 private:
  int fd_;
  uint64_t size_;
};

// Writes into "<target>.tmp-XXXXXX" in the target's folder and renames it
// over the target on Commit.
class AtomicFileWriter : public FileWriter {
 public:
  AtomicFileWriter(std::string target, std::string temp, int fd)
      : target_(std::move(target)), temp_(std::move(temp)), fd_(fd) {}
  ~AtomicFileWriter() override {
    if (fd_ >= 0) close(fd_);
    if (!committed_) unlink(temp_.c_str());
  }
  bool Write(const void* data, size_t size) override {
    if (failed_ || fd_ < 0) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t done = 0;
    while (done < size) {
      ssize_t put = write(fd_, bytes + done, size - done);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        failed_ = true;
        return false;
      }
      done += static_cast<size_t>(put);
    }
    written_ += size;
    return true;
  }
  bool Commit() override {
    if (failed_ || fd_ < 0 || committed_) return false;
    struct stat info {};
    bool ok = fsync(fd_) == 0 && fstat(fd_, &info) == 0 && static_cast<uint64_t>(info.st_size) == written_;
    ok = close(fd_) == 0 && ok;
    fd_ = -1;
    if (!ok || rename(temp_.c_str(), target_.c_str()) != 0) {
      failed_ = true;
      return false;
    }
    committed_ = true;
    // Make the rename itself durable.
    size_t slash = target_.rfind('/');
    std::string folder = slash == std::string::npos ? "." : target_.substr(0, slash == 0 ? 1 : slash);
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      fsync(dir);
      close(dir);
    }
    return true;
  }

 private:
  std::string target_;
  std::string temp_;
  int fd_;
  uint64_t written_ = 0;
  bool failed_ = false;
  bool committed_ = false;
};

// The permission bits a new file gets: those of the file it replaces, else
// the usual 0666 less the process's umask.
mode_t NewFileMode(const std::string& target) {
  struct stat info {};
  if (stat(target.c_str(), &info) == 0) return info.st_mode & 07777;
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string MapHostPath(std::string_view path) {
  std::string host(path);
  std::replace(host.begin(), host.end(), '\\', '/');
  if (host.empty() || PathExists(host)) return host;

  std::string resolved = host[0] == '/' ? "/" : "";
  size_t pos = host[0] == '/' ? 1 : 0;
  bool matching = true;  // false once a component exists in no case
  while (pos <= host.size()) {
    size_t end = host.find('/', pos);
    if (end == std::string::npos) end = host.size();
    std::string_view component(host.data() + pos, end - pos);
    pos = end + 1;
    if (component.empty()) continue;
    std::string next = JoinPath(resolved, component);
    if (matching && component != "." && component != ".." && !PathExists(next)) {
      std::string entry = FindEntryNoCase(resolved, component);
      if (entry.empty()) {
        matching = false;
      } else {
        next = JoinPath(resolved, entry);
      }
    }
    resolved = std::move(next);
  }
  if (!host.empty() && host.back() == '/' && (resolved.empty() || resolved.back() != '/')) resolved += '/';
  return resolved;
}

std::unique_ptr<FileReader> LinuxFiles::OpenRead(std::string_view path) {
  std::string host = MapHostPath(path);
  int fd = OpenRegularFile(host);
  if (fd < 0) return nullptr;
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    close(fd);
    return nullptr;
  }
  return std::make_unique<PosixFileReader>(fd, static_cast<uint64_t>(info.st_size));
}

std::unique_ptr<FileWriter> LinuxFiles::OpenAtomicWriter(std::string_view path, int mode) {
  std::string target = MapHostPath(path);
  if (target.empty() || target.back() == '/') return nullptr;
  struct stat info {};
  if (stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return nullptr;
  std::string temp = target + ".tmp-XXXXXX";
  // mkostemp makes the file owner-only from the first byte.
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return nullptr;
  fchmod(fd, mode != 0 ? static_cast<mode_t>(mode) : NewFileMode(target));
  return std::make_unique<AtomicFileWriter>(std::move(target), std::move(temp), fd);
}

std::unique_ptr<FileWriter> LinuxFiles::OpenWrite(std::string_view path) {
  return OpenAtomicWriter(path, 0);
}

std::unique_ptr<FileWriter> LinuxFiles::OpenWriteOwnerOnly(std::string_view path) {
  return OpenAtomicWriter(path, 0600);
}

bool LinuxFiles::Exists(std::string_view path) {
  struct stat info {};
  return stat(MapHostPath(path).c_str(), &info) == 0;
}

bool LinuxFiles::IsFolder(std::string_view path) {
  struct stat info {};
  return stat(MapHostPath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool LinuxFiles::Delete(std::string_view path) {
  std::string host = MapHostPath(path);
  struct stat info {};
  if (lstat(host.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
  return unlink(host.c_str()) == 0;
}

bool LinuxFiles::Rename(std::string_view from, std::string_view to) {
  std::string source = MapHostPath(from);
  std::string target = MapHostPath(to);
  if (!PathExists(source)) return false;
  if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the no-replace rename: a second link fails when
  // the name is taken, then the old name goes.
  if (link(source.c_str(), target.c_str()) != 0) return false;
  return unlink(source.c_str()) == 0;
}

bool LinuxFiles::CreateFolder(std::string_view path) {
  std::string host = MapHostPath(path);
  if (mkdir(host.c_str(), 0777) == 0) return true;
  return IsFolder(path);
}

std::vector<std::string> LinuxFiles::FindFiles(std::string_view pattern) {
  std::vector<std::string> names;
  size_t split = pattern.find_last_of("\\/");
  std::string_view folder =
      split == std::string_view::npos ? std::string_view() : pattern.substr(0, split + 1);
  std::string_view name_pattern = split == std::string_view::npos ? pattern : pattern.substr(split + 1);
  std::string host_folder = folder.empty() ? "." : MapHostPath(folder);
  DIR* dir = opendir(host_folder.c_str());
  if (dir == nullptr) return names;
  while (dirent* entry = readdir(dir)) {
    std::string_view name(entry->d_name);
    if (name == "." || name == ".." || !MatchFilePattern(name_pattern, name)) continue;
    struct stat info {};
    if (stat(JoinPath(host_folder, name).c_str(), &info) == 0 && S_ISREG(info.st_mode))
      names.emplace_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace platform
