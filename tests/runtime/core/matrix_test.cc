/*
 * Checks the 3x3 matrix used for 2D drawing, and the tween values. The matrix tests start from a
 * default matrix, which is the identity, build it up by calls and compare mapped points or
 * rectangles with numbers worked out by hand. Several are tables of cases whose build function
 * sets up the matrix, so a new case needs just a row.
 */
#include "runtime/core/matrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "runtime/core/tween.h"

namespace {

constexpr float kPi = 3.14159265f;

TEST(MatrixTest, BuildersApplyInTheOrderOfTheCalls) {
  CSMMatrix3 m;
  m.Translate(10, 0);
  m.Rotate(kPi / 2);
  // The origin moves to (10, 0) first and is then turned to (0, -10); a positive angle therefore
  // takes +x towards -y. Rotating first would have left it at (10, 0).
  CSMVector2 p = m.Map(0, 0);
  EXPECT_NEAR(p.x, 0.0f, 1e-5f);
  EXPECT_NEAR(p.y, -10.0f, 1e-5f);

  CSMMatrix3 n;
  n.Scale(2, 3);
  n.Translate(1, 1);
  // Scaling gives (2, 3) and the shift then (3, 4). In the opposite order the result would be (4,
  // 6).
  p = n.Map(1, 1);
  EXPECT_FLOAT_EQ(p.x, 3.0f);
  EXPECT_FLOAT_EQ(p.y, 4.0f);

  CSMMatrix3 s;
  s.SkewDegrees(45, 0);
  p = s.Map(0, 2);
  EXPECT_NEAR(p.x, 2.0f, 1e-5f);
  EXPECT_NEAR(p.y, 2.0f, 1e-5f);
}

TEST(MatrixTest, MultiplyIsRowTimesColumn) {
  CSMMatrix3 a, b, out;
  for (int i = 0; i < 9; ++i) {
    a.m[i] = static_cast<float>(i + 1);
    b.m[i] = static_cast<float>(9 - i);
  }
  // The elements lie row by row: the first is 1*9 + 2*6 + 3*3 = 30. With the operands swapped it
  // would be 90, so the order is checked too.
  CSMMatrix3::Multiply(out, a, b);
  const float expected[9] = {30, 24, 18, 84, 69, 54, 138, 114, 90};
  for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(out.m[i], expected[i]) << i;
}

TEST(MatrixTest, WholePixelShifts) {
  struct Case {
    const char* name;
    std::function<void(CSMMatrix3&)> build;
    bool translation_only;
    bool not_whole_pixel;
  };
  // The two answers are separate: a shift by 3.5 is a pure translation but not a whole-pixel one,
  // while a scale counts as not whole-pixel even with no shift at all.
  const Case cases[] = {
      {"identity", [](CSMMatrix3&) {}, true, false},
      {"by 3, 4", [](CSMMatrix3& m) { m.Translate(3, 4); }, true, false},
      {"by -3, 4", [](CSMMatrix3& m) { m.Translate(-3, 4); }, true, false},
      {"by 3.5, 4", [](CSMMatrix3& m) { m.Translate(3.5f, 4); }, true, true},
      {"rotation", [](CSMMatrix3& m) { m.Rotate(0.1f); }, false, true},
      {"scale", [](CSMMatrix3& m) { m.Scale(2, 1); }, false, true},
  };
  for (const Case& c : cases) {
    CSMMatrix3 m;
    c.build(m);
    EXPECT_EQ(m.IsTranslationOnly(), c.translation_only) << c.name;
    EXPECT_EQ(m.IsNotWholePixelShift(), c.not_whole_pixel) << c.name;
  }
}

TEST(MatrixTest, TransformRect) {
  struct Case {
    const char* name;
    std::function<void(CSMMatrix3&)> build;
    RECT in;
    RECT out;
    float smallest_x, smallest_y;
  };
  // Unless the matrix is a pure translation, the corners are mapped and their bounds rounded
  // outwards. Turned by pi/4, the 10 by 10 square spans 0 to 14.14 and -7.07 to 7.07, which gives
  // {0, -8, 15, 8}.
  const Case cases[] = {
      {"rotated by pi/4",
       [](CSMMatrix3& m) { m.Rotate(kPi / 4); },
       {0, 0, 10, 10},
       {0, -8, 15, 8},
       0.0f,
       -7.0710678f},
      // A translation moves by the truncated shift and reports the shift
      // itself as the smallest point, whatever the rectangle's corner.
      {"translated",
       [](CSMMatrix3& m) { m.Translate(5.7f, -2.5f); },
       {10, 20, 30, 40},
       {15, 18, 35, 38},
       5.7f,
       -2.5f},
      // Right and bottom start at 0: a wholly negative result keeps them 0.
      {"mirrored to negative",
       [](CSMMatrix3& m) { m.Scale(-1, -1); },
       {10, 10, 20, 20},
       {-20, -20, 0, 0},
       -20.0f,
       -20.0f},
      {"scaled by 1.5", [](CSMMatrix3& m) { m.Scale(1.5f, 1.5f); }, {1, 1, 3, 3}, {1, 1, 5, 5}, 1.5f, 1.5f},
      // Far beyond the int range (an animation file's translation): the
      // edges stop at its ends.
      {"moved beyond the int range",
       [](CSMMatrix3& m) { m.Translate(3e9f, -3e9f); },
       {10, 20, 30, 40},
       {INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN},
       3e9f,
       -3e9f},
      {"scaled beyond the int range",
       [](CSMMatrix3& m) { m.Scale(1e9f, 1e9f); },
       {-10, -10, 10, 10},
       {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
       -1e10f,
       -1e10f},
  };
  for (const Case& c : cases) {
    CSMMatrix3 m;
    c.build(m);
    RECT out;
    float sx = 0, sy = 0;
    m.TransformRect(c.in, out, sx, sy);
    EXPECT_EQ(out, c.out) << c.name << ": " << out.left << "," << out.top << "," << out.right << ","
                          << out.bottom;
    // The tolerance grows with the value, because neighbouring floats near 3e9 are already 256
    // apart; below 1 it stays at 1e-4.
    EXPECT_NEAR(sx, c.smallest_x, 1e-4f * std::max(1.0f, std::fabs(c.smallest_x))) << c.name;
    EXPECT_NEAR(sy, c.smallest_y, 1e-4f * std::max(1.0f, std::fabs(c.smallest_y))) << c.name;
  }
}

TEST(MatrixTest, TransformRectCornersRunClockwiseFromTopLeft) {
  CSMMatrix3 m;
  m.Translate(100, 200);
  CSMVector2 corners[4];
  m.TransformRectCorners(1, 2, 3, 4, corners);
  const float expected[4][2] = {{101, 202}, {103, 202}, {103, 204}, {101, 204}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(corners[i].x, expected[i][0]) << i;
    EXPECT_FLOAT_EQ(corners[i].y, expected[i][1]) << i;
  }
}

TEST(TweenTest, Values) {
  struct Case {
    int32_t mode;
    int32_t duration;
    int32_t elapsed;
    float expected;
  };
  // Elapsed time is held between 0 and the duration, so 2000 of 1000 gives the end value and -5
  // the start. An unknown mode such as 7 stays at the start, but a duration of 0 gives the end
  // value even then.
  const Case cases[] = {
      {0, 1000, 500, 50.0f},   {1, 1000, 500, 50.0f}, {0, 1000, 2000, 100.0f},
      {1, 1000, 2000, 100.0f}, {0, 1000, -5, 0.0f},   {1, 1000, 0, 0.0f},
      {7, 1000, 500, 0.0f},    {7, 0, 500, 100.0f},   {0, 1000, 250, 25.0f},
  };
  for (const Case& c : cases) {
    Tween tween{c.mode, 0.0f, 100.0f, c.duration, c.elapsed};
    EXPECT_NEAR(TweenValue(tween), c.expected, 1e-3f) << c.mode << " " << c.duration << " " << c.elapsed;
  }
  // Sine easing at a quarter of the way: 100 * (1 - cos(pi/4)) / 2 = 14.6447, where a linear run
  // would give 25.
  EXPECT_NEAR(EaseSine(0, 100, 0.25f), 14.6447f, 1e-3f);
}

}  // namespace
