#include "platform/linux/file_instance_lock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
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

}  // namespace

FileInstanceLock::~FileInstanceLock() {
  if (listen_fd_ >= 0) {
    close(listen_fd_);
    unlink(socket_path_.c_str());
  }
  if (lock_fd_ >= 0) close(lock_fd_);
}

InstanceLock::Result FileInstanceLock::Acquire(const std::string& folder, const std::string& name) {
  CreateOwnerOnlyFolders(folder);
  std::string base = folder + "/" + (name.empty() ? std::string("zandric") : name);
  socket_path_ = base + ".sock";
  lock_fd_ = open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // A lock file that cannot be made leaves nothing to guard: run alone.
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

  // Another copy holds the lock: ask it to raise its window.
  sockaddr_un address;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0 || !FillAddress(socket_path_, &address) ||
      connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    if (fd >= 0) close(fd);
    return Result::kOtherNoWindow;
  }
  char answer = kNoWindow;
  if (write(fd, &kRaiseRequest, 1) == 1) {
    pollfd wait{fd, POLLIN, 0};
    if (poll(&wait, 1, answer_timeout_ms) == 1 && read(fd, &answer, 1) != 1) answer = kNoWindow;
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
