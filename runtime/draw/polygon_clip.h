// Cutting textured quads down to a clip rectangle before they go to the
// render device: a Sutherland-Hodgman clipper for convex polygons of screen
// vertices against the four sides of an axis-aligned rectangle, closed on
// the left and top and open on the right and bottom.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rect.h"
#include "platform/render_device.h"

// One vertex as the drawing code builds it: position in picture pixels
// (pixel centres on whole numbers), z 0, rhw 1 (0 when the picture is
// letterboxed), diffuse colour 0xAARRGGBB, specular unused, texture u, v.
struct ScreenVertex {
  float x = 0;
  float y = 0;
  float z = 0;
  float rhw = 1;
  uint32_t diffuse = 0xFFFFFFFF;
  uint32_t specular = 0;
  float u = 0;
  float v = 0;
};
static_assert(sizeof(ScreenVertex) == 32, "the screen vertex is 32 bytes");

using ScreenPolygon = std::vector<ScreenVertex>;

// The component a pass tests: 0 x, 1 y, 2 z, 3 u, 4 v; any other index tests 0.
float VertexComponent(const ScreenVertex& vertex, int component);

// The point of the edge S to E at the fraction t: x, y, u, v interpolated,
// the diffuse colour channel by channel (S + truncated t·(E - S)), the rest
// from S.
ScreenVertex LerpVertex(const ScreenVertex& s, const ScreenVertex& e, float t);

// One edge of a pass: appends what the edge contributes to the output.
void ClipEdgeMin(const ScreenVertex& s, const ScreenVertex& e, int component, float value,
                 ScreenPolygon* out);
void ClipEdgeMax(const ScreenVertex& s, const ScreenVertex& e, int component, float value,
                 ScreenPolygon* out);
// Appends the part of the polygon whose component is at least the value
// (Min) or below it (Max).
void ClipPolygonMin(const ScreenPolygon& in, int component, float value, ScreenPolygon* out);
void ClipPolygonMax(const ScreenPolygon& in, int component, float value, ScreenPolygon* out);

// The four passes (x >= left, y >= top, x < right, y < bottom): at most eight
// vertices, none when the quad lies outside.
ScreenPolygon ClipPolygonToRect(const ScreenPolygon& quad, const RECT& clip);

// Screen vertices to the device's vertices.
platform::Vertex DeviceVertex(const ScreenVertex& vertex);

// Clips the quad (top-left, bottom-left, bottom-right, top-right) and draws
// what is left as a triangle fan with the texture; fewer than three vertices
// draw nothing and succeed. False when the device fails.
bool DrawClippedQuad(platform::RenderDevice* device, const ScreenPolygon& quad, const RECT& clip,
                     platform::TextureId texture, platform::BlendMode blend);
