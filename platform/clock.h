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

// Milliseconds of the monotonic clock, usable before any service is
// installed (the random seed at start).
uint32_t MonotonicMs();

}  // namespace platform
