// Signal handlers, stack walk, symbol and module lookup and the fatal-error
// dialog for Linux. The handler runs on its own stack (so that a stack
// overflow can be reported), reads only what Install prepared, and writes
// with write(2).
#include "platform/crash_handler.h"
#include "platform/linux/crash_handler.h"
#include "platform/linux/close_signals.h"

#include <SDL.h>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sndfile.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>
#include <unwind.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGABRT};
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);

// Everything the handler reads, prepared by Install.
struct Prepared {
  CrashReporter reporter = nullptr;
  struct sigaction previous[kSignalCount];
  bool installed = false;
  char program_path[1024] = "";
  char dialog_program[1024] = "";  // the fatal-error dialog, beside the program
  long utc_offset_seconds = 0;
  uintptr_t stack_low = 0;  // lowest address of the installing thread's stack
  // The program's own symbol table (.symtab), mapped from its file.
  const Elf64_Sym* symbols = nullptr;
  size_t symbol_count = 0;
  const char* symbol_names = nullptr;
  size_t symbol_names_size = 0;
  uintptr_t program_bias = 0;
  utsname system{};
  int system_major = 0, system_minor = 0, system_build = 0;
  char library_versions[512] = "";
};

Prepared g_prepared;
alignas(16) char g_alternate_stack[256 * 1024];
std::atomic<long> g_crashing_thread{0};

long CurrentThreadId() { return static_cast<long>(syscall(SYS_gettid)); }

// --- Preparation --------------------------------------------------------

void ReadProgramPath() {
  ssize_t length = readlink("/proc/self/exe", g_prepared.program_path, sizeof(g_prepared.program_path) - 1);
  g_prepared.program_path[length > 0 ? length : 0] = '\0';
  const char* slash = std::strrchr(g_prepared.program_path, '/');
  size_t folder = slash != nullptr ? static_cast<size_t>(slash - g_prepared.program_path) + 1 : 0;
  if (folder > 0 && folder + sizeof kCrashDialogProgram <= sizeof g_prepared.dialog_program) {
    std::memcpy(g_prepared.dialog_program, g_prepared.program_path, folder);
    std::memcpy(g_prepared.dialog_program + folder, kCrashDialogProgram, sizeof kCrashDialogProgram);
  }
}

int FindMainBias(dl_phdr_info* info, size_t, void* data) {
  // The first object the loader reports is the program itself.
  *static_cast<uintptr_t*>(data) = info->dlpi_addr;
  return 1;
}

// Maps the program file and finds its full symbol table, so that the stack
// names static functions too (the dynamic table only has exported ones).
void MapProgramSymbols() {
  if (g_prepared.symbols != nullptr || g_prepared.program_path[0] == '\0') return;
  int fd = open(g_prepared.program_path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat info{};
  void* map = MAP_FAILED;
  if (fstat(fd, &info) == 0 && info.st_size > static_cast<off_t>(sizeof(Elf64_Ehdr))) {
    map = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  }
  close(fd);
  if (map == MAP_FAILED) return;
  const auto* bytes = static_cast<const unsigned char*>(map);
  size_t size = static_cast<size_t>(info.st_size);
  const auto* header = reinterpret_cast<const Elf64_Ehdr*>(bytes);
  bool usable = std::memcmp(header->e_ident, ELFMAG, SELFMAG) == 0 && header->e_ident[EI_CLASS] == ELFCLASS64 &&
                header->e_shentsize == sizeof(Elf64_Shdr) && header->e_shoff < size &&
                header->e_shnum <= (size - header->e_shoff) / sizeof(Elf64_Shdr);
  if (usable) {
    const auto* sections = reinterpret_cast<const Elf64_Shdr*>(bytes + header->e_shoff);
    for (unsigned i = 0; i < header->e_shnum; ++i) {
      const Elf64_Shdr& table = sections[i];
      if (table.sh_type != SHT_SYMTAB || table.sh_link >= header->e_shnum) continue;
      const Elf64_Shdr& names = sections[table.sh_link];
      if (table.sh_offset > size || table.sh_size > size - table.sh_offset || names.sh_offset > size ||
          names.sh_size > size - names.sh_offset) {
        break;
      }
      g_prepared.symbols = reinterpret_cast<const Elf64_Sym*>(bytes + table.sh_offset);
      g_prepared.symbol_count = table.sh_size / sizeof(Elf64_Sym);
      g_prepared.symbol_names = reinterpret_cast<const char*>(bytes + names.sh_offset);
      g_prepared.symbol_names_size = names.sh_size;
      break;
    }
  }
  if (g_prepared.symbols == nullptr) {
    munmap(map, size);
    return;
  }
  dl_iterate_phdr(FindMainBias, &g_prepared.program_bias);
}

void PrepareFacts() {
  ReadProgramPath();
  MapProgramSymbols();

  tzset();
  time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  g_prepared.utc_offset_seconds = local.tm_gmtoff;

  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
    void* low = nullptr;
    size_t size = 0;
    if (pthread_attr_getstack(&attributes, &low, &size) == 0) g_prepared.stack_low = reinterpret_cast<uintptr_t>(low);
    pthread_attr_destroy(&attributes);
  }

  if (uname(&g_prepared.system) == 0) {
    std::sscanf(g_prepared.system.release, "%d.%d.%d", &g_prepared.system_major, &g_prepared.system_minor,
                &g_prepared.system_build);
  }

  SDL_version sdl{};
  SDL_GetVersion(&sdl);
  int sndfile_major = 0, sndfile_minor = 0, sndfile_patch = 0;
  std::sscanf(sf_version_string(), "libsndfile-%d.%d.%d", &sndfile_major, &sndfile_minor, &sndfile_patch);
  std::snprintf(g_prepared.library_versions, sizeof(g_prepared.library_versions),
                "libSDL2 v.%d.%d.%d.0\r\nlibsndfile v.%d.%d.%d.0\r\n", sdl.major, sdl.minor, sdl.patch,
                sndfile_major, sndfile_minor, sndfile_patch);

  // The first stack walk loads the unwinder's support library; do it now,
  // not in the crashed process.
  CrashFault probe;
  CrashFrame frames[4];
  WalkCrashStack(probe, frames, 4);
}

// --- The handler --------------------------------------------------------

uint32_t FaultCode(int signal, int code, uintptr_t data_address) {
  using namespace fault_code;
  switch (signal) {
    case SIGSEGV:
      // A touch just below the stack is the guard page of a stack overflow.
      if (g_prepared.stack_low != 0 && data_address < g_prepared.stack_low + 4096 &&
          data_address + 256 * 1024 >= g_prepared.stack_low) {
        return kStackOverflow;
      }
      return kAccessViolation;
    case SIGBUS:
      return code == BUS_ADRALN ? kDatatypeMisalignment : kInPageError;
    case SIGILL:
      return code == ILL_PRVOPC || code == ILL_PRVREG ? kPrivInstruction : kIllegalInstruction;
    case SIGFPE:
      switch (code) {
        case FPE_INTDIV: return kIntDivideByZero;
        case FPE_INTOVF: return kIntOverflow;
        case FPE_FLTDIV: return kFltDivideByZero;
        case FPE_FLTOVF: return kFltOverflow;
        case FPE_FLTUND: return kFltUnderflow;
        case FPE_FLTRES: return kFltInexactResult;
        case FPE_FLTSUB: return kArrayBoundsExceeded;
        default: return kFltInvalidOperation;
      }
    case SIGTRAP:
      return code == TRAP_TRACE ? kSingleStep : kBreakpoint;
    default:
      return kSignalCodeBase + static_cast<uint32_t>(signal);
  }
}

void ReadRegisters(const ucontext_t* context, CrashRegisters* out) {
#if defined(__x86_64__)
  const greg_t* r = context->uc_mcontext.gregs;
  out->full = true;
  out->rax = r[REG_RAX], out->rbx = r[REG_RBX], out->rcx = r[REG_RCX], out->rdx = r[REG_RDX];
  out->rsi = r[REG_RSI], out->rdi = r[REG_RDI];
  out->r8 = r[REG_R8], out->r9 = r[REG_R9], out->r10 = r[REG_R10], out->r11 = r[REG_R11];
  out->r12 = r[REG_R12], out->r13 = r[REG_R13], out->r14 = r[REG_R14], out->r15 = r[REG_R15];
  out->ip = r[REG_RIP], out->sp = r[REG_RSP], out->fp = r[REG_RBP];
  uint64_t segments = static_cast<uint64_t>(r[REG_CSGSFS]);
  out->cs = static_cast<uint16_t>(segments);
  out->gs = static_cast<uint16_t>(segments >> 16);
  out->fs = static_cast<uint16_t>(segments >> 32);
  out->ss = static_cast<uint16_t>(segments >> 48);
  out->flags = static_cast<uint32_t>(r[REG_EFL]);
#elif defined(__aarch64__)
  out->ip = context->uc_mcontext.pc;
  out->sp = context->uc_mcontext.sp;
  out->fp = context->uc_mcontext.regs[29];
#else
  (void)context;
  (void)out;
#endif
}

void OnFatalSignal(int signal, siginfo_t* info, void* context) {
  long self = CurrentThreadId();
  long expected = 0;
  if (!g_crashing_thread.compare_exchange_strong(expected, self)) {
    // A fault inside the report ends the process; another thread that
    // faults meanwhile waits for the report to finish.
    if (expected == self) ExitCrashedProcess(128 + signal);
    for (;;) pause();
  }
  // A close request no longer saves: it ends the crashed game, dialog and all.
  EndOnCloseSignals();
  CrashFault fault;
  fault.signal = signal;
  fault.context = context;
  if (context != nullptr) ReadRegisters(static_cast<const ucontext_t*>(context), &fault.registers);
  fault.address = static_cast<uintptr_t>(fault.registers.ip);
  if (signal != SIGABRT && signal != SIGTRAP && info != nullptr) {
    fault.data_address = reinterpret_cast<uintptr_t>(info->si_addr);
  }
  if (fault.address == 0 && signal != SIGABRT && info != nullptr) fault.address = fault.data_address;
  fault.code = FaultCode(signal, info != nullptr ? info->si_code : 0, fault.data_address);
  if (g_prepared.reporter != nullptr) g_prepared.reporter(fault);
  ExitCrashedProcess(128 + signal);
}

bool InstallSignals(CrashReporter reporter) {
  g_prepared.reporter = reporter;
  if (g_prepared.installed) return true;
  PrepareFacts();

  stack_t alternate{};
  alternate.ss_sp = g_alternate_stack;
  alternate.ss_size = sizeof(g_alternate_stack);
  sigaltstack(&alternate, nullptr);

  struct sigaction action{};
  action.sa_sigaction = OnFatalSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  bool ok = true;
  for (int i = 0; i < kSignalCount; ++i) {
    ok = sigaction(kSignals[i], &action, &g_prepared.previous[i]) == 0 && ok;
  }
  g_prepared.installed = true;
  return ok;
}

void RemoveSignals() {
  if (!g_prepared.installed) return;
  for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &g_prepared.previous[i], nullptr);
  g_prepared.installed = false;
  g_prepared.reporter = nullptr;
}

bool HasDisplay() {
  const char* driver = getenv("SDL_VIDEODRIVER");
  if (driver != nullptr && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) {
    return false;
  }
  return getenv("DISPLAY") != nullptr || getenv("WAYLAND_DISPLAY") != nullptr;
}

// The longest a crash dialog may stay open; a dialog that hangs must not
// keep the crashed process alive for ever.
constexpr int kDialogTimeLimitSeconds = 600;

// The title and the text on standard error, where a debugger message would
// go.
void SayOnStandardError(const char* title, const char* text) {
  WriteCrashDebugText(title);
  WriteCrashDebugText("\n");
  WriteCrashDebugText(text);
  WriteCrashDebugText("\n");
}

class SdlCrashHandler : public CrashHandler {
 public:
  bool Install(CrashReporter reporter) override { return InstallSignals(reporter); }
  void Uninstall() override { RemoveSignals(); }
  void ShowDialog(const char* title, const char* text) override {
    // No screen to show it on: the terminal gets it.
    if (!HasDisplay() || g_prepared.dialog_program[0] == '\0') {
      SayOnStandardError(title, text);
      return;
    }
    ShowCrashDialogProcess(g_prepared.dialog_program, title, text, kDialogTimeLimitSeconds);
  }
};

long MonotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec;
}

// A plain clone, not fork(): fork's handlers would take the allocator's
// locks, which the crash may hold.
long CloneProcess() { return syscall(SYS_clone, SIGCHLD, 0, 0, 0, 0); }

// The watcher of the dialog's process group: ends the group when the dialog
// is closed, when the crashed game has gone (its end of `game_fd` closes) or
// when the time limit is up.
[[noreturn]] void WatchDialog(long dialog, int game_fd, int limit_seconds) {
  long deadline = MonotonicSeconds() + limit_seconds;
  for (;;) {
    int status = 0;
    if (waitpid(static_cast<pid_t>(dialog), &status, WNOHANG) == dialog) break;
    pollfd game{game_fd, POLLIN, 0};
    if (poll(&game, 1, 100) > 0) break;  // only the end of the pipe arrives
    if (MonotonicSeconds() >= deadline) break;
  }
  // Everything the dialog started goes with it (the desktop's message box
  // runs in a process of its own), this watcher last.
  kill(0, SIGKILL);
  _exit(0);
}

// The dialog process: a fresh program, so that nothing of the crashed game
// (its heap, its display connection, its handlers of signals and of a lost
// display) runs in it. Its standard input holds the title and the text;
// signals are as a program starts with them.
[[noreturn]] void RunDialogProgram(const char* program, int text_fd, const char* title, const char* text) {
  if (dup2(text_fd, STDIN_FILENO) < 0) _exit(1);
  close_range(3, ~0U, 0);
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  for (int signal = 1; signal < NSIG; ++signal) sigaction(signal, &plain, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  char* const arguments[] = {const_cast<char*>(program), nullptr};
  execve(program, arguments, environ);
  // No dialog program: the terminal gets the text.
  SayOnStandardError(title, text);
  _exit(127);
}

}  // namespace

void ShowCrashDialogProcess(const char* program, const char* title, const char* text, int limit_seconds) {
  // The text goes into a pipe before anything runs: it is far smaller than
  // a pipe holds, and the write must never wait.
  int text_pipe[2];
  if (pipe2(text_pipe, O_CLOEXEC) != 0) return;
  fcntl(text_pipe[1], F_SETFL, O_NONBLOCK);
  WriteCrashLog(text_pipe[1], title, std::strlen(title));
  WriteCrashLog(text_pipe[1], "\n", 1);
  WriteCrashLog(text_pipe[1], text, std::strlen(text));
  close(text_pipe[1]);
  int game_pipe[2];
  if (pipe2(game_pipe, O_CLOEXEC) != 0) {
    close(text_pipe[0]);
    return;
  }
  long watcher = CloneProcess();
  if (watcher == 0) {
    setpgid(0, 0);
    // Of the crashed game's files only the two pipes stay: its instance
    // lock, its display connection and its sockets must not live on in the
    // dialog.
    // Both move out of the way first: either may lie on 3 or 4 already.
    int game_fd = fcntl(game_pipe[0], F_DUPFD, 10);
    int text_fd = fcntl(text_pipe[0], F_DUPFD, 10);
    if (game_fd < 0 || text_fd < 0 || dup2(game_fd, 3) < 0 || dup2(text_fd, 4) < 0) _exit(1);
    close_range(5, ~0U, 0);
    long dialog = CloneProcess();
    if (dialog == 0) RunDialogProgram(program, 4, title, text);
    if (dialog < 0) _exit(1);
    close(4);
    WatchDialog(dialog, 3, limit_seconds);
  }
  close(text_pipe[0]);
  close(game_pipe[0]);
  if (watcher > 0) {
    int status = 0;
    while (waitpid(static_cast<pid_t>(watcher), &status, 0) < 0 && errno == EINTR) {
    }
  }
  close(game_pipe[1]);
}

namespace {

struct FrameWalk {
  CrashFrame* frames;
  int max_frames;
  int count;
  uintptr_t start;  // the faulting instruction; frames before it are the handler's
  bool started;
};

_Unwind_Reason_Code OnFrame(_Unwind_Context* context, void* data) {
  auto* walk = static_cast<FrameWalk*>(data);
  int before_instruction = 0;
  uintptr_t ip = _Unwind_GetIPInfo(context, &before_instruction);
  if (!walk->started) {
    if (walk->start != 0 && ip != walk->start) return _URC_NO_REASON;
    walk->started = true;
  }
  if (ip == 0 || walk->count >= walk->max_frames) return _URC_END_OF_STACK;
  walk->frames[walk->count].address = ip;
  walk->frames[walk->count].frame = _Unwind_GetCFA(context);
  ++walk->count;
  return _URC_NO_REASON;
}

struct ModuleSearch {
  uintptr_t address;
  CrashModule* out;
  bool found;
};

int OnModule(dl_phdr_info* info, size_t, void* data) {
  auto* search = static_cast<ModuleSearch*>(data);
  unsigned segment = 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& header = info->dlpi_phdr[i];
    if (header.p_type != PT_LOAD) continue;
    ++segment;
    uintptr_t start = info->dlpi_addr + header.p_vaddr;
    if (search->address < start || search->address - start >= header.p_memsz) continue;
    const char* path = info->dlpi_name != nullptr && info->dlpi_name[0] != '\0' ? info->dlpi_name
                                                                                 : g_prepared.program_path;
    size_t length = strnlen(path, sizeof(search->out->path) - 1);
    std::memcpy(search->out->path, path, length);
    search->out->path[length] = '\0';
    search->out->section = segment;
    search->out->offset = search->address - start;
    search->found = true;
    return 1;
  }
  return 0;
}

}  // namespace

CrashHandler& SystemCrashHandler() {
  static SdlCrashHandler handler;
  return handler;
}

bool HeadlessCrashHandler::Install(CrashReporter reporter) { return InstallSignals(reporter); }
void HeadlessCrashHandler::Uninstall() { RemoveSignals(); }

void HeadlessCrashHandler::ShowDialog(const char* title, const char* text) {
  if (dialog_fd_ < 0) return;
  WriteCrashLog(dialog_fd_, title, std::strlen(title));
  WriteCrashLog(dialog_fd_, "\n", 1);
  WriteCrashLog(dialog_fd_, text, std::strlen(text));
}

const char* DescribeFaultCode(uint32_t code) {
  if (code > fault_code::kSignalCodeBase && code < fault_code::kSignalCodeBase + 65) {
    const char* description = sigdescr_np(static_cast<int>(code - fault_code::kSignalCodeBase));
    if (description != nullptr) return description;
  }
  return "";
}

bool FindCrashModule(uintptr_t address, CrashModule* out) {
  std::memcpy(out->path, "Unknown", 8);
  out->section = 0;
  out->offset = 0;
  ModuleSearch search{address, out, false};
  dl_iterate_phdr(OnModule, &search);
  return search.found;
}

bool FindCrashSymbol(uintptr_t address, const char** name, uintptr_t* displacement) {
  // The program's own table first: it knows every function, static or not.
  for (size_t i = 0; g_prepared.symbols != nullptr && i < g_prepared.symbol_count; ++i) {
    const Elf64_Sym& symbol = g_prepared.symbols[i];
    if (ELF64_ST_TYPE(symbol.st_info) != STT_FUNC || symbol.st_value == 0 || symbol.st_shndx == SHN_UNDEF ||
        symbol.st_name >= g_prepared.symbol_names_size) {
      continue;
    }
    uintptr_t start = g_prepared.program_bias + symbol.st_value;
    if (address >= start && address - start < (symbol.st_size == 0 ? 1 : symbol.st_size)) {
      *name = g_prepared.symbol_names + symbol.st_name;
      *displacement = address - start;
      return true;
    }
  }
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(address), &info) != 0 && info.dli_sname != nullptr) {
    *name = info.dli_sname;
    *displacement = address - reinterpret_cast<uintptr_t>(info.dli_saddr);
    return true;
  }
  return false;
}

int WalkCrashStack(const CrashFault& fault, CrashFrame* frames, int max_frames) {
  FrameWalk walk{frames, max_frames, 0, fault.address, fault.address == 0};
  _Unwind_Backtrace(OnFrame, &walk);
  if (walk.count == 0 && !walk.started && fault.address != 0 && max_frames > 0) {
    // The unwinder could not pass the signal frame: report the fault alone.
    frames[0].address = fault.address;
    frames[0].frame = static_cast<uintptr_t>(fault.registers.fp);
    return 1;
  }
  return walk.count;
}

CrashTime CrashLocalTime() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  int64_t seconds = static_cast<int64_t>(now.tv_sec) + g_prepared.utc_offset_seconds;
  int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  int64_t of_day = seconds - days * 86400;
  // Civil date from a day count (proleptic Gregorian).
  int64_t z = days + 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t day_of_era = z - era * 146097;
  int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  int64_t month_index = (5 * day_of_year + 2) / 153;
  CrashTime out{};
  out.day = static_cast<int>(day_of_year - (153 * month_index + 2) / 5 + 1);
  out.month = static_cast<int>(month_index < 10 ? month_index + 3 : month_index - 9);
  out.year = static_cast<int>(year_of_era + era * 400 + (out.month <= 2 ? 1 : 0));
  out.hour = static_cast<int>(of_day / 3600);
  out.minute = static_cast<int>(of_day / 60 % 60);
  out.second = static_cast<int>(of_day % 60);
  out.millisecond = static_cast<int>(now.tv_nsec / 1000000);
  return out;
}

int OpenCrashLog(const char* path) {
  // Only a regular file takes the report: opening a FIFO for writing would
  // wait for a reader, and a link put in the file's place is not followed.
  struct stat info {};
  if (lstat(path, &info) == 0 && !S_ISREG(info.st_mode)) return -1;
  int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_DSYNC | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0600);
  if (fd < 0) return -1;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

void WriteCrashLog(int fd, const char* data, size_t size) {
  while (fd >= 0 && size > 0) {
    ssize_t written = write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    data += written;
    size -= static_cast<size_t>(written);
  }
}

void CloseCrashLog(int fd) {
  if (fd >= 0) close(fd);
}

void WriteCrashDebugText(const char* text) { WriteCrashLog(STDERR_FILENO, text, std::strlen(text)); }

const char* CrashProgramPath() { return g_prepared.program_path; }

CrashSystemInfo CrashSystem() {
  return {g_prepared.system.sysname, g_prepared.system_major, g_prepared.system_minor, g_prepared.system_build,
          g_prepared.system.version};
}

const char* CrashLibraryVersions() { return g_prepared.library_versions; }

void ExitCrashedProcess(int status) { _exit(status); }

}  // namespace platform
