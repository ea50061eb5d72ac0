/*
 * Runs a screen's timed fade and its switch between active and inactive. Both update the screen's
 * own fields and call its hooks; SetActive also tells the manager, if there is one.
 */
#include "runtime/screen/screen_base.h"

#include "platform/numbers.h"
#include "runtime/screen/screen_manager.h"

bool CSMScreenBase::StepFade(int now, bool& closed) {
  if (fade_first_step_) {
    fade_first_step_ = false;
    // The clock starts at the first step, so time spent before it does not shorten the fade.
    fade_start_ = now;
    return true;
  }
  int elapsed = now - fade_start_;
  if (fade_kind_ == kScreenFadeIn) {
    // After 212 of 425 ms alpha is 127.
    alpha_ = platform::MulDiv(elapsed, 255, fade_duration_);
    if (alpha_ < 255 && fade_duration_ > 0) return true;
    alpha_ = 255;
    closed = false;
    fade_kind_ = kScreenFadeNone;
    OnShown();
    // A screen that closed itself in OnShown fades out from here.
    return fade_kind_ != kScreenFadeNone;
  }
  alpha_ = 255 - platform::MulDiv(elapsed, 255, fade_duration_);
  if (alpha_ > 0 && fade_duration_ > 0) return true;
  alpha_ = 0;
  fade_kind_ = kScreenFadeNone;
  closed = true;
  return false;
}

void CSMScreenBase::SetActive(bool dimmed, bool active) {
  if (active == active_) return;
  active_ = active;
  if (active && manager_ != nullptr) manager_->NoteScreenActivated();
  dim_when_inactive_ = dimmed;
  if (dimmed) {
    if (manager_ != nullptr) manager_->AddDimmingScreen(this);
    dim_level_ = 28;
  }
  if (pause_sounds_when_inactive_ && manager_ != nullptr) manager_->PauseSamples(!active);
  // This hook sees the new active_ while SetLayersEnabled has yet to run.
  OnActiveChanging();
  SetLayersEnabled(active);
  if (manager_ != nullptr) manager_->RequestSyntheticMouseMove();
  OnActiveChanged();
}
