/*
 * Writes one line on standard error for each distinct missing data file, remembering the names
 * already written in a process-wide set that can be emptied.
 */
#include "runtime/resources/missing_files.h"

#include <cstdio>
#include <set>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/service.h"
#include "runtime/core/app_globals.h"

namespace {

std::set<std::string>& Reported() {
  static std::set<std::string> reported;
  return reported;
}

}  // namespace

void ReportMissingDataFile(const char* path) {
  if (path == nullptr || path[0] == '\0') return;
  platform::Files* files = platform::Find<platform::Files>();
  if (files != nullptr && files->Exists(path)) return;
  std::string_view shown(path);
  std::string_view folder = AppFolder.view();
  if (!folder.empty() && shown.starts_with(folder)) shown.remove_prefix(folder.size());
  // The folder prefix is already gone here, so a full path and the same path relative to the
  // folder count as one file.
  if (!Reported().emplace(shown).second) return;
  std::fprintf(stderr, "zandric: missing data file %.*s\n", static_cast<int>(shown.size()), shown.data());
}

void ResetMissingDataFiles() {
  Reported().clear();
}
