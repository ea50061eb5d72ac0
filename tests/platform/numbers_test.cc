/*
 * Checks the rounding and failure results of MulDiv and the number sequence that Rand gives after
 * SeedRand.
 */
#include "platform/numbers.h"

#include <gtest/gtest.h>

namespace {

TEST(MulDiv, RoundsHalfAwayFromZeroAndRefusesZeroDivisor) {
  struct Case {
    int32_t a, b, c, expected;
  } cases[] = {
      {10, 3, 4, 8},                                                                    // 7.5 -> 8
      {-10, 3, 4, -8},                                                                  // -7.5 -> -8
      {10, -3, 4, -8},        {10, 3, -4, -8},        {-10, -3, -4, -8}, {7, 1, 2, 4},  // 3.5 -> 4
      {5, 1, 3, 2},                                                                     // 1.67 -> 2
      {4, 1, 3, 1},                                                                     // 1.33 -> 1
      {1, 1, 0, -1},          {0x7FFFFFFF, 2, 1, -1},                                   // overflow
      {1024, 768, 1024, 768}, {0x40000000, 4, 2, -1},
  };
  // Failure is reported as -1. The last row gives 0x40000000 * 4 / 2 = 2147483648, one more than
  // int32_t can hold, so it fails although its divisor is valid.
  for (const Case& c : cases) {
    EXPECT_EQ(platform::MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
  }
}

TEST(Rand, ClassicSequenceFromSeed) {
  // Rand advances a state that SeedRand sets, so these three values hold only directly after
  // seeding and in this order.
  platform::SeedRand(1);
  EXPECT_EQ(platform::Rand(), 41);
  EXPECT_EQ(platform::Rand(), 18467);
  EXPECT_EQ(platform::Rand(), 6334);
  platform::SeedRand(12345);
  for (int i = 0; i < 1000; ++i) {
    int value = platform::Rand();
    ASSERT_GE(value, 0);
    ASSERT_LE(value, platform::kRandMax);
  }
}

}  // namespace
