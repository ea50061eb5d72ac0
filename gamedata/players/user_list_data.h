// The players of this computer, in the order they were made, with the id of
// the current one: the program's `UserList`, kept in "list.usr" in the user
// data folder beside the players' own files. A list that is missing or
// damaged is rebuilt from the player files that are there.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/core/archive.h"
#include "runtime/core/string.h"

struct UserListEntry {
  // 0..32767: it names the player's file.
  int32_t PlayerId = 0;
  // Copied into the player's CUserData::ListValue; 0 for new players.
  int32_t ListValue = 0;
  CSMString Name;
};

class CUserListData : public CSMSerializable {
 public:
  CUserListData() = default;
  ~CUserListData() override = default;
  CUserListData(CUserListData&&) = default;
  CUserListData& operator=(CUserListData&&) = default;

  // "list.usr" in the stream's mode; a load appends the stored entries and
  // ends with the stream's valid flag telling whether the check value
  // matched.
  void Serialize(CSMArchive& archive) override;
  // Takes the list from `archive` in place of this one only when the whole
  // file is valid (magic, version, check value, ids 0..32767); otherwise
  // nothing changes. The loader and the fuzzer share it.
  bool ReadValidList(CSMArchive& archive);

  // Reads "list.usr". False when it is missing or damaged: a damaged file is
  // then set aside as ".bad" and the list rebuilt from the player files (it
  // is written by the next Save).
  bool Load();
  // The list made anew from the valid player files of the folder, in the
  // order of their names; the first becomes current. A player file that
  // fails its check is set aside with the player's scene saves.
  void Rebuild();
  // Writes "list.usr"; false (and the old file kept) when it cannot be
  // written.
  bool Save();
  // Writes the list again when its last save failed (a player made then
  // would otherwise be a file the list never names); true when the file
  // holds the list.
  bool SaveIfUnsaved();

  // Adds a player with list value 0 under the smallest id that no entry has
  // and no player file uses (a file left behind keeps its progress to
  // itself); -1 when every id is taken. The caller saves the list.
  int32_t AddPlayer(const CSMString& name);
  // Removes the first entry with that id.
  void RemovePlayer(int32_t id);
  // The current id when an entry has it; otherwise it becomes -1.
  int32_t GetCurrentPlayerId();
  // The position of the current player's entry, or -1.
  int32_t GetCurrentPlayerIndex() const;
  // The first entry becomes current (-1 for an empty list); answers its id.
  int32_t SelectFirstPlayer();
  // Whether an entry has the name, letter case aside.
  bool NameExists(const CSMString& name) const;
  // The entry with that id, or null.
  const UserListEntry* FindPlayer(int32_t id) const;

  // The player whose file CurrentUser holds; -1 for none.
  int32_t CurrentPlayerId = 0;
  std::vector<std::unique_ptr<UserListEntry>> Entries;

 private:
  bool IsStorable() const;

  // Of the last file read or written.
  int32_t magic_ = 0;
  int32_t version_ = 0;
  bool unsaved_ = false;  // the last save failed
};

// The program's player list, defined with its other static objects.
extern CUserListData UserList;

// The name of the player of `UserList` with that id; "Player 1" when there
// is none.
CSMString GetPlayerName(int32_t id);
// The list value of that player; 0 when there is none.
int32_t GetPlayerValue(int32_t id);
// The player id a file name stands for: decimal digits alone (as the id is
// written, no leading zeros), 0..32767, then ".usr"; -1 for any other name.
int32_t PlayerIdFromFileName(std::string_view name);
