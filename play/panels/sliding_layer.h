// CSlidingLayer: a panel of the play screen that moves between two places
// with an eased slide of 1000 ms, staying shown at the end of a slide in and
// hiding itself at the end of a slide out.
#pragma once

#include "runtime/core/tween.h"
#include "ui/layers/layer.h"

class CSlidingLayer : public CSMLayer {
 public:
  static constexpr int kSlideMs = 1000;

  explicit CSlidingLayer(const char* layer_file) : CSMLayer(layer_file) {}

  // Joins the per-frame update.
  void OnStart() override;
  // Home is where the layer file put the layer.
  void OnCreate() override;
  // Moves the layer along the slide; true while it slides.
  bool OnTick() override;
  uint32_t TickRestMs() const override;
  // A slide that ended with the slide-in flag set.
  virtual void OnSlideFinished() {}

  // Jumps to the start and slides to the end.
  void Slide(int from_x, int from_y, int to_x, int to_y);
  bool IsSliding() const { return sliding_; }

  int home_x_ = 0;
  int home_y_ = 0;
  Tween x_track_{1, 0, 0, 0, 0};
  Tween y_track_{1, 0, 0, 0, 0};
  bool slide_in_ = true;
  int slide_start_ = 0;

 private:
  bool sliding_ = false;
};
