// A link planted where the game writes (the settings file, the name its
// temporary file once had, "<file>.tmp.<pid>", a player file, Error.txt, the
// instance lock) is never followed: the file it points at keeps its bytes.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <fcntl.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/crash_handler.h"
#include "platform/linux/file_instance_lock.h"
#include "platform/linux/file_settings.h"
#include "platform/linux/linux_files.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kKey = "Software\\Marrowick\\Zandric";
constexpr const char* kVictimBytes = "somebody else's file\n";

// Each case gets its own folder holding a file called victim and a link to it at the place the
// case names. The case's write then runs, and the victim must still read as it did. The lock case
// opens the victim by that same name, so the two must change together.
TEST(PlantedLinks, WritesNeverFollowALinkInTheirPlace) {
  struct Case {
    const char* name;
    std::string link;  // where the link is planted, below the folder
    std::function<void(const TempFolder&)> write;
  };
  // The temporary name ends in the writer's pid, so the planted link has to carry the pid of this
  // process to sit in its way.
  const std::string pid = std::to_string(getpid());
  const std::string lock_name = "ZandricLinks" + pid;
  const Case cases[] = {
      {"the settings file", "settings.reg",
       [](const TempFolder& folder) {
         platform::FileSettings settings;
         settings.Open(folder / "settings.reg", "");
         EXPECT_TRUE(settings.Write(kKey, "SoundsVolume", platform::SettingValue::Number(7)));
       }},
      {"the settings' temporary file", "settings.reg.tmp." + pid,
       [](const TempFolder& folder) {
         platform::FileSettings settings;
         settings.Open(folder / "settings.reg", "");
         EXPECT_TRUE(settings.Write(kKey, "SoundsVolume", platform::SettingValue::Number(7)));
       }},
      {"a player file", "1.usr",
       [](const TempFolder& folder) {
         platform::LinuxFiles files;
         std::unique_ptr<platform::FileWriter> writer = files.OpenWriteOwnerOnly(folder / "1.usr");
         // A failed ASSERT leaves just this lambda; the loop goes on to check the victim.
         ASSERT_NE(writer, nullptr);
         EXPECT_TRUE(writer->Write("player", 6));
         EXPECT_TRUE(writer->Commit());
       }},
      {"Error.txt", "Error.txt",
       [](const TempFolder& folder) {
         int fd = platform::OpenCrashLog((folder / "Error.txt").c_str());
         platform::WriteCrashLog(fd, "report", 6);
         platform::CloseCrashLog(fd);
         // Unlike the settings and the player file, which replace the link and succeed, the log is
         // refused: the descriptor must be negative.
         EXPECT_LT(fd, 0);
       }},
      {"the instance lock", lock_name + ".lock",
       [&lock_name](const TempFolder& folder) {
         platform::FileInstanceLock lock;
         EXPECT_EQ(lock.Acquire(folder.path().string(), lock_name), platform::InstanceLock::Result::kAcquired);
         // The victim is not what was locked.
         int victim = open((folder / "victim").c_str(), O_RDONLY | O_CLOEXEC);
         // flock locks belong to an open file description, so this second open would clash with a
         // lock taken through the link, even within one process. LOCK_NB makes such a clash fail
         // at once instead of waiting.
         EXPECT_EQ(flock(victim, LOCK_EX | LOCK_NB), 0);
         close(victim);
         fs::path fallback = "/tmp/zandric-" + std::to_string(getuid());
         // With an error_code, remove does not throw when it fails.
         std::error_code ignored;
         fs::remove(fallback / (lock_name + ".lock"), ignored);
         fs::remove(fallback / (lock_name + ".sock"), ignored);
       }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    TempFolder folder;
    folder.Write("victim", kVictimBytes);
    fs::create_symlink(folder / "victim", folder / test.link);
    test.write(folder);
    EXPECT_EQ(folder.Read("victim"), kVictimBytes);
  }
}

}  // namespace
