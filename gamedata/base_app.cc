#include "gamedata/base_app.h"

#include "runtime/registry.h"

bool QuitGame() { return TheApp.Quit(); }

CSMString GetPartnerURL() { return ReadRegistryString(RegistryRoot::kLocalMachine, nullptr, "PartnerURL"); }

CSMString GetUserDataFolder() { return GetSharedFolder(); }
