// Shared set-up of the renderer tests: the shell's globals as a start leaves
// them, a 3D test outcome remembered from an earlier start, a game window on
// a platform window system, and the headless services a renderer needs.
#pragma once

#include <memory>

#include "platform/display.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/headless_message_box.h"
#include "platform/headless/headless_program_resources.h"
#include "platform/headless/headless_render_device.h"
#include "platform/headless/memory_settings.h"
#include "platform/message_box.h"
#include "platform/program_resources.h"
#include "platform/render_device.h"
#include "platform/service.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "runtime/core/app_globals.h"
#include "runtime/render/renderer.h"

inline void ResetRendererGlobals() {
  ResetAppGlobals();
  VersionText = "v.1.0.0.0";
  AppTitle = "Zandric";
  CompanyName = "Marrowick";
  ProductKeyName = "Zandric";
  DesktopBitsPerPixel = 32;
  MinVideoMemory = 6;
  GoodVideoMemory = 16;
  TextureManageVideoMemory = 150;
}

// The 3D test ran for this version, depth and desktop and passed or failed.
inline void RememberTestOutcome(const platform::DisplayMode& desktop, bool passed) {
  LastTestVersion = VersionText;
  LastTestBitCount = DesktopBitsPerPixel;
  LastResolution = (desktop.height << 16) | (desktop.width & 0xFFFF);
  Init3DError = passed ? "" : "DXError: 0x0 earlier failure";
}

// The display, the recording render device, message boxes, program
// resources and settings of the headless platform, installed while the
// object lives.
struct HeadlessRendererServices {
  platform::HeadlessDisplay display;
  platform::HeadlessRenderDevice device;
  platform::HeadlessMessageBox boxes;
  platform::HeadlessProgramResources resources;
  platform::MemorySettings settings;
  platform::ScopedService<platform::Display> display_service{&display};
  platform::ScopedService<platform::RenderDevice> device_service{&device};
  platform::ScopedService<platform::MessageBox> box_service{&boxes};
  platform::ScopedService<platform::ProgramResources> resource_service{&resources};
  platform::ScopedService<platform::Settings> settings_service{&settings};
};

// The game window the renderer asks for, always active.
class SdlGameWindow : public CSMRendererWindow {
 public:
  explicit SdlGameWindow(platform::WindowSystem* system) : window_(system->NewWindow()) {}
  bool CreateWindowed(int32_t, int32_t) override { return window_->Create({}); }
  bool CreateFullScreen() override {
    platform::WindowParams params;
    params.full_screen = true;
    return window_->Create(params);
  }
  void Destroy() override { window_->Destroy(); }
  platform::Window* PlatformWindow() override { return window_->IsCreated() ? window_.get() : nullptr; }
  bool IsActive() override { return true; }

 private:
  std::unique_ptr<platform::Window> window_;
};
