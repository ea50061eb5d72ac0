/*
 * Converts a knob's x to a value from 0 to 100 and back. Pressing the knob starts a drag with the
 * screen manager; press, move and release all pass through Report, which stores the value in the
 * slider before OnValueChanged tells the screen and the parent. A handler may delete slider and
 * knob together, so a Guard is checked before either is touched again.
 */
#include "ui/widgets/slider.h"

#include <algorithm>

#include "runtime/screen/screen_manager.h"
#include "ui/layers/screen.h"

CSMSliderLayer::CSMSliderLayer(int knob_image_id, int track_length, int knob_orientation)
    : knob_image_id_(knob_image_id), track_length_(track_length), knob_orientation_(knob_orientation) {}

void CSMSliderLayer::OnCreate() {
  auto* knob = new CSMSliderKnobLayer(this, knob_image_id_, knob_orientation_, track_length_);
  knob->AttachTo(manager_, 0, 0, screen_, this);
  children_.push_back(knob);
  knob_ = knob;
}

void CSMSliderLayer::OnValueChanged(int value, int phase) {
  Guard guard(this);
  if (notify_screen_ && screen_ != nullptr) screen_->OnNotify(id_, kNotifySliderValue, value, phase, tag_);
  if (!guard.alive) return;
  if (notify_parent_ && parent_ != nullptr) parent_->OnNotify(id_, kNotifySliderValue, value, phase, tag_);
}

void CSMSliderLayer::SetValue(int value) {
  if (knob_ == nullptr) return;
  const int v = std::clamp(value, 0, 100);
  // The division rounds down, as does ComputeValue: on a track from 0 to 150, value 33 gives x =
  // 4950 / 100 = 49, which reads back as 32.
  knob_->x_ = knob_->track_start_ + (knob_->track_end_ - knob_->track_start_) * v / 100;
  RedrawNeeded = 1;
}

CSMSliderKnobLayer::CSMSliderKnobLayer(CSMSliderLayer* slider, int image_id, int orientation, int track_end)
    : CSMButtonLayer(image_id, 2, orientation, false), track_end_(track_end), slider_(slider) {}

int CSMSliderKnobLayer::ComputeValue() const {
  const int span = track_end_ - track_start_;
  if (span <= 0) return 0;
  return std::clamp((x_ - track_start_) * 100 / span, 0, 100);
}

bool CSMSliderKnobLayer::Report(int phase) {
  const int value = ComputeValue();
  if (slider_ == nullptr) return true;
  slider_->value_ = value;
  Guard guard(this);
  slider_->OnValueChanged(value, phase);
  return guard.alive;
}

bool CSMSliderKnobLayer::OnLButtonDown(uint32_t, int, int) {
  if (CSMScreenManager* manager = Manager()) {
    // Top and bottom of the drag limits are both y_, which keeps the knob on its line.
    manager->BeginDrag(this, kDragMoveLayer | kDragReportMoves, RECT{track_start_, y_, track_end_, y_});
  }
  if (Report(kSliderPressed)) ChangeCursorShape(kCursorGrab);
  return true;
}

bool CSMSliderKnobLayer::OnLButtonUp(uint32_t, int, int) { return true; }

void CSMSliderKnobLayer::OnDragMove(uint32_t, int, int) { Report(kSliderDragged); }

void CSMSliderKnobLayer::OnDragEnd(uint32_t, int, int) {
  if (Report(kSliderReleased)) ChangeCursorShape(kCursorHand);
}
