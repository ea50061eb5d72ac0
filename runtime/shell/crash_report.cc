/*
 * Turns a fault into a text report that goes piece by piece to a log file and a fixed dialog
 * buffer, then shows it to the player. CrashExceptionFilter drives the sequence, and
 * WriteCrashReport emits the sections through CrashLog, which feeds both destinations. The setters
 * copy what the shell knows into static buffers beforehand, so the report can be put together here
 * from fixed arrays. InstallCrashHandler has to come first, since the dialog is shown through the
 * handler it stores.
 */
#include "runtime/shell/crash_report.h"

#include <cstdarg>
#include <cstring>

char CrashLogPath[kCrashLogPathSize] = "Error.txt";
int CrashLogFile = -1;
char* CrashReportText = nullptr;
volatile bool CrashFilterActive = false;

namespace {

constexpr int kPieceSize = 1024;
constexpr int kMaxFrames = 64;

// Borrowed, not owned. While it is null, before installation or after removal, ShowCrashDialog
// still builds its text but shows nothing.
platform::CrashHandler* g_handler = nullptr;
char g_dialog_text[kCrashDialogTextLength + 1];
// Characters used in g_dialog_text, without the terminator. It never exceeds
// kCrashDialogTextLength, so the unsigned subtraction in CrashLog cannot wrap.
size_t g_dialog_length = 0;
char g_version_text[128] = "";
int g_screen_width = 0, g_screen_height = 0, g_screen_bits = 0;
bool g_screen_known = false;
char g_driver[256] = "", g_driver_description[256] = "", g_driver_date[64] = "";
void (*g_hide_windows)() = nullptr;
bool g_log_written = false;
// The dialog's text: the apology, where the report went, and the report.
char g_dialog_message[kCrashDialogTextLength + 2048 + kCrashLogPathSize];

// Cuts text to size - 1 characters and terminates it; null counts as empty text. The size must be
// at least 1, because size - 1 is unsigned. The 128-byte version buffer, for example, keeps at
// most 127 characters.
void CopyText(char* out, size_t size, const char* text) {
  size_t length = text != nullptr ? strnlen(text, size - 1) : 0;
  std::memcpy(out, text != nullptr ? text : "", length);
  out[length] = '\0';
}

struct ExceptionName {
  uint32_t code;
  const char* name;
};

constexpr ExceptionName kExceptionNames[] = {
    {0x80000001, "GUARD_PAGE"},
    {0x80000002, "DATATYPE_MISALIGNMENT"},
    {0x80000003, "BREAKPOINT"},
    {0x80000004, "SINGLE_STEP"},
    {0xC0000005, "ACCESS_VIOLATION"},
    {0xC0000006, "IN_PAGE_ERROR"},
    {0xC0000008, "INVALID_HANDLE"},
    {0xC000001D, "ILLEGAL_INSTRUCTION"},
    {0xC0000025, "NONCONTINUABLE_EXCEPTION"},
    {0xC0000026, "INVALID_DISPOSITION"},
    {0xC000008C, "ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008D, "FLT_DENORMAL_OPERAND"},
    {0xC000008E, "FLT_DIVIDE_BY_ZERO"},
    {0xC000008F, "FLT_INEXACT_RESULT"},
    {0xC0000090, "FLT_INVALID_OPERATION"},
    {0xC0000091, "FLT_OVERFLOW"},
    {0xC0000092, "FLT_STACK_CHECK"},
    {0xC0000093, "FLT_UNDERFLOW"},
    {0xC0000094, "INT_DIVIDE_BY_ZERO"},
    {0xC0000095, "INT_OVERFLOW"},
    {0xC0000096, "PRIV_INSTRUCTION"},
    {0xC00000FD, "STACK_OVERFLOW"},
};

// The report file's path follows it when the report reached the file.
const char kApology[] =
    "We are sorry, but an unexpected error has occured. Please try running the game again.\n"
    "\n"
    "If problems persist, please try the following:\n"
    "\n"
    "1. Upgrade your computer's video card driver by identifying the video card type\n"
    "    and following instructions on the manufacturer's website.\n"
    "\n"
    "If you continue experiencing problems, please copy the information below and include it\n"
    "with your support request.";

void WriteFileVersion(const char* file_name) {
  if (g_version_text[0] != '\0') CrashLog("%s %s\r\n", file_name, g_version_text);
}

void WriteCallStack(const platform::CrashFault& fault) {
  CrashLog("\r\nCall stack:\r\n");
  CrashLog("Address           Frame\r\n");
  // The walk is limited to 64 frames held on the stack; callers beyond that do not appear in the
  // report.
  platform::CrashFrame frames[kMaxFrames];
  int count = platform::WalkCrashStack(fault, frames, kMaxFrames);
  for (int i = 0; i < count; ++i) {
    const platform::CrashFrame& frame = frames[i];
    CrashLog("%016llX  %016llX  ", static_cast<unsigned long long>(frame.address),
             static_cast<unsigned long long>(frame.frame));
    // A caller's address is the return address: look up the call itself.
    uintptr_t lookup = i == 0 || frame.address == 0 ? frame.address : frame.address - 1;
    const char* name = nullptr;
    uintptr_t displacement = 0;
    // A frame without a symbol only loses its name; the module line below is still written.
    if (platform::FindCrashSymbol(lookup, &name, &displacement)) {
      // The byte taken off for the lookup is added back, so the printed offset belongs to the real
      // address. A return address of 0x1005 in a function starting at 0x1000 is looked up as
      // 0x1004, giving displacement 4, and prints as +0x5.
      CrashLog("%s+0x%X ", name, static_cast<unsigned>(displacement + (frame.address - lookup)));
    }
    platform::CrashModule module;
    platform::FindCrashModule(lookup, &module);
    CrashLog("%04X:%016llX %s\r\n", module.section,
             static_cast<unsigned long long>(module.offset + (frame.address - lookup)), module.path);
  }
}

void WriteRegisters(const platform::CrashRegisters& r) {
  using ull = unsigned long long;
  CrashLog("\r\nRegisters:\r\n");
  // The short form leaves the other registers out rather than printing values the platform has not
  // marked as complete.
  if (!r.full) {
    CrashLog("IP:%016llX\r\nSP:%016llX  FP:%016llX\r\n", ull{r.ip}, ull{r.sp}, ull{r.fp});
    return;
  }
  CrashLog("RAX:%016llX\r\nRBX:%016llX\r\nRCX:%016llX\r\nRDX:%016llX\r\nRSI:%016llX\r\nRDI:%016llX\r\n", ull{r.rax},
           ull{r.rbx}, ull{r.rcx}, ull{r.rdx}, ull{r.rsi}, ull{r.rdi});
  CrashLog("R8:%016llX\r\nR9:%016llX\r\nR10:%016llX\r\nR11:%016llX\r\n", ull{r.r8}, ull{r.r9}, ull{r.r10},
           ull{r.r11});
  CrashLog("R12:%016llX\r\nR13:%016llX\r\nR14:%016llX\r\nR15:%016llX\r\n", ull{r.r12}, ull{r.r13}, ull{r.r14},
           ull{r.r15});
  CrashLog("CS:RIP:%04X:%016llX\r\n", unsigned{r.cs}, ull{r.ip});
  CrashLog("SS:RSP:%04X:%016llX  RBP:%016llX\r\n", unsigned{r.ss}, ull{r.sp}, ull{r.fp});
  CrashLog("FS:%04X  GS:%04X\r\n", unsigned{r.fs}, unsigned{r.gs});
  CrashLog("Flags:%08X\r\n", r.flags);
}

void ShowCrashDialog() {
  size_t length = 0;
  auto append = [&](const char* text) {
    // One byte is held back for the terminator written at the end. Text beyond the room is
    // dropped, and skipped carriage returns use none of it.
    size_t room = sizeof(g_dialog_message) - 1 - length;
    // The box shows plain line feeds.
    for (const char* p = text; *p != '\0' && room > 0; ++p) {
      if (*p == '\r') continue;
      g_dialog_message[length++] = *p;
      --room;
    }
  };
  append(kApology);
  // The path is named only when the log file could be opened, so the player is not sent to a file
  // this run did not open.
  if (g_log_written) {
    append(" The same report was saved to:\n    ");
    append(CrashLogPath);
  }
  append("\n\n");
  append(g_dialog_text);
  g_dialog_message[length] = '\0';
  if (g_handler != nullptr) g_handler->ShowDialog("Fatal Error!", g_dialog_message);
}

void OnCrash(const platform::CrashFault& fault) { CrashExceptionFilter(fault); }

}  // namespace

void InstallCrashHandler(platform::CrashHandler& handler) {
  // Stored before Install, so a fault arriving right after installation already finds a handler
  // for its dialog.
  g_handler = &handler;
  g_handler->Install(OnCrash);
  // Beside the program until the folders are known.
  const char* program = platform::CrashProgramPath();
  const char* slash = std::strrchr(program, '/');
  // The 11 covers the slash, the nine characters of the file name and the terminator. For
  // "/opt/game/run" the slash is at index 9, so 20 bytes are needed. Without a slash, or when the
  // result would not fit, the relative default name stays.
  if (slash != nullptr && static_cast<size_t>(slash - program) + 11 < sizeof(CrashLogPath)) {
    size_t folder = static_cast<size_t>(slash - program) + 1;
    std::memcpy(CrashLogPath, program, folder);
    std::memcpy(CrashLogPath + folder, "Error.txt", 10);
  }
}

void RemoveCrashHandler() {
  // A second call, or one without an installed handler, does nothing.
  if (g_handler != nullptr) g_handler->Uninstall();
  g_handler = nullptr;
}

// Null is treated like a path that is too long. With a 4096-byte buffer, 4095 characters is the
// longest path accepted.
void SetCrashLogPath(const char* path) {
  // A path that does not fit gives no log file rather than a cut-off name.
  if (path == nullptr || strnlen(path, sizeof(CrashLogPath)) == sizeof(CrashLogPath)) {
    CrashLogPath[0] = '\0';
    return;
  }
  CopyText(CrashLogPath, sizeof(CrashLogPath), path);
  for (char* p = CrashLogPath; *p != '\0'; ++p) {
    if (*p == '\\') *p = '/';
  }
}

void SetCrashVersionText(const char* version_text) { CopyText(g_version_text, sizeof(g_version_text), version_text); }

void SetCrashScreenInfo(int width, int height, int bits_per_pixel) {
  g_screen_width = width;
  g_screen_height = height;
  g_screen_bits = bits_per_pixel;
  // Until this is set, the report omits the screen line instead of printing zeros.
  g_screen_known = true;
}

void SetCrashVideoDriver(const char* driver, const char* description, const char* date) {
  CopyText(g_driver, sizeof(g_driver), driver);
  CopyText(g_driver_description, sizeof(g_driver_description), description);
  CopyText(g_driver_date, sizeof(g_driver_date), date);
}

void SetCrashWindowHider(void (*hide_windows)()) { g_hide_windows = hide_windows; }

// The table is searched first, so 0xC0000005 gives "ACCESS_VIOLATION"; a code it lacks is passed
// to the platform for a description.
const char* GetExceptionName(uint32_t code) {
  for (const ExceptionName& entry : kExceptionNames) {
    if (entry.code == code) return entry.name;
  }
  return platform::DescribeFaultCode(code);
}

void ResetCrashReportText() {
  g_dialog_text[0] = '\0';
  g_dialog_length = 0;
  // From here on CrashLog also collects text for the dialog; while the pointer is null, its pieces
  // go only to the file.
  CrashReportText = g_dialog_text;
}

void CrashLog(const char* format, ...) {
  char piece[kPieceSize];
  va_list args;
  va_start(args, format);
  size_t length = platform::FormatCrashText(piece, sizeof(piece), format, args);
  va_end(args);
  if (CrashReportText != nullptr) {
    // The dialog's limit does not shorten the log. With 10000 characters already used, a
    // 50-character piece adds its first 3 here and is still passed whole to the file.
    size_t room = kCrashDialogTextLength - g_dialog_length;
    size_t taken = length < room ? length : room;
    std::memcpy(g_dialog_text + g_dialog_length, piece, taken);
    g_dialog_length += taken;
    g_dialog_text[g_dialog_length] = '\0';
  }
  platform::WriteCrashLog(CrashLogFile, piece, length);
}

// The fault comes first and the call stack and registers last, so when the dialog buffer fills up
// it is the tail that is missing there.
void WriteCrashReport(const platform::CrashFault& fault) {
  using ull = unsigned long long;
  CrashLog("=====================================================\r\n");
  CrashLog("Exception code: %08X %s\r\n", fault.code, GetExceptionName(fault.code));
  platform::CrashModule module;
  platform::FindCrashModule(fault.address, &module);
  CrashLog("Fault address:  %016llX %02X:%016llX %s\r\n", ull{fault.address}, module.section, ull{module.offset},
           module.path);
  platform::CrashTime now = platform::CrashLocalTime();
  CrashLog("Date: %04d%02d%02d %02d:%02d:%02d.%03d\r\n\r\n", now.year, now.month, now.day, now.hour, now.minute,
           now.second, now.millisecond);
  WriteFileVersion(platform::CrashProgramPath());
  // Both macros are fixed when this source file is compiled, so they give its own build time, not
  // that of the other files.
  CrashLog("Build Date: %s %s\r\n\r\n", __DATE__, __TIME__);
  platform::CrashSystemInfo system = platform::CrashSystem();
  CrashLog("%s v.%d.%d %s Build %d\r\n", system.name, system.major, system.minor, system.version_text, system.build);
  if (g_screen_known) CrashLog("Screen: %d X %d Bits: %d\r\n", g_screen_width, g_screen_height, g_screen_bits);
  CrashLog("Video Driver: %s - %s (%s)\r\n", g_driver, g_driver_description, g_driver_date);
  // Passed as an argument rather than as the format, so a percent sign in the text is printed as
  // it is.
  CrashLog("%s", platform::CrashLibraryVersions());
  WriteCallStack(fault);
  WriteRegisters(fault.registers);
}

void CrashExceptionFilter(const platform::CrashFault& fault) {
  // Raised before any other step and not lowered here, so it also covers hiding the windows and
  // the dialog.
  CrashFilterActive = true;
  ResetCrashReportText();
  CrashLogFile = platform::OpenCrashLog(CrashLogPath);
  // A negative handle means there is no log file; the report is still built for the dialog.
  g_log_written = CrashLogFile >= 0;
  WriteCrashReport(fault);
  // Closed before the dialog opens, so the log is finished even if the process is ended while the
  // dialog waits.
  platform::CloseCrashLog(CrashLogFile);
  CrashLogFile = -1;
  if (g_hide_windows != nullptr) g_hide_windows();
  ShowCrashDialog();
}
