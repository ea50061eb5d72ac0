// CSMSliderLayer: a horizontal track with a knob the player drags along it,
// reporting a value from 0 to 100 to its screen and parent as it goes; and
// CSMSliderKnobLayer, that knob, a two-cell button dragged through the
// screen manager.
#pragma once

#include "ui/widgets/button.h"

class CSMSliderKnobLayer;

// Phases of a slider's value events.
enum SliderPhase : int {
  kSliderPressed = 0,
  kSliderDragged = 1,
  kSliderReleased = 2,
};

class CSMSliderLayer : public CSMLayer {
 public:
  // The knob's x runs from 0 to the track length; the knob orientation is
  // that of its strip.
  CSMSliderLayer(int knob_image_id, int track_length, int knob_orientation);

  // Makes the knob, a child at the track's start.
  void OnCreate() override;
  // Sends the value event: to the screen when the notify-screen flag is set,
  // then to the parent when the notify-parent flag is (and the screen's
  // handler left the slider in place).
  virtual void OnValueChanged(int value, int phase);
  // Places the knob for the value (clamped to 0..100); sends nothing and
  // leaves the value field as it is.
  void SetValue(int value);

  int knob_image_id_;
  int track_length_;
  int value_ = 0;  // the last value the knob computed
  CSMSliderKnobLayer* knob_ = nullptr;  // a child, owned through the children
  int knob_orientation_;
};

class CSMSliderKnobLayer : public CSMButtonLayer {
 public:
  CSMSliderKnobLayer(CSMSliderLayer* slider, int image_id, int orientation, int track_end);

  // Starts the drag: the knob follows the pointer along the track and
  // reports every move; the value before the move goes out first.
  bool OnLButtonDown(uint32_t keys, int x, int y) override;
  // The drag's end comes from the manager.
  bool OnLButtonUp(uint32_t keys, int x, int y) override;
  void OnDragMove(uint32_t keys, int x, int y) override;
  void OnDragEnd(uint32_t keys, int x, int y) override;

  // (x - start) x 100 / (end - start), clamped to 0..100; 0 on a track
  // without length.
  int ComputeValue() const;

  int track_start_ = 0;
  int track_end_;

 private:
  // The value to the slider, which tells its screen; false when the
  // screen's handler deleted the knob (with its slider).
  bool Report(int phase);

  CSMSliderLayer* slider_;
};
