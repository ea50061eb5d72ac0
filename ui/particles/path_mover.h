// A sprite that rolls along a smooth curve at a constant speed, turned to
// face its direction of travel. The curve is a Catmull-Rom spline through
// integer control points, sampled into polylines so that a position can be
// found by the distance travelled. With ten points the curve runs from
// point 1 to point 8; points 0 and 9 only shape its ends.
#pragma once

#include <vector>

#include "platform/rect.h"
#include "runtime/core/matrix.h"
#include "runtime/core/vector.h"

// The spline between P1 (t = 0) and P2 (t = 1), shaped by P0 and P3.
CSMVector2 EvaluateCatmullRom(float t, const CSMVector2& p0, const CSMVector2& p1, const CSMVector2& p2,
                              const CSMVector2& p3);

class CatmullRomPath {
 public:
  // One stretch of the curve between two control points, as a polyline.
  struct Segment {
    std::vector<CSMVector2> points;
    std::vector<float> lengths;  // of the pieces between consecutive points
    float total = 0.0f;
  };

  void SetControlPoints(const POINT* points, int count);
  // Samples a segment for every four consecutive control points.
  void Build();
  float GetLength() const;
  // The point after `d` pixels along the curve: its start before it, its
  // end past it.
  CSMVector2 PointAtDistance(float d) const;
  // At f times the number of segments along the control points (0: the
  // start, 1: the end).
  CSMVector2 PointAtFraction(float f) const;
  // Radians; 0 moves up the screen.
  float HeadingAt(float d) const;

  std::vector<CSMVector2> control_points_;
  std::vector<Segment> segments_;
  int samples_per_segment_ = 10;

 private:
  Segment BuildSegment(const CSMVector2& p0, const CSMVector2& p1, const CSMVector2& p2,
                       const CSMVector2& p3) const;
  static CSMVector2 SegmentPointAtDistance(const Segment& segment, float x);
};

class PathMover {
 public:
  // A speed of its own, 263 to 437 pixels per second; not moving.
  PathMover();

  // The path through the points (ten for a whole path); its destination is
  // the last point the curve reaches.
  void SetPath(const POINT* points, int count);
  // Only while moving: the sprite goes on by the time; moving ends at the
  // end of the path.
  void Advance(int ms);
  // Straight to the end of the path: not moving, arrived.
  void Finish();
  // The 38 x 38 sprite centred on the position and turned by the heading.
  CSMMatrix3 GetTransform() const;

  // Two values for the owner's use.
  int kind_ = 28;
  int state_ = 0;
  int frame_count_ = 4;
  bool moving_ = false;  // set by the owner to start
  int elapsed_ = 0;
  bool arrived_ = false;
  POINT destination_{};
  CSMVector2 position_;
  float heading_ = 0.0f;  // radians
  float speed_;           // pixels per second
  CatmullRomPath path_;
};
