// The path mover: points by distance along the sampled Catmull-Rom curve,
// headings, advancing at its own speed and finishing.
#include "ui/particles/path_mover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/numbers.h"

namespace {

// Ten points evenly along a 3-4-5 diagonal: the spline through them is the
// straight line, so the point at a distance is known exactly.
std::vector<POINT> Diagonal() {
  std::vector<POINT> points;
  for (int i = 0; i < 10; ++i) points.push_back(POINT{30 * i, 40 * i});
  return points;
}

TEST(CatmullRom, PassesThroughItsMiddlePoints) {
  const CSMVector2 p0(0, 0), p1(10, 5), p2(30, -5), p3(50, 0);
  const CSMVector2 start = EvaluateCatmullRom(0, p0, p1, p2, p3);
  const CSMVector2 end = EvaluateCatmullRom(1, p0, p1, p2, p3);
  EXPECT_EQ(start.x, 10);
  EXPECT_EQ(start.y, 5);
  EXPECT_FLOAT_EQ(end.x, 30);
  EXPECT_FLOAT_EQ(end.y, -5);
}

TEST(CatmullRomPath, PointsByDistanceOnAStraightPath) {
  CatmullRomPath path;
  const std::vector<POINT> points = Diagonal();
  path.SetControlPoints(points.data(), 10);
  path.Build();
  ASSERT_EQ(path.segments_.size(), 7u);  // from P1 to P8
  EXPECT_NEAR(path.GetLength(), 350.0f, 1e-3f);
  struct Case {
    float d, x, y;
  } cases[] = {{-5, 30, 40},          {0, 30, 40},     {25, 45, 60},    {125, 105, 140},
               {349, 239.4f, 319.2f}, {350, 240, 320}, {1000, 240, 320}};
  for (const Case& c : cases) {
    const CSMVector2 p = path.PointAtDistance(c.d);
    EXPECT_NEAR(p.x, c.x, 1e-3f) << c.d;
    EXPECT_NEAR(p.y, c.y, 1e-3f) << c.d;
  }
  // Down the screen and to the right: the heading is measured from "up",
  // positive to the left. A thousandth of a pixel apart in single
  // precision, the two points give it to about a degree.
  EXPECT_NEAR(path.HeadingAt(100), std::atan2(-0.6f, -0.8f), 0.02f);
  EXPECT_NEAR(path.HeadingAt(350), std::atan2(-0.6f, -0.8f), 0.02f);
}

TEST(CatmullRomPath, RepeatedControlPointsGiveFinitePointsAtConstantSpeed) {
  struct Case {
    const char* what;
    std::vector<POINT> points;
  } cases[] = {
      {"a point twice",
       {{0, 0}, {100, 0}, {200, 0}, {200, 0}, {300, 0}, {400, 0}, {500, 0}, {600, 0}, {700, 0}, {800, 0}}},
      {"a stretch standing still",
       {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 50}, {0, 100}, {0, 150}, {0, 200}, {0, 250}}},
      {"all one point", std::vector<POINT>(10, POINT{7, 9})},
  };
  for (const Case& c : cases) {
    CatmullRomPath path;
    path.SetControlPoints(c.points.data(), 10);
    path.Build();
    const float length = path.GetLength();
    // Every control point the curve runs through is where a segment ends.
    float sum = 0;
    for (size_t k = 0; k < path.segments_.size(); ++k) {
      sum += path.segments_[k].total;
      const CSMVector2 at = path.PointAtDistance(sum);
      EXPECT_NEAR(at.x, static_cast<float>(c.points[k + 2].x), 1e-2f) << c.what << " segment " << k;
      EXPECT_NEAR(at.y, static_cast<float>(c.points[k + 2].y), 1e-2f) << c.what << " segment " << k;
    }
    CSMVector2 last = path.PointAtDistance(0);
    EXPECT_EQ(last.x, static_cast<float>(c.points[1].x)) << c.what;
    for (float d = 0.5f; d <= length + 1; d += 0.5f) {
      const CSMVector2 p = path.PointAtDistance(d);
      ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.what << " at " << d;
      EXPECT_LE(std::hypot(p.x - last.x, p.y - last.y), 0.5f + 1e-3f) << c.what << " at " << d;
      ASSERT_TRUE(std::isfinite(path.HeadingAt(d))) << c.what << " at " << d;
      last = p;
    }
    EXPECT_EQ(last.x, static_cast<float>(c.points[8].x)) << c.what;
    EXPECT_EQ(last.y, static_cast<float>(c.points[8].y)) << c.what;
  }
}

TEST(PathMover, EachMoverHasItsOwnSpeed) {
  platform::SeedRand(99);
  PathMover first, second;
  for (const PathMover* mover : {&first, &second}) {
    EXPECT_GE(mover->speed_, 263.0f);
    EXPECT_LE(mover->speed_, 437.0f);
    EXPECT_FALSE(mover->moving_);
    EXPECT_FALSE(mover->arrived_);
  }
  EXPECT_NE(first.speed_, second.speed_);
  EXPECT_EQ(first.kind_, 28);
  EXPECT_EQ(first.frame_count_, 4);
}

TEST(PathMover, AdvancesAlongThePathAndStopsAtItsEnd) {
  PathMover mover;
  mover.speed_ = 100;  // pixels per second
  const std::vector<POINT> points = Diagonal();
  mover.SetPath(points.data(), 10);
  EXPECT_EQ(mover.destination_, (POINT{240, 320}));
  mover.Advance(1000);  // not moving yet
  EXPECT_EQ(mover.position_.x, 0);
  mover.moving_ = true;
  mover.Advance(0);
  EXPECT_EQ(mover.position_.x, 30);
  EXPECT_EQ(mover.position_.y, 40);
  mover.Advance(1250);
  EXPECT_NEAR(mover.position_.x, 105, 1e-3f);
  EXPECT_NEAR(mover.position_.y, 140, 1e-3f);
  EXPECT_TRUE(mover.moving_);
  mover.Advance(5000);  // past the end
  EXPECT_EQ(mover.position_.x, 240);
  EXPECT_EQ(mover.position_.y, 320);
  EXPECT_FALSE(mover.moving_);
  EXPECT_FALSE(mover.arrived_);  // only Finish marks arrival
}

TEST(PathMover, FinishGoesStraightToTheEnd) {
  PathMover mover;
  const std::vector<POINT> points = Diagonal();
  mover.SetPath(points.data(), 10);
  mover.moving_ = true;
  mover.Finish();
  EXPECT_FALSE(mover.moving_);
  EXPECT_TRUE(mover.arrived_);
  EXPECT_EQ(mover.position_.x, 240);
  EXPECT_EQ(mover.position_.y, 320);
  EXPECT_NEAR(mover.heading_, std::atan2(-0.6f, -0.8f), 0.02f);
}

TEST(PathMover, TheSpriteIsCentredAndItsTopEdgeLeads) {
  PathMover mover;
  mover.speed_ = 100;
  // Straight up the screen, then the sprite stands as drawn.
  std::vector<POINT> up;
  for (int i = 0; i < 10; ++i) up.push_back(POINT{500, 700 - 50 * i});
  mover.SetPath(up.data(), 10);
  mover.moving_ = true;
  mover.Advance(1000);
  EXPECT_NEAR(mover.heading_, 0.0f, 1e-4f);
  const CSMMatrix3 m = mover.GetTransform();
  const CSMVector2 centre = m.Map(19, 19);
  EXPECT_NEAR(centre.x, 500, 1e-3f);
  EXPECT_NEAR(centre.y, 550, 1e-3f);
  // Moving right: the top edge's middle points right.
  std::vector<POINT> right;
  for (int i = 0; i < 10; ++i) right.push_back(POINT{50 * i, 300});
  mover.SetPath(right.data(), 10);
  mover.elapsed_ = 0;
  mover.moving_ = true;
  mover.Advance(500);
  const CSMMatrix3 turned = mover.GetTransform();
  const CSMVector2 top = turned.Map(19, 0);
  const CSMVector2 middle = turned.Map(19, 19);
  EXPECT_NEAR(top.x - middle.x, 19, 1e-3f);
  EXPECT_NEAR(top.y - middle.y, 0, 1e-3f);
}

TEST(PathMover, TooFewPointsStayAtTheFirst) {
  PathMover mover;
  const POINT points[] = {{5, 6}, {7, 8}};
  mover.SetPath(points, 2);
  mover.moving_ = true;
  mover.Advance(100);
  EXPECT_EQ(mover.position_.x, 5);
  EXPECT_EQ(mover.position_.y, 6);
  EXPECT_FALSE(mover.moving_);
}

}  // namespace
