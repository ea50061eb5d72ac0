/*
 * Maps platform::Rand() onto ranges of ints, floats and colour bytes, and turns angles into unit
 * vectors without a draw. Equal bounds return at once and use up no random number.
 */
#include "ui/particles/particle_random.h"

#include <cmath>
#include <cstdlib>

#include "platform/numbers.h"

int RandomInt(int a, int b) {
  if (a == b) return a;
  // Taken in 64 bits, since two ints can differ by more than an int holds. Bounds 8 and 5 give
  // span 3 and the values 5 to 7.
  const int64_t span = std::llabs(static_cast<int64_t>(b) - a);
  const int64_t low = a < b ? a : b;
  return static_cast<int>(low + platform::Rand() % span);
}

float RandomFloat(float a, float b) {
  if (a == b) return a;
  const float low = a < b ? a : b;
  const double d = std::fabs(static_cast<double>(b) - a);
  if (!std::isfinite(d)) return low;
  // Steps of 1/f with f a power of ten large enough for ten steps; a range
  // too small for any step gives its bound.
  double f = 10.0;
  // Bounds 1 and 1.5 raise f from 10 to 100: 50 steps of 0.01, so at most 1.49.
  while (f * d < 10.0) {
    f *= 10.0;
    if (f > 1e12) return low;
  }
  const double steps = std::trunc(f * d);
  const int g = steps > 2147483647.0 ? 2147483647 : static_cast<int>(steps);
  if (g == 0) return low;
  return static_cast<float>(low + static_cast<double>(platform::Rand() % g) / f);
}

uint32_t RandomColour(uint32_t a, uint32_t b) {
  uint32_t colour = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int from = static_cast<int>((a >> shift) & 0xFF);
    const int to = static_cast<int>((b >> shift) & 0xFF);
    int channel = from;
    if (to > from) {
      channel = from + platform::Rand() % (to - from);
    } else if (to < from) {
      // Counting starts at a's byte, so b's is the one left out: 200 toward 100 gives 200 down to
      // 101.
      channel = from - platform::Rand() % (from - to);
    }
    colour |= static_cast<uint32_t>(channel) << shift;
  }
  return colour;
}

ParticleVector AngleVector(float degrees) {
  if (degrees == 0.0f) return ParticleVector{0.0f, -1.0f};
  if (degrees == 90.0f) return ParticleVector{1.0f, 0.0f};
  if (degrees == 180.0f) return ParticleVector{0.0f, 1.0f};
  if (degrees == 270.0f) return ParticleVector{-1.0f, 0.0f};
  const float r = degrees * 3.1415927f / 180.0f;
  return ParticleVector{std::sin(r), -std::cos(r)};
}
