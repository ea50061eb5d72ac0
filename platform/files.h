// Files of the engine. Inside the engine a path keeps its Windows form
// (`AppFolder` + "Data\Global.xml": backslashes, any letter case); the Files
// service maps it to a host file at the boundary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A file open for reading.
class FileReader {
 public:
  virtual ~FileReader() = default;
  virtual uint64_t Size() = 0;
  // Moves the read position; false when the offset lies past the end.
  virtual bool Seek(uint64_t offset) = 0;
  // Reads up to `size` bytes at the position and moves past them; answers
  // how many arrived (fewer at the end of the file, 0 on an error).
  virtual size_t Read(void* buffer, size_t size) = 0;
};

// A file being written. The bytes go to a temporary file beside the target;
// only Commit puts them in place, replacing the old file in one step. A
// writer dropped without a successful Commit leaves the old file untouched.
class FileWriter {
 public:
  virtual ~FileWriter() = default;
  virtual bool Write(const void* data, size_t size) = 0;
  // Flushes, checks what was written and renames it over the target; false
  // (and the old file kept) when any write or this step failed.
  virtual bool Commit() = 0;
};

class Files {
 public:
  virtual ~Files() = default;
  // An existing file for reading, or null.
  virtual std::unique_ptr<FileReader> OpenRead(std::string_view path) = 0;
  // A writer that replaces (or creates) the file; null when the folder does
  // not exist or cannot take a temporary file.
  virtual std::unique_ptr<FileWriter> OpenWrite(std::string_view path) = 0;
  // As OpenWrite, for a file that only its owner may read and write (the
  // players' files), whatever the file it replaces allowed.
  virtual std::unique_ptr<FileWriter> OpenWriteOwnerOnly(std::string_view path) = 0;
  // True for an existing file or folder.
  virtual bool Exists(std::string_view path) = 0;
  virtual bool IsFolder(std::string_view path) = 0;
  // Removes a file; false when there was none or it could not be removed.
  virtual bool Delete(std::string_view path) = 0;
  // Gives a file another name, never replacing a file that has the new name
  // already; false when the file is missing, the name is taken or the rename
  // fails (the file then keeps its name).
  virtual bool Rename(std::string_view from, std::string_view to) = 0;
  // Creates one folder (its parent must exist); true when it exists after.
  virtual bool CreateFolder(std::string_view path) = 0;
  // The names (without folder) of the files in a folder whose names match
  // the last component of `pattern` ("*" any run, "?" one character, letter
  // case ignored), sorted; folders are not listed. "Players\*.usr".
  virtual std::vector<std::string> FindFiles(std::string_view pattern) = 0;

  // The whole file; false (and `out` empty) when it cannot be read.
  bool ReadAll(std::string_view path, std::vector<uint8_t>* out);
  // Replaces the file with `bytes` atomically; false keeps the old file.
  bool WriteAll(std::string_view path, std::span<const uint8_t> bytes);
};

// Wildcard match of a file name, letter case ignored (ASCII).
bool MatchFilePattern(std::string_view pattern, std::string_view name);
// ASCII letter case ignored; file names on the host are UTF-8 or bytes, so
// only ASCII letters are folded.
bool EqualsFileNameNoCase(std::string_view a, std::string_view b);

}  // namespace platform
