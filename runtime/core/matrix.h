// CSMMatrix3: the 3 x 3 affine transform the renderer, the images and the
// animations compose. Nine floats row by row; a point (x, y) maps to
// (m0 x + m1 y + m2, m3 x + m4 y + m5). Every builder multiplies the new
// transform on the left (M = Op x M), so transforms apply to a point in the
// order of the calls.
#pragma once

#include "platform/rect.h"
#include "runtime/core/vector.h"

class CSMMatrix3 {
 public:
  CSMMatrix3() { SetIdentity(); }

  void SetIdentity();

  void Translate(float dx, float dy);
  // [cos a, sin a; -sin a, cos a]: layer files give degrees, which callers
  // hand over negated and in radians.
  void Rotate(float radians);
  void Scale(float sx, float sy);
  // [1, tan ax; tan ay, 1].
  void Skew(float ax_radians, float ay_radians);
  void SkewDegrees(float ax_degrees, float ay_degrees);

  // out = a x b; out must be neither a nor b.
  static void Multiply(CSMMatrix3& out, const CSMMatrix3& a, const CSMMatrix3& b);

  bool IsTranslationOnly() const;
  // False only for a shift by whole pixels, which can copy pixels without
  // resampling.
  bool IsNotWholePixelShift() const;

  CSMVector2 Map(float x, float y) const {
    return CSMVector2(m[0] * x + m[1] * y + m[2], m[3] * x + m[4] * y + m[5]);
  }

  // The screen bounds of `in` mapped through the matrix, for clipping. Two
  // quirks are kept because drawing code is tuned to them:
  // - a pure translation reports the translation itself as the smallest x
  //   and y, whatever the rectangle's left and top;
  // - otherwise right and bottom start at 0 (and left and top at 65535), so
  //   a rectangle mapped wholly to negative coordinates gets right and
  //   bottom 0. Use it for clipping to the picture only.
  void TransformRect(const RECT& in, RECT& out, float& smallest_x, float& smallest_y) const;
  // The corners top-left, top-right, bottom-right, bottom-left, mapped.
  void TransformRectCorners(float left, float top, float right, float bottom, CSMVector2 corners[4]) const;

  float m[9];

 private:
  void MultiplyLeft(const CSMMatrix3& op);
};
