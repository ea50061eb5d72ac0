// The program's services on Linux, each installed for as long as the object
// lives: the handling of the close-request signals, the clock, the program's own resources, folders, files, the
// single-instance lock, message boxes and the desktop shell, then SDL's
// windows, display, renderer, audio, cursors and clipboard and FreeType's
// glyphs. The settings store is the caller's (the game's settings file, or
// a test program's own) and is installed with them.
#pragma once

#include <memory>
#include <string>

#include "platform/audio_device.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/glyph_rasterizer.h"
#include "platform/instance_lock.h"
#include "platform/linux/close_signals.h"
#include "platform/linux/embedded_program_resources.h"
#include "platform/linux/file_instance_lock.h"
#include "platform/linux/linux_files.h"
#include "platform/linux/linux_folders.h"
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
#include "platform/linux/linux_shell.h"
#include "platform/shell.h"

namespace platform {

class LinuxServices {
 public:
  explicit LinuxServices(Settings& settings);
  ~LinuxServices();
  LinuxServices(const LinuxServices&) = delete;
  LinuxServices& operator=(const LinuxServices&) = delete;
  // False when SDL found no display to show the game on (only a driver
  // that draws where nobody sees, and none was asked for); the reason.
  bool HasDisplay() const { return desktop_.windows.started(); }
  const std::string& DisplayError() const { return desktop_.windows.start_error(); }

 private:
  // The services that need no desktop, installed before SDL starts.
  struct System {
    explicit System(Settings& settings);
    CloseSignals close_signals;
    SystemClock clock;
    EmbeddedProgramResources resources;
    LinuxFolders folders;
    LinuxFiles files;
    FileInstanceLock instance_lock;
    SdlMessageBox message_box;
    LinuxShell shell;
    ScopedService<Clock> install_clock{&clock};
    ScopedService<ProgramResources> install_resources{&resources};
    ScopedService<Folders> install_folders{&folders};
    ScopedService<Files> install_files{&files};
    ScopedService<Settings> install_settings;
    ScopedService<InstanceLock> install_instance_lock{&instance_lock};
    ScopedService<MessageBox> install_message_box{&message_box};
    ScopedService<Shell> install_shell{&shell};
  };
  struct Desktop {
    Desktop();
    SdlWindowSystem windows;
    SdlDisplay display;
    SdlRenderDevice render_device;
    SdlAudioDevice audio;
    SdlCursors cursors;
    SdlClipboard clipboard;
    std::unique_ptr<GlyphRasterizer> glyphs;
    ScopedService<WindowSystem> install_windows{&windows};
    ScopedService<Display> install_display{&display};
    ScopedService<RenderDevice> install_render_device{&render_device};
    ScopedService<AudioDevice> install_audio{&audio};
    ScopedService<Cursors> install_cursors{&cursors};
    ScopedService<Clipboard> install_clipboard{&clipboard};
    ScopedService<GlyphRasterizer> install_glyphs;
  };
  System system_;
  Desktop desktop_;
};

}  // namespace platform
