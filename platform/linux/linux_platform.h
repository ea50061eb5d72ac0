// Every service of the program on Linux in one object that installs them
// for its lifetime, in the order the program needs them: the system's (clock,
// embedded resources, folders, files, settings, the instance lock, message
// boxes, the shell), then the desktop's on SDL (windows and events, display,
// render device, audio, cursors, clipboard) and FreeType's glyphs.
#pragma once

#include <memory>

#include "platform/audio_device.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/cursors.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/glyph_rasterizer.h"
#include "platform/instance_lock.h"
#include "platform/linux/embedded_program_resources.h"
#include "platform/linux/file_instance_lock.h"
#include "platform/linux/file_settings.h"
#include "platform/linux/freetype_glyph_rasterizer.h"
#include "platform/linux/linux_files.h"
#include "platform/linux/linux_folders.h"
#include "platform/linux/linux_shell.h"
#include "platform/linux/system_clock.h"
#include "platform/message_box.h"
#include "platform/program_resources.h"
#include "platform/render_device.h"
#include "platform/sdl/sdl_audio_device.h"
#include "platform/sdl/sdl_cursors.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_message_box.h"
#include "platform/sdl/sdl_render_device.h"
#include "platform/sdl/sdl_window_system.h"
#include "platform/service.h"
#include "platform/settings.h"
#include "platform/window.h"

namespace platform {

struct LinuxPlatform {
  SystemClock clock;
  EmbeddedProgramResources resources;
  LinuxFolders folders;
  LinuxFiles files;
  FileSettings settings;
  FileInstanceLock instance_lock;
  SdlMessageBox message_box;
  LinuxShell shell;
  ScopedService<Clock> install_clock{&clock};
  ScopedService<ProgramResources> install_resources{&resources};
  ScopedService<Folders> install_folders{&folders};
  ScopedService<Files> install_files{&files};
  ScopedService<Settings> install_settings{&settings};
  ScopedService<InstanceLock> install_instance_lock{&instance_lock};
  ScopedService<MessageBox> install_message_box{&message_box};
  ScopedService<Shell> install_shell{&shell};

  SdlWindowSystem windows;
  SdlDisplay display;
  SdlRenderDevice render_device;
  SdlAudioDevice audio;
  SdlCursors cursors;
  SdlClipboard clipboard;
  std::unique_ptr<GlyphRasterizer> glyphs = CreateFreeTypeGlyphRasterizer();
  ScopedService<WindowSystem> install_windows{&windows};
  ScopedService<Display> install_display{&display};
  ScopedService<RenderDevice> install_render_device{&render_device};
  ScopedService<AudioDevice> install_audio{&audio};
  ScopedService<Cursors> install_cursors{&cursors};
  ScopedService<Clipboard> install_clipboard{&clipboard};
  ScopedService<GlyphRasterizer> install_glyphs{glyphs.get()};
};

}  // namespace platform
