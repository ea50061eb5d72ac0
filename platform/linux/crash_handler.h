// The Linux signal handlers of the crash report.
#pragma once

#include "platform/crash_handler.h"

namespace platform {

// The signal handlers and the fatal-error dialog of the desktop: the
// program kCrashDialogProgram beside the game's executable (standard error
// when there is no display, or no such program).
CrashHandler& SystemCrashHandler();

// The dialog program, built with the game: it reads the title (the first
// line) and the text from its standard input and shows them in the
// desktop's message box until it is closed, or ends when it cannot reach its
// display or loses it.
constexpr char kCrashDialogProgram[] = "zandric-crash-dialog";

// Runs `program` with the title and the text on its standard input, from a
// process group of its own, and waits until it ends. The program is a fresh
// process image: nothing of the crashed game runs in it. The group ends when
// the program does, when the time limit is up and when the crashed process
// goes away, however it goes; none of the crashed process's files (its
// instance lock and its display connection among them) passes to it. When
// the program cannot be started the text goes to standard error.
void ShowCrashDialogProcess(const char* program, const char* title, const char* text, int limit_seconds);

// The same handlers, with a dialog that only writes its title and text to
// `dialog_fd` (nothing when -1): for tests, which must not pop up windows.
class HeadlessCrashHandler : public CrashHandler {
 public:
  explicit HeadlessCrashHandler(int dialog_fd = -1) : dialog_fd_(dialog_fd) {}
  bool Install(CrashReporter reporter) override;
  void Uninstall() override;
  void ShowDialog(const char* title, const char* text) override;

 private:
  int dialog_fd_;
};

}  // namespace platform
