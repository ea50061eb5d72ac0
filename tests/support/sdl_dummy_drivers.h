// Tests of the real SDL layer run on SDL's dummy video and audio drivers.
// They choose them themselves, before SDL starts, so that a test binary run
// by hand, on a desktop or without one, does what it does under CTest.
#pragma once

#include <cstdlib>

struct SdlDummyDrivers {
  SdlDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
};
