/*
 * Checks the settings store from its text format up to its behaviour on disk. SettingsTree tests
 * parse text, look values up and feed the serialized form to a second tree. FileSettings tests
 * call Open on a user file and a machine file, then Write, and often open a second object on the
 * same paths to see what really reached the disk. The rest covers bad surroundings: folders or
 * FIFOs in a file's place, leftovers of dead writers and files that cannot be written. Folders
 * carry the test's pid and are cleared before use, so repeated or parallel runs do not meet.
 */
#include "platform/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/linux/crash_handler.h"
#include "platform/linux/file_settings.h"
#include "platform/linux/linux_files.h"
#include "platform/paths.h"
#include "platform/settings_tree.h"

namespace {

using platform::SettingsRoot;
using platform::SettingValue;

constexpr const char* kKey = "Software\\Marrowick\\Zandric";

TEST(SettingsTree, ReadsWhatItUnderstandsAndSkipsTheRest) {
  platform::SettingsTree tree;
  // Good and bad lines are mixed on purpose: a bad number, a line with no form, a string with no
  // closing quote, a section with CRLF endings and a last line with no newline. Each bad line must
  // be dropped without harming its neighbours.
  tree.Parse(
      "; comment\n"
      "[Software\\Marrowick\\Zandric]\n"
      "\"SoundsVolume\"=dword:000000fa\n"
      "\"MusicVolume\"=\"loud\"\n"
      "\"Broken\"=dword:zz\n"
      "garbage line\n"
      "\"Title\"=\"Caf\xC3\xA9 \\\"x\\\"\"\n"
      "\"Unterminated\"=\"abc\n"
      "[Software\\Marrowick\\Zandric\\3DSettings]\r\n"
      "\"UseDDTM\"=dword:00000001\r\n"
      "[Software\\Other]\n"
      "\"Kept\"=dword:00000007");
  // Key and name are in lower case here but not in the text, so lookups ignore case. The number is
  // hexadecimal: fa is 250.
  EXPECT_EQ(tree.Read("software\\marrowick\\zandric", "soundsvolume"), SettingValue::Number(250));
  EXPECT_EQ(tree.Read(kKey, "MusicVolume"), SettingValue::Text("loud"));
  // The text holds é as the two UTF-8 bytes C3 A9, while the value in memory has the single byte
  // E9; escaped quotes lose their backslash.
  EXPECT_EQ(tree.Read(kKey, "Title"), SettingValue::Text("Caf\xE9 \"x\""));
  EXPECT_FALSE(tree.Read(kKey, "Broken"));
  EXPECT_FALSE(tree.Read(kKey, "Unterminated"));
  EXPECT_EQ(tree.Read(std::string(kKey) + "\\3DSettings", "UseDDTM"), SettingValue::Number(1));
  // Round trip: unknown keys survive a rewrite.
  platform::SettingsTree again;
  again.Parse(tree.Serialize());
  EXPECT_EQ(again.Read("Software\\Other", "Kept"), SettingValue::Number(7));
  EXPECT_EQ(again.Read(kKey, "Title"), SettingValue::Text("Caf\xE9 \"x\""));
}

TEST(SettingsTree, ControlCharactersSurviveARewrite) {
  platform::SettingsTree tree;
  // The lengths are given because the text contains a zero byte, where a plain literal would end.
  // 4 + 1 + 4 + 1 + 3 makes 13.
  tree.Write(kKey, std::string("a\rb", 3), SettingValue::Text(std::string("line\nnext\0end", 13)));
  // This value is four plain characters, a backslash and then x41. It must come back as such and
  // not as the letter A, so a backslash has to be told apart from an escape when written.
  tree.Write(kKey, "a b", SettingValue::Text("\\x41"));
  platform::SettingsTree again;
  again.Parse(tree.Serialize());
  EXPECT_EQ(again.Read(kKey, std::string("a\rb", 3)), SettingValue::Text(std::string("line\nnext\0end", 13)));
  EXPECT_EQ(again.Read(kKey, "a b"), SettingValue::Text("\\x41"));
  EXPECT_EQ(again.Serialize(), tree.Serialize());
}

TEST(FileSettings, WritesAtomicallyAndKeepsTheOldFileWhenItCannot) {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zandric-settings-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  // The config folder is deliberately not made here: the first Write has to create it, and the
  // mode check below expects it to be open to its owner alone.
  std::string user = (dir / "config" / "settings.reg").string();
  std::string machine = (dir / "machine.reg").string();
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(platform::WriteNativeFileAtomically(
      machine, "[Software\\Marrowick\\Zandric]\n\"ActivateLinks\"=dword:1\n"));

  platform::FileSettings settings;
  settings.Open(user, machine);
  EXPECT_EQ(settings.Read(SettingsRoot::kMachine, kKey, "ActivateLinks"), SettingValue::Number(1));
  // The two roots stay apart: a value in the machine file does not show through when the user root
  // is read.
  EXPECT_FALSE(settings.Read(SettingsRoot::kUser, kKey, "ActivateLinks"));
  ASSERT_TRUE(settings.Write(kKey, "SoundsVolume", SettingValue::Number(80)));
  struct stat info {};
  ASSERT_EQ(stat((dir / "config").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  platform::FileSettings reread;
  reread.Open(user, machine);
  EXPECT_EQ(reread.Read(SettingsRoot::kUser, kKey, "SoundsVolume"), SettingValue::Number(80));

  // An unwritable folder: the write fails, the old file stays, the value is
  // still kept for this run.
  if (geteuid() != 0) {
    // Without write permission on the folder, no temporary file can be created in it and nothing
    // renamed into place.
    chmod((dir / "config").c_str(), 0500);
    EXPECT_FALSE(reread.Write(kKey, "SoundsVolume", SettingValue::Number(10)));
    // Write permission has to come back, or remove_all at the end could not delete what is inside.
    chmod((dir / "config").c_str(), 0700);
  } else {
    // Root writes anywhere; make the target a folder so the rename fails.
    platform::FileSettings blocked;
    std::filesystem::create_directories(dir / "blocked.reg");
    blocked.Open((dir / "blocked.reg").string(), "");
    EXPECT_FALSE(blocked.Write(kKey, "SoundsVolume", SettingValue::Number(10)));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "blocked.reg"));
    EXPECT_EQ(blocked.Read(SettingsRoot::kUser, kKey, "SoundsVolume"), SettingValue::Number(10));
  }
  // A fresh object has nothing in memory, so the 80 it reads comes from the disk and not from the
  // values kept after a failed write.
  platform::FileSettings after;
  after.Open(user, machine);
  EXPECT_EQ(after.Read(SettingsRoot::kUser, kKey, "SoundsVolume"), SettingValue::Number(80));
  std::filesystem::remove_all(dir);
}

// Whether `step` returns within five seconds, run in a child process so
// that a step that blocks cannot hang the tests.
bool ReturnsPromptly(const std::function<bool()>& step) {
  pid_t child = fork();
  if (child == 0) {
    // SIGALRM kills the child by default. It then has not exited normally, WIFEXITED is false and
    // the answer is no.
    alarm(5);
    // _exit leaves out the exit handlers and buffer flushing that the child inherited from the
    // test program, which would otherwise run twice.
    _exit(step() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A FIFO (or a folder) where a file the game reads at start belongs is
// refused at once, never opened for reading.
TEST(FileSettings, FilesThatAreNotRegularAreRefusedWithoutBlocking) {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zandric-fifo-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "folder.reg");
  std::string fifo = (dir / "fifo").string();
  // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a plain
  // open would hang.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = (dir / "folder.reg").string();
  struct Case {
    const char* name;
    std::function<bool()> step;
  } cases[] = {
      {"user settings", [&] {
         platform::FileSettings settings;
         settings.Open(fifo, "");
         return !settings.KeyExists(SettingsRoot::kUser, kKey);
       }},
      {"machine settings", [&] {
         platform::FileSettings settings;
         settings.Open("", fifo);
         return !settings.KeyExists(SettingsRoot::kMachine, kKey);
       }},
      {"settings that are a folder", [&] {
         platform::FileSettings settings;
         settings.Open(folder, folder);
         // There is nothing to compare: getting past Open in time is the whole test.
         return true;
       }},
      {"a file the game reads (the archive)", [&] {
         platform::LinuxFiles files;
         return files.OpenRead(fifo) == nullptr && files.OpenRead(folder) == nullptr;
       }},
      {"the crash log", [&] { return platform::OpenCrashLog(fifo.c_str()) < 0; }},
  };
  for (const Case& test : cases) EXPECT_TRUE(ReturnsPromptly(test.step)) << test.name;
  std::filesystem::remove_all(dir);
}

// The temporary files of writes cut short by a kill go at the next start;
// those of a copy that still runs stay.
TEST(FileSettings, TemporaryFilesOfKilledWritesAreRemoved) {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zandric-stale-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string user = (dir / "settings.reg").string();
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  // Until it is waited for, a dead child remains as a zombie and its pid still counts as in use.
  // After this the pid belongs to no process, unless the system hands it out again.
  waitpid(gone, nullptr, 0);
  // "<file>.tmp.<pid>.XXXXXX", and "<file>.tmp.<pid>" of older copies.
  const std::string stale = user + ".tmp." + std::to_string(gone) + ".a1B2c3";
  const std::string stale_older = user + ".tmp." + std::to_string(gone);
  // The parent of the test program serves as a live process other than this one.
  const std::string running = user + ".tmp." + std::to_string(getppid()) + ".a1B2c3";
  const std::string other = (dir / "other.reg.tmp.1").string();
  for (const std::string& file : {stale, stale_older, running, other}) {
    ASSERT_TRUE(platform::WriteNativeFileAtomically(file, "x"));
  }
  platform::FileSettings settings;
  // Open does the clearing; no settings file exists yet, and none is needed for it.
  settings.Open(user, "");
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_FALSE(std::filesystem::exists(stale_older));
  EXPECT_TRUE(std::filesystem::exists(running)) << "its writer still runs";
  EXPECT_TRUE(std::filesystem::exists(other)) << "not this file's";
  std::filesystem::remove_all(dir);
}

// A settings file that cannot be written is named once on stderr, with the
// reason, and the game goes on with the values.
TEST(FileSettings, AFileThatCannotBeWrittenIsNamedOnce) {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zandric-unwritable-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "settings.reg");  // a folder where the file belongs
  platform::FileSettings settings;
  settings.Open((dir / "settings.reg").string(), "");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(settings.Write(kKey, "SoundsVolume", SettingValue::Number(10)));
  EXPECT_FALSE(settings.Write(kKey, "MusicVolume", SettingValue::Number(20)));
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find((dir / "settings.reg").string()), std::string::npos) << said;
  EXPECT_NE(said.find("Is a directory"), std::string::npos) << said;
  // The first newline is also the last character, so exactly one line came from two failed writes.
  // The checks above rule out empty output, which would pass here as well.
  EXPECT_EQ(said.find('\n'), said.size() - 1) << "said once: " << said;
  EXPECT_EQ(settings.Read(SettingsRoot::kUser, kKey, "MusicVolume"), SettingValue::Number(20));
  std::filesystem::remove_all(dir);
}

}  // namespace
