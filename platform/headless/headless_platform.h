// Every headless service in one object that installs them for its lifetime:
// the world a test runs the engine in. Members are public so that a test
// can script them (events, clock, settings, message-box answers).
#pragma once

#include "platform/audio_device.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/cursors.h"
#include "platform/display.h"
#include "platform/folders.h"
#include "platform/glyph_rasterizer.h"
#include "platform/headless/box_glyph_rasterizer.h"
#include "platform/headless/headless_audio_device.h"
#include "platform/headless/headless_cursors.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/headless_folders.h"
#include "platform/headless/headless_message_box.h"
#include "platform/headless/headless_program_resources.h"
#include "platform/headless/headless_window_system.h"
#include "platform/headless/manual_clock.h"
#include "platform/headless/memory_clipboard.h"
#include "platform/headless/memory_files.h"
#include "platform/headless/memory_settings.h"
#include "platform/message_box.h"
#include "platform/program_resources.h"
#include "platform/service.h"
#include "platform/settings.h"
#include "platform/window.h"

namespace platform {

// Builds a self-contained world of in-memory services and registers them for as long as the object
// lives. The services come first and the installers after them, each installer holding the address
// of the service it registers. Code that looks a service up then reaches the same object the test
// scripts through the public member. Since members are destroyed in reverse order of declaration,
// the installers go before the services they point at.
struct HeadlessPlatform {
  // The start is not zero because HeadlessWindowSystem::Post takes a time of zero as not given: a
  // message posted at once is stamped 1000.
  ManualClock clock{1000};
  HeadlessProgramResources resources;
  HeadlessFolders folders;
  MemorySettings settings;
  HeadlessMessageBox message_box;
  HeadlessWindowSystem windows;
  HeadlessDisplay display{DisplayMode{1280, 1024, 32, 60}};
  HeadlessAudioDevice audio;
  MemoryFiles files;
  HeadlessCursors cursors;
  MemoryClipboard clipboard;
  BoxGlyphRasterizer glyphs;

  // Keep the installers below the services, and add a new service to both groups in that order.
  ScopedService<Clock> install_clock{&clock};
  ScopedService<ProgramResources> install_resources{&resources};
  ScopedService<Folders> install_folders{&folders};
  ScopedService<Settings> install_settings{&settings};
  ScopedService<MessageBox> install_message_box{&message_box};
  ScopedService<WindowSystem> install_windows{&windows};
  ScopedService<Display> install_display{&display};
  ScopedService<AudioDevice> install_audio{&audio};
  ScopedService<Files> install_files{&files};
  ScopedService<Cursors> install_cursors{&cursors};
  ScopedService<Clipboard> install_clipboard{&clipboard};
  ScopedService<GlyphRasterizer> install_glyphs{&glyphs};
};

}  // namespace platform
