/*
 * Crashes child processes on purpose and checks the report written to disk and the dialog text
 * shown to the user. In each child the handler is installed and given a log path, version and
 * screen size before the crash; the parent collects the dialog through a pipe and the outcome
 * through the wait status. The tests without the fixture call the logging, naming and path
 * functions in the test process itself, so they must put back the globals they change.
 */
#include "platform/linux/crash_handler.h"
#include "platform/linux/embedded_program_resources.h"
#include "runtime/shell/crash_report.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Read at run time, so the compiler cannot see the null pointer coming.
volatile uintptr_t g_null_address = 0;

// Kept out of line so that it has a stack frame of its own, whose name the report must show. The
// sanitizers are off here because they would step in at the bad write before the crash handler
// could.
__attribute__((noinline, no_sanitize("undefined", "address"))) void CrashByNullPointer() {
  *reinterpret_cast<volatile int*>(g_null_address) = 1;
}

__attribute__((noinline)) void CrashByAbort() { std::abort(); }

// Bytes come back unchanged, so checks for "\r\n" hold. A file that cannot be opened gives an
// empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Moves on by one character after each hit, so overlapping matches count: "aa" is found twice in
// "aaa". The ruler line searched for below ends in a line break and can match only once per line.
size_t CountOf(const std::string& text, const std::string& piece) {
  size_t count = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
  return count;
}

class CrashReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("zandric_crash_" + std::to_string(getpid()));
    // The log is appended to, so a file left by an earlier process with the same id would put old
    // text ahead of the new report.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Runs `crash` in a child process with the crash handler installed; the
  // dialog's text is answered into a pipe. Returns the child's wait status.
  int RunCrashingChild(void (*crash)(), std::string* dialog) {
    int pipe_fds[2];
    EXPECT_EQ(pipe(pipe_fds), 0);
    pid_t child = fork();
    if (child == 0) {
      close(pipe_fds[0]);
      static platform::HeadlessCrashHandler handler(pipe_fds[1]);
      InstallCrashHandler(handler);
      // The shell's folder set-up, in the engine's backslash form.
      std::string path = (folder_ / "Error.txt").string();
      // SetCrashLogPath must turn these back into slashes, or the report would not be found under
      // folder_.
      for (char& c : path) c = c == '/' ? '\\' : c;
      SetCrashLogPath(path.c_str());
      SetCrashVersionText("v.1.0.0.0");
      SetCrashScreenInfo(1024, 768, 32);
      crash();
      // Reached only if the crash did not happen; the zero status then fails the caller's check.
      // _exit also keeps the child from running the test program's own exit handlers.
      _exit(0);
    }
    // The parent must give up its copy of the write end. While any copy is open, read waits for
    // more instead of reporting the end, and the loop below would never finish.
    close(pipe_fds[1]);
    // The pipe is emptied before waitpid. The other way round, a dialog larger than the pipe's
    // buffer would block the child while the parent waited for it to end.
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipe_fds[0], buffer, sizeof(buffer))) > 0) dialog->append(buffer, static_cast<size_t>(n));
    close(pipe_fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return status;
  }

  fs::path folder_;
};

TEST_F(CrashReportTest, NullPointerWritesReportAndDialogThenFails) {
  std::string dialog;
  int status = RunCrashingChild(CrashByNullPointer, &dialog);
  // The handler must end the process by an ordinary exit with a failure status, not leave it to be
  // killed by the signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);

  std::string report = ReadFile(folder_ / "Error.txt");
  // Searching backwards from position 0 can only match at the very start, so this tests for a
  // prefix.
  EXPECT_EQ(report.rfind(std::string(53, '=') + "\r\n", 0), 0u) << report;
  EXPECT_NE(report.find("Exception code: C0000005 ACCESS_VIOLATION\r\n"), std::string::npos) << report;
  EXPECT_TRUE(std::regex_search(report, std::regex("Fault address:  [0-9A-F]{16} [0-9A-F]{2}:[0-9A-F]{16} /")))
      << report;
  EXPECT_TRUE(std::regex_search(report, std::regex("Date: [0-9]{8} [0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3}\r\n\r\n")))
      << report;
  EXPECT_TRUE(std::regex_search(report, std::regex("runtime_tests v\\.1\\.0\\.0\\.0\r\n"))) << report;
  EXPECT_NE(report.find("Build Date: "), std::string::npos);
  EXPECT_NE(report.find("Screen: 1024 X 768 Bits: 32\r\n"), std::string::npos);
  EXPECT_NE(report.find("Video Driver:  -  ()\r\n"), std::string::npos);
  size_t stack = report.find("\r\nCall stack:\r\n");
  ASSERT_NE(stack, std::string::npos) << report;
  // The first frame is the function that faulted.
  size_t first_frame = report.find("\r\n", report.find("Frame\r\n", stack) + 5) + 2;
  EXPECT_NE(report.substr(first_frame, report.find("\r\n", first_frame) - first_frame).find("CrashByNullPointer"),
            std::string::npos)
      << report;
#if defined(__x86_64__)
  // These register names exist only on x86-64, so other processors skip the check.
  EXPECT_TRUE(std::regex_search(report, std::regex("\r\nRegisters:\r\nRAX:[0-9A-F]{16}\r\n"))) << report;
  EXPECT_TRUE(std::regex_search(report, std::regex("CS:RIP:[0-9A-F]{4}:[0-9A-F]{16}\r\n"))) << report;
#endif

  EXPECT_EQ(dialog.rfind("Fatal Error!\n", 0), 0u);
  EXPECT_NE(dialog.find("We are sorry, but an unexpected error has occured."), std::string::npos);
  EXPECT_NE(dialog.find("ACCESS_VIOLATION"), std::string::npos);
  // The dialog shows the path with the system's slashes, although it was set with backslashes.
  EXPECT_NE(dialog.find((folder_ / "Error.txt").string()), std::string::npos);
  // Nothing of another platform, and no address that leads nowhere.
  EXPECT_EQ(dialog.find("DirectX"), std::string::npos) << dialog;
  EXPECT_EQ(dialog.find("http"), std::string::npos) << dialog;
  EXPECT_EQ(dialog.find(".example"), std::string::npos) << dialog;
  // The program's string table holds no made-up web address either.
  std::string address;
  platform::EmbeddedProgramResources resources;
  resources.LoadString(66, &address);
  EXPECT_EQ(address, "");
}

// Two children crash one after the other with the same log file, and the second must leave the
// first one's report in place.
TEST_F(CrashReportTest, SecondCrashAppends) {
  std::string dialog;
  RunCrashingChild(CrashByNullPointer, &dialog);
  int status = RunCrashingChild(CrashByAbort, &dialog);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);

  std::string report = ReadFile(folder_ / "Error.txt");
  EXPECT_EQ(CountOf(report, std::string(53, '=') + "\r\n"), 2u);
  // The first ruler starts at 0 and is exactly 53 long, so from position 1 only 52 signs of it
  // remain and the next match is the second report.
  size_t second = report.find(std::string(53, '='), 1);
  EXPECT_NE(report.find("ACCESS_VIOLATION"), std::string::npos);
  std::string abort_report = report.substr(second);
  // Signals with no code of their own get a base value plus the signal number; SIGABRT is 6 on
  // Linux, hence the final digit.
  EXPECT_NE(abort_report.find("Exception code: E0000006 Aborted\r\n"), std::string::npos) << abort_report;
  EXPECT_NE(abort_report.find("CrashByAbort"), std::string::npos) << abort_report;
  // The log gives users outside the owner and group no access at all.
  EXPECT_EQ(fs::status(folder_ / "Error.txt").permissions() & fs::perms::others_all, fs::perms::none);
}

TEST(CrashReport, DialogTextIsCutWhileTheLogGetsEverything) {
  fs::path path = fs::temp_directory_path() / ("zandric_crash_cut_" + std::to_string(getpid()));
  CrashLogFile = platform::OpenCrashLog(path.c_str());
  ASSERT_GE(CrashLogFile, 0);
  ResetCrashReportText();
  std::string piece(499, 'x');
  // Each call adds 499 letters and a line break, so the loop puts 30 x 500 = 15000 bytes into the
  // log.
  for (int i = 0; i < 30; ++i) CrashLog("%s\n", piece.c_str());
  // A piece is formatted into 1024 characters at most.
  CrashLog("%s%s%s", piece.c_str(), piece.c_str(), piece.c_str());
  platform::CloseCrashLog(CrashLogFile);
  // Marks the log as closed, so later CrashLog calls in this process do not write to a descriptor
  // number that may since belong to another file.
  CrashLogFile = -1;

  EXPECT_EQ(std::strlen(CrashReportText), static_cast<size_t>(kCrashDialogTextLength));
  EXPECT_EQ(ReadFile(path).size(), 30u * 500u + 1023u);
  CrashReportText = nullptr;
  fs::remove(path);
}

// Covers codes in the Windows form, a signal code built on the base, and an unknown code, which
// gives an empty string and not null, so callers can print the result as it is.
TEST(CrashReport, ExceptionNames) {
  EXPECT_STREQ(GetExceptionName(0xC0000005), "ACCESS_VIOLATION");
  EXPECT_STREQ(GetExceptionName(0xC0000094), "INT_DIVIDE_BY_ZERO");
  EXPECT_STREQ(GetExceptionName(0xC00000FD), "STACK_OVERFLOW");
  EXPECT_STREQ(GetExceptionName(0x80000003), "BREAKPOINT");
  EXPECT_STREQ(GetExceptionName(platform::fault_code::kSignalCodeBase + SIGABRT), "Aborted");
  EXPECT_STREQ(GetExceptionName(0x12345678), "");
}

TEST(CrashReport, LogStartsBesideTheProgram) {
  platform::HeadlessCrashHandler handler;
  InstallCrashHandler(handler);
  // Installing the handler alone must already set a usable path, beside the running program, for a
  // crash that comes before the folders are set up.
  std::string expected = fs::read_symlink("/proc/self/exe").parent_path() / "Error.txt";
  EXPECT_EQ(std::string(CrashLogPath), expected);
  // One character too long once the terminating zero is counted. The path is then emptied, not cut
  // short, since a shortened path would name a different file.
  SetCrashLogPath(std::string(kCrashLogPathSize, 'a').c_str());
  EXPECT_STREQ(CrashLogPath, "");
  SetCrashLogPath("C:\\Users\\me\\Error.txt");
  EXPECT_STREQ(CrashLogPath, "C:/Users/me/Error.txt");
  // The handler was installed by reference and lives on this function's stack, so it must be
  // removed before the test returns.
  RemoveCrashHandler();
}

}  // namespace
