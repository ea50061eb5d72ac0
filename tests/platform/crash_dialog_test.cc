// The fatal-error dialog's processes: the desktop's message box forks a
// process of its own, and that one too must end with the time limit and with
// the crashed game, and must not keep the game's instance lock.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/instance_lock.h"
#include "platform/linux/crash_handler.h"
#include "platform/linux/file_instance_lock.h"

namespace {

namespace fs = std::filesystem;

// Where the stand-in for the message box tells the test about itself.
char g_report_path[512];
char g_lock_path[512];

// Like the desktop's message box: the box itself runs in a process forked
// for it, which stays until it is closed (here: never).
void ShowForkingBox(const char*, const char*) {
  pid_t box = fork();
  if (box == 0) {
    bool holds_lock = false;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
      std::error_code error;
      if (fs::read_symlink(entry.path(), error) == fs::path(g_lock_path)) holds_lock = true;
    }
    std::ofstream(g_report_path) << getpid() << " " << holds_lock << "\n";
    for (;;) pause();
  }
  int status = 0;
  waitpid(box, &status, 0);
}

class CrashDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("zandric-dialog-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    snprintf(g_report_path, sizeof g_report_path, "%s", (folder_ / "box").c_str());
    snprintf(g_lock_path, sizeof g_lock_path, "%s", (folder_ / "Zandric.lock").c_str());
  }
  void TearDown() override {
    // A box that outlived its limit must not outlive the test too.
    if (box_ > 0) kill(box_, SIGKILL);
    fs::remove_all(folder_);
  }

  // The box's process id once it has told it, and whether it holds the lock.
  pid_t WaitForBox(bool* holds_lock) {
    for (int i = 0; i < 500; ++i) {
      std::ifstream in(g_report_path);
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

  fs::path folder_;
  pid_t box_ = 0;
};

TEST_F(CrashDialogTest, TheBoxEndsWithTheTimeLimit) {
  auto start = std::chrono::steady_clock::now();
  platform::ShowCrashDialogProcess(ShowForkingBox, "Fatal Error!", "text", 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  bool holds_lock = true;
  pid_t box = WaitForBox(&holds_lock);
  ASSERT_GT(box, 0);
  EXPECT_TRUE(Ends(box)) << "the box outlived the time limit";
}

TEST_F(CrashDialogTest, TheBoxEndsWithTheCrashedGameAndLeavesItsLockFree) {
  pid_t game = fork();
  if (game == 0) {
    platform::FileInstanceLock lock;
    if (lock.Acquire(folder_.string(), "Zandric") != platform::InstanceLock::Result::kAcquired) _exit(2);
    platform::ShowCrashDialogProcess(ShowForkingBox, "Fatal Error!", "text", 600);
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
  EXPECT_EQ(again.Acquire(folder_.string(), "Zandric"), platform::InstanceLock::Result::kAcquired);
}

}  // namespace
