// The display through SDL.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/display.h"

namespace platform {

// The display of the first screen, through SDL.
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

}  // namespace platform
