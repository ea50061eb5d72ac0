// Files kept in memory, for tests and fuzzing: the same path rules as the
// Linux files (backslash or slash, letter case ignored when the exact name
// is absent), and writes that can be told to fail.
#pragma once

#include <map>
#include <set>

#include "platform/files.h"

namespace platform {

class MemoryFiles : public Files {
 public:
  std::unique_ptr<FileReader> OpenRead(std::string_view path) override;
  std::unique_ptr<FileWriter> OpenWrite(std::string_view path) override;
  // Memory has no permissions: the same as OpenWrite.
  std::unique_ptr<FileWriter> OpenWriteOwnerOnly(std::string_view path) override;
  bool Exists(std::string_view path) override;
  bool IsFolder(std::string_view path) override;
  bool Delete(std::string_view path) override;
  bool Rename(std::string_view from, std::string_view to) override;
  bool CreateFolder(std::string_view path) override;
  std::vector<std::string> FindFiles(std::string_view pattern) override;

  // Puts a file in place (its folders come with it).
  void SetFile(std::string_view path, std::vector<uint8_t> bytes);
  void SetFile(std::string_view path, std::string_view text);
  // The bytes of a file, or null.
  const std::vector<uint8_t>* GetFile(std::string_view path) const;
  // While set, every Commit fails and leaves the old file.
  void set_fail_writes(bool fail) { fail_writes_ = fail; }
  size_t open_reads() const { return open_reads_; }

 private:
  friend class MemoryFileWriter;
  static std::string Normalize(std::string_view path);
  // The stored key of a file, matched exactly or else without regard to case.
  const std::string* FindKey(const std::string& normal) const;
  bool FolderExists(const std::string& normal) const;

  std::map<std::string, std::vector<uint8_t>> files_;
  std::set<std::string> folders_;
  bool fail_writes_ = false;
  size_t open_reads_ = 0;
};

// A reader over bytes held in memory.
class MemoryFileReader : public FileReader {
 public:
  explicit MemoryFileReader(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  uint64_t Size() override { return bytes_.size(); }
  bool Seek(uint64_t offset) override;
  size_t Read(void* buffer, size_t size) override;

 private:
  std::vector<uint8_t> bytes_;
  size_t position_ = 0;
};

}  // namespace platform
