/*
 * Cuts a textured quad to a rectangle on the CPU and passes what is left to the device as indexed
 * triangles. The quad goes through four passes, one per side, and the output of one pass is the
 * input of the next. A pass walks the polygon's edges and appends to a vector it never empties, so
 * the caller clears that vector before reusing it. The surviving vertices are then stripped to the
 * device's format.
 */
#include "runtime/draw/polygon_clip.h"

#include <cmath>

float VertexComponent(const ScreenVertex& vertex, int component) {
  switch (component) {
    case 0:
      return vertex.x;
    case 1:
      return vertex.y;
    case 2:
      return vertex.z;
    case 3:
      return vertex.u;
    case 4:
      return vertex.v;
    default:
      return 0.0f;
  }
}

ScreenVertex LerpVertex(const ScreenVertex& s, const ScreenVertex& e, float t) {
  ScreenVertex result = s;
  result.x = s.x + t * (e.x - s.x);
  result.y = s.y + t * (e.y - s.y);
  result.u = s.u + t * (e.u - s.u);
  result.v = s.v + t * (e.v - s.v);
  if (s.diffuse != e.diffuse) {
    // The channels are widened to signed ints because a falling channel gives a negative
    // difference. Truncation goes towards S: from 255 to 0 at t = 0.5 the step is -127, giving
    // 128.
    uint32_t colour = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      int from = static_cast<int>((s.diffuse >> shift) & 0xFF);
      int to = static_cast<int>((e.diffuse >> shift) & 0xFF);
      int value = from + static_cast<int>(std::trunc(t * static_cast<float>(to - from)));
      colour |= static_cast<uint32_t>(value & 0xFF) << shift;
    }
    result.diffuse = colour;
  }
  return result;
}

namespace {

template <typename Inside>
void ClipEdge(const ScreenVertex& s, const ScreenVertex& e, int component, float value, ScreenPolygon* out,
              Inside inside) {
  const float sv = VertexComponent(s, component);
  const float ev = VertexComponent(e, component);
  const bool s_in = inside(sv);
  const bool e_in = inside(ev);
  // S itself is never appended here: when it is inside, the edge that ended in it has already done
  // so.
  if (s_in && e_in) {
    out->push_back(e);
  } else if (s_in != e_in) {
    // One end is inside and the other is not, so the components differ and the divisor is not
    // zero. From x = -10 to x = 30 against 0, t is 10 / 40 = 0.25.
    out->push_back(LerpVertex(s, e, (value - sv) / (ev - sv)));
    if (e_in) out->push_back(e);
  }
}

template <typename Edge>
void ClipPolygon(const ScreenPolygon& in, Edge edge) {
  if (in.size() < 2) return;
  // Starting from the last vertex makes the closing edge the first one handled.
  const ScreenVertex* s = &in.back();
  for (const ScreenVertex& e : in) {
    edge(*s, e);
    s = &e;
  }
}

}  // namespace

void ClipEdgeMin(const ScreenVertex& s, const ScreenVertex& e, int component, float value,
                 ScreenPolygon* out) {
  ClipEdge(s, e, component, value, out, [value](float v) { return v >= value; });
}

void ClipEdgeMax(const ScreenVertex& s, const ScreenVertex& e, int component, float value,
                 ScreenPolygon* out) {
  ClipEdge(s, e, component, value, out, [value](float v) { return v < value; });
}

void ClipPolygonMin(const ScreenPolygon& in, int component, float value, ScreenPolygon* out) {
  ClipPolygon(
      in, [&](const ScreenVertex& s, const ScreenVertex& e) { ClipEdgeMin(s, e, component, value, out); });
}

void ClipPolygonMax(const ScreenPolygon& in, int component, float value, ScreenPolygon* out) {
  ClipPolygon(
      in, [&](const ScreenVertex& s, const ScreenVertex& e) { ClipEdgeMax(s, e, component, value, out); });
}

ScreenPolygon ClipPolygonToRect(const ScreenPolygon& quad, const RECT& clip) {
  ScreenPolygon first = quad;
  ScreenPolygon second;
  ClipPolygonMin(first, 0, static_cast<float>(clip.left), &second);
  // The passes append, so without this the uncut quad would stay in front of the next result.
  first.clear();
  ClipPolygonMin(second, 1, static_cast<float>(clip.top), &first);
  second.clear();
  ClipPolygonMax(first, 0, static_cast<float>(clip.right), &second);
  first.clear();
  ClipPolygonMax(second, 1, static_cast<float>(clip.bottom), &first);
  return first;
}

platform::Vertex DeviceVertex(const ScreenVertex& vertex) {
  return platform::Vertex{vertex.x, vertex.y, vertex.diffuse, vertex.u, vertex.v};
}

bool DrawClippedQuad(platform::RenderDevice* device, const ScreenPolygon& quad, const RECT& clip,
                     platform::TextureId texture, platform::BlendMode blend) {
  ScreenPolygon polygon = ClipPolygonToRect(quad, clip);
  if (polygon.size() < 3) return true;
  std::vector<platform::Vertex> vertices;
  vertices.reserve(polygon.size());
  for (const ScreenVertex& vertex : polygon) vertices.push_back(DeviceVertex(vertex));
  // The fan (0, i, i + 1) as a list of triangles.
  std::vector<int32_t> indices;
  // Five vertices give (0,1,2), (0,2,3), (0,3,4); this fills the shape correctly because a clipped
  // convex polygon stays convex.
  for (int32_t i = 1; i + 1 < static_cast<int32_t>(polygon.size()); ++i) {
    indices.insert(indices.end(), {0, i, i + 1});
  }
  return device->DrawTriangles(texture, blend, vertices.data(), static_cast<int32_t>(vertices.size()),
                               indices.data(), static_cast<int32_t>(indices.size()));
}
