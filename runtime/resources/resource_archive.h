// The resource archive "Resources.mwr". Little-endian throughout:
//   u32 index offset | member bytes, back to back | index to the end of file
// Each index entry is a scrambled name (1 to 259 bytes), a plain 0 byte and
// the u32 offset of the member. A member runs to the next entry's offset
// (the last one to the index). Names are the member's path below the
// program folder with a leading backslash ("\Data\Global.xml"), looked up in
// upper case. Names, and the members whose names contain ".xml", ".txt" or
// ".inc", are stored scrambled; nothing is compressed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

// The scramble bytes for even and odd positions. Both are control characters,
// which no file name holds, so a scrambled name never contains the 0 byte
// that ends it.
inline constexpr uint8_t kArchiveScrambleEven = 0x1D;
inline constexpr uint8_t kArchiveScrambleOdd = 0x0B;
inline constexpr size_t kMaxArchiveNameLength = 259;
// Offsets and sizes are handed on as int32, so an archive ends below 2 GiB.
inline constexpr uint32_t kMaxArchiveSize = 0x7FFFFFFD;
// More members than any game's data holds: an index that lists more is not
// taken (at about 50 bytes of memory an entry, it would cost far more than
// the few bytes each takes in the file).
inline constexpr size_t kMaxArchiveEntries = size_t{1} << 20;

// Scrambling by position parity is its own inverse: the same call scrambles
// plain bytes and descrambles stored ones. `first_position` is the position
// of bytes[0] within its name or member.
void ScrambleArchiveBytes(uint8_t* bytes, size_t count, size_t first_position = 0);
// Whether a member requested under this name is stored scrambled: the name
// contains ".xml", ".txt" or ".inc", with regard to case.
bool IsScrambledResourceName(std::string_view name);
// The index key of a name: upper case of the CP1252 code page.
std::string MakeArchiveKey(std::string_view name);

struct CSMResourceArchiveEntry {
  std::string name;  // as stored, descrambled
  uint32_t offset = 0;
  uint32_t size = 0;
};

class CSMResourceArchive {
 public:
  // Opens the archive and reads its index. False, with the archive closed,
  // when the file cannot be opened, is shorter than its header, its index
  // offset lies past the end, the index fails its checks (an offset inside
  // the header, past the index or below the one before it) or lists more
  // than kMaxArchiveEntries members, or its index cannot be held in memory.
  bool Open(std::string_view path);
  bool Open(std::unique_ptr<platform::FileReader> file);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }

  // The members in index order. Entries whose names are empty or longer than
  // kMaxArchiveNameLength are not listed (their offsets still bound their
  // neighbours).
  const std::vector<CSMResourceArchiveEntry>& entries() const { return entries_; }
  uint32_t index_offset() const { return index_offset_; }
  // The member under an upper-case key, or null.
  const CSMResourceArchiveEntry* Find(std::string_view key) const;
  // The member's bytes followed by two 0 bytes, descrambled when asked;
  // null when the file cannot deliver them.
  std::unique_ptr<uint8_t[]> ReadMember(const CSMResourceArchiveEntry& entry, bool descramble);

 private:
  bool ReadIndex(uint64_t file_size);

  std::unique_ptr<platform::FileReader> file_;
  uint32_t index_offset_ = 0;
  std::vector<CSMResourceArchiveEntry> entries_;
  // The entries' positions in the order of their names without regard to
  // case (the order of their keys); of entries with the same key only the
  // last is listed.
  std::vector<uint32_t> by_key_;
};

// Writing an archive (the mwr tool, tests and benchmarks).
struct CSMResourceArchiveSource {
  std::string name;         // "\Data\Global.xml"
  std::string source_path;  // the file whose bytes it holds
};

// Whether `name` can be stored: 1 to 259 bytes beginning with a backslash,
// no control characters. False with a reason otherwise.
bool CheckArchiveMemberName(std::string_view name, std::string* error);
// Writes the members, in the order given, to `archive_path` with atomic
// replace, scrambling names and the members whose names IsScrambledResourceName
// picks. False with a message on a bad or repeated name (letter case
// ignored), an unreadable source, a source that changed size while being
// read, an archive of 2 GiB or more, or a failed write; the old archive then
// stays.
bool WriteResourceArchive(platform::Files& files, const std::vector<CSMResourceArchiveSource>& members,
                          std::string_view archive_path, std::string* error);
