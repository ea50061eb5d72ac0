/*
 * Reads and writes a container of member bytes with a scrambled name index at its end. Open takes
 * the index offset from the header, then ReadIndex fills `entries_` and the sorted positions in
 * `by_key_`; Find searches those positions, and ReadMember seeks to the entry it is given. Reader
 * and writer share the scrambling helper and the rule that picks scrambled members, so changing
 * either changes the format. The writer goes over its sources twice: first to check and add up,
 * then to copy.
 */
#include "runtime/resources/resource_archive.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <set>

#include "platform/service.h"
#include "runtime/core/string.h"

namespace {

constexpr size_t kIndexChunk = 64 * 1024;
constexpr size_t kCopyChunk = 1024 * 1024;

uint8_t ScrambleByte(size_t position) {
  return (position & 1) ? kArchiveScrambleOdd : kArchiveScrambleEven;
}

uint8_t UpperCp1252(uint8_t ch) {
  if (ch >= 'a' && ch <= 'z') return static_cast<uint8_t>(ch - 32);
  // In CP1252 these accented letters lie 32 above their capitals, but 0xF7 is the division sign
  // and must stay. The letters at 0x9A, 0x9C and 0x9E lie only 16 above theirs, and the capital of
  // 0xFF is 0x9F.
  if (ch >= 0xE0 && ch <= 0xFE && ch != 0xF7) return static_cast<uint8_t>(ch - 32);
  if (ch == 0x9A || ch == 0x9C || ch == 0x9E) return static_cast<uint8_t>(ch - 16);
  if (ch == 0xFF) return 0x9F;
  return ch;
}

void PutU32(std::vector<uint8_t>* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

void ScrambleArchiveBytes(uint8_t* bytes, size_t count, size_t first_position) {
  // Positions alternate, so each byte takes the key of its own parity.
  uint8_t keys[2] = {ScrambleByte(first_position), ScrambleByte(first_position + 1)};
  for (size_t i = 0; i < count; ++i) bytes[i] ^= keys[i & 1];
}

bool IsScrambledResourceName(std::string_view name) {
  return name.find(".xml") != std::string_view::npos || name.find(".txt") != std::string_view::npos ||
         name.find(".inc") != std::string_view::npos;
}

std::string MakeArchiveKey(std::string_view name) {
  std::string key(name);
  for (char& ch : key) ch = static_cast<char>(UpperCp1252(static_cast<uint8_t>(ch)));
  return key;
}

bool CSMResourceArchive::Open(std::string_view path) {
  return Open(platform::Use<platform::Files>().OpenRead(path));
}

bool CSMResourceArchive::Open(std::unique_ptr<platform::FileReader> file) {
  Close();
  if (!file) return false;
  uint8_t header[4];
  uint64_t file_size = file->Size();
  if (file->Read(header, 4) != 4) return false;
  uint32_t index_offset =
      header[0] | header[1] << 8 | header[2] << 16 | static_cast<uint32_t>(header[3]) << 24;
  if (index_offset > file_size || !file->Seek(index_offset)) return false;
  // ReadIndex works on `file_` and `index_offset_`, so both are set before it runs, and a failure
  // from here on has to go through Close.
  file_ = std::move(file);
  index_offset_ = index_offset;
  bool read = false;
  try {
    read = index_offset >= 4 && index_offset <= kMaxArchiveSize && ReadIndex(file_size);
  } catch (const std::bad_alloc&) {
    // An index too large to hold is a broken archive like any other.
    read = false;
  }
  if (!read) {
    Close();
    return false;
  }
  return true;
}

// Entry pointers handed out by Find die here, and also on a new Open, which closes first even if
// it then fails.
void CSMResourceArchive::Close() {
  file_.reset();
  index_offset_ = 0;
  entries_.clear();
  entries_.shrink_to_fit();
  by_key_.clear();
  by_key_.shrink_to_fit();
}

// Walks the index as a two-state machine, name then offset, whose state lives outside the chunk
// loop so that an entry may straddle two chunks. Sizes are not stored: with offsets 4 and 10 and
// the index at 25, the members are 6 and 15 bytes long.
bool CSMResourceArchive::ReadIndex(uint64_t file_size) {
  // The entry being read, and the one before it, whose size the next offset
  // gives.
  std::string name;
  bool name_too_long = false;
  bool in_offset = false;
  int offset_bytes = 0;
  uint32_t offset = 0;
  bool have_previous = false;
  CSMResourceArchiveEntry previous;
  bool previous_named = false;

  auto keep_previous = [&](uint32_t end) {
    previous.size = end - previous.offset;
    // An entry without a usable name has done its work once its offset has bounded the one before
    // it; it is dropped and does not count towards the limit.
    if (!previous_named) return true;
    if (entries_.size() == kMaxArchiveEntries) return false;
    entries_.push_back(std::move(previous));
    return true;
  };

  std::vector<uint8_t> chunk(kIndexChunk);
  uint64_t remaining = file_size - index_offset_;
  while (remaining > 0) {
    size_t want = remaining < chunk.size() ? static_cast<size_t>(remaining) : chunk.size();
    size_t got = file_->Read(chunk.data(), want);
    if (got == 0) break;
    remaining -= got;
    for (size_t i = 0; i < got; ++i) {
      if (!in_offset) {
        // The name's bytes up to its zero (or the chunk's end) at once.
        const auto* zero = static_cast<const uint8_t*>(std::memchr(chunk.data() + i, 0, got - i));
        const size_t end = zero != nullptr ? static_cast<size_t>(zero - chunk.data()) : got;
        const size_t have = name.size();
        // Once 259 bytes are held, `take` is 0: the rest of an overlong name is skipped but still
        // consumed, so the parser stays in step with the entries that follow.
        const size_t take = std::min(end - i, kMaxArchiveNameLength - have);
        if (take < end - i) name_too_long = true;
        name.resize(have + take);
        for (size_t k = 0; k < take; ++k) {
          // The key follows the position in the name, not in the chunk, so a name continued from
          // the last chunk keeps its parity.
          name[have + k] = static_cast<char>(chunk[i + k] ^ ScrambleByte(have + k));
        }
        // The loop's own increment then steps over the zero. Without a zero, `end` equals `got`,
        // the chunk is done and the name goes on in the next one.
        i = end;
        if (zero != nullptr) {
          in_offset = true;
          offset_bytes = 0;
          offset = 0;
        }
        continue;
      }
      const uint8_t byte = chunk[i];
      offset |= static_cast<uint32_t>(byte) << (8 * offset_bytes);
      if (++offset_bytes < 4) continue;
      // A whole entry: its offset must lie between the header and the index
      // and must not go back, or the sizes would be garbage.
      if (offset < 4 || offset > index_offset_ || (have_previous && offset < previous.offset)) return false;
      if (have_previous && !keep_previous(offset)) return false;
      previous = CSMResourceArchiveEntry{std::move(name), offset, 0};
      previous_named = !previous.name.empty() && !name_too_long;
      have_previous = true;
      // A moved-from string has no specified content, so it is cleared before the next name is
      // gathered.
      name.clear();
      name_too_long = false;
      in_offset = false;
    }
  }
  if (remaining > 0) return false;  // the file did not deliver its index
  // A trailing entry without its four offset bytes is ignored.
  if (have_previous && !keep_previous(index_offset_)) return false;
  // The key order; of equal keys the later entry stands.
  by_key_.resize(entries_.size());
  for (size_t i = 0; i < entries_.size(); ++i) by_key_[i] = static_cast<uint32_t>(i);
  auto key_less = [&](uint32_t a, uint32_t b) {
    return CompareTextNoCase(entries_[a].name, entries_[b].name) < 0;
  };
  // Our packer writes the members in key order already.
  if (!std::is_sorted(by_key_.begin(), by_key_.end(), key_less)) {
    // The sort must be stable: equal keys then stay in index order, so the last of a run is the
    // later entry.
    std::stable_sort(by_key_.begin(), by_key_.end(), key_less);
  }
  auto same_key = [&](uint32_t a, uint32_t b) { return CompareTextNoCase(entries_[a].name, entries_[b].name) == 0; };
  size_t kept = 0;
  for (size_t i = 0; i < by_key_.size(); ++i) {
    // An entry is passed over when its successor has the same key. If positions 0 and 1 share a
    // key and 2 differs, 1 and 2 remain. `kept` never passes `i`, so compacting in place is sound.
    if (i + 1 < by_key_.size() && same_key(by_key_[i], by_key_[i + 1])) continue;
    by_key_[kept++] = by_key_[i];
  }
  by_key_.resize(kept);
  return true;
}

const CSMResourceArchiveEntry* CSMResourceArchive::Find(std::string_view key) const {
  // The search must compare exactly as the sort in ReadIndex does, or the binary search could miss
  // entries.
  auto found = std::lower_bound(by_key_.begin(), by_key_.end(), key, [&](uint32_t entry, std::string_view wanted) {
    return CompareTextNoCase(entries_[entry].name, wanted) < 0;
  });
  if (found == by_key_.end() || CompareTextNoCase(entries_[*found].name, key) != 0) return nullptr;
  return &entries_[*found];
}

std::unique_ptr<uint8_t[]> CSMResourceArchive::ReadMember(const CSMResourceArchiveEntry& entry,
                                                          bool descramble) {
  if (!file_) return nullptr;
  std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[static_cast<size_t>(entry.size) + 2]);
  if (!bytes) return nullptr;
  if (!file_->Seek(entry.offset) || file_->Read(bytes.get(), entry.size) != entry.size) return nullptr;
  if (descramble) ScrambleArchiveBytes(bytes.get(), entry.size);
  // The two zeros lie beyond `entry.size` and are written after descrambling, so they stay plain.
  bytes[entry.size] = 0;
  bytes[entry.size + 1] = 0;
  return bytes;
}

bool CheckArchiveMemberName(std::string_view name, std::string* error) {
  if (name.empty() || name[0] != '\\') {
    *error = "member name must begin with a backslash: \"" + std::string(name) + "\"";
    return false;
  }
  if (name.size() > kMaxArchiveNameLength) {
    *error = "member name longer than " + std::to_string(kMaxArchiveNameLength) + " bytes: \"" +
             std::string(name) + "\"";
    return false;
  }
  for (char ch : name) {
    // The cast keeps bytes from 0x80 up out of this test where char is signed. A control character
    // could equal the scramble byte at its position, become 0 and end the stored name early.
    if (static_cast<uint8_t>(ch) < 0x20 || ch == 0x7F) {
      *error = "member name holds a control character: \"" + std::string(name) + "\"";
      return false;
    }
  }
  return true;
}

bool WriteResourceArchive(platform::Files& files, const std::vector<CSMResourceArchiveSource>& members,
                          std::string_view archive_path, std::string* error) {
  // Check every name and measure every source before anything is written.
  std::set<std::string> keys;
  std::vector<uint32_t> sizes;
  uint64_t index_offset = 4;
  uint64_t index_size = 0;
  for (const CSMResourceArchiveSource& member : members) {
    if (!CheckArchiveMemberName(member.name, error)) return false;
    // Reading keeps just one entry per key, so a second member with the same key would be
    // unreachable.
    if (!keys.insert(MakeArchiveKey(member.name)).second) {
      *error = "two files have the same name apart from letter case: \"" + member.name + "\"";
      return false;
    }
    std::unique_ptr<platform::FileReader> source = files.OpenRead(member.source_path);
    if (!source) {
      *error = "cannot read " + member.source_path;
      return false;
    }
    uint64_t size = source->Size();
    index_offset += size;
    // Besides the name, an entry takes one zero and four offset bytes: a 6-byte name costs 11.
    index_size += member.name.size() + 5;
    if (index_offset + index_size > kMaxArchiveSize) {
      *error = "the archive would reach 2 GiB, more than the format holds";
      return false;
    }
    sizes.push_back(static_cast<uint32_t>(size));
  }

  std::unique_ptr<platform::FileWriter> out = files.OpenWrite(archive_path);
  if (!out) {
    *error = "cannot create " + std::string(archive_path);
    return false;
  }
  std::vector<uint8_t> index;
  // The header goes out first, with the total from the first pass: members of 3 and 5 bytes start
  // at 4 and 7 and put the index at 12. The second pass must therefore find each source at its
  // measured size.
  PutU32(&index, static_cast<uint32_t>(index_offset));
  if (!out->Write(index.data(), index.size())) {
    *error = "cannot write " + std::string(archive_path);
    return false;
  }
  // The buffer held the header until now; from here it gathers the index while the members are
  // copied.
  index.clear();

  std::vector<uint8_t> chunk(kCopyChunk);
  uint32_t offset = 4;
  for (size_t m = 0; m < members.size(); ++m) {
    const CSMResourceArchiveSource& member = members[m];
    std::unique_ptr<platform::FileReader> source = files.OpenRead(member.source_path);
    if (!source || source->Size() != sizes[m]) {
      *error = member.source_path + " changed while the archive was written";
      return false;
    }
    bool scramble = IsScrambledResourceName(member.name);
    uint32_t done = 0;
    while (done < sizes[m]) {
      size_t want = std::min<size_t>(chunk.size(), sizes[m] - done);
      if (source->Read(chunk.data(), want) != want) {
        *error = "cannot read " + member.source_path;
        return false;
      }
      // `done` is the chunk's position in its member, so the key pattern runs on across chunks.
      if (scramble) ScrambleArchiveBytes(chunk.data(), want, done);
      if (!out->Write(chunk.data(), want)) {
        *error = "cannot write " + std::string(archive_path);
        return false;
      }
      done += static_cast<uint32_t>(want);
    }
    size_t name_start = index.size();
    index.insert(index.end(), member.name.begin(), member.name.end());
    // The pointer is taken after the insert, which may move the buffer. Just the name is
    // scrambled, counted from its own first byte; the zero and the offset are appended afterwards
    // and stay plain.
    ScrambleArchiveBytes(index.data() + name_start, member.name.size());
    index.push_back(0);
    PutU32(&index, offset);
    offset += sizes[m];
  }
  // Commit comes last, once the index is written, so the early returns above leave the old archive
  // in place.
  if (!out->Write(index.data(), index.size()) || !out->Commit()) {
    *error = "cannot write " + std::string(archive_path);
    return false;
  }
  return true;
}
