// Tween: the small interpolator game screens use to fade and move values
// over time. The owner advances `elapsed`; the record does nothing by itself.
#pragma once

#include <cstdint>

struct Tween {
  int32_t mode = 0;  // 0 linear, 1 sine ease-in-out, anything else holds `from`
  float from = 0.0f;
  float to = 0.0f;
  int32_t duration = 0;  // ms
  int32_t elapsed = 0;   // ms
};

float TweenValue(const Tween& tween);

// from + (sin(t pi - pi/2) + 1) (to - from) / 2, with the two constants the
// game was tuned with.
float EaseSine(float from, float to, float t);
