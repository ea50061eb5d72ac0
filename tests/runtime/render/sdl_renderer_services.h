// The services a renderer test on the real SDL layer needs (window system,
// display, render device on SDL's software renderer, message box, program
// resources), installed while the object lives, and the game window on them.
#pragma once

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
#include "tests/runtime/render/renderer_test_support.h"

template <class Resources = platform::HeadlessProgramResources>
struct SdlRendererServices {
  platform::SdlWindowSystem system;
  platform::SdlDisplay display;
  platform::SdlRenderDevice device{platform::SdlRenderDevice::Options{true, 256ull << 20}};
  platform::HeadlessMessageBox boxes;
  Resources resources;
  platform::ScopedService<platform::Display> display_service{&display};
  platform::ScopedService<platform::RenderDevice> device_service{&device};
  platform::ScopedService<platform::MessageBox> box_service{&boxes};
  platform::ScopedService<platform::ProgramResources> resource_service{&resources};
  SdlGameWindow window{&system};
};
