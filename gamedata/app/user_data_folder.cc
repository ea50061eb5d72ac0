/*
 * Places all player data in the engine's shared folder.
 */
#include "gamedata/app/user_data_folder.h"

#include "runtime/shell/app.h"

CSMString GetUserDataFolder() {
  return GetSharedFolder();
}
