// An SDL render device that draws into a hidden window of SDL's dummy video
// driver, whatever window it is asked to open on: a headless game (whose
// windows are the headless twin's) then draws its accelerated path with
// SDL's software renderer standing in for the display adapter, and its
// pictures can be read back.
#pragma once

#include <memory>

#include "platform/sdl/sdl_render_device.h"
#include "platform/sdl/sdl_window_system.h"
#include "platform/window.h"
#include "support/sdl_dummy_drivers.h"

// The dummy drivers are chosen before SDL starts (a base before the device).
class DummyWindowRenderDevice : private SdlDummyDrivers, public platform::SdlRenderDevice {
 public:
  DummyWindowRenderDevice() : SdlRenderDevice(Options{true, 256ull << 20}) {}
  ~DummyWindowRenderDevice() override { Close(); }

  bool Open(uint32_t /*window_id*/, bool accelerated) override {
    if (window_ == nullptr) {
      window_ = system_.NewWindow();
      if (!window_->Create({})) return false;
    }
    return SdlRenderDevice::Open(window_->Id(), accelerated);
  }

 private:
  platform::SdlWindowSystem system_;
  std::unique_ptr<platform::Window> window_;
};
