/*
 * Scales integers through a 64-bit product and draws pseudo-random numbers from one shared state.
 */
#include "platform/numbers.h"

#include <cstdlib>
#include <limits>

namespace platform {

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  int64_t product = static_cast<int64_t>(a) * b;
  bool negative = (product < 0) != (c < 0);
  uint64_t magnitude = product < 0 ? static_cast<uint64_t>(-product) : static_cast<uint64_t>(product);
  uint64_t divisor = c < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(c)) : static_cast<uint64_t>(c);
  // Works on magnitudes, so halves round away from zero: -7 * 1 / 2 gives (7 + 1) / 2 = 4, then
  // -4.
  uint64_t quotient = (magnitude + divisor / 2) / divisor;
  // A negative result may reach 2^31, one beyond the positive limit.
  if (quotient > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) + (negative ? 1u : 0u)) return -1;
  return negative ? static_cast<int32_t>(-static_cast<int64_t>(quotient)) : static_cast<int32_t>(quotient);
}

}  // namespace platform

namespace platform {
namespace {
uint32_t rand_state = 1;
}

int Rand() {
  // Wraps modulo 2^32; unseeded, the state becomes 2745024 and the first answer is 41.
  rand_state = rand_state * 214013u + 2531011u;
  return static_cast<int>((rand_state >> 16) & 0x7FFF);
}

void SeedRand(uint32_t seed) {
  rand_state = seed;
}

}  // namespace platform
