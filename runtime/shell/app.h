// The application shell: the entry point, one running copy, the folders,
// the settings, the command line, the start of the engine in a fixed order,
// the message loop that also drives the frames, and the orderly end with the
// settings written back. What the game decides (its first screen, its main
// screen, loading and saving the players) comes in through virtual hooks
// that the game's application class overrides.
#pragma once

#include <memory>

#include "platform/message_box.h"
#include "runtime/core/string.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/shell/app_shell_hooks.h"
#include "runtime/shell/wnd.h"

class CSMScreen;
namespace platform {
class Display;
struct DisplayMode;
class WindowSystem;
}  // namespace platform

class CSMApp {
 public:
  CSMApp();
  virtual ~CSMApp();
  CSMApp(const CSMApp&) = delete;
  CSMApp& operator=(const CSMApp&) = delete;

  // The message loop; answers the exit code.
  virtual int Run();
  virtual bool Init();
  virtual void Exit();
  virtual CSMString GetCompanyName();

  // Takes the process's arguments: the full command line is the arguments
  // joined by single blanks, program path first.
  void SetCommandLine(int argc, const char* const* argv);
  void SetCommandLine(const CSMString& command_line) { command_line_ = command_line; }
  const CSMString& GetCommandLine() const { return command_line_; }
  // The decimal value after the first token equal to `option` (case does
  // not matter), 0 when it is missing or last.
  int GetCommandLineInt(const char* option) const;
  bool HasCommandLineOption(const char* option) const;

  // Title, class names, company, the program's folder and name, the shared
  // folder, the crash log, and the settings files that follow from them.
  void SetupFolders();
  // Nothing to register on this desktop; the class names are still made.
  bool RegisterWindowClasses();

  const CSMString& GetMainClassName() const { return main_class_name_; }
  const CSMString& GetHiddenClassName() const { return hidden_class_name_; }
  int title_id = 64;
  int class_id = 65;

 protected:
  CSMString command_line_;
  int show_command_ = 1;
  CSMString main_class_name_;
  CSMString hidden_class_name_;
};

class CSMGameSettings {};

class CSMGameApp : public CSMApp, public CSMGameSettings {
 public:
  CSMGameApp();
  ~CSMGameApp() override;

  int Run() override;
  bool Init() override;
  void Exit() override;

  virtual bool CanQuit();
  // The first screen (the game derives its screens from CSMScreenBase).
  virtual CSMScreenBase* CreateFirstScreen() = 0;
  virtual void ShowMainScreen() = 0;
  virtual void LoadUserData() = 0;
  virtual void SaveUserData() = 0;

  // Closes every screen, destroys both windows and posts the quit message,
  // when the game agrees; a request while already quitting does nothing.
  bool Quit();
  void ReadVersionText();

  CSMGameWnd* GetGameWnd() const { return game_wnd_.get(); }
  CSMHiddenWnd* GetHiddenWnd() const { return hidden_wnd_.get(); }
  CSMScreenManager& GetScreenManager() { return screen_manager_; }
  bool IsQuitting() const { return quitting_; }

  // -1: the frame period follows the display's refresh rate.
  int FramePeriodSetting = -1;

 private:
  // The start's steps, in the order Init takes them.
  bool TakeInstanceLock(platform::WindowSystem& windows);
  void ReadSettings();
  void ReadScreenSize(const platform::DisplayMode& desktop);
  // The desktop's depth and work area; answers whether the game starts full
  // screen.
  bool ReadDesktop(platform::Display& display, const platform::DisplayMode& desktop);
  void ReadHardwareAcceleration(platform::WindowSystem& windows);
  bool CreateWindows();
  void ApplyVolumes();
  // The exit question about keeping 3D acceleration.
  void AskToKeepHardwareAcceleration();
  void WriteSettings();
  // The display went away for good: what the exit would write, written now
  // (nothing before the display mode is set, so no value is stored that the
  // player never had). The platform then ends the process.
  static void SaveAfterDisplayLoss();
  // Brings the game window to the front for a second copy of the program.
  bool RaiseGameWindow();

  std::unique_ptr<CSMGameWnd> game_wnd_;
  std::unique_ptr<CSMHiddenWnd> hidden_wnd_;
  // What the screen manager asks of the shell; it outlives the manager.
  CSMAppShellHooks shell_hooks_{*this};
  CSMScreenManager screen_manager_;
  bool quitting_ = false;
  bool display_mode_set_ = false;  // the settings hold what the player has
  // "-no3d" or a held Shift/Ctrl turn 3D off for this run only: what is
  // written back is the stored value unless the player changed it.
  int stored_hardware_acceleration_ = 1;
  int hardware_acceleration_at_start_ = 1;
  bool hardware_acceleration_changed_ = false;
};

// The one application object, as the engine sees it (set by its constructor).
CSMGameApp* GetGameApp();

// The text of the exit question about 3D acceleration comes from the global
// layer file, which the layer system reads; it hands the shell its reader.
using HardwareConfirmTextSource = CSMString (*)();
void SetHardwareConfirmTextSource(HardwareConfirmTextSource source);

// `AppTitle` with only its letters, digits and blanks.
CSMString MakeProductKeyName(const CSMString& title);
// The program file's name without folder and extension; the folder is cut
// off first, so a dot in a folder name does not cut the path.
CSMString GetFileNamePart(const CSMString& path);
CSMString GetSharedFolder();
// A string-table entry in a message box with `AppTitle` as caption.
platform::MessageAnswer ShowMessageBox(int string_id, CSMWnd* owner, platform::MessageButtons buttons,
                                       platform::MessageIcon icon);
void ShowErrorMessage(int string_id);

// The entry point: runs the application object over the process's life and
// answers the exit status.
int WinMain(int argc, const char* const* argv);
