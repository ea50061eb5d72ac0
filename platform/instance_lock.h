// One running copy of the game per user: an advisory lock on a file, held
// for the life of the process, and a local socket through which a second copy
// asks the first to bring its window to the front.
#pragma once

#include <functional>
#include <string>

namespace platform {

class InstanceLock {
 public:
  enum class Result {
    kAcquired,       // this is the first copy
    kOtherRaised,    // another copy runs and brought its window to the front
    kOtherNoWindow,  // another copy runs but has no window to show
  };
  virtual ~InstanceLock() = default;
  // `name` names the lock (the product key name); `folder` holds the lock
  // file and the socket (empty: the service finds a private place).
  virtual Result Acquire(const std::string& folder, const std::string& name) = 0;
  // The first copy answers waiting requests; `raise_window` brings its
  // window to the front and answers whether there was one. Called from the
  // main loop, so it runs on the main thread.
  virtual void ServeRequests(const std::function<bool()>& raise_window) = 0;
};

}  // namespace platform
