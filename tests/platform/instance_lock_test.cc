#include "platform/instance_lock.h"
#include "platform/linux/file_instance_lock.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace {

TEST(InstanceLock, SecondCopyIsRefusedAndAsksTheFirstToRaiseItsWindow) {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zandric-lock-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  platform::FileInstanceLock first;
  ASSERT_EQ(first.Acquire(dir.string(), "Zandric"), platform::InstanceLock::Result::kAcquired);

  // The second copy is another process (locks are per open file).
  auto second = [&](bool serve_window) {
    pid_t child = fork();
    if (child == 0) {
      platform::FileInstanceLock lock;
      lock.answer_timeout_ms = 3000;
      auto result = lock.Acquire(dir.string(), "Zandric");
      _exit(static_cast<int>(result));
    }
    // Serve the request while the child waits for its answer.
    int status = 0;
    int raised = 0;
    for (int i = 0; i < 300 && waitpid(child, &status, WNOHANG) == 0; ++i) {
      first.ServeRequests([&] {
        ++raised;
        return serve_window;
      });
      usleep(10000);
    }
    waitpid(child, &status, 0);
    EXPECT_EQ(raised, 1);
    return static_cast<platform::InstanceLock::Result>(WEXITSTATUS(status));
  };
  EXPECT_EQ(second(true), platform::InstanceLock::Result::kOtherRaised);
  EXPECT_EQ(second(false), platform::InstanceLock::Result::kOtherNoWindow);
  std::filesystem::remove_all(dir);
}

TEST(InstanceLock, LockIsFreeAgainOnceTheFirstCopyEnds) {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zandric-lock2-" + std::to_string(getpid()));
  {
    platform::FileInstanceLock first;
    ASSERT_EQ(first.Acquire(dir.string(), "Zandric"), platform::InstanceLock::Result::kAcquired);
  }
  platform::FileInstanceLock again;
  EXPECT_EQ(again.Acquire(dir.string(), "Zandric"), platform::InstanceLock::Result::kAcquired);
  std::filesystem::remove_all(dir);
}

// The second copy asks while the first holds the lock but has not opened
// its socket yet (both started at the same instant): it waits for the
// answer instead of giving up.
TEST(InstanceLock, ACopyStartedAtTheSameInstantWaitsForTheFirstToAnswer) {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zandric-lock3-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // The first copy's first moment: the lock taken, no socket yet.
  int early = open((dir / "Zandric.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(early, 0);
  ASSERT_EQ(flock(early, LOCK_EX | LOCK_NB), 0);
  pid_t child = fork();
  if (child == 0) {
    close(early);  // the lock is the first copy's, not this one's
    platform::FileInstanceLock lock;
    _exit(static_cast<int>(lock.Acquire(dir.string(), "Zandric")));
  }
  usleep(300000);
  close(early);  // the same copy, now with its socket
  platform::FileInstanceLock first;
  ASSERT_EQ(first.Acquire(dir.string(), "Zandric"), platform::InstanceLock::Result::kAcquired);
  int status = 0;
  for (int i = 0; i < 500 && waitpid(child, &status, WNOHANG) == 0; ++i) {
    first.ServeRequests([] { return true; });
    usleep(10000);
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(static_cast<platform::InstanceLock::Result>(WEXITSTATUS(status)),
            platform::InstanceLock::Result::kOtherRaised);
  std::filesystem::remove_all(dir);
}

// Without a folder of the user's, the lock lives in a private folder under
// /tmp named by the user id, so that two copies still never run side by side.
TEST(InstanceLock, WithoutAFolderAPrivateFolderUnderTmpServes) {
  const std::string name = "ZandricTest" + std::to_string(getpid());
  platform::FileInstanceLock first;
  ASSERT_EQ(first.Acquire("", name), platform::InstanceLock::Result::kAcquired);
  std::filesystem::path folder = "/tmp/zandric-" + std::to_string(getuid());
  struct stat info {};
  ASSERT_EQ(lstat(folder.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_TRUE(std::filesystem::exists(folder / (name + ".lock")));
  pid_t child = fork();
  if (child == 0) {
    platform::FileInstanceLock second;
    second.answer_timeout_ms = 200;
    // A folder where no lock can be made counts as none.
    _exit(static_cast<int>(second.Acquire("/proc/no-such-folder", name)));
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(static_cast<platform::InstanceLock::Result>(WEXITSTATUS(status)),
            platform::InstanceLock::Result::kOtherNoWindow);
  std::filesystem::remove(folder / (name + ".lock"));
  std::filesystem::remove(folder / (name + ".sock"));
}

}  // namespace
