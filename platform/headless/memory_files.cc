/*
 * Keeps a small file system in a map from normalized path to bytes, plus a set of folders made on
 * purpose. Public calls normalize their path first, then FindKey matches it without regard to
 * letter case. Writers gather bytes privately and put them in the map on Commit, so readers opened
 * before that find the old content.
 */
#include "platform/headless/memory_files.h"

#include <algorithm>
#include <cstring>

namespace platform {

bool MemoryFileReader::Seek(uint64_t offset) {
  // Seeking to the very end is allowed. Keeping the position within the size also keeps the
  // subtraction in Read from wrapping.
  if (offset > bytes_.size()) return false;
  position_ = static_cast<size_t>(offset);
  return true;
}

size_t MemoryFileReader::Read(void* buffer, size_t size) {
  size_t count = std::min(size, bytes_.size() - position_);
  if (count > 0) std::memcpy(buffer, bytes_.data() + position_, count);
  position_ += count;
  return count;
}

// Dropping a writer without Commit leaves the stored file as it was. The writer points back at its
// MemoryFiles, which must outlive it.
class MemoryFileWriter : public FileWriter {
 public:
  MemoryFileWriter(MemoryFiles* files, std::string key) : files_(files), key_(std::move(key)) {}
  bool Write(const void* data, size_t size) override {
    if (committed_) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    pending_.insert(pending_.end(), bytes, bytes + size);
    return true;
  }
  bool Commit() override {
    // A commit refused by fail_writes_ keeps the pending bytes, so it can be tried again.
    if (committed_ || files_->fail_writes_) return false;
    files_->files_[key_] = std::move(pending_);
    committed_ = true;
    return true;
  }

 private:
  MemoryFiles* files_;
  std::string key_;
  std::vector<uint8_t> pending_;
  bool committed_ = false;
};

// Backslashes become slashes, runs of slashes shrink to one and a trailing slash goes:
// Data\Save//a.txt/ becomes Data/Save/a.txt. A lone "/" stays, letter case is kept, and "." or
// ".." are not resolved.
std::string MemoryFiles::Normalize(std::string_view path) {
  std::string out;
  for (char ch : path) {
    if (ch == '\\') ch = '/';
    if (ch == '/' && !out.empty() && out.back() == '/') continue;
    out += ch;
  }
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

// The exact spelling wins, then the first match in map order. The result points at the map's own
// key and dies when that entry is erased.
const std::string* MemoryFiles::FindKey(const std::string& normal) const {
  auto exact = files_.find(normal);
  if (exact != files_.end()) return &exact->first;
  for (const auto& [key, bytes] : files_) {
    if (EqualsFileNameNoCase(key, normal)) return &key;
  }
  return nullptr;
}

bool MemoryFiles::FolderExists(const std::string& normal) const {
  if (normal.empty() || normal == "/") return true;
  for (const std::string& folder : folders_) {
    if (EqualsFileNameNoCase(folder, normal)) return true;
  }
  for (const auto& [key, bytes] : files_) {
    // A file implies its parent folders. The slash must sit right after the name: "data/a.txt"
    // makes "data" exist, but "database/a.txt" does not.
    if (key.size() > normal.size() && key[normal.size()] == '/' &&
        EqualsFileNameNoCase(std::string_view(key).substr(0, normal.size()), normal)) {
      return true;
    }
  }
  return false;
}

std::unique_ptr<FileReader> MemoryFiles::OpenRead(std::string_view path) {
  const std::string* key = FindKey(Normalize(path));
  if (key == nullptr) return nullptr;
  ++open_reads_;
  return std::make_unique<MemoryFileReader>(files_.at(*key));
}

std::unique_ptr<FileWriter> MemoryFiles::OpenWrite(std::string_view path) {
  std::string normal = Normalize(path);
  size_t slash = normal.rfind('/');
  std::string folder = slash == std::string::npos ? "" : normal.substr(0, slash);
  if (normal.empty() || !FolderExists(folder) || FolderExists(normal)) return nullptr;
  const std::string* key = FindKey(normal);
  // An existing file keeps its stored spelling, so writing SAVE.TXT over Save.txt makes no second
  // entry.
  return std::make_unique<MemoryFileWriter>(this, key ? *key : normal);
}

std::unique_ptr<FileWriter> MemoryFiles::OpenWriteOwnerOnly(std::string_view path) {
  return OpenWrite(path);
}

bool MemoryFiles::Exists(std::string_view path) {
  std::string normal = Normalize(path);
  return FindKey(normal) != nullptr || FolderExists(normal);
}

bool MemoryFiles::IsFolder(std::string_view path) {
  std::string normal = Normalize(path);
  return FindKey(normal) == nullptr && FolderExists(normal);
}

bool MemoryFiles::Delete(std::string_view path) {
  const std::string* key = FindKey(Normalize(path));
  if (key == nullptr) return false;
  files_.erase(*key);
  return true;
}

bool MemoryFiles::Rename(std::string_view from, std::string_view to) {
  const std::string* key = FindKey(Normalize(from));
  std::string target = Normalize(to);
  size_t slash = target.rfind('/');
  // Only files can be renamed, an existing target is never replaced, and the target's folder must
  // exist.
  if (key == nullptr || Exists(target) || !FolderExists(slash == std::string::npos ? "" : target.substr(0, slash)))
    return false;
  // The bytes are moved out first because the erase destroys both them and the key.
  std::vector<uint8_t> bytes = std::move(files_.at(*key));
  files_.erase(*key);
  files_[target] = std::move(bytes);
  return true;
}

bool MemoryFiles::CreateFolder(std::string_view path) {
  std::string normal = Normalize(path);
  // A file of that name blocks the folder, while a folder that already exists counts as success.
  // Parents are not created.
  if (FindKey(normal) != nullptr) return false;
  size_t slash = normal.rfind('/');
  if (!FolderExists(slash == std::string::npos ? "" : normal.substr(0, slash))) return false;
  folders_.insert(normal);
  return true;
}

std::vector<std::string> MemoryFiles::FindFiles(std::string_view pattern) {
  std::string normal = Normalize(pattern);
  size_t slash = normal.rfind('/');
  std::string folder = slash == std::string::npos ? "" : normal.substr(0, slash);
  std::string name_pattern = slash == std::string::npos ? normal : normal.substr(slash + 1);
  std::vector<std::string> names;
  for (const auto& [key, bytes] : files_) {
    size_t key_slash = key.rfind('/');
    std::string_view key_folder =
        key_slash == std::string::npos ? "" : std::string_view(key).substr(0, key_slash);
    std::string_view name =
        key_slash == std::string::npos ? key : std::string_view(key).substr(key_slash + 1);
    // The whole folder part must match, so files in subfolders are left out; wildcards work in the
    // last part only. The names returned carry no folder.
    if (EqualsFileNameNoCase(key_folder, folder) && MatchFilePattern(name_pattern, name))
      names.emplace_back(name);
  }
  // Map order is by full path, so folders spelled in different case can mix the names up: Save/b
  // comes before save/a.
  std::sort(names.begin(), names.end());
  return names;
}

// Unlike OpenWrite, this does not ask for the folder to exist; the stored file itself brings it
// into being.
void MemoryFiles::SetFile(std::string_view path, std::vector<uint8_t> bytes) {
  std::string normal = Normalize(path);
  const std::string* key = FindKey(normal);
  files_[key ? *key : normal] = std::move(bytes);
}

void MemoryFiles::SetFile(std::string_view path, std::string_view text) {
  SetFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

const std::vector<uint8_t>* MemoryFiles::GetFile(std::string_view path) const {
  const std::string* key = FindKey(Normalize(path));
  return key ? &files_.at(*key) : nullptr;
}

}  // namespace platform
