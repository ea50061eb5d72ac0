// One running copy through an advisory lock file and a local socket.
#pragma once

#include <functional>
#include <string>

#include "platform/instance_lock.h"

namespace platform {

class FileInstanceLock : public InstanceLock {
 public:
  ~FileInstanceLock() override;
  // The lock file and socket go into `folder`; without one, or where the
  // lock cannot be made, into a private folder of the user under /tmp.
  Result Acquire(const std::string& folder, const std::string& name) override;
  void ServeRequests(const std::function<bool()>& raise_window) override;
  // How long a second copy waits for the first to open its socket and
  // answer (the first may be starting at the same instant).
  int answer_timeout_ms = 5000;

 private:
  int lock_fd_ = -1;
  int listen_fd_ = -1;
  std::string socket_path_;
};

}  // namespace platform
