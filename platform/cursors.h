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

}  // namespace platform
