// The services a test on the real SDL layer needs (window system, display,
// render device on SDL's software renderer, message box, program resources),
// installed while the object lives, the game window on them, and the step
// that draws one picture on both of the renderer's paths.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/display.h"
#include "platform/headless/headless_message_box.h"
#include "platform/headless/headless_program_resources.h"
#include "platform/message_box.h"
#include "platform/program_resources.h"
#include "platform/render_device.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_render_device.h"
#include "platform/sdl/sdl_window_system.h"
#include "platform/service.h"
#include "platform/window.h"
#include "runtime/core/app_globals.h"
#include "runtime/core/picture_size.h"
#include "runtime/render/renderer.h"
#include "tests/runtime/render/renderer_test_support.h"
#include "tests/support/sdl_dummy_drivers.h"

template <class Resources = platform::HeadlessProgramResources>
struct SdlRendererServices {
  SdlDummyDrivers drivers;
  platform::SdlWindowSystem system;
  platform::SdlDisplay display;
  platform::SdlRenderDevice device{platform::SdlRenderDevice::Options{true, 256ull << 20}};
  platform::HeadlessMessageBox boxes;
  Resources resources;
  platform::ScopedService<platform::WindowSystem> window_service{&system};
  platform::ScopedService<platform::Display> display_service{&display};
  platform::ScopedService<platform::RenderDevice> device_service{&device};
  platform::ScopedService<platform::MessageBox> box_service{&boxes};
  platform::ScopedService<platform::ProgramResources> resource_service{&resources};
  SdlGameWindow window{&system};
};

// One frame drawn by `draw` between BeginFrame and Present, as captured.
template <class Draw>
std::vector<uint32_t> CaptureFrame(CSMRenderer& renderer, Draw draw) {
  std::vector<uint32_t> picture;
  int32_t width = 0, height = 0;
  EXPECT_TRUE(renderer.BeginFrame(true));
  draw();
  renderer.EndFrame();
  renderer.Present();
  EXPECT_TRUE(renderer.CapturePicture(&picture, &width, &height));
  EXPECT_EQ(width, kPictureWidth);
  return picture;
}

// The same frame on the accelerated path, then on the software path (3D
// turned off for the rest of the test).
template <class Resources, class Draw>
void DrawOnBothPaths(CSMRenderer& renderer, SdlRendererServices<Resources>& sdl, Draw draw,
                     std::vector<uint32_t>* accelerated, std::vector<uint32_t>* software) {
  RememberTestOutcome(sdl.display.DesktopMode(), true);
  ASSERT_EQ(renderer.InitDevice(false, false, nullptr, &sdl.window, true), 0);
  ASSERT_TRUE(Renderer3D);
  *accelerated = CaptureFrame(renderer, draw);
  renderer.ReleaseDevice(true);
  HardwareAcceleration = 0;
  ASSERT_EQ(renderer.InitDevice(false, false, nullptr, &sdl.window, true), 0);
  ASSERT_FALSE(Renderer3D);
  *software = CaptureFrame(renderer, draw);
  ASSERT_EQ(accelerated->size(), software->size());
}
