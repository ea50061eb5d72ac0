// Catching a fatal fault and describing it from inside the crashed process.
//
// Everything a reporter calls here is meant to run inside a signal handler of
// a process whose heap may be broken: no allocation, no stdio, no locks that
// the crash may hold. Whatever needs those (the program path, the symbol
// table, the system facts) is prepared when the handler is installed.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

namespace platform {

// Fault codes in the numbering the crash report prints. Signals map onto the
// classic exception codes (SIGSEGV -> kAccessViolation, ...); a signal without
// a match gets kSignalCodeBase + its number.
namespace fault_code {
constexpr uint32_t kGuardPage = 0x80000001;
constexpr uint32_t kDatatypeMisalignment = 0x80000002;
constexpr uint32_t kBreakpoint = 0x80000003;
constexpr uint32_t kSingleStep = 0x80000004;
constexpr uint32_t kAccessViolation = 0xC0000005;
constexpr uint32_t kInPageError = 0xC0000006;
constexpr uint32_t kIllegalInstruction = 0xC000001D;
constexpr uint32_t kArrayBoundsExceeded = 0xC000008C;
constexpr uint32_t kFltDivideByZero = 0xC000008E;
constexpr uint32_t kFltInexactResult = 0xC000008F;
constexpr uint32_t kFltInvalidOperation = 0xC0000090;
constexpr uint32_t kFltOverflow = 0xC0000091;
constexpr uint32_t kFltUnderflow = 0xC0000093;
constexpr uint32_t kIntDivideByZero = 0xC0000094;
constexpr uint32_t kIntOverflow = 0xC0000095;
constexpr uint32_t kPrivInstruction = 0xC0000096;
constexpr uint32_t kStackOverflow = 0xC00000FD;
constexpr uint32_t kSignalCodeBase = 0xE0000000;
}  // namespace fault_code

// The general registers at the fault (x86-64 names; other machines fill
// ip, sp and fp only and leave `full` false).
struct CrashRegisters {
  bool full = false;
  uint64_t rax = 0, rbx = 0, rcx = 0, rdx = 0, rsi = 0, rdi = 0;
  uint64_t r8 = 0, r9 = 0, r10 = 0, r11 = 0, r12 = 0, r13 = 0, r14 = 0, r15 = 0;
  uint64_t ip = 0, sp = 0, fp = 0;
  uint16_t cs = 0, ss = 0, fs = 0, gs = 0;
  uint32_t flags = 0;
};

struct CrashFault {
  uint32_t code = 0;          // fault_code numbering
  int signal = 0;             // the POSIX signal
  uintptr_t address = 0;      // the instruction that faulted
  uintptr_t data_address = 0; // the address the instruction touched, when known
  CrashRegisters registers;
  const void* context = nullptr;  // the signal's ucontext
};

// The loaded file an address lies in: its path, the number (from 1) of its
// loaded segment that holds the address and the offset inside that segment.
struct CrashModule {
  char path[1024];
  unsigned section;
  uintptr_t offset;
};

struct CrashFrame {
  uintptr_t address = 0;  // instruction address (a return address for callers)
  uintptr_t frame = 0;    // the frame's canonical frame address
};

// Runs once, on the faulting thread, inside the crashed process. The process
// ends with a failure status when it returns.
using CrashReporter = void (*)(const CrashFault& fault);

class CrashHandler {
 public:
  virtual ~CrashHandler() = default;
  // Starts catching SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP and SIGABRT and
  // prepares everything the report needs. Installing again replaces the
  // reporter.
  virtual bool Install(CrashReporter reporter) = 0;
  // Puts the previous signal handlers back.
  virtual void Uninstall() = 0;
  // Shows the fatal-error dialog and returns when it was closed; it runs in
  // a child process, so a broken heap in the crashed one cannot hang it.
  virtual void ShowDialog(const char* title, const char* text) = 0;
};

// --- Safe inside a crashed process -------------------------------------

// The name of a fault code that has no name in the report's table: the
// description of the signal behind a kSignalCodeBase code, else "".
const char* DescribeFaultCode(uint32_t code);

// The module of an address; false (and `out` says "Unknown") when no loaded
// file holds it.
bool FindCrashModule(uintptr_t address, CrashModule* out);

// The function an address lies in: its (mangled) name and the displacement
// from its start; false when no symbol covers it.
bool FindCrashSymbol(uintptr_t address, const char** name, uintptr_t* displacement);

// The call stack of the fault, from the faulting frame outwards; the number
// of frames stored.
int WalkCrashStack(const CrashFault& fault, CrashFrame* frames, int max_frames);

// Local time of day, from a time-zone offset taken when the handler was
// installed.
struct CrashTime {
  int year, month, day, hour, minute, second, millisecond;
};
CrashTime CrashLocalTime();

// The log file, opened for appending (created owner-only, written through);
// -1 when it cannot be opened or is not a regular file (a link is not
// followed).
int OpenCrashLog(const char* path);
void WriteCrashLog(int fd, const char* data, size_t size);
void CloseCrashLog(int fd);
// Writes to standard error (where a debugger message would go).
void WriteCrashDebugText(const char* text);

// Facts prepared at installation: the program's own path, the system line
// ("Linux", release numbers, kernel version text) and the versions of the
// audio and display libraries.
const char* CrashProgramPath();
struct CrashSystemInfo {
  const char* name;
  int major, minor, build;
  const char* version_text;
};
CrashSystemInfo CrashSystem();
// Lines "<library> v.a.b.c.d", one per library, CR LF ended.
const char* CrashLibraryVersions();

// A small printf for crash text: %s %hs %c %d %i %u %x %X %p %%, with flags
// '-' and '0', a width, and the size prefixes h, l and ll. Always
// zero-terminates; answers the length written.
size_t FormatCrashText(char* out, size_t size, const char* format, va_list args);

// Ends the process at once with `status`.
[[noreturn]] void ExitCrashedProcess(int status);

}  // namespace platform
