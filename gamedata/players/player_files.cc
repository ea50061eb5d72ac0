/*
 * Builds the full paths and wildcard patterns of the players' files, and deletes the matching
 * files or renames them to ".bad" names. The folder search gives back bare file names, so the
 * functions that work on its results put the folder in front again before they touch a file. No
 * state is kept here: the user data folder is asked for anew on each call that needs it.
 */
#include "gamedata/players/player_files.h"

#include <string>
#include <vector>

#include "gamedata/app/user_data_folder.h"
#include "platform/files.h"
#include "platform/service.h"

namespace {

// More set-aside copies of one file than any player makes.
constexpr int kMaxSetAsideCopies = 1000;

std::vector<std::string> FindMatchingFiles(const CSMString& folder, const CSMString& pattern) {
  return platform::Use<platform::Files>().FindFiles((folder + pattern).view());
}

}  // namespace

CSMString GetUserListPath() {
  return GetUserDataFolder() + "list.usr";
}

CSMString GetUserFilePath(int32_t id) {
  CSMString name;
  name.Format("%d.usr", id);
  return GetUserDataFolder() + name;
}

CSMString GetUserFilePattern() {
  return GetUserDataFolder() + "*.usr";
}

// The underscore keeps the players apart: for id 3 the pattern matches "3_2.sav" but not
// "31_2.sav".
CSMString GetUserSavePattern(int32_t id) {
  CSMString pattern;
  pattern.Format("%d_*.sav", id);
  return pattern;
}

CSMString GetSaveFilePath(int32_t id, int32_t scene) {
  CSMString name;
  name.Format("%d_%d.sav", id, scene);
  return GetUserDataFolder() + name;
}

void DeleteMatchingFiles(const CSMString& folder, const CSMString& pattern) {
  platform::Files& files = platform::Use<platform::Files>();
  // The names are all gathered before the first deletion, so removing files cannot disturb the
  // search.
  for (const std::string& name : FindMatchingFiles(folder, pattern)) files.Delete((folder + name.c_str()).view());
}

void RemoveLeftoverTemporaryFiles() {
  for (const char* pattern : {"*.usr.tmp-*", "*.sav.tmp-*"}) DeleteMatchingFiles(GetUserDataFolder(), pattern);
}

bool SetAsideFile(const CSMString& path) {
  platform::Files& files = platform::Use<platform::Files>();
  if (!files.Exists(path.view())) return false;
  for (int copy = 1; copy <= kMaxSetAsideCopies; ++copy) {
    CSMString target = path;
    if (copy == 1) {
      target += ".bad";
    } else {
      CSMString suffix;
      suffix.Format(".%d.bad", copy);
      target += suffix;
    }
    if (files.Rename(path.view(), target.view())) return true;
    // A target that exists means the name is taken, and the next number is tried. Without one, the
    // name was not the obstacle and further numbers would not help.
    if (!files.Exists(target.view())) return false;  // the rename itself failed
  }
  return false;
}

void SetAsideMatchingFiles(const CSMString& folder, const CSMString& pattern) {
  for (const std::string& name : FindMatchingFiles(folder, pattern)) SetAsideFile(folder + name.c_str());
}

void SetAsidePlayerFiles(int32_t id) {
  SetAsideFile(GetUserFilePath(id));
  SetAsideMatchingFiles(GetUserDataFolder(), GetUserSavePattern(id));
}
