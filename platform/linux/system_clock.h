// The clock of the running system: monotonic milliseconds and a real sleep.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace platform {

// The system's monotonic clock.
class SystemClock : public Clock {
 public:
  uint32_t NowMs() override;
  void SleepMs(uint32_t ms) override;
};

}  // namespace platform
