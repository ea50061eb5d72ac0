/*
 * Turns a tween's elapsed time into a fraction of its duration, held within 0 to 1, and blends its
 * two end values by mode.
 */
#include "runtime/core/tween.h"

#include <cmath>

float EaseSine(float from, float to, float t) {
  return from + (std::sin(t * 3.1415925f - 1.570796f) + 1.0f) * (to - from) * 0.5f;
}

float TweenValue(const Tween& tween) {
  // Guards the division below; a zero duration counts as finished in every mode.
  if (tween.duration == 0) return tween.to;
  float t = static_cast<float>(tween.elapsed) / static_cast<float>(tween.duration);
  if (t < 0.0f) t = 0.0f;
  if (t > 1.0f) t = 1.0f;
  switch (tween.mode) {
    case 0:
      return tween.from + t * (tween.to - tween.from);
    case 1:
      return EaseSine(tween.from, tween.to, t);
    default:
      return tween.from;
  }
}
