/*
 * Turns control points into a curve and moves a sprite along it by distance travelled. SetPath
 * stores the points and samples them into polylines, whose summed lengths let Advance turn elapsed
 * time into a position and a heading. GetTransform then builds the matrix from those two. The
 * polylines serve lookups by distance, while lookups by fraction evaluate the spline itself, so
 * Build must follow each change of the control points.
 */
#include "ui/particles/path_mover.h"

#include <cmath>

#include "platform/numbers.h"

CSMVector2 EvaluateCatmullRom(float t, const CSMVector2& p0, const CSMVector2& p1, const CSMVector2& p2,
                              const CSMVector2& p3) {
  const float t2 = t * t;
  const float t3 = t2 * t;
  // At t = 0 this reduces to b and at t = 1 to c, so the curve passes through the control points.
  // The slope at b is (c - a) / 2, which neighbouring segments share at their common point, so
  // they join without a kink.
  auto axis = [&](float a, float b, float c, float d) {
    return 0.5f * (2.0f * b + (c - a) * t + (2.0f * a - 5.0f * b + 4.0f * c - d) * t2 +
                   (3.0f * b - a - 3.0f * c + d) * t3);
  };
  return CSMVector2(axis(p0.x, p1.x, p2.x, p3.x), axis(p0.y, p1.y, p2.y, p3.y));
}

// ---- Path ---------------------------------------------------------------------

void CatmullRomPath::SetControlPoints(const POINT* points, int count) {
  control_points_.clear();
  for (int i = 0; points != nullptr && i < count; ++i) {
    control_points_.emplace_back(static_cast<float>(points[i].x), static_cast<float>(points[i].y));
  }
}

void CatmullRomPath::Build() {
  segments_.clear();
  const size_t count = control_points_.size();
  if (count <= 3) return;
  // Each segment needs a neighbour on both sides, so ten points give seven segments, from point 1
  // to point 8. Three points or fewer leave no segments and a length of 0.
  for (size_t i = 1; i + 2 < count; ++i) {
    segments_.push_back(BuildSegment(control_points_[i - 1], control_points_[i], control_points_[i + 1],
                                     control_points_[i + 2]));
  }
}

CatmullRomPath::Segment CatmullRomPath::BuildSegment(const CSMVector2& p0, const CSMVector2& p1,
                                                     const CSMVector2& p2, const CSMVector2& p3) const {
  // t = 0, 1/n ... (n - 2)/n, then 1: the last step is twice as long.
  Segment segment;
  // At least two samples are needed for a piece with a length; 10 gives ten points and nine
  // lengths.
  const int n = samples_per_segment_ > 1 ? samples_per_segment_ : 2;
  for (int i = 0; i < n - 1; ++i) {
    segment.points.push_back(
        EvaluateCatmullRom(static_cast<float>(i) / static_cast<float>(n), p0, p1, p2, p3));
  }
  segment.points.push_back(EvaluateCatmullRom(1.0f, p0, p1, p2, p3));
  for (size_t i = 1; i < segment.points.size(); ++i) {
    const float dx = segment.points[i].x - segment.points[i - 1].x;
    const float dy = segment.points[i].y - segment.points[i - 1].y;
    const float length = std::sqrt(dx * dx + dy * dy);
    segment.lengths.push_back(length);
    segment.total += length;
  }
  return segment;
}

float CatmullRomPath::GetLength() const {
  float length = 0.0f;
  for (const Segment& segment : segments_) length += segment.total;
  return length;
}

// Walks the pieces until their summed length reaches x, then interpolates within that piece. With
// lengths 4 and 6, x = 7 lies in the second piece at u = (7 - 4) / 6 = 0.5. An x beyond the last
// sum, as rounding can produce, gives the last point.
CSMVector2 CatmullRomPath::SegmentPointAtDistance(const Segment& segment, float x) {
  float sum = 0.0f;
  for (size_t i = 0; i < segment.lengths.size(); ++i) {
    const float before = sum;
    sum += segment.lengths[i];
    if (x <= sum) {
      const CSMVector2& a = segment.points[i];
      const CSMVector2& b = segment.points[i + 1];
      // A piece of no length answers its start.
      if (segment.lengths[i] <= 0.0f) return a;
      const float u = (x - before) / segment.lengths[i];
      return CSMVector2(a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u);
    }
  }
  return segment.points.back();
}

CSMVector2 CatmullRomPath::PointAtDistance(float d) const {
  if (d <= 0.0f) return PointAtFraction(0.0f);
  if (d < GetLength()) {
    float sum = 0.0f;
    for (const Segment& segment : segments_) {
      if (d <= sum + segment.total) return SegmentPointAtDistance(segment, d - sum);
      sum += segment.total;
    }
  }
  return PointAtFraction(1.0f);
}

CSMVector2 CatmullRomPath::PointAtFraction(float f) const {
  const size_t count = control_points_.size();
  // Too few points for a curve: it stays where it begins.
  if (count < 4) return count > 0 ? control_points_[0] : CSMVector2();
  // Each segment takes an equal share of f, whatever its length. With seven segments f = 0.5 gives
  // b = 3.5, which is halfway between control points 4 and 5. f = 1 gives b = 7, past the last
  // segment, and falls through to the end point below.
  const float b = f * static_cast<float>(segments_.size());
  const float k = std::floor(b);
  if (k >= 0.0f && k < static_cast<float>(segments_.size())) {
    const size_t i = static_cast<size_t>(k);
    return EvaluateCatmullRom(b - k, control_points_[i], control_points_[i + 1], control_points_[i + 2],
                              control_points_[i + 3]);
  }
  return EvaluateCatmullRom(1.0f, control_points_[count - 4], control_points_[count - 3],
                            control_points_[count - 2], control_points_[count - 1]);
}

float CatmullRomPath::HeadingAt(float d) const {
  constexpr float e = 0.001f;
  CSMVector2 a, b;
  if (d >= GetLength()) {
    a = PointAtDistance(d - e);
    b = PointAtDistance(d);
  } else {
    a = PointAtDistance(d);
    b = PointAtDistance(d + e);
  }
  // The difference runs from the later point to the earlier one because y grows downwards: moving
  // up gives 0 and moving right gives -pi/2. Two equal points give 0, as on a path with too few
  // control points.
  return std::atan2(a.x - b.x, a.y - b.y);
}

// ---- Mover ----------------------------------------------------------------------

PathMover::PathMover() : speed_(static_cast<float>(263 + platform::Rand() % 175)) {}

void PathMover::SetPath(const POINT* points, int count) {
  path_.SetControlPoints(points, count);
  path_.Build();
  // The curve ends at the last point but one, so ten points give points[8]. elapsed_, position_
  // and moving_ keep their values, so a mover that has already run goes on from its old time.
  destination_ = count >= 2 && points != nullptr ? points[count - 2] : POINT{};
}

void PathMover::Advance(int ms) {
  if (!moving_) return;
  elapsed_ += ms;
  // The distance comes from the total time and not from the last step, so rounding does not build
  // up from frame to frame. At 300 pixels per second, 500 ms give 150 pixels.
  const float d = speed_ / 1000.0f * static_cast<float>(elapsed_);
  position_ = path_.PointAtDistance(d);
  heading_ = path_.HeadingAt(d);
  // A path without length stops at the first call. arrived_ is not touched here; Finish() sets it.
  if (path_.GetLength() <= d) moving_ = false;
}

void PathMover::Finish() {
  moving_ = false;
  arrived_ = true;
  const float length = path_.GetLength();
  position_ = path_.PointAtDistance(length);
  heading_ = path_.HeadingAt(length);
}

CSMMatrix3 PathMover::GetTransform() const {
  CSMMatrix3 transform;
  // Half of the 38 pixel sprite: its centre has to be at the origin before the turn, or it would
  // swing around its corner.
  transform.Translate(-19.0f, -19.0f);
  transform.Rotate(heading_);
  transform.Translate(position_.x, position_.y);
  return transform;
}
