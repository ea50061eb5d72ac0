// The flash's alpha over its phases, and the phases it passes over.
#include <gtest/gtest.h>

#include "frontend/overlay/flash_layer.h"

namespace {

// `t` is the time spent in the phase, `d` its length and `full` the strength. Fading out at 150 of
// 200 leaves a quarter of 0x80, which is 0x20. The last row pins the rounding: half of 255 is cut
// to 127, where 255 less a truncated rise would give 128.
TEST(FlashPhases, AlphaRisesHoldsAndFallsWithinItsStrength) {
  struct Case {
    int phase, t, d, full, alpha;
  };
  const Case cases[] = {
      {kFlashOff, 50, 100, 255, 0},
      {kFlashFadingIn, 0, 200, 0x80, 0},
      {kFlashFadingIn, 100, 200, 0x80, 0x40},
      {kFlashFadingIn, 200, 200, 0x80, 0x80},
      {kFlashFadingIn, 260, 200, 0x80, 0x80},  // late: never above the strength
      {kFlashHolding, 900, 1500, 0x80, 0x80},
      {kFlashFadingOut, 0, 200, 0x80, 0x80},
      {kFlashFadingOut, 150, 200, 0x80, 0x20},
      {kFlashFadingOut, 240, 200, 0x80, 0},  // late: never below 0
      {kFlashFadingOut, 100, 200, 0xFF, 127},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FlashAlpha(c.phase, c.t, c.d, c.full), c.alpha) << "phase " << c.phase << " at " << c.t;
  }
}

// A phase of zero or negative length is skipped in turn, so 0, -5, 0 runs through to off.
TEST(FlashPhases, PhasesWithoutADurationArePassedOver) {
  struct Case {
    int in, hold, out;
    int phase;
  };
  const Case cases[] = {
      {200, 1500, 200, kFlashFadingIn},
      {0, 1500, 200, kFlashHolding},
      {0, 0, 200, kFlashFadingOut},
      {0, -5, 0, kFlashOff},
      {0, 0, 0, kFlashOff},
  };
  for (const Case& c : cases) {
    CFlashLayer flash;
    // The lengths must be in place before `SetPhase`, which reads them to choose the phase.
    flash.durations_[kFlashFadingIn] = c.in;
    flash.durations_[kFlashHolding] = c.hold;
    flash.durations_[kFlashFadingOut] = c.out;
    flash.SetPhase(kFlashFadingIn);
    EXPECT_EQ(flash.phase_, c.phase) << c.in << " " << c.hold << " " << c.out;
    // Read right at the start of the phase, when a fade-in is still at 0 and a fade-out still at
    // full strength.
    EXPECT_EQ(flash.CurrentAlpha() == 0, c.phase == kFlashOff || c.phase == kFlashFadingIn);
  }
}

}  // namespace
