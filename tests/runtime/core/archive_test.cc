/*
 * Exercises CSMArchive in both directions: values are stored to a file, the raw bytes are read
 * back without the archive, and records are loaded again from memory or from the file. One
 * Serialize body serves storing and loading, so the order of its calls is the layout, and the
 * checksum call comes last. A store is OpenWrite, the values, then Close, whose answer tells
 * whether the new content replaced the old file. Bad input must give an invalid record, and a
 * failed store must leave the earlier bytes.
 */
#include "runtime/core/archive.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/headless/memory_files.h"
#include "platform/linux/linux_files.h"
#include "platform/service.h"
#include "runtime/core/string.h"
#include "runtime/core/vector.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The archive reaches files through the files service; these tests use the
// real one on temporary folders.
class ArchiveTest : public ::testing::Test {
 protected:
  platform::LinuxFiles files_;
  platform::ScopedService<platform::Files> install_{&files_};
};

class TempFolder {
 public:
  TempFolder() {
    // mkdtemp writes the chosen name over the X characters, so the pattern has to be a writable
    // array, not a pointer to a literal.
    char pattern[] = "/tmp/zandric-archive-XXXXXX";
    path_ = mkdtemp(pattern);
  }
  // Gives the owner full rights back first, because a test may have taken away the write
  // permission that remove_all needs. The error_code overloads keep file system errors from
  // throwing out of the destructor.
  ~TempFolder() {
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, ignored);
    fs::remove_all(path_, ignored);
  }
  std::string File(const char* name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A small record of every value kind, ending with the checksum.
struct SampleRecord : CSMSerializable {
  int32_t number = 0;
  float ratio = 0;
  CSMString name;
  std::set<int32_t> ids;
  CSMVector2 where;

  void Serialize(CSMArchive& archive) override {
    archive.SerializeInt32(number);
    // The float is stored as its bit pattern, not converted to an integer: 0.25f becomes 3E 80 00
    // 00.
    archive.SerializeInt32(ratio);
    archive.SerializeString(name);
    archive.SerializeIntSet(ids);
    where.Serialize(archive);
    archive.SerializeChecksum();
  }
};

// Stores through `fill` into a file and answers its bytes.
template <class Fill>
Bytes Stored(Fill fill) {
  TempFolder folder;
  std::string path = folder.File("out.bin");
  CSMArchive archive;
  EXPECT_TRUE(archive.OpenWrite(path.c_str()));
  fill(archive);
  EXPECT_TRUE(archive.Close());
  return ReadFile(path);
}

// Pins the format: high byte first, text ended by a zero byte with no length before it, and sets
// as a two-byte count followed by the values in ascending order, so {5, 1} is stored as 2, 1, 5.
TEST_F(ArchiveTest, StoredBytes) {
  EXPECT_EQ(Stored([](CSMArchive& a) {
              int32_t one = 1;
              a.SerializeInt32(one);
            }),
            (Bytes{0, 0, 0, 1}));
  EXPECT_EQ(Stored([](CSMArchive& a) {
              float one = 1.0f;
              a.SerializeInt32(one);
            }),
            (Bytes{0x3F, 0x80, 0, 0}));
  EXPECT_EQ(Stored([](CSMArchive& a) {
              CSMString text("abc");
              a.SerializeString(text);
            }),
            (Bytes{0x61, 0x62, 0x63, 0}));
  EXPECT_EQ(Stored([](CSMArchive& a) {
              std::set<int32_t> set{5, 1};
              a.SerializeIntSet(set);
            }),
            (Bytes{0, 2, 0, 0, 0, 1, 0, 0, 0, 5}));
  EXPECT_EQ(Stored([](CSMArchive& a) {
              CSMVector2 v(1.0f, -2.0f);
              v.Serialize(a);
            }),
            (Bytes{0x3F, 0x80, 0, 0, 0xC0, 0, 0, 0}));
}

TEST_F(ArchiveTest, RegisterIsTheStandardCrcUncomplemented) {
  // The standard CRC-32 of these nine digits is 0xCBF43926. The standard inverts the register as
  // its last step; GetCrc answers the value before that, hence the ~ in the checks.
  const char* digits = "123456789";
  CSMArchive archive;
  archive.OpenMemory(digits, 9);
  for (int i = 0; i < 9; ++i) archive.ReadByte();
  EXPECT_EQ(~archive.GetCrc(), 0xCBF43926u);
  // Past the end: zeros, and the register stays.
  EXPECT_EQ(archive.ReadByte(), 0);
  EXPECT_EQ(~archive.GetCrc(), 0xCBF43926u);
  EXPECT_TRUE(archive.AtEnd());

  Bytes stored = Stored([](CSMArchive& a) {
    for (const char* p = "123456789"; *p; ++p) a.WriteByte(static_cast<uint8_t>(*p));
    EXPECT_EQ(~a.GetCrc(), 0xCBF43926u);
  });
  EXPECT_EQ(stored.size(), 9u);
}

TEST_F(ArchiveTest, LoadsStopAtTheEndOfTheData) {
  const uint8_t three[] = {0x12, 0x34, 0x56};
  CSMArchive archive;
  archive.OpenMemory(three, 3);
  int32_t value = -1;
  // The missing fourth byte counts as zero and, with the high byte first, 12 34 56 becomes
  // 0x12345600.
  archive.SerializeInt32(value);
  EXPECT_EQ(static_cast<uint32_t>(value), 0x12345600u);
  // A second archive reads just the three real bytes; equal registers show that the filled-in zero
  // did not enter the checksum.
  CSMArchive reference;
  reference.OpenMemory(three, 3);
  for (int i = 0; i < 3; ++i) reference.ReadByte();
  EXPECT_EQ(archive.GetCrc(), reference.GetCrc());

  const uint8_t ab[] = {0x61, 0x62};
  archive.OpenMemory(ab, 2);
  CSMString text("old");
  archive.SerializeString(text);
  EXPECT_EQ(text, "ab");
}

TEST_F(ArchiveTest, RecordRoundTripAndDamage) {
  TempFolder folder;
  std::string path = folder.File("record.usr");
  SampleRecord out;
  out.number = -123456;
  out.ratio = 0.25f;
  out.name = "Ada";
  out.ids = {7, -3, 42};
  out.where = CSMVector2(1.5f, -8.0f);
  {
    CSMArchive archive;
    ASSERT_TRUE(archive.OpenWrite(path.c_str()));
    out.Serialize(archive);
    ASSERT_TRUE(archive.Close());
  }
  Bytes good = ReadFile(path);
  // In order: number, ratio, "Ada" with its zero byte, a two-byte count with three ids, two floats
  // and the checksum, 38 bytes together.
  ASSERT_EQ(good.size(), 4 + 4 + 4 + 2 + 12 + 8 + 4u);

  auto load = [&](const Bytes& bytes, SampleRecord& in) {
    CSMArchive archive;
    archive.OpenMemory(bytes.data(), static_cast<int>(bytes.size()));
    in.Serialize(archive);
    // Asked after Serialize, because the stored checksum to compare with is the last thing the
    // record reads.
    return archive.GetValid() == 1;
  };
  SampleRecord in;
  ASSERT_TRUE(load(good, in));
  EXPECT_EQ(in.number, out.number);
  EXPECT_EQ(in.ratio, out.ratio);
  EXPECT_EQ(in.name, "Ada");
  EXPECT_EQ(in.ids, out.ids);
  EXPECT_EQ(in.where.x, 1.5f);
  EXPECT_EQ(in.where.y, -8.0f);

  // From the file as well.
  {
    CSMArchive archive;
    ASSERT_TRUE(archive.OpenRead(path.c_str()));
    SampleRecord from_file;
    from_file.Serialize(archive);
    EXPECT_EQ(archive.GetValid(), 1);
    EXPECT_EQ(from_file.name, "Ada");
  }

  // Damage to any one byte must be noticed, the checksum's own four included. A flip can also
  // shift the fields: when the zero after "Ada" turns into 0x20, the text runs on to the count's
  // high byte, and the count is then read as 03 FF, 1023 instead of 3. Loading must still finish
  // and answer invalid.
  for (size_t i = 0; i < good.size(); ++i) {
    Bytes flipped = good;
    flipped[i] ^= 0x20;
    SampleRecord damaged;
    EXPECT_FALSE(load(flipped, damaged)) << "flipped byte " << i;
  }
  for (size_t size = 0; size < good.size(); ++size) {
    SampleRecord truncated;
    EXPECT_FALSE(load(Bytes(good.begin(), good.begin() + static_cast<long>(size)), truncated)) << size;
  }
}

TEST_F(ArchiveTest, CorruptCountsAndLengthsGiveAnInvalidRecord) {
  // A negative set count (0x8000).
  Bytes negative_count = {0, 0, 0, 1, 0, 0, 0, 0, 'a', 0, 0x80, 0x00};
  // A text longer than any record holds, without its end.
  Bytes endless_text = {0, 0, 0, 1, 0, 0, 0, 0};
  endless_text.insert(endless_text.end(), CSMArchive::kMaxStringLength + 10, 'x');
  endless_text.push_back(0);
  for (const Bytes* bytes : {&negative_count, &endless_text}) {
    // Make the trailing checksum "right" for the bytes given, so only the
    // corrupt mark can reject it.
    CSMArchive probe;
    // Reading to the end runs the register over the whole record; its complement, high byte first,
    // is the checksum that a load expects next.
    probe.OpenMemory(bytes->data(), static_cast<int>(bytes->size()));
    while (!probe.AtEnd()) probe.ReadByte();
    Bytes with_checksum = *bytes;
    uint32_t checksum = ~probe.GetCrc();
    for (int shift = 24; shift >= 0; shift -= 8)
      with_checksum.push_back(static_cast<uint8_t>(checksum >> shift));

    CSMArchive archive;
    archive.OpenMemory(with_checksum.data(), static_cast<int>(with_checksum.size()));
    SampleRecord record;
    record.Serialize(archive);
    EXPECT_EQ(archive.GetValid(), 0);
    EXPECT_TRUE(archive.IsCorrupt());
  }
}

TEST_F(ArchiveTest, OversizedIntSetIsRefusedAndTheOldFileStays) {
  TempFolder folder;
  std::string path = folder.File("list.usr");
  WriteFile(path, Bytes{1, 2, 3});
  CSMArchive archive;
  ASSERT_TRUE(archive.OpenWrite(path.c_str()));
  std::set<int32_t> big;
  // The count is stored in a signed 16-bit field, which ends at 32,767, so 32,768 would read back
  // as a negative count.
  for (int i = 0; i < 32768; ++i) big.insert(i);
  archive.SerializeIntSet(big);
  EXPECT_TRUE(archive.StoreFailed());
  EXPECT_FALSE(archive.Close());
  EXPECT_EQ(ReadFile(path), (Bytes{1, 2, 3}));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);

  // 32,767 still fits.
  ASSERT_TRUE(archive.OpenWrite(path.c_str()));
  // Dropping 0 leaves 1 to 32,767, exactly the limit. Opening again has also cleared the earlier
  // failure, or Close would still answer false.
  big.erase(0);
  archive.SerializeIntSet(big);
  EXPECT_TRUE(archive.Close());
  EXPECT_EQ(ReadFile(path).size(), 2 + 4 * 32767u);
}

TEST_F(ArchiveTest, FailedWritesLeaveTheOldFile) {
  TempFolder folder;
  std::string path = folder.File("Player1.usr");
  const Bytes old_bytes = {9, 8, 7, 6};
  WriteFile(path, old_bytes);

  // The disk fills up part-way (a file size limit makes write() fail).
  {
    struct sigaction ignore {
    }, previous{};
    // Passing the size limit raises SIGXFSZ, whose default action ends the process. With the
    // signal ignored, write() returns an error that the archive can report.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit old_limit{};
    getrlimit(RLIMIT_FSIZE, &old_limit);
    rlimit small = old_limit;
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    CSMArchive archive;
    // Both results are kept and checked after the limit and the signal action are restored,
    // because those apply to the whole process.
    bool opened = archive.OpenWrite(path.c_str());
    for (int i = 0; i < 200000; ++i) archive.WriteByte(static_cast<uint8_t>(i));
    bool closed = archive.Close();
    setrlimit(RLIMIT_FSIZE, &old_limit);
    sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_TRUE(opened);
    EXPECT_FALSE(closed);
    EXPECT_EQ(ReadFile(path), old_bytes);
  }

  // The file cannot be replaced (a folder stands in its way).
  {
    std::string blocked = folder.File("blocked.usr");
    fs::create_directory(blocked);
    fs::create_directory(blocked + "/inside");
    CSMArchive archive;
    EXPECT_FALSE(archive.OpenWrite(blocked.c_str()));
    // After a refused OpenWrite there is nothing to commit, so Close answers true; the refusal
    // shows in OpenWrite's answer alone.
    EXPECT_TRUE(archive.Close());
    EXPECT_TRUE(fs::is_directory(blocked + "/inside"));
  }

  // A folder that does not exist, or may not be written.
  {
    CSMArchive archive;
    EXPECT_FALSE(archive.OpenWrite(folder.File("missing/file.usr").c_str()));
    EXPECT_TRUE(archive.Close());
  }
  // Root bypasses permission bits, so the refusal cannot be provoked there. Mode 0500 still lets
  // the owner list and enter the folder, but not create entries.
  if (geteuid() != 0) {
    chmod(folder.path().c_str(), 0500);
    CSMArchive archive;
    EXPECT_FALSE(archive.OpenWrite(path.c_str()));
    chmod(folder.path().c_str(), 0700);
  }
  EXPECT_EQ(ReadFile(path), old_bytes);
  // No temporary file is left behind.
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    ++entries;
    EXPECT_TRUE(entry.path().filename() == "Player1.usr" || entry.path().filename() == "blocked.usr")
        << entry.path();
  }
  EXPECT_EQ(entries, 2);
}

TEST_F(ArchiveTest, RefusedCommitKeepsTheOldFile) {
  platform::MemoryFiles memory;
  platform::ScopedService<platform::Files> install(&memory);
  memory.SetFile("\\Players\\list.usr", Bytes{1, 2});
  memory.set_fail_writes(true);
  CSMArchive archive;
  // Opening succeeds even though writes are set to fail; the refusal comes out at Close. The
  // upper-case name still means list.usr, since this file service ignores case.
  ASSERT_TRUE(archive.OpenWrite("\\Players\\LIST.USR"));
  int32_t value = 5;
  archive.SerializeInt32(value);
  EXPECT_FALSE(archive.Close());
  ASSERT_NE(memory.GetFile("\\Players\\list.usr"), nullptr);
  EXPECT_EQ(*memory.GetFile("\\Players\\list.usr"), (Bytes{1, 2}));

  memory.set_fail_writes(false);
  ASSERT_TRUE(archive.OpenWrite("\\Players\\LIST.USR"));
  archive.SerializeInt32(value);
  EXPECT_TRUE(archive.Close());
  ASSERT_TRUE(archive.OpenRead("\\players\\list.usr"));
  value = 0;
  archive.SerializeInt32(value);
  EXPECT_EQ(value, 5);
  EXPECT_FALSE(archive.OpenWrite("\\Missing\\list.usr"));
}

TEST_F(ArchiveTest, EnginePathsAndMissingFiles) {
  TempFolder folder;
  std::string engine_path = folder.File("saved.sav");
  for (char& ch : engine_path) {
    // Storing under the backslash form and reading back under the slash form shows that both name
    // the same file.
    if (ch == '/') ch = '\\';
  }
  CSMArchive archive;
  ASSERT_TRUE(archive.OpenWrite(engine_path.c_str()));
  int32_t value = 77;
  archive.SerializeInt32(value);
  ASSERT_TRUE(archive.Close());
  EXPECT_EQ(ReadFile(folder.File("saved.sav")), (Bytes{0, 0, 0, 77}));

  ASSERT_TRUE(archive.OpenRead(engine_path.c_str()));
  value = 0;
  archive.SerializeInt32(value);
  EXPECT_EQ(value, 77);

  EXPECT_FALSE(archive.OpenRead(folder.File("none.sav").c_str()));
  EXPECT_EQ(archive.ReadByte(), 0);
}

}  // namespace
