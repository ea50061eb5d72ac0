/*
 * Records each cursor made under its own handle, so that a test can look up its size, hot spot and
 * pixels until it is freed. Both create calls append to the list that Find and FreeCursor search.
 */
#include "platform/headless/headless_cursors.h"

namespace platform {

CursorHandle HeadlessCursors::CreateImageCursor(const uint32_t* argb, int width, int height, int hot_x, int hot_y) {
  if (fail_create || argb == nullptr || width <= 0 || height <= 0) return 0;
  Made cursor{next_++, false, SystemCursor::kArrow, width, height, hot_x, hot_y, {}};
  // Copies the pixels, so the record does not depend on the caller's array.
  cursor.pixels.assign(argb, argb + static_cast<size_t>(width) * static_cast<size_t>(height));
  made.push_back(std::move(cursor));
  return made.back().handle;
}

CursorHandle HeadlessCursors::CreateSystemCursor(SystemCursor kind) {
  if (fail_create) return 0;
  made.push_back({next_++, true, kind, 0, 0, 0, 0, {}});
  return made.back().handle;
}

void HeadlessCursors::FreeCursor(CursorHandle cursor) {
  for (auto it = made.begin(); it != made.end(); ++it) {
    if (it->handle == cursor) {
      made.erase(it);
      break;
    }
  }
  // Freeing the cursor on show also hides it, so shown does not keep a freed handle.
  if (shown == cursor) shown = 0;
}

const HeadlessCursors::Made* HeadlessCursors::Find(CursorHandle handle) const {
  for (const Made& cursor : made) {
    if (cursor.handle == handle) return &cursor;
  }
  return nullptr;
}

}  // namespace platform
