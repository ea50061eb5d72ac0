/*
 * Registers the resource-name filler on construction and passes quitting, the partner address and
 * the data folder on to the engine.
 */
#include "gamedata/base_app.h"

#include "gamedata/resource_name_table.h"
#include "runtime/registry.h"
#include "runtime/resource_names.h"

CBaseApp::CBaseApp() {
  SetResourceNameTableFiller(&FillResourceNameTable);
}

bool QuitGame() {
  return TheApp.Quit();
}

CSMString GetPartnerURL() {
  return ReadRegistryString(RegistryRoot::kLocalMachine, nullptr, "PartnerURL");
}

CSMString GetUserDataFolder() {
  return GetSharedFolder();
}
