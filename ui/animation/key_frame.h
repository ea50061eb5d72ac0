// One key frame of an animation effect, as a layer file's "Frame" element
// fills it. Game code copies whole arrays of them, so the field order and
// sizes are fixed: every field is 32 bits except `visible`.
#pragma once

#include <cstdint>

struct AnimationKeyFrame {
  int32_t x = 0;  // relative to the effect's base position
  int32_t y = 0;
  float scale_x = 1.0f;
  int32_t ease_x = 0;  // 0 linear, above 0 accelerates, below 0 decelerates
  float scale_y = 1.0f;
  int32_t ease_y = 0;
  float rotation = 0.0f;  // degrees
  float skew_x = 0.0f;    // degrees
  float skew_y = 0.0f;
  int32_t ease = 0;  // of the scales, the rotation and the skews
  int32_t alpha = 255;
  uint8_t visible = 1;
  int32_t image_rate = 0;  // ms per sprite-sheet cell; 0 = cells stay
  int32_t duration = 0;    // ms of the transition that leads to this key frame
};
