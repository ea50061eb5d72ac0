/*
 * Runs one set of file tests against two implementations, the Linux files on a temporary folder
 * and an in-memory version, so that both keep the same rules. The typed fixture hands them engine
 * paths with backslashes, while its setup types plant files directly. Writes show up only after
 * Commit, and names match in any letter case. The plain tests cover Linux permissions, the mapping
 * of engine paths to host paths, and the wildcard matcher.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/headless/memory_files.h"
#include "platform/linux/linux_files.h"
#include "support/temp_folder.h"

namespace {

std::vector<uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

// The same behaviour is asked of the Linux files and of their in-memory twin.
struct LinuxSetup {
  TempFolder folder;
  platform::LinuxFiles files;
  std::string root() const { return folder.path().string(); }
  void Put(const std::string& relative, std::string_view bytes) { folder.Write(relative, bytes); }
  void MakeFolder(const std::string& relative) {
    std::filesystem::create_directories(folder.path() / relative);
  }
};

struct MemorySetup {
  // Folders are made one level at a time, so the root has to exist before CreateFolder can add
  // anything below it.
  MemorySetup() { files.CreateFolder(root()); }
  platform::MemoryFiles files;
  std::string root() const { return "/mem"; }
  void Put(const std::string& relative, std::string_view bytes) {
    files.SetFile(root() + "/" + relative, bytes);
  }
  void MakeFolder(const std::string& relative) {
    // CreateFolder needs the parent, so the path grows part by part: Shared/folder.usr makes
    // /mem/Shared, then /mem/Shared/folder.usr.
    std::string path = root();
    for (const auto& part : std::filesystem::path(relative)) {
      path += "/" + part.string();
      files.CreateFolder(path);
    }
  }
};

template <class Impl>
class FilesTest : public ::testing::Test {
 protected:
  // An engine path below the root: backslashes, as the engine writes them.
  std::string Path(std::string relative) const {
    // The root keeps its own slashes, so requests mix both kinds: Data/x.xml below /mem becomes
    // /mem\Data\x.xml.
    for (char& ch : relative) {
      if (ch == '/') ch = '\\';
    }
    return setup_.root() + "\\" + relative;
  }
  std::string ReadText(const std::string& path) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(setup_.files.ReadAll(path, &bytes)) << path;
    return std::string(bytes.begin(), bytes.end());
  }
  Impl setup_;
};

using Implementations = ::testing::Types<LinuxSetup, MemorySetup>;
// Each TYPED_TEST is compiled and run once for either type. In them members need this->, as the
// base class depends on the template parameter.
TYPED_TEST_SUITE(FilesTest, Implementations);

TYPED_TEST(FilesTest, ReadsThroughBackslashesAndAnyLetterCase) {
  this->setup_.Put("Data/Adventures/ADA_Scene.xml", "scene");
  for (const char* request :
       {"Data/Adventures/ADA_Scene.xml", "data/adventures/ada_scene.XML", "DATA/ADVENTURES/ADA_SCENE.XML"}) {
    EXPECT_EQ(this->ReadText(this->Path(request)), "scene") << request;
  }
  platform::Files& files = this->setup_.files;
  EXPECT_EQ(files.OpenRead(this->Path("Data/Adventures/Missing.xml")), nullptr);
  EXPECT_EQ(files.OpenRead(this->Path("Data/Adventures")), nullptr) << "a folder is not a file";
  EXPECT_TRUE(files.Exists(this->Path("data\\ADVENTURES")));
  EXPECT_TRUE(files.IsFolder(this->Path("data\\ADVENTURES")));
  EXPECT_FALSE(files.IsFolder(this->Path("data\\adventures\\ada_scene.xml")));
}

TYPED_TEST(FilesTest, ReaderSeeksAndStopsAtTheEnd) {
  this->setup_.Put("blob.bin", "0123456789");
  auto reader = this->setup_.files.OpenRead(this->Path("BLOB.BIN"));
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->Size(), 10u);
  char buffer[16] = {};
  EXPECT_TRUE(reader->Seek(7));
  // Asking for 16 bytes from offset 7 of 10 gives the 3 that are left: a short read is no error,
  // and 0 marks the end.
  EXPECT_EQ(reader->Read(buffer, sizeof buffer), 3u);
  EXPECT_EQ(std::string(buffer, 3), "789");
  EXPECT_EQ(reader->Read(buffer, sizeof buffer), 0u);
  // The end itself, offset 10, is a valid place to seek to; one byte past it is refused.
  EXPECT_TRUE(reader->Seek(10));
  EXPECT_FALSE(reader->Seek(11));
}

TYPED_TEST(FilesTest, WriteReplacesOnlyOnCommit) {
  platform::Files& files = this->setup_.files;
  this->setup_.Put("Players/list.usr", "old");
  std::string path = this->Path("players/LIST.usr");  // replaces the existing file in its own case
  {
    // The inner block exists to destroy the writer uncommitted; the checks after it need that to
    // have happened.
    auto writer = files.OpenWrite(path);
    ASSERT_NE(writer, nullptr);
    ASSERT_TRUE(writer->Write("new", 3));
    EXPECT_EQ(this->ReadText(this->Path("Players/list.usr")), "old") << "not visible before Commit";
  }
  EXPECT_EQ(this->ReadText(this->Path("Players/list.usr")), "old")
      << "a writer dropped without Commit changes nothing";
  // The pattern takes in the whole folder, so a leftover temporary shows under whatever name it
  // had.
  EXPECT_EQ(files.FindFiles(this->Path("Players/*")), std::vector<std::string>{"list.usr"})
      << "no temporary left";

  ASSERT_TRUE(files.WriteAll(path, Bytes("new contents")));
  EXPECT_EQ(this->ReadText(this->Path("Players/list.usr")), "new contents");
  // Still one file in its old spelling, although written as LIST.usr: a second file would appear
  // if the name weren't matched first.
  EXPECT_EQ(files.FindFiles(this->Path("Players/*")), std::vector<std::string>{"list.usr"});

  ASSERT_TRUE(files.WriteAll(this->Path("Players/Fresh.usr"), Bytes("")));
  EXPECT_EQ(this->ReadText(this->Path("players/fresh.usr")), "");
  EXPECT_EQ(files.OpenWrite(this->Path("NoSuchFolder/x.usr")), nullptr);
  EXPECT_EQ(files.OpenWrite(this->Path("Players")), nullptr) << "a folder cannot be replaced by a file";
}

TYPED_TEST(FilesTest, DeletesFilesOnly) {
  platform::Files& files = this->setup_.files;
  this->setup_.Put("Saves/ada1_0.sav", "save");
  EXPECT_FALSE(files.Delete(this->Path("Saves")));
  EXPECT_TRUE(files.Delete(this->Path("saves/ADA1_0.SAV")));
  EXPECT_FALSE(files.Exists(this->Path("Saves/ada1_0.sav")));
  // Deleting what is already gone answers false, not success.
  EXPECT_FALSE(files.Delete(this->Path("Saves/ada1_0.sav")));
}

TYPED_TEST(FilesTest, RenamesWithoutReplacing) {
  platform::Files& files = this->setup_.files;
  this->setup_.Put("Shared/3.usr", "damaged");
  this->setup_.Put("Shared/4.usr", "other");
  // A plain POSIX rename would replace 4.usr without a word; here a taken name must fail and leave
  // both files as they were.
  EXPECT_FALSE(files.Rename(this->Path("Shared/3.usr"), this->Path("Shared/4.usr"))) << "the name is taken";
  EXPECT_EQ(this->ReadText(this->Path("Shared/4.usr")), "other");
  EXPECT_TRUE(files.Rename(this->Path("shared/3.USR"), this->Path("Shared/3.usr.bad")));
  EXPECT_FALSE(files.Exists(this->Path("Shared/3.usr")));
  EXPECT_EQ(this->ReadText(this->Path("Shared/3.usr.bad")), "damaged");
  EXPECT_FALSE(files.Rename(this->Path("Shared/3.usr"), this->Path("Shared/3.usr.2.bad"))) << "no file";
  EXPECT_FALSE(files.Rename(this->Path("Shared/4.usr"), this->Path("Missing/4.usr"))) << "no folder";
  EXPECT_EQ(this->ReadText(this->Path("Shared/4.usr")), "other");
}

TEST(LinuxFilesTest, OwnerOnlyWritesAreOwnerOnly) {
  TempFolder folder;
  folder.Write("shared.txt", "x");
  std::filesystem::permissions(folder.path() / "shared.txt", std::filesystem::perms(0644));
  platform::LinuxFiles files;
  auto mode = [&](const char* name) {
    return static_cast<int>(std::filesystem::status(folder.path() / name).permissions()) & 0777;
  };
  // A write that replaces the file has to carry its mode over, as a newly made one would get the
  // default.
  ASSERT_TRUE(files.WriteAll(folder / "shared.txt", Bytes("y")));
  EXPECT_EQ(mode("shared.txt"), 0644) << "a plain write keeps the old permissions";
  // Covers replacing a file that others could read, now 0644, and creating a new one; both must
  // end up 0600.
  for (const char* name : {"shared.txt", "new.usr"}) {
    auto writer = files.OpenWriteOwnerOnly(folder / name);
    ASSERT_NE(writer, nullptr);
    ASSERT_TRUE(writer->Write("z", 1) && writer->Commit());
    EXPECT_EQ(mode(name), 0600) << name;
  }
}

TYPED_TEST(FilesTest, FindsFilesByPatternInOneFolder) {
  for (const char* name :
       {"Shared/b2.usr", "Shared/A1.USR", "Shared/list.usr", "Shared/a1_3.sav", "Shared/Nested/c3.usr"}) {
    this->setup_.Put(name, "x");
  }
  // A folder whose name fits *.usr, to show that only files are listed.
  this->setup_.MakeFolder("Shared/folder.usr");
  platform::Files& files = this->setup_.files;
  // Names come back sorted and in their stored spelling; Nested/c3.usr stays out because the
  // search doesn't go down into folders.
  EXPECT_EQ(files.FindFiles(this->Path("shared/*.usr")),
            (std::vector<std::string>{"A1.USR", "b2.usr", "list.usr"}));
  EXPECT_EQ(files.FindFiles(this->Path("Shared/?1*")), (std::vector<std::string>{"A1.USR", "a1_3.sav"}));
  EXPECT_TRUE(files.FindFiles(this->Path("Missing/*.usr")).empty());
}

TYPED_TEST(FilesTest, CreatesFoldersOneAtATime) {
  platform::Files& files = this->setup_.files;
  EXPECT_FALSE(files.CreateFolder(this->Path("a/b"))) << "the parent must exist";
  EXPECT_TRUE(files.CreateFolder(this->Path("a")));
  EXPECT_TRUE(files.CreateFolder(this->Path("A")));  // already there
  EXPECT_TRUE(files.CreateFolder(this->Path("a/b")));
  EXPECT_TRUE(files.WriteAll(this->Path("A/B/file.txt"), Bytes("hi")));
  EXPECT_EQ(this->ReadText(this->Path("a/b/FILE.TXT")), "hi");
}

TEST(MapHostPathTest, PrefersTheExactNameAndKeepsMissingParts) {
  TempFolder folder;
  // Both spellings live side by side, which needs a file system that tells case apart.
  folder.Write("Data/Global.xml", "exact");
  folder.Write("data/global.xml", "other case");
  folder.Write("Images/Rock.JPG", "rock");
  std::string root = folder.path().string();
  EXPECT_EQ(platform::MapHostPath(root + "\\Data\\Global.xml"), root + "/Data/Global.xml");
  EXPECT_EQ(platform::MapHostPath(root + "\\data\\global.xml"), root + "/data/global.xml");
  // Two candidates in other case: the first in byte order ("Data" < "data").
  EXPECT_EQ(platform::MapHostPath(root + "\\DATA\\GLOBAL.XML"), root + "/Data/Global.xml");
  EXPECT_EQ(platform::MapHostPath(root + "\\images\\rock.jpg"), root + "/Images/Rock.JPG");
  // Images is found, New isn't, and from there on the request is kept as written, which gives a
  // new file its path.
  EXPECT_EQ(platform::MapHostPath(root + "\\IMAGES\\New\\Pic.png"), root + "/Images/New/Pic.png");
  EXPECT_EQ(platform::MapHostPath(root + "\\images\\"), root + "/Images/");
}

// Names in another case are found from one listing of their folder, taken
// again once the folder changes.
TEST(MapHostPathTest, LookupsInAnotherCaseReuseTheFoldersListing) {
  TempFolder folder;
  std::filesystem::create_directories(folder.path() / "Data");
  for (int i = 0; i < 4000; ++i) {
    std::ofstream(folder.path() / "Data" / ("File" + std::to_string(i) + ".png")).put('x');
  }
  // A folder that has not changed for a while.
  timespec long_ago[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
  // Done after the files are made, because adding them renews the folder's time.
  ASSERT_EQ(utimensat(AT_FDCWD, (folder.path() / "Data").c_str(), long_ago, 0), 0);
  std::string root = folder.path().string();
  auto start = std::chrono::steady_clock::now();
  // Listing the folder on each lookup would go through 4000 times 4000, 16 million, names; the
  // limit of one second is there to catch that.
  for (int i = 0; i < 4000; ++i) {
    std::string index = std::to_string(i);
    ASSERT_EQ(platform::MapHostPath(root + "\\DATA\\file" + index + ".PNG"), root + "/Data/File" + index + ".png");
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << "a listing per lookup";
  folder.Write("Data/Late.png", "x");
  // An outdated listing wouldn't hold Late.png and would leave late.PNG as asked.
  EXPECT_EQ(platform::MapHostPath(root + "\\data\\late.PNG"), root + "/Data/Late.png");
}

// Lookups in many more folders than the listings keep: the listings start
// afresh and every lookup still answers (it once waited on itself).
TEST(MapHostPathTest, LookupsInManyFoldersGoOnAnswering) {
  TempFolder folder;
  const std::string root = folder.path().string();
  // Each round adds a folder to the root, so the root's listing goes stale every time while those
  // of the subfolders pile up.
  for (int i = 0; i < 600; ++i) {
    const std::string name = "Folder" + std::to_string(i);
    folder.Write(name + "/Name.txt", "x");
    ASSERT_EQ(platform::MapHostPath(root + "\\folder" + std::to_string(i) + "\\NAME.TXT"),
              root + "/" + name + "/Name.txt");
  }
}

// The pattern has to cover the whole name, without regard to case. A star takes zero or more
// characters, so it fits an empty name, while ? takes exactly one: p?.usr fits p1.usr but not
// p12.usr. In aXbYbZc the stars of a*b*c can take X and YbZ; without the last c nothing fits.
TEST(MatchFilePatternTest, Wildcards) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.usr", "ADA1.USR", true},
      {"*.usr", "list.usr.bak", false},
      {"*", "", true},
      {"?", "", false},
      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYbZ", false},
      {"*_*.sav", "p1_3.sav", true},
      {"p?.usr", "p12.usr", false},
      {"**x", "abx", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::MatchFilePattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

}  // namespace
