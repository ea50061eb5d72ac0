#include "platform/linux/file_instance_lock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>

#include "platform/paths.h"

namespace platform {
namespace {

constexpr char kRaiseRequest = 'R';
constexpr char kRaised = '1';
constexpr char kNoWindow = '0';

bool FillAddress(const std::string& path, sockaddr_un* address) {
  std::memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  if (path.size() >= sizeof address->sun_path) return false;
  std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
  return true;
}

// The lock's folder when the user has none to offer (no XDG folders, no
// home, or one where the lock cannot be made): a folder of the user's own
// under /tmp, named by the user id. One that another user made, or that is
// not a plain folder, is not taken.
std::string PrivateTemporaryFolder() {
  std::string path = "/tmp/zandric-" + std::to_string(getuid());
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return "";
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()) return "";
  if ((info.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0) return "";
  return path;
}

}  // namespace

FileInstanceLock::~FileInstanceLock() {
  if (listen_fd_ >= 0) {
    close(listen_fd_);
    unlink(socket_path_.c_str());
  }
  if (lock_fd_ >= 0) close(lock_fd_);
}

InstanceLock::Result FileInstanceLock::Acquire(const std::string& folder, const std::string& name) {
  const std::string file_name = name.empty() ? std::string("zandric") : name;
  std::string base;
  for (const std::string& candidate : {folder, std::string()}) {
    std::string place = candidate.empty() ? PrivateTemporaryFolder() : candidate;
    if (place.empty()) continue;
    CreateOwnerOnlyFolders(place);
    base = place + "/" + file_name;
    lock_fd_ = open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock_fd_ >= 0) break;
  }
  socket_path_ = base + ".sock";
  // A lock file that cannot be made anywhere leaves nothing to guard: run
  // alone.
  if (lock_fd_ < 0) return Result::kAcquired;
  if (flock(lock_fd_, LOCK_EX | LOCK_NB) == 0) {
    sockaddr_un address;
    if (FillAddress(socket_path_, &address)) {
      unlink(socket_path_.c_str());  // a stale socket of a copy that died
      listen_fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      if (listen_fd_ >= 0 && (bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
                              listen(listen_fd_, 4) != 0)) {
        close(listen_fd_);
        listen_fd_ = -1;
      }
    }
    return Result::kAcquired;
  }
  close(lock_fd_);
  lock_fd_ = -1;

  // Another copy holds the lock: ask it to raise its window. A copy started
  // at the same instant may not have opened its socket yet, so the asking
  // goes on for a while.
  sockaddr_un address;
  if (!FillAddress(socket_path_, &address)) return Result::kOtherNoWindow;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(answer_timeout_ms);
  auto remaining_ms = [&] {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<int64_t>(left.count(), 0));
  };
  int fd = -1;
  for (;;) {
    fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return Result::kOtherNoWindow;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) break;
    close(fd);
    fd = -1;
    if (remaining_ms() == 0) return Result::kOtherNoWindow;
    poll(nullptr, 0, std::min(50, remaining_ms()));
  }
  char answer = kNoWindow;
  if (write(fd, &kRaiseRequest, 1) == 1) {
    pollfd wait{fd, POLLIN, 0};
    if (poll(&wait, 1, remaining_ms()) == 1 && read(fd, &answer, 1) != 1) answer = kNoWindow;
  }
  close(fd);
  return answer == kRaised ? Result::kOtherRaised : Result::kOtherNoWindow;
}

void FileInstanceLock::ServeRequests(const std::function<bool()>& raise_window) {
  if (listen_fd_ < 0) return;
  for (;;) {
    int client = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    // Only the same user may ask (the socket's folder is private already).
    ucred peer{};
    socklen_t peer_size = sizeof peer;
    if (getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &peer_size) != 0 || peer.uid != getuid()) {
      close(client);
      continue;
    }
    char request = 0;
    pollfd wait{client, POLLIN, 0};
    // Only our own request is answered; anything else is dropped.
    if (poll(&wait, 1, 200) == 1 && read(client, &request, 1) == 1 && request == kRaiseRequest) {
      char answer = raise_window && raise_window() ? kRaised : kNoWindow;
      if (write(client, &answer, 1) != 1) {
        // The asking copy went away; nothing to tell it.
      }
    }
    close(client);
  }
}

}  // namespace platform
