// The names of the players' files, all in the user data folder: the player
// list "list.usr", one "<id>.usr" per player, and the saves of unfinished
// scenes "<id>_<scene>.sav"; and the two ways such files go away.
#pragma once

#include <cstdint>

#include "runtime/core/string.h"

// Player ids travel in 16 signed bits and name the players' files.
inline constexpr int32_t kMaxPlayerId = 32767;

CSMString GetUserListPath();
CSMString GetUserFilePath(int32_t id);
// "<folder>*.usr": every player file (and the list).
CSMString GetUserFilePattern();
// "<id>_*.sav", to be matched in the user data folder.
CSMString GetUserSavePattern(int32_t id);
// The save of one unfinished scene of a player.
CSMString GetSaveFilePath(int32_t id, int32_t scene);

// Deletes every file of `folder` (ending in a backslash) whose name matches
// the wildcard `pattern`; files that cannot be deleted are skipped.
void DeleteMatchingFiles(const CSMString& folder, const CSMString& pattern);

// Removes the temporary files that a save cut short left beside the players'
// files ("3.usr.tmp-Ab12Cd", "list.usr.tmp-...", "3_2.sav.tmp-..."). Only one
// copy of the game runs for a user, so at start none of them is being written.
void RemoveLeftoverTemporaryFiles();

// Moves a file that failed its check out of the way without losing it: it
// gets the suffix ".bad" ("3.usr.bad"; "3.usr.2.bad" and on when that name
// is taken). False when there was no file or it could not be renamed.
bool SetAsideFile(const CSMString& path);
// SetAsideFile for every file of `folder` whose name matches `pattern`.
void SetAsideMatchingFiles(const CSMString& folder, const CSMString& pattern);
// A player's file that failed its check and the player's scene saves, set
// aside together.
void SetAsidePlayerFiles(int32_t id);
