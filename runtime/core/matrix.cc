/*
 * Composes 3 x 3 transforms and maps rectangles through them. Each builder fills an identity
 * matrix with its few changed entries and hands it to MultiplyLeft, so transforms take effect in
 * call order. TransformRect first asks IsTranslationOnly: a pure shift moves the integer edges
 * directly, while the rest maps four corners and rounds outward. Results are clamped to the 32-bit
 * range before they become integers.
 */
#include "runtime/core/matrix.h"

#include <algorithm>
#include <cmath>

void CSMMatrix3::SetIdentity() {
  for (float& value : m) value = 0.0f;
  m[0] = m[4] = m[8] = 1.0f;
}

void CSMMatrix3::Multiply(CSMMatrix3& out, const CSMMatrix3& a, const CSMMatrix3& b) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      out.m[i * 3 + j] = a.m[i * 3] * b.m[j] + a.m[i * 3 + 1] * b.m[3 + j] + a.m[i * 3 + 2] * b.m[6 + j];
    }
  }
}

// The product goes into a separate matrix because Multiply writes entries while it still reads
// both operands.
void CSMMatrix3::MultiplyLeft(const CSMMatrix3& op) {
  CSMMatrix3 result;
  Multiply(result, op, *this);
  *this = result;
}

void CSMMatrix3::Translate(float dx, float dy) {
  CSMMatrix3 op;
  op.m[2] = dx;
  op.m[5] = dy;
  MultiplyLeft(op);
}

// The sign of s fixes the direction: a quarter turn of pi/2 sends (1, 0) to (c, -s), about (0,
// -1).
void CSMMatrix3::Rotate(float radians) {
  CSMMatrix3 op;
  float c = std::cos(radians);
  float s = std::sin(radians);
  op.m[0] = c;
  op.m[1] = s;
  op.m[3] = -s;
  op.m[4] = c;
  MultiplyLeft(op);
}

void CSMMatrix3::Scale(float sx, float sy) {
  CSMMatrix3 op;
  op.m[0] = sx;
  op.m[4] = sy;
  MultiplyLeft(op);
}

void CSMMatrix3::Skew(float ax_radians, float ay_radians) {
  CSMMatrix3 op;
  op.m[1] = std::tan(ax_radians);
  op.m[3] = std::tan(ay_radians);
  MultiplyLeft(op);
}

void CSMMatrix3::SkewDegrees(float ax_degrees, float ay_degrees) {
  constexpr float kRadiansPerDegree = 3.1415927f / 180.0f;
  Skew(ax_degrees * kRadiansPerDegree, ay_degrees * kRadiansPerDegree);
}

bool CSMMatrix3::IsTranslationOnly() const {
  return m[1] == 0.0f && m[3] == 0.0f && m[6] == 0.0f && m[7] == 0.0f && m[0] == 1.0f && m[4] == 1.0f &&
         m[8] == 1.0f;
}

bool CSMMatrix3::IsNotWholePixelShift() const {
  // A NaN shift differs from itself, so it counts as not whole.
  return !(IsTranslationOnly() && m[2] == std::trunc(m[2]) && m[5] == std::trunc(m[5]));
}

namespace {

// Truncation toward zero into the int range (NaN gives 0).
int32_t TruncToInt(float value) {
  if (!(value == value)) return 0;
  // 2147483520 is the largest float below 2^31. The limits are tested first because casting a
  // float outside the int range is undefined.
  if (value >= 2147483520.0f) return INT32_MAX;
  if (value <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// The edge moved by the truncated shift, saturated at the int range (a huge
// translation from a damaged file); NaN moves nothing.
int32_t ShiftedEdge(int32_t edge, float shift) {
  if (!(shift == shift)) return edge;
  // Double holds every 32-bit edge exactly, which float cannot. The shift is cut before adding:
  // edge 10 with shift -2.7 gives 8.
  const double moved = static_cast<double>(edge) + std::trunc(static_cast<double>(shift));
  if (moved >= 2147483647.0) return INT32_MAX;
  if (moved <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(moved);
}

}  // namespace

void CSMMatrix3::TransformRect(const RECT& in, RECT& out, float& smallest_x, float& smallest_y) const {
  if (IsTranslationOnly()) {
    out = RECT{ShiftedEdge(in.left, m[2]), ShiftedEdge(in.top, m[5]), ShiftedEdge(in.right, m[2]),
               ShiftedEdge(in.bottom, m[5])};
    smallest_x = m[2];
    smallest_y = m[5];
    return;
  }
  RECT bounds{65535, 65535, 0, 0};
  smallest_x = 99999.0f;
  smallest_y = 99999.0f;
  const float xs[2] = {static_cast<float>(in.left), static_cast<float>(in.right)};
  const float ys[2] = {static_cast<float>(in.top), static_cast<float>(in.bottom)};
  for (float x : xs) {
    for (float y : ys) {
      CSMVector2 p = Map(x, y);
      // Floor on the near edges and ceil on the far ones cover partly touched pixels: corners from
      // 1.2 to 3.1 give left 1 and right 4.
      bounds.left = std::min(bounds.left, TruncToInt(std::floor(p.x)));
      bounds.top = std::min(bounds.top, TruncToInt(std::floor(p.y)));
      bounds.right = std::max(bounds.right, TruncToInt(std::ceil(p.x)));
      bounds.bottom = std::max(bounds.bottom, TruncToInt(std::ceil(p.y)));
      smallest_x = std::min(smallest_x, p.x);
      smallest_y = std::min(smallest_y, p.y);
    }
  }
  out = bounds;
}

void CSMMatrix3::TransformRectCorners(float left, float top, float right, float bottom,
                                      CSMVector2 corners[4]) const {
  corners[0] = Map(left, top);
  corners[1] = Map(right, top);
  corners[2] = Map(right, bottom);
  corners[3] = Map(left, bottom);
}
