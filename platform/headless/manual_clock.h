// A clock that moves only when a test moves it; sleeping moves it too.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace platform {

// A clock that moves only when told to: sleeping advances it at once.
class ManualClock : public Clock {
 public:
  explicit ManualClock(uint32_t start = 0) : now_(start) {}
  uint32_t NowMs() override { return now_; }
  void SleepMs(uint32_t ms) override {
    now_ += ms;
    slept_ += ms;
  }
  void Advance(uint32_t ms) { now_ += ms; }
  void Set(uint32_t now) { now_ = now; }
  uint64_t TotalSlept() const { return slept_; }

 private:
  uint32_t now_;
  uint64_t slept_ = 0;
};

}  // namespace platform
