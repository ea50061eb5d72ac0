// Integer rectangles and points with the semantics the engine's drawing and
// hit tests were written against: right and bottom are exclusive, an
// intersection that is empty comes back as all zeros.
#pragma once

#include <algorithm>
#include <cstdint>

struct RECT {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

struct POINT {
  int32_t x = 0;
  int32_t y = 0;
};

inline bool IsRectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// True when the rectangles share at least one pixel; `out` is their common part,
// or all zeros when there is none.
inline bool IntersectRect(RECT* out, const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  if (IsRectEmpty(r)) r = RECT{};
  *out = r;
  return !IsRectEmpty(r);
}

// Left and top inclusive, right and bottom exclusive.
inline bool PtInRect(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
