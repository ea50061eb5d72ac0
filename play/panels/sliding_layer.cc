/*
 * Moves a layer by two tweens read against one start time: Slide sets them up and OnTick places
 * the layer until both have run out.
 */
#include "play/panels/sliding_layer.h"

void CSlidingLayer::OnStart() {
  RegisterUpdate();
}

void CSlidingLayer::OnCreate() {
  home_x_ = x_;
  home_y_ = y_;
  x_track_ = Tween{1, static_cast<float>(home_x_), static_cast<float>(home_x_), 0, 0};
  y_track_ = Tween{1, static_cast<float>(home_y_), static_cast<float>(home_y_), 0, 0};
}

void CSlidingLayer::Slide(int from_x, int from_y, int to_x, int to_y) {
  x_track_ = Tween{1, static_cast<float>(from_x), static_cast<float>(to_x), kSlideMs, 0};
  y_track_ = Tween{1, static_cast<float>(from_y), static_cast<float>(to_y), kSlideMs, 0};
  x_ = from_x;
  y_ = from_y;
  slide_start_ = GetTime();
  sliding_ = true;
}

// No rest during a slide, so that each update can move the layer.
uint32_t CSlidingLayer::TickRestMs() const { return sliding_ ? 0 : kRestForever; }

bool CSlidingLayer::OnTick() {
  if (!sliding_) return false;
  const int elapsed = GetTime() - slide_start_;
  x_track_.elapsed = y_track_.elapsed = elapsed;
  x_ = static_cast<int>(TweenValue(x_track_));
  y_ = static_cast<int>(TweenValue(y_track_));
  if (elapsed >= x_track_.duration && elapsed >= y_track_.duration) {
    // Cleared before OnSlideFinished, so an override that calls Slide there starts a new slide
    // that stays running.
    sliding_ = false;
    if (slide_in_) {
      OnSlideFinished();
    } else {
      SetVisible(false);
    }
  }
  return true;
}
