// Fuzzes reading the player list "list.usr": any bytes must read without a
// crash, an endless loop or a huge allocation; a list taken as valid holds
// only ids that name player files.
#include <cstddef>
#include <cstdint>

#include "gamedata/players/user_data.h"
#include "gamedata/players/user_list_data.h"
#include "runtime/core/archive.h"

CUserData CurrentUser;
CUserListData UserList;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  CSMArchive archive;
  archive.OpenMemory(data, static_cast<int>(size));
  CUserListData list;
  if (!list.ReadValidList(archive)) {
    if (!list.Entries.empty()) __builtin_trap();  // nothing of a refused list is taken
    return 0;
  }
  for (const auto& entry : list.Entries) {
    if (entry->PlayerId < 0 || entry->PlayerId > 32767) __builtin_trap();
  }
  if (list.GetCurrentPlayerId() != -1 && list.GetCurrentPlayerIndex() < 0) __builtin_trap();
  return 0;
}
