// The clipper of textured quads against a rectangle closed on the left and
// top and open on the right and bottom.
#include "runtime/draw/polygon_clip.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

ScreenVertex V(float x, float y, float u = 0, float v = 0, uint32_t colour = 0xFFFFFFFF) {
  return ScreenVertex{x, y, 0, 1, colour, 0, u, v};
}

// A quad in polygon order: top-left, bottom-left, bottom-right, top-right.
ScreenPolygon Quad(float l, float t, float r, float b) {
  return {V(l, t, 0, 0), V(l, b, 0, 1), V(r, b, 1, 1), V(r, t, 1, 0)};
}

TEST(PolygonClipTest, TheTable) {
  const RECT clip{0, 0, 100, 100};
  struct Case {
    const char* name;
    ScreenPolygon quad;
    size_t vertices;
  };
  const float c = 50, d = 40;  // a square turned by 45 degrees around (c, 0)
  // In the turned case just the corner (50, -40) lies above y = 0. Its two edges cross that side
  // at x 23.3 and 76.7, so one vertex gives way to two and four become five.
  const Case cases[] = {
      {"inside", Quad(10, 10, 20, 20), 4},
      {"over the top-left corner", Quad(-10, -10, 50, 50), 4},
      {"right edge on the right side", Quad(60, 10, 100, 20), 4},
      {"turned over the top side", {V(c, -d), V(c - d, 0.5f * d), V(c, d), V(c + d, 0.5f * d)}, 5},
      {"wholly outside", Quad(120, 10, 150, 20), 0},
      {"touching the right side from outside", Quad(100, 10, 110, 20), 0},
  };
  for (const Case& k : cases) {
    ScreenPolygon out = ClipPolygonToRect(k.quad, clip);
    EXPECT_EQ(out.size(), k.vertices) << k.name;
    for (const ScreenVertex& v : out) {
      EXPECT_GE(v.x, 0) << k.name;
      // The small tolerance lets a vertex cut at the right side sit on 100 itself, although that
      // side is open.
      EXPECT_LT(v.x, 100.0001f) << k.name;
      EXPECT_GE(v.y, 0) << k.name;
    }
  }
}

TEST(PolygonClipTest, TextureCoordinatesMoveInProportion) {
  ScreenPolygon out = ClipPolygonToRect(Quad(-10, -10, 50, 50), RECT{0, 0, 100, 100});
  ASSERT_EQ(out.size(), 4u);
  float min_u = 1, min_v = 1;
  for (const ScreenVertex& v : out) {
    EXPECT_TRUE(v.x == 0 || v.x == 50);
    EXPECT_TRUE(v.y == 0 || v.y == 50);
    // The quad is 60 wide and starts at -10, so a vertex cut at x = 0 has u = 10 / 60 and one left
    // at x = 50 keeps u = 1.
    EXPECT_NEAR(v.u, (v.x + 10) / 60, 1e-6);
    EXPECT_NEAR(v.v, (v.y + 10) / 60, 1e-6);
    min_u = std::min(min_u, v.u);
    min_v = std::min(min_v, v.v);
  }
  // Four vertices all at 50 would pass the loop too; the minimum shows that a cut vertex is among
  // them.
  EXPECT_NEAR(min_u, 1.0f / 6, 1e-6);
  EXPECT_NEAR(min_v, 1.0f / 6, 1e-6);
}

TEST(PolygonClipTest, ColoursAreInterpolatedPerChannel) {
  ScreenVertex s = V(0, 0, 0, 0, 0xFFFFFFFF), e = V(10, 0, 1, 0, 0x00FFFFFF);
  ScreenVertex mid = LerpVertex(s, e, 0.5f);
  // The alpha step is truncated before it is added: 255 - 127 = 128, or 0x80. Truncating the sum
  // 127.5 would give 0x7F.
  EXPECT_EQ(mid.diffuse, 0x80FFFFFFu) << "255 plus -127.5 truncated";
  EXPECT_EQ(mid.x, 5);
  EXPECT_EQ(mid.u, 0.5f);
  ScreenVertex same = LerpVertex(s, V(10, 0, 1, 0, 0xFFFFFFFF), 0.3f);
  EXPECT_EQ(same.diffuse, 0xFFFFFFFFu);
  EXPECT_EQ(VertexComponent(s, 7), 0.0f);
}

TEST(PolygonClipTest, APassNeedsTwoVertices) {
  ScreenPolygon out;
  // The vertex meets the limit, as 5 is not below 0, so the empty result comes from the count
  // alone: one vertex has no edge to walk.
  ClipPolygonMin({V(5, 5)}, 0, 0, &out);
  EXPECT_TRUE(out.empty());
  ClipPolygonMax(Quad(0, 0, 10, 10), 0, 5, &out);
  ASSERT_EQ(out.size(), 4u);
  for (const ScreenVertex& v : out) EXPECT_LE(v.x, 5);
}

}  // namespace
