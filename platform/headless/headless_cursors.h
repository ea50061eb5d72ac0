// Cursors that only remember what was asked of them, for tests.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/cursors.h"

namespace platform {

// The public fields are the test's controls: mouse, mouse_over_window, buttons and fail_create
// steer the answers, while shown, captured and made tell what the code under test did.
class HeadlessCursors : public Cursors {
 public:
  CursorHandle CreateImageCursor(const uint32_t* argb, int width, int height, int hot_x, int hot_y) override;
  CursorHandle CreateSystemCursor(SystemCursor kind) override;
  void FreeCursor(CursorHandle cursor) override;
  void SetCursor(CursorHandle cursor) override { shown = cursor; }
  Point MousePosition(Window*, bool* over_window) override {
    if (over_window != nullptr) *over_window = mouse_over_window;
    return mouse;
  }
  // Writes the same point that MousePosition answers, so a warp is visible in the next query.
  void WarpMouse(Window*, int x, int y) override { mouse = {x, y}; }
  void CaptureMouse(bool capture) override { captured = capture; }
  uint32_t ButtonState() override { return buttons; }

  struct Made {
    CursorHandle handle;
    bool system;
    SystemCursor kind;
    int width, height, hot_x, hot_y;
    std::vector<uint32_t> pixels;
  };
  // The cursor made under a handle, or null.
  const Made* Find(CursorHandle handle) const;

  // A pointer from Find goes into this vector, so making or freeing a cursor can invalidate it.
  std::vector<Made> made;
  CursorHandle shown = 0;
  Point mouse{0, 0};
  bool mouse_over_window = true;
  bool captured = false;
  uint32_t buttons = 0;
  bool fail_create = false;

 private:
  // Starts at 1 because 0 means no cursor, and only counts up, so a freed handle is not given out
  // again.
  CursorHandle next_ = 1;
};

}  // namespace platform
