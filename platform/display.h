// The display: what the desktop offers and where a window may go. Full
// screen never changes the display's real mode: the game window covers the
// desktop and a mode the renderer picks from Modes() is emulated by scaling
// the picture to the whole display.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/rect.h"

namespace platform {

struct DisplayMode {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bits_per_pixel = 0;
  int32_t refresh_hz = 0;  // 0 when the display does not tell
  bool operator==(const DisplayMode&) const = default;
};

class Display {
 public:
  virtual ~Display() = default;
  // The desktop's mode now (size, colour depth, refresh rate).
  virtual DisplayMode DesktopMode() = 0;
  // Every mode the display offers, largest first; never empty while a
  // display exists (the desktop mode at least).
  virtual std::vector<DisplayMode> Modes() = 0;
  // The part of the desktop a window may use (without panels and docks).
  virtual Rect UsableBounds() = 0;
  // Puts the window (its platform id) into desktop full screen or back into
  // a window; false when the window does not exist or refuses.
  virtual bool SetFullScreen(uint32_t window_id, bool full_screen) = 0;
};

}  // namespace platform
