#include "platform/instance_lock.h"
#include "platform/linux/file_instance_lock.h"

#include <gtest/gtest.h>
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

}  // namespace
