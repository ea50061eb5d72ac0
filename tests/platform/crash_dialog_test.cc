// The fatal-error dialog's processes: the dialog is a fresh program with the
// text on its standard input and the signals a program starts with; the
// desktop's message box forks a process of its own, and that one too must
// end with the time limit and with the crashed game, and must not keep the
// game's instance lock.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/instance_lock.h"
#include "platform/linux/crash_handler.h"
#include "platform/linux/file_instance_lock.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class CrashDialogTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // A box that outlived its limit must not outlive the test too.
    if (box_ > 0) kill(box_, SIGKILL);
  }

  // A dialog program: a shell script with `body`.
  std::string Program(const std::string& body) {
    std::string path = folder_ / "dialog";
    std::ofstream(path) << "#!/bin/sh\n" << body;
    fs::permissions(path, fs::perms::owner_all);
    return path;
  }

  // Like the desktop's message box: the box itself runs in a process of its
  // own, which stays until it is closed (here: never). It says its process
  // id and whether it holds the lock.
  std::string ForkingBox() {
    return Program("sleep 600 &\nbox=$!\nheld=0\n"
                   "for fd in /proc/$box/fd/*; do [ \"$(readlink \"$fd\")\" = '" + folder_ / "Zandric.lock" +
                   "' ] && held=1; done\n"
                   "echo \"$box $held\" >'" + folder_ / "box.new" + "'\nmv '" + folder_ / "box.new" + "' '" +
                   folder_ / "box" + "'\nwait\n");
  }

  // The box's process id once it has told it, and whether it holds the lock.
  pid_t WaitForBox(bool* holds_lock) {
    for (int i = 0; i < 500; ++i) {
      std::ifstream in(folder_ / "box");
      pid_t pid = 0;
      int holds = 0;
      if (in >> pid >> holds) {
        *holds_lock = holds != 0;
        box_ = pid;
        return pid;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
  }

  // Whether the process has gone within two seconds (a zombie counts as gone).
  static bool Ends(pid_t pid) {
    for (int i = 0; i < 200; ++i) {
      std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
      std::string skip, state;
      if (!(stat >> skip >> skip >> state) || state == "Z") return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  TempFolder folder_;
  pid_t box_ = 0;
};

TEST_F(CrashDialogTest, TheBoxEndsWithTheTimeLimit) {
  auto start = std::chrono::steady_clock::now();
  platform::ShowCrashDialogProcess(ForkingBox().c_str(), "Fatal Error!", "text", 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  bool holds_lock = true;
  pid_t box = WaitForBox(&holds_lock);
  ASSERT_GT(box, 0);
  EXPECT_TRUE(Ends(box)) << "the box outlived the time limit";
}

TEST_F(CrashDialogTest, TheBoxEndsWithTheCrashedGameAndLeavesItsLockFree) {
  std::string program = ForkingBox();
  pid_t game = fork();
  if (game == 0) {
    platform::FileInstanceLock lock;
    if (lock.Acquire(folder_.path().string(), "Zandric") != platform::InstanceLock::Result::kAcquired) _exit(2);
    platform::ShowCrashDialogProcess(program.c_str(), "Fatal Error!", "text", 600);
    _exit(0);
  }
  bool holds_lock = true;
  pid_t box = WaitForBox(&holds_lock);
  ASSERT_GT(box, 0);
  EXPECT_FALSE(holds_lock) << "the crashed game's lock passed to the dialog";
  kill(game, SIGKILL);  // the player, or the system, ends the crashed game
  int status = 0;
  waitpid(game, &status, 0);
  EXPECT_TRUE(Ends(box)) << "the box outlived the crashed game";
  platform::FileInstanceLock again;
  EXPECT_EQ(again.Acquire(folder_.path().string(), "Zandric"), platform::InstanceLock::Result::kAcquired);
}

// The crashed game runs its report inside a signal handler, with signals
// blocked and some ignored; the dialog starts with none of that, and the
// title and the text arrive on its standard input.
TEST_F(CrashDialogTest, TheDialogIsAFreshProgramWithTheTextOnItsInput) {
  std::string said = folder_ / "said";
  std::string program =
      Program("grep -E '^Sig(Blk|Ign):' /proc/self/status >'" + said + "'\ncat >>'" + said + "'\n");
  pid_t game = fork();
  if (game == 0) {
    signal(SIGPIPE, SIG_IGN);
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGSEGV);
    sigaddset(&blocked, SIGUSR1);
    sigprocmask(SIG_BLOCK, &blocked, nullptr);
    platform::ShowCrashDialogProcess(program.c_str(), "Fatal Error!", "the report\nline two", 20);
    _exit(0);
  }
  int status = 0;
  waitpid(game, &status, 0);
  EXPECT_EQ(folder_.Read("said"),
            "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\nFatal Error!\nthe report\nline two");
}

TEST_F(CrashDialogTest, WithoutTheDialogProgramTheTextGoesToStandardError) {
  testing::internal::CaptureStderr();
  platform::ShowCrashDialogProcess((folder_ / "no-such-dialog").c_str(), "Fatal Error!", "the report", 20);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Fatal Error!\nthe report\n");
}

}  // namespace
