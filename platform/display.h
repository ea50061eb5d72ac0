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

// The display of the first screen, through SDL (platform/sdl/display.cc).
class SdlDisplay : public Display {
 public:
  SdlDisplay();  // starts SDL's video subsystem (counted, so sharing it is fine)
  ~SdlDisplay() override;
  SdlDisplay(const SdlDisplay&) = delete;
  SdlDisplay& operator=(const SdlDisplay&) = delete;
  DisplayMode DesktopMode() override;
  std::vector<DisplayMode> Modes() override;
  Rect UsableBounds() override;
  bool SetFullScreen(uint32_t window_id, bool full_screen) override;
};

// A display that answers what the test set and records what was asked.
class HeadlessDisplay : public Display {
 public:
  HeadlessDisplay() = default;
  explicit HeadlessDisplay(DisplayMode desktop) : desktop_(desktop), modes_{desktop} {
    bounds_ = {0, 0, desktop.width, desktop.height};
  }

  DisplayMode DesktopMode() override { return desktop_; }
  std::vector<DisplayMode> Modes() override { return modes_; }
  Rect UsableBounds() override { return bounds_; }
  bool SetFullScreen(uint32_t window_id, bool full_screen) override {
    full_screen_calls_.push_back({window_id, full_screen});
    return set_full_screen_result_;
  }

  void SetDesktop(DisplayMode mode) { desktop_ = mode; }
  void SetModes(std::vector<DisplayMode> modes) { modes_ = std::move(modes); }
  void SetUsableBounds(Rect bounds) { bounds_ = bounds; }
  void SetFullScreenResult(bool result) { set_full_screen_result_ = result; }

  struct FullScreenCall {
    uint32_t window_id;
    bool full_screen;
    bool operator==(const FullScreenCall&) const = default;
  };
  const std::vector<FullScreenCall>& full_screen_calls() const { return full_screen_calls_; }

 private:
  DisplayMode desktop_{1024, 768, 32, 60};
  std::vector<DisplayMode> modes_{{1024, 768, 32, 60}};
  Rect bounds_{0, 0, 1024, 768};
  bool set_full_screen_result_ = true;
  std::vector<FullScreenCall> full_screen_calls_;
};

}  // namespace platform
