// Millisecond clock and sleep. Time is a 32-bit count that wraps; compare
// times by unsigned difference (now - then).
#pragma once

#include <cstdint>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since an arbitrary start, wrapping at 2^32.
  virtual uint32_t NowMs() = 0;
  virtual void SleepMs(uint32_t ms) = 0;
};

// The system's monotonic clock.
class SystemClock : public Clock {
 public:
  uint32_t NowMs() override;
  void SleepMs(uint32_t ms) override;
};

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

// Milliseconds of the monotonic clock, usable before any service is
// installed (the random seed at start).
uint32_t MonotonicMs();

}  // namespace platform
