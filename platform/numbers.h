// Number helpers with the rounding and sequences the game was tuned with.
#pragma once

#include <cstdint>

namespace platform {

// a * b / c with a 64-bit product, rounded half away from zero; -1 when c is
// 0 or the result does not fit in 32 bits.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

}  // namespace platform

namespace platform {

// The engine's random numbers: the classic 15-bit linear congruential
// generator (state * 214013 + 2531011, answer (state >> 16) & 0x7FFF), so
// that every "rand() % n" and "rand() / 32767.0" behaves as tuned. One
// generator for the whole program, seeded once at start.
constexpr int kRandMax = 0x7FFF;
int Rand();
void SeedRand(uint32_t seed);

}  // namespace platform
