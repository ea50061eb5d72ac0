/*
 * Reads and writes whole files on top of the virtual OpenRead and OpenWrite, and compares or
 * matches file names with ASCII case folded. ReadAll and WriteAll own the opened file only for the
 * call, so each return closes it.
 */
#include "platform/files.h"

namespace platform {

namespace {

char FoldAscii(char ch) {
  return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch + 32) : ch;
}

}  // namespace

bool Files::ReadAll(std::string_view path, std::vector<uint8_t>* out) {
  out->clear();
  std::unique_ptr<FileReader> file = OpenRead(path);
  if (!file) return false;
  uint64_t size = file->Size();
  if (size > SIZE_MAX / 2) return false;
  out->resize(static_cast<size_t>(size));
  // A short read counts as failure, and the partial bytes are cleared.
  if (size > 0 && file->Read(out->data(), out->size()) != out->size()) {
    out->clear();
    return false;
  }
  return true;
}

bool Files::WriteAll(std::string_view path, std::span<const uint8_t> bytes) {
  std::unique_ptr<FileWriter> file = OpenWrite(path);
  if (!file) return false;
  // Returning before Commit drops the writer and keeps the old file. Empty input skips Write but
  // still commits.
  if (!bytes.empty() && !file->Write(bytes.data(), bytes.size())) return false;
  return file->Commit();
}

bool EqualsFileNameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

bool MatchFilePattern(std::string_view pattern, std::string_view name) {
  // Greedy match with one back-track point for the last '*': linear enough
  // for file names and never recursive.
  size_t p = 0, n = 0;
  size_t star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || FoldAscii(pattern[p]) == FoldAscii(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      // Lets the last '*' take one more character and retries behind it. With "*ab" and "aab", 'b'
      // fails on the second 'a', so matching restarts there and succeeds.
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace platform
