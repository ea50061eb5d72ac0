// CFlashLayer: a full-picture colour flash over a play screen. It fades in,
// holds and fades out, each phase as long as the caller sets; a phase
// without a duration is skipped, and after the fade-out the flash is off.
// The colour's top byte is the flash's full strength.
#pragma once

#include <cstdint>

#include "ui/layers/layer.h"

// The flash's phases.
enum FlashPhase : int {
  kFlashOff = 0,
  kFlashFadingIn = 1,
  kFlashHolding = 2,
  kFlashFadingOut = 3,
};

// The alpha of a flash of full strength `full` (0..255) `t` ms into a
// phase of `d` ms: rising from 0 while fading in, `full` while holding,
// falling to 0 while fading out; never above `full` nor below 0, and 0
// while off.
int FlashAlpha(int phase, int t, int d, int full);

class CFlashLayer : public CSMLayer {
 public:
  // Off, white at full strength.
  CFlashLayer();

  // Fills the picture with the colour at the alpha of the moment.
  void OnDraw() override;
  // Joins the update list once; every duration 0.
  void OnCreate() override;
  // Moves on to the next phase when the current one is over; true (redraw)
  // while the flash shows.
  bool OnTick() override;
  uint32_t TickRestMs() const override;

  // Starts a phase now, going on past the phases whose duration is 0 or
  // less (after the fade-out comes off).
  void SetPhase(int phase);
  // Ms since the current phase began.
  int GetPhaseTime() const;
  // The alpha the flash draws with now.
  int CurrentAlpha() const;

  int phase_ = kFlashOff;
  int phase_start_ = 0;           // layer time
  uint32_t colour_ = 0xFFFFFFFF;  // 0xAABBGGRR: A the full strength
  int durations_[4] = {};         // ms, by phase (entry 0 unused)
};
