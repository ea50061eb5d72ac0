// Fuzzes reading a player file: any bytes must read without a crash, an
// endless loop or a huge allocation; a record taken as valid holds only
// indexes inside their tables and can be written back.
#include <cstddef>
#include <cstdint>

#include "gamedata/players/user_data.h"
#include "gamedata/players/user_list_data.h"
#include "platform/headless/memory_files.h"
#include "platform/service.h"
#include "runtime/core/app_globals.h"
#include "runtime/core/archive.h"

CUserData CurrentUser;
CUserListData UserList;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  static platform::MemoryFiles files;
  static platform::ScopedService<platform::Files> install(&files);
  ProductKeyName = "Zandric";
  SharedFolder = "\\players\\";
  files.CreateFolder("\\players");

  // The stored id, so that well-checked inputs reach the range checks.
  int32_t id = size >= 5 ? static_cast<int16_t>((data[3] << 8) | data[4]) : 0;
  CSMArchive archive;
  archive.OpenMemory(data, static_cast<int>(size));
  CUserData player;
  if (!player.ReadValidRecord(archive, id)) return 0;
  if (!player.IsValid() || player.PlayerId != id) __builtin_trap();
  if (player.Progress.Working.InProgressPotion != player.Progress.Saved.InProgressPotion) __builtin_trap();
  if (id >= 0) {
    CUserData reread;
    if (!player.Save() || !reread.Load(id)) __builtin_trap();
  }
  return 0;
}
