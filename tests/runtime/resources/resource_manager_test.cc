#include "runtime/resources/resource_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "platform/linux/linux_files.h"
#include "platform/service.h"
#include "runtime/core/app_globals.h"
#include "runtime/xml/xml_string_map.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace {

std::string Scrambled(std::string text) {
  ScrambleArchiveBytes(reinterpret_cast<uint8_t*>(text.data()), text.size());
  return text;
}

// Runs the built mwr tool; answers its exit status.
int RunMwr(const std::string& arguments, std::string* output = nullptr) {
  return test_support::RunTool("mwr", arguments, output);
}

// An archive made by hand, for indexes mwr would never write: the header
// says `index_offset`, then `data`, then the entries (names scrambled).
std::string HandMadeArchive(uint32_t index_offset, const std::string& data,
                            const std::vector<std::pair<std::string, uint32_t>>& entries) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>(index_offset >> (8 * i));
  bytes += data;
  for (const auto& [name, offset] : entries) {
    bytes += Scrambled(name);
    bytes += '\0';
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>(offset >> (8 * i));
  }
  return bytes;
}

// An archive of `count` empty one-letter members: six bytes of index each,
// and far more in memory.
std::string ManyEmptyMembers(size_t count) {
  std::string entry = Scrambled("\\A") + std::string("\0\x04\0\0\0", 5);
  std::string bytes("\x04\0\0\0", 4);
  bytes.reserve(4 + count * entry.size());
  for (size_t i = 0; i < count; ++i) bytes += entry;
  return bytes;
}

class ResourceManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { AppFolder = app_root().c_str(); }
  void TearDown() override { ResetAppGlobals(); }

  std::string app_root() const { return folder_.path().string() + "/app\\"; }
  // The engine path of a file below the program folder.
  std::string AppPath(const char* relative) const { return app_root() + relative; }

  // The bytes LoadData gives, or "<null>".
  std::string Load(const std::string& path) {
    int32_t size = -1;
    std::unique_ptr<uint8_t[]> bytes = manager_.LoadData(path.c_str(), &size);
    if (!bytes) {
      EXPECT_EQ(size, 0) << path;
      return "<null>";
    }
    EXPECT_EQ(bytes[size], 0) << path;
    EXPECT_EQ(bytes[size + 1], 0) << path;
    return std::string(reinterpret_cast<char*>(bytes.get()), static_cast<size_t>(size));
  }

  TempFolder folder_;
  platform::LinuxFiles files_;
  platform::ScopedService<platform::Files> install_{&files_};
  CSMResourceManager manager_{nullptr, nullptr};
};

TEST_F(ResourceManagerTest, ArchiveFirstThenDisk) {
  const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\x1d\x0b", 18);
  folder_.Write("app/Data/Global.xml", "<Layer>archive</Layer>");
  folder_.Write("app/Data/Images/Rock.png", png);
  folder_.Write("app/Data/Fonts/Metrics.txt", "metrics");
  folder_.Write("app/Data/Script.inc", "include");
  folder_.Write("app/Data/Upper.XML", "<Upper/>");
  ASSERT_EQ(RunMwr("pack " + folder_ / "app" + " " + folder_ / "Resources.mwr"), 0);
  std::filesystem::rename(folder_ / "Resources.mwr", folder_ / "app/Resources.mwr");
  // From here on the disk differs from the archive, to tell them apart.
  folder_.Write("app/Data/Global.xml", "disk");
  folder_.Write("app/Data/Loose/OnlyOnDisk.xml", "loose");
  folder_.Write("other/Data/Global.xml", "outside");
  ASSERT_TRUE(manager_.OpenArchive(AppPath("Resources.mwr").c_str()));
  EXPECT_NE(manager_.archive().Find("\\DATA\\GLOBAL.XML"), nullptr);

  struct Case {
    std::string path;
    std::string expected;
  } cases[] = {
      {AppPath("Data\\Global.xml"), "<Layer>archive</Layer>"},
      {AppPath("data\\GLOBAL.xml"), "<Layer>archive</Layer>"},
      // The same member, but ".XML" is not ".xml": handed over as stored.
      {AppPath("DATA\\GLOBAL.XML"), Scrambled("<Layer>archive</Layer>")},
      {AppPath("Data\\Images\\rock.PNG"), png},
      {AppPath("Data\\Fonts\\Metrics.txt"), "metrics"},
      {AppPath("Data\\Script.inc"), "include"},
      // Stored plain because its own name says ".XML"...
      {AppPath("Data\\Upper.XML"), "<Upper/>"},
      // ...so a request in lower case descrambles plain bytes.
      {AppPath("Data\\upper.xml"), Scrambled("<Upper/>")},
      // Not in the archive: the disk, found in any case, never descrambled.
      {AppPath("data\\loose\\ONLYONDISK.xml"), "loose"},
      // Outside the program folder: the disk only, although the archive
      // has a member of that name.
      {folder_.path().string() + "/other\\Data\\Global.xml", "outside"},
      {AppPath("Data\\Missing.xml"), "<null>"},
      {AppPath(""), "<null>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Load(c.path), c.expected) << c.path;
}

TEST_F(ResourceManagerTest, NoArchiveMeansDisk) {
  folder_.Write("app/Data/Global.xml", "disk");
  EXPECT_FALSE(manager_.OpenArchive(AppPath("Resources.mwr").c_str()));
  EXPECT_EQ(Load(AppPath("DATA\\global.xml")), "disk");
}

TEST_F(ResourceManagerTest, DamagedArchivesFallBackToDisk) {
  folder_.Write("app/A.png", "disk A");
  folder_.Write("app/B.png", "disk B");
  std::string valid = HandMadeArchive(12, "aaaabbbb", {{"\\A.png", 4}, {"\\B.png", 8}});
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"shorter than its header", std::string("\x0c\0", 2)},
      {"index offset past the end", HandMadeArchive(5000, "aaaabbbb", {{"\\A.png", 4}})},
      {"index offset inside the header", HandMadeArchive(2, "", {{"\\A.png", 4}})},
      {"a member past the end", HandMadeArchive(12, "aaaabbbb", {{"\\A.png", 4}, {"\\B.png", 4000}})},
      {"a member inside the header", HandMadeArchive(12, "aaaabbbb", {{"\\A.png", 0}, {"\\B.png", 8}})},
      {"offsets not ascending", HandMadeArchive(12, "aaaabbbb", {{"\\A.png", 8}, {"\\B.png", 4}})},
      {"truncated in the members", valid.substr(0, 10)},
      {"garbage", std::string(64, '\xff')},
      {"more members than any game holds", ManyEmptyMembers(kMaxArchiveEntries + 1)},
  };
  for (const Case& c : cases) {
    folder_.Write("app/Resources.mwr", c.bytes);
    CSMResourceManager manager(nullptr, nullptr);
    EXPECT_FALSE(manager.OpenArchive(AppPath("Resources.mwr").c_str())) << c.what;
    int32_t size = 0;
    auto bytes = manager.LoadData(AppPath("A.png").c_str(), &size);
    ASSERT_NE(bytes, nullptr) << c.what;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes.get()), size), "disk A") << c.what;
  }
  folder_.Write("app/Resources.mwr", valid);
  ASSERT_TRUE(manager_.OpenArchive(AppPath("Resources.mwr").c_str()));
  EXPECT_EQ(Load(AppPath("A.png")), "aaaa");
  EXPECT_EQ(Load(AppPath("b.PNG")), "bbbb");
}

TEST_F(ResourceManagerTest, OddIndexEntries) {
  folder_.Write("app/Long.png", "disk long");
  std::string long_name = "\\" + std::string(300, 'L') + ".png";
  folder_.Write(
      "app/Resources.mwr",
      HandMadeArchive(14, "aabbccdd..",
                      {{"\\A.png", 4}, {long_name, 6}, {"", 8}, {"\\C.png", 10}, {"\\Empty.png", 14}}) +
          Scrambled("\\Partial.png"));  // an entry cut off before its offset
  ASSERT_TRUE(manager_.OpenArchive(AppPath("Resources.mwr").c_str()));
  // The over-long and the empty name are dropped; their offsets still end the
  // members before them.
  EXPECT_EQ(Load(AppPath("A.png")), "aa");
  EXPECT_EQ(Load(AppPath("C.png")), "dd..");
  EXPECT_EQ(Load(AppPath("Empty.png")), "");
  EXPECT_EQ(manager_.archive().entries().size(), 3u);
  EXPECT_EQ(manager_.archive().Find("\\PARTIAL.PNG"), nullptr);
}

TEST_F(ResourceManagerTest, MemberTheFileCannotDeliverGivesNull) {
  folder_.Write("app/Data/Big.png", std::string(1000, 'x'));
  ASSERT_EQ(RunMwr("pack " + folder_ / "app" + " " + folder_ / "app/Resources.mwr"), 0);
  ASSERT_TRUE(manager_.OpenArchive(AppPath("Resources.mwr").c_str()));
  std::filesystem::resize_file(folder_ / "app/Resources.mwr", 100);
  // Listed in the archive: no second try on disk, where the file still is.
  EXPECT_EQ(Load(AppPath("Data\\Big.png")), "<null>");
}

TEST_F(ResourceManagerTest, MwrRoundTripsAndReportsErrors) {
  folder_.Write("app/Data/Global.xml", "<Layer/>");
  folder_.Write("app/Data/Sub Folder/Notes.txt", std::string("a\0b", 3));
  folder_.Write("app/Empty.bin", "");
  std::string output;
  ASSERT_EQ(RunMwr("pack " + folder_ / "app" + " " + folder_ / "out.mwr", &output), 0) << output;
  ASSERT_EQ(RunMwr("list " + folder_ / "out.mwr", &output), 0);
  EXPECT_EQ(output, "\\Data\\Global.xml 8\n\\Data\\Sub Folder\\Notes.txt 3\n\\Empty.bin 0\n");

  ASSERT_EQ(RunMwr("extract " + folder_ / "out.mwr" + " " + folder_ / "back", &output), 0) << output;
  for (const char* file : {"Data/Global.xml", "Data/Sub Folder/Notes.txt", "Empty.bin"}) {
    EXPECT_EQ(folder_.Read(std::string("back/") + file), folder_.Read(std::string("app/") + file)) << file;
  }

  folder_.Write("bad.mwr", HandMadeArchive(12, "aaaabbbb", {{"\\A.png", 8}, {"\\B.png", 4}}));
  EXPECT_NE(RunMwr("list " + folder_ / "bad.mwr", &output), 0);
  EXPECT_NE(output.find("damaged"), std::string::npos) << output;
  folder_.Write("escape.mwr", HandMadeArchive(5, "x", {{"\\..\\..\\evil.txt", 4}}));
  EXPECT_NE(RunMwr("extract " + folder_ / "escape.mwr" + " " + folder_ / "out", &output), 0);
  EXPECT_FALSE(std::filesystem::exists(folder_.path().parent_path() / "evil.txt"));
  EXPECT_NE(RunMwr("pack " + folder_ / "missing" + " " + folder_ / "x.mwr", &output), 0);
  EXPECT_NE(RunMwr("frobnicate", &output), 0);
  EXPECT_EQ(RunMwr("--help", &output), 0);
  EXPECT_NE(output.find("mwr pack FOLDER ARCHIVE"), std::string::npos);
}

// Extraction writes below its target only: a symbolic link that stands in
// the target is never followed, and names the game would take for one
// another are refused before anything is written.
TEST_F(ResourceManagerTest, MwrExtractFollowsNoLinkAndRefusesCaseTwins) {
  namespace fs = std::filesystem;
  folder_.Write("app/Data/Global.xml", "<Layer/>");
  folder_.Write("app/Top.bin", "top");
  std::string output;
  ASSERT_EQ(RunMwr("pack " + folder_ / "app" + " " + folder_ / "a.mwr", &output), 0) << output;

  folder_.Write("outside/Top.bin", "mine");
  fs::create_directories(folder_ / "target");
  fs::create_directory_symlink(folder_ / "outside", folder_ / "target/Data");
  EXPECT_NE(RunMwr("extract " + folder_ / "a.mwr" + " " + folder_ / "target", &output), 0);
  EXPECT_NE(output.find("symbolic link"), std::string::npos) << output;
  EXPECT_FALSE(fs::exists(folder_ / "outside/Global.xml")) << "written through the link";

  fs::remove(folder_ / "target/Data");
  fs::create_symlink(folder_ / "outside/Top.bin", folder_ / "target/Top.bin");
  ASSERT_EQ(RunMwr("extract " + folder_ / "a.mwr" + " " + folder_ / "target", &output), 0) << output;
  EXPECT_EQ(folder_.Read("outside/Top.bin"), "mine") << "written through the link";
  EXPECT_EQ(folder_.Read("target/Top.bin"), "top");
  EXPECT_EQ(folder_.Read("target/Data/Global.xml"), "<Layer/>");

  folder_.Write("twins.mwr", HandMadeArchive(6, "ab", {{"\\Data\\a.txt", 4}, {"\\DATA\\A.TXT", 5}}));
  EXPECT_NE(RunMwr("extract " + folder_ / "twins.mwr" + " " + folder_ / "twins", &output), 0);
  EXPECT_NE(output.find("letter case"), std::string::npos) << output;
  EXPECT_FALSE(fs::exists(folder_ / "twins/Data"));
}

// Extracting many files into one folder costs about what packing them does.
TEST_F(ResourceManagerTest, MwrExtractsAFullFolderAsFastAsItPacksIt) {
  namespace fs = std::filesystem;
  for (int i = 0; i < 4000; ++i) folder_.Write("app/Data/f" + std::to_string(i) + ".bin", "x");
  auto timed = [](const std::string& arguments) {
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunMwr(arguments), 0) << arguments;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  double pack = timed("pack " + folder_ / "app" + " " + folder_ / "many.mwr");
  double extract = timed("extract " + folder_ / "many.mwr" + " " + folder_ / "back");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "back/Data"), fs::directory_iterator()), 4000);
  EXPECT_LT(extract, 10 * pack + 0.5) << "pack " << pack << " s, extract " << extract << " s";
}

}  // namespace

namespace {

const CSMStringMap::Entry* FindText(CSMXMLBase* document, const char* id) {
  auto* strings = dynamic_cast<CSMStringMap*>(document);
  return strings ? strings->Find(id) : nullptr;
}

TEST_F(ResourceManagerTest, LoadXMLCachesWhatItIsToldToKeep) {
  folder_.Write("app/Data/GlobalStrings.xml",
                "<?xml version=\"1.0\"?><Strings><Text ID=\"HELLO\">archive</Text></Strings>");
  ASSERT_EQ(RunMwr("pack " + folder_ / "app" + " " + folder_ / "app/Resources.mwr"), 0);
  folder_.Write("app/Data/GlobalStrings.xml", "not xml at all <");
  folder_.Write("app/Data/Broken.xml", "<?xml version=\"1.0\"?><Strings><Text ID=\"A\">x</Text>");
  ASSERT_TRUE(manager_.OpenArchive(AppPath("Resources.mwr").c_str()));

  // From the archive, descrambled and parsed; kept, the same object answers.
  CSMXMLBase* kept = manager_.LoadXML("Data\\GlobalStrings.xml", true);
  ASSERT_NE(FindText(kept, "HELLO"), nullptr);
  EXPECT_EQ(FindText(kept, "HELLO")->text, "archive");
  EXPECT_EQ(manager_.LoadXML("Data\\GlobalStrings.xml", true), kept);
  // The cache goes by the exact name: another spelling reads anew.
  CSMXMLBase* other_spelling = manager_.LoadXML("data\\globalstrings.xml", true);
  ASSERT_NE(other_spelling, nullptr);
  EXPECT_NE(other_spelling, kept);

  // Without keep, each call gives the caller a document of its own, also
  // when the name is cached.
  std::unique_ptr<CSMXMLBase> first(manager_.LoadXML("Data\\GlobalStrings.xml", false));
  std::unique_ptr<CSMXMLBase> second(manager_.LoadXML("Data\\GlobalStrings.xml", false));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first.get(), second.get());
  EXPECT_NE(first.get(), kept);
  first.reset();
  EXPECT_EQ(manager_.LoadXML("Data\\GlobalStrings.xml", true), kept)
      << "still cached after the caller's copy went";

  // A document that does not parse is not cached: mended, it loads.
  EXPECT_EQ(manager_.LoadXML("Data\\Broken.xml", true), nullptr);
  folder_.Write("app/Data/Broken.xml", "<?xml version=\"1.0\"?><Strings><Text ID=\"A\">x</Text></Strings>");
  EXPECT_NE(FindText(manager_.LoadXML("Data\\Broken.xml", true), "A"), nullptr);
  EXPECT_EQ(manager_.LoadXML("Data\\Missing.xml", true), nullptr);
  EXPECT_EQ(manager_.LoadXML(nullptr, true), nullptr);
}

}  // namespace
