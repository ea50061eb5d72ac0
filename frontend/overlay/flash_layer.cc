/*
 * Runs a colour flash as a small state machine driven by layer time. SetPhase stamps the start and
 * skips empty phases, OnTick moves on when a phase has run out, and OnDraw fills the picture with
 * the alpha worked out for that moment.
 */
#include "frontend/overlay/flash_layer.h"

#include <algorithm>

#include "runtime/draw/draw_state.h"

namespace {

bool Showing(int phase) {
  return phase >= kFlashFadingIn && phase <= kFlashFadingOut;
}

int NextPhase(int phase) {
  // Wraps from fading out (3) to off (0), which also ends the skipping loop in SetPhase.
  return (phase + 1) % 4;
}

}  // namespace

int FlashAlpha(int phase, int t, int d, int full) {
  if (!Showing(phase)) return 0;
  if (phase == kFlashHolding) return full;
  // f: the part of the phase still to come.
  const float f = d > 0 ? static_cast<float>(d - t) / static_cast<float>(d) : 0.0f;
  // With full 200, 100 ms into a 400 ms phase, f is 0.75: fading in gives 50, fading out 150.
  const float alpha =
      phase == kFlashFadingIn ? (1.0f - f) * static_cast<float>(full) : f * static_cast<float>(full);
  // OnTick leaves a phase only after its duration has passed, so t can exceed d; the clamp keeps
  // such a frame in range.
  return std::clamp(static_cast<int>(alpha), 0, full);
}

CFlashLayer::CFlashLayer() = default;

void CFlashLayer::OnCreate() {
  RegisterUpdate();
  std::fill(std::begin(durations_), std::end(durations_), 0);
}

void CFlashLayer::SetPhase(int phase) {
  phase_ = phase;
  phase_start_ = GetTime();
  // Phases without a duration are passed over at once.
  while (Showing(phase_) && durations_[phase_] <= 0) phase_ = NextPhase(phase_);
  RedrawNeeded = 1;
}

int CFlashLayer::GetPhaseTime() const {
  return GetTime() - phase_start_;
}

int CFlashLayer::CurrentAlpha() const {
  if (!Showing(phase_)) return 0;
  return FlashAlpha(phase_, GetPhaseTime(), durations_[phase_], static_cast<int>(colour_ >> 24));
}

bool CFlashLayer::OnTick() {
  if (!Showing(phase_)) return false;
  if (durations_[phase_] < GetPhaseTime()) SetPhase(NextPhase(phase_));
  return true;
}

uint32_t CFlashLayer::TickRestMs() const { return Showing(phase_) ? 0 : kRestForever; }

void CFlashLayer::OnDraw() {
  if (!Showing(phase_)) return;
  FillRectAlpha(RECT{0, 0, 1024, 768}, CurrentAlpha(), colour_ & 0x00FFFFFF);
}
