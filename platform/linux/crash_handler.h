// The Linux signal handlers of the crash report.
#pragma once

#include "platform/crash_handler.h"

namespace platform {

// The signal handlers and the fork-and-show dialog of the desktop (SDL's
// message box; standard error when there is no display).
CrashHandler& SystemCrashHandler();

// Shows the fatal-error dialog (`show`, which may fork processes of its own)
// from a process group of its own, and waits until it is closed. The group
// ends when the dialog is closed, when the time limit is up and when the
// crashed process goes away, however it goes; none of the crashed process's
// files (its instance lock among them) passes to it.
void ShowCrashDialogProcess(void (*show)(const char* title, const char* text), const char* title, const char* text,
                            int limit_seconds);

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
