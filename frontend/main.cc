// The game's entry point and the program's static objects.
//
// The application object is built before main runs, without touching the
// desktop; main then installs the Linux platform services and hands over to
// the shell, which starts the engine in its fixed order.
#include "gamedata/app/base_app.h"
#include "gamedata/players/user_data.h"
#include "gamedata/players/user_list_data.h"
#include "platform/audio_device.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/glyph_rasterizer.h"
#include "platform/instance_lock.h"
#include "platform/linux/crash_handler.h"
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
#include "runtime/shell/crash_report.h"

// The program's static objects, in this order: the application, the current
// player (a reset record without a player until the list is loaded), the
// player list.
CBaseApp TheApp;
CUserData CurrentUser;
CUserListData UserList;

int main(int argc, char** argv) {
  InstallCrashHandler(platform::SystemCrashHandler());
  platform::SystemClock clock;
  platform::EmbeddedProgramResources resources;
  platform::LinuxFolders folders;
  platform::LinuxFiles files;
  platform::FileSettings settings;
  platform::FileInstanceLock instance_lock;
  platform::SdlMessageBox message_box;
  platform::LinuxShell shell;
  platform::Install<platform::Clock>(&clock);
  platform::Install<platform::ProgramResources>(&resources);
  platform::Install<platform::Folders>(&folders);
  platform::Install<platform::Files>(&files);
  platform::Install<platform::Settings>(&settings);
  platform::Install<platform::InstanceLock>(&instance_lock);
  platform::Install<platform::MessageBox>(&message_box);
  platform::Install<platform::Shell>(&shell);

  platform::SdlWindowSystem windows;
  platform::SdlDisplay display;
  platform::SdlRenderDevice render_device;
  platform::SdlAudioDevice audio;
  platform::SdlCursors cursors;
  platform::SdlClipboard clipboard;
  std::unique_ptr<platform::GlyphRasterizer> glyphs = platform::CreateFreeTypeGlyphRasterizer();
  platform::Install<platform::WindowSystem>(&windows);
  platform::Install<platform::Display>(&display);
  platform::Install<platform::RenderDevice>(&render_device);
  platform::Install<platform::AudioDevice>(&audio);
  platform::Install<platform::Cursors>(&cursors);
  platform::Install<platform::Clipboard>(&clipboard);
  platform::Install<platform::GlyphRasterizer>(glyphs.get());

  int status = WinMain(argc, argv);
  RemoveCrashHandler();
  return status;
}
