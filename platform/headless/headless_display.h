// A display with the modes a test gives it.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/display.h"

namespace platform {

// A display that answers what the test set and records what was asked.
class HeadlessDisplay : public Display {
 public:
  HeadlessDisplay() = default;
  // The given mode becomes the only one offered, and the usable area covers the whole desktop, as
  // if it had no panels.
  explicit HeadlessDisplay(DisplayMode desktop) : desktop_(desktop), modes_{desktop} {
    bounds_ = {0, 0, desktop.width, desktop.height};
  }

  DisplayMode DesktopMode() override { return desktop_; }
  std::vector<DisplayMode> Modes() override { return modes_; }
  Rect UsableBounds() override { return bounds_; }
  bool SetFullScreen(uint32_t window_id, bool full_screen) override {
    // The call is recorded before the preset result is answered, so refused requests appear in the
    // list too.
    full_screen_calls_.push_back({window_id, full_screen});
    return set_full_screen_result_;
  }

  // Changes the desktop mode alone. The offered modes and usable bounds keep their old values, so
  // a test that needs them to agree must set them as well.
  void SetDesktop(DisplayMode mode) { desktop_ = mode; }
  void SetModes(std::vector<DisplayMode> modes) { modes_ = std::move(modes); }
  void SetUsableBounds(Rect bounds) { bounds_ = bounds; }
  void SetFullScreenResult(bool result) { set_full_screen_result_ = result; }

  struct FullScreenCall {
    uint32_t window_id;
    bool full_screen;
    bool operator==(const FullScreenCall&) const = default;
  };
  // Calls stand in the order they were made, repeats included.
  const std::vector<FullScreenCall>& full_screen_calls() const { return full_screen_calls_; }

 private:
  DisplayMode desktop_{1024, 768, 32, 60};
  std::vector<DisplayMode> modes_{{1024, 768, 32, 60}};
  Rect bounds_{0, 0, 1024, 768};
  bool set_full_screen_result_ = true;
  std::vector<FullScreenCall> full_screen_calls_;
};

}  // namespace platform
