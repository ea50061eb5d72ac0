/*
 * Counts game time down to zero. Start fixes an end time; Hold swaps it for the span left in kept_
 * and, on release, rebuilds it from there. Update marks the run-out and reports a change only when
 * the whole second differs, and RestMs tells how long that will take.
 */
#include "ui/animation/countdown.h"

#include <algorithm>

CSMCountdown::CSMCountdown() {
  kind_ = kProcessorCountdown;
}

void CSMCountdown::Start(int duration_ms) {
  playing_ = true;
  run_out_ = false;
  holding_ = false;
  just_started_ = true;
  end_time_ = GameTimeNow() + std::max(duration_ms, 0);
  kept_ = std::max(duration_ms, 0);
  // Holding was cleared above, so a start during a pause must be held again here.
  if (paused_ || suspended_) Hold(true);
}

void CSMCountdown::Stop() {
  if (!playing_) return;
  kept_ = Remaining();
  playing_ = false;
  holding_ = false;
}

int CSMCountdown::Remaining() const {
  if (!playing_ || holding_ || run_out_) return std::max(kept_, 0);
  return std::max(end_time_ - GameTimeNow(), 0);
}

void CSMCountdown::Hold(bool hold) {
  if (!playing_ || run_out_ || hold == holding_) return;
  if (hold) {
    kept_ = Remaining();
    holding_ = true;
  } else {
    holding_ = false;
    end_time_ = GameTimeNow() + kept_;
  }
}

void CSMCountdown::Pause(bool paused) {
  paused_ = paused;
  Hold(paused_ || suspended_);
}

void CSMCountdown::Suspend(bool suspended) {
  suspended_ = suspended;
  Hold(paused_ || suspended_);
}

uint32_t CSMCountdown::RestMs(int now) const {
  if (!playing_ || holding_ || run_out_) return UINT32_MAX;
  const int left = std::max(end_time_ - now, 0);
  const int second = left / 1000;
  // With 2500 ms left and 2 shown, the rest is 2500 - 2000 + 1 = 501 ms, leaving 1999.
  if (left == 0 || second != last_second_) return 0;
  // Until the shown second changes.
  return static_cast<uint32_t>(left - second * 1000 + 1);
}

bool CSMCountdown::Update(int now) {
  if (!playing_ || holding_ || run_out_) return false;
  just_started_ = false;
  const int left = std::max(end_time_ - now, 0);
  if (left == 0) {
    run_out_ = true;
    kept_ = 0;
  }
  const int second = left / 1000;
  if (second == last_second_) return false;
  last_second_ = second;
  return true;
}
