// The signals of a desktop program: a hang-up and the signals the game has
// no use for ask it to close; a write to a closed pipe or past the file-size
// limit fails like any failed write, and the old file stays.
#include "platform/linux/close_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "platform/linux/linux_files.h"
#include "platform/paths.h"
#include "support/temp_folder.h"

namespace {

// Runs `body` in a child process and answers how it ended: its exit status,
// or 128 + the signal that ended it.
int InChild(const std::function<int()>& body) {
  pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  waitpid(child, &status, 0);
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

TEST(CloseSignals, AHangUpAndTheUnusedSignalsAskForAClose) {
  for (int signal : {SIGHUP, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGXCPU, SIGPWR, SIGIO}) {
    SCOPED_TRACE(sigdescr_np(signal));
    EXPECT_EQ(InChild([signal] {
                platform::CloseSignals signals;
                if (platform::TakeCloseSignal()) return 2;
                raise(signal);
                if (!platform::TakeCloseSignal()) return 3;
                return platform::TakeCloseSignal() ? 4 : 0;  // once per request
              }),
              0);
  }
}

// The settings and a player's file under a file-size limit: the save fails
// and the old file stays; a closed pipe is an error, not the end.
TEST(CloseSignals, WritesPastTheFileSizeLimitOrIntoAClosedPipeFail) {
  TempFolder folder;
  folder.Write("settings.reg", "old");
  folder.Write("1.usr", "old");
  const std::string settings = folder / "settings.reg";
  const std::string player_file = folder / "1.usr";
  EXPECT_EQ(InChild([&] {
              platform::CloseSignals signals;
              rlimit limit{4, 4};
              setrlimit(RLIMIT_FSIZE, &limit);
              errno = 0;
              if (platform::WriteNativeFileAtomically(settings, "longer than the limit")) return 2;
              if (errno != EFBIG) return 3;
              // A player's file is kept the same way.
              platform::LinuxFiles files;
              std::unique_ptr<platform::FileWriter> player = files.OpenWriteOwnerOnly(player_file);
              if (player == nullptr || (player->Write("a longer player", 15) && player->Commit())) return 6;
              int pipe_ends[2];
              if (pipe(pipe_ends) != 0) return 4;
              close(pipe_ends[0]);
              return write(pipe_ends[1], "x", 1) < 0 && errno == EPIPE ? 0 : 5;
            }),
            0);
  EXPECT_EQ(folder.Read("settings.reg"), "old");
  EXPECT_EQ(folder.Read("1.usr"), "old");
}

}  // namespace
