// The crash report: when the program faults, a description of the fault and
// of the machine is appended to "Error.txt", the "Fatal Error!" dialog shows
// it, and the process ends with a failure status.
//
// The shell installs the handler first thing and tells it what it learns
// later (the shared data folder, the version, the screen, the video driver);
// each setter copies into a buffer, so the crashed process only reads.
#pragma once

#include <cstdint>

#include "platform/crash_handler.h"

// The log file; "Error.txt" beside the program until the shell moves it.
constexpr int kCrashLogPathSize = 4096;
extern char CrashLogPath[kCrashLogPathSize];
// The open log file while a report is written, else -1.
extern int CrashLogFile;
// The dialog's text while a report is written, else null.
extern char* CrashReportText;
// Set when a report starts; the window procedure does nothing while it is set.
extern volatile bool CrashFilterActive;

// The dialog's text holds this many characters and a terminating zero.
constexpr int kCrashDialogTextLength = 10003;

// Starts catching faults with `handler` (the program hands it the system's)
// and points `CrashLogPath` beside the program.
void InstallCrashHandler(platform::CrashHandler& handler);
// Puts the previous fault handling back.
void RemoveCrashHandler();

// What the shell fills in. A path may be in the engine's backslash form; one
// too long for `CrashLogPath` leaves the report without a log file.
void SetCrashLogPath(const char* path);
void SetCrashVersionText(const char* version_text);  // "v.1.0.0.0"
void SetCrashScreenInfo(int width, int height, int bits_per_pixel);
void SetCrashVideoDriver(const char* driver, const char* description, const char* date);
// Called in the crashed process after the report is written, before the
// dialog: hides the game's windows as far as that is still possible.
void SetCrashWindowHider(void (*hide_windows)());

// The report's pieces (used by the handler; open for tests).
const char* GetExceptionName(uint32_t code);
// Clears the dialog text and points `CrashReportText` at it.
void ResetCrashReportText();
// Formats one piece (at most 1023 characters), appends what room is left to
// the dialog text and writes the whole piece to `CrashLogFile`.
void CrashLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void WriteCrashReport(const platform::CrashFault& fault);
// The whole crash sequence: log, hide, dialog.
void CrashExceptionFilter(const platform::CrashFault& fault);
