// Opening web addresses: which texts count as one, and the address reaching
// xdg-open as its one argument, untouched by any shell.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/headless/headless_shell.h"
#include "platform/linux/linux_shell.h"
#include "support/temp_folder.h"

namespace {

// Tests address checking with a table of texts, then starts a real child process for the Linux
// form. The table goes through IsWebAddress and through a HeadlessShell that records what it
// opens, so the two must agree. For LinuxShell the fixture puts a script named xdg-open first on
// PATH; the script leaves its arguments in a file that the tests read back. PATH belongs to the
// whole process, so the fixture restores it after each test.
TEST(Shell, WebAddresses) {
  struct Case {
    std::string address;
    bool accepted;
  };
  const Case cases[] = {
      {"http://marrowick.example/zandric", true},
      {"https://marrowick.example", true},
      {"HTTPS://Marrowick.Example/Games?id=7#top", true},
      {"hTTp://a", true},
      {"https://marrowick.example/" + std::string(platform::kMaxWebAddressLength - 26, 'x'), true},
      {"https://marrowick.example/" + std::string(platform::kMaxWebAddressLength - 25, 'x'), false},
      {"", false},
      {"file:///etc/passwd", false},
      {"calc.exe", false},
      {"javascript:alert(1)", false},
      {"https://marrowick.example/a page", false},
      {" https://marrowick.example", false},
      {"https://marrowick.example/\tx", false},
      {"https://marrowick.example/\x7f", false},
      {"https://marrowick.example/caf\xe9", false},
      {"http://", false},
      {"https:///etc/passwd", false},
      {"ftp://marrowick.example", false},
      {"http:marrowick.example", false},
      {"-https://marrowick.example", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(platform::IsWebAddress(c.address), c.accepted);
    platform::HeadlessShell shell;
    EXPECT_EQ(shell.OpenWebAddress(c.address), c.accepted);
    EXPECT_EQ(shell.opened.size(), c.accepted ? 1u : 0u);
  }
}

// A stand-in xdg-open first on PATH writes its arguments to a file.
class LinuxShellTest : public ::testing::Test {
 protected:
  LinuxShellTest() {
    const char* path = std::getenv("PATH");
    saved_path_ = path != nullptr ? path : "";
    const std::string opened = folder_ / "opened";
    // printf repeats its format for each argument, giving the count and then the arguments, each
    // closed by a bar. The text goes to a .part file and is renamed, so "opened" never exists half
    // written.
    folder_.Write("bin/xdg-open", "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" + opened + ".part'\nmv '" +
                                      opened + ".part' '" + opened + "'\n");
    chmod((folder_ / "bin/xdg-open").c_str(), 0755);
    setenv("PATH", (folder_ / "bin:" + saved_path_).c_str(), 1);
  }
  ~LinuxShellTest() override { setenv("PATH", saved_path_.c_str(), 1); }

  // What the stand-in was given, once it has run.
  std::string Opened() {
    // The script runs in its own process, so its file may come late; the wait gives up after 500 x
    // 10 ms, five seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(folder_ / "opened"); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return folder_.Read("opened");
  }

  TempFolder folder_;
  std::string saved_path_;
};

TEST_F(LinuxShellTest, HandsTheAddressOnAsOneArgument) {
  platform::LinuxShell shell;
  // A shell would run the command substitution; xdg-open sees it as text.
  const std::string address = "https://marrowick.example/$(touch${IFS}ran)&x=`id`;y='1'";
  EXPECT_TRUE(shell.OpenWebAddress(address));
  EXPECT_EQ(Opened(), "1|" + address + "|");
  EXPECT_FALSE(std::filesystem::exists(folder_ / "ran"));
  // A substitution run by a shell would create "ran" in the working directory, which need not be
  // the test's folder, so both are checked.
  EXPECT_FALSE(std::filesystem::exists("ran"));
}

TEST_F(LinuxShellTest, RefusesWhatIsNoWebAddress) {
  platform::LinuxShell shell;
  EXPECT_FALSE(shell.OpenWebAddress("file:///etc/passwd"));
  EXPECT_FALSE(shell.OpenWebAddress("calc.exe"));
  // A script started by mistake needs a moment to leave its file; checking at once could miss it.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "opened"));
}

TEST_F(LinuxShellTest, WithoutXdgOpenNothingOpens) {
  setenv("PATH", (folder_ / "nowhere").c_str(), 1);
  platform::LinuxShell shell;
  EXPECT_FALSE(shell.OpenWebAddress("https://marrowick.example"));
}

}  // namespace
