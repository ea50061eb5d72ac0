/*
 * Reads the monotonic clock as 32-bit milliseconds and sleeps on through signals.
 */
#include <time.h>

#include <cerrno>

#include "platform/clock.h"
#include "platform/linux/system_clock.h"

namespace platform {

uint32_t MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
  // Wraps to 0 after about 49.7 days.
  return static_cast<uint32_t>(ms);
}

uint32_t SystemClock::NowMs() { return MonotonicMs(); }

void SystemClock::SleepMs(uint32_t ms) {
  timespec delay{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  // An interrupted nanosleep stores the unslept time in delay, so only the rest is repeated.
  while (nanosleep(&delay, &delay) != 0 && errno == EINTR) {
  }
}

}  // namespace platform
