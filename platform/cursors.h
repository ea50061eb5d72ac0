// Mouse cursors and the mouse itself: cursors made from the program's own
// images or taken from the desktop, the cursor shown over the game window,
// where the mouse is, moving it, holding it while a drag runs, and its
// buttons.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rect.h"

namespace platform {

class Window;

// 0 is no cursor (nothing shown).
using CursorHandle = intptr_t;

enum class SystemCursor : uint8_t { kArrow, kIBeam, kWait, kHand };

// Mouse button bits, as the mouse messages carry them.
constexpr uint32_t kCursorButtonLeft = 0x0001;
constexpr uint32_t kCursorButtonRight = 0x0002;
constexpr uint32_t kCursorButtonMiddle = 0x0010;

class Cursors {
 public:
  virtual ~Cursors() = default;
  // A cursor from 0xAARRGGBB pixels (rows top to bottom) with its hot spot;
  // 0 when it cannot be made.
  virtual CursorHandle CreateImageCursor(const uint32_t* argb, int width, int height, int hot_x, int hot_y) = 0;
  virtual CursorHandle CreateSystemCursor(SystemCursor kind) = 0;
  virtual void FreeCursor(CursorHandle cursor) = 0;
  // The cursor shown over the game's windows; 0 hides it.
  virtual void SetCursor(CursorHandle cursor) = 0;
  // The mouse relative to the window's client area, and whether the mouse
  // is over that window with no other window in front.
  virtual Point MousePosition(Window* window, bool* over_window) = 0;
  // Moves the mouse to a point of the window's client area.
  virtual void WarpMouse(Window* window, int x, int y) = 0;
  // While captured, the window keeps getting the mouse outside its area.
  virtual void CaptureMouse(bool capture) = 0;
  // The buttons held now (kCursorButton* bits).
  virtual uint32_t ButtonState() = 0;
};

// ---- Headless twin -------------------------------------------------------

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

  std::vector<Made> made;
  CursorHandle shown = 0;
  Point mouse{0, 0};
  bool mouse_over_window = true;
  bool captured = false;
  uint32_t buttons = 0;
  bool fail_create = false;

 private:
  CursorHandle next_ = 1;
};

}  // namespace platform
