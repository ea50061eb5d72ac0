/*
 * Connects the game to the engine: construction installs the name table, layer files and document
 * roots, then the splash screens lead to the main menu. Player data is loaded through the list
 * first, because the list says which player file belongs in CurrentUser. Saving goes the same way
 * round.
 */
#include "gamedata/app/base_app.h"

#include "gamedata/app/front_end_screens.h"
#include "gamedata/app/game_documents.h"
#include "gamedata/players/player_files.h"
#include "gamedata/players/user_data.h"
#include "gamedata/players/user_list_data.h"
#include "gamedata/resource_name_table.h"
#include "platform/shell.h"
#include "runtime/core/registry.h"
#include "runtime/resources/resource_names.h"
#include "ui/content/global_documents.h"
#include "ui/layers/screen.h"
#include "ui/splash/splash_screen.h"

namespace {

// Where the splash chain ends while there is no main menu: a screen with
// nothing on it.
class CEmptyScreen : public CSMScreen {
 public:
  void CreateLayers() override {}
};

CSMScreenBase* CreateSplashScreen() {
  return new CSplashScreen(2);
}

}  // namespace

CBaseApp::CBaseApp() {
  SetResourceNameTableFiller(&FillResourceNameTable);
  InstallLayerFiles();
  RegisterGameDocuments();
}

CSMScreenBase* CBaseApp::CreateFirstScreen() {
  return CreateSplashScreen();
}

void CBaseApp::ShowMainScreen() {
  ShowMainMenu();
}

void CBaseApp::LoadUserData() {
  RemoveLeftoverTemporaryFiles();
  UserList.Load();
  // An id of -1 means there is no current player, and CurrentUser then stays as it is.
  int32_t id = UserList.GetCurrentPlayerId();
  if (id != -1) CurrentUser.LoadOrCreate(id, GetPlayerName(id), GetPlayerValue(id));
}

void CBaseApp::SaveUserData() {
  UserList.SaveIfUnsaved();
  int32_t id = UserList.GetCurrentPlayerId();
  // The ids must agree, so that a CurrentUser left over from another player is not written at
  // exit.
  if (id != -1 && CurrentUser.PlayerId == id) CurrentUser.Save();
}

void ShowMainMenu() {
  CSMGameApp* app = GetGameApp();
  if (app == nullptr) return;
  CSMScreen* menu = MakeMainMenu();
  // The menu maker may be unset or answer null; the empty screen then takes its place, so the
  // screen manager always gets a screen.
  app->GetScreenManager().ChangeScreen(menu != nullptr ? menu : new CEmptyScreen);
}

bool QuitGame() {
  CSMGameApp* app = GetGameApp();
  return app != nullptr && app->Quit();
}

CSMString GetPartnerURL() {
  CSMString address = ReadRegistryString(RegistryRoot::kLocalMachine, nullptr, "PartnerURL");
  return platform::IsWebAddress(address.view()) ? address : CSMString();
}

CSMString LookupResourceName(int id) {
  // A string_view cannot be built from null, so this relies on GetResourceName answering a text
  // for unknown ids as well.
  return CSMString(std::string_view(GetResourceName(id)));
}
