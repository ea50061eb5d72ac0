#include "gamedata/app/base_app.h"

#include "gamedata/resource_name_table.h"
#include "gamedata/scene/scene_documents.h"
#include "runtime/core/registry.h"
#include "runtime/resources/resource_names.h"
#include "ui/content/global_documents.h"
#include "ui/layers/screen.h"
#include "ui/splash/splash_screen.h"

namespace {

// Where the splash chain ends until the main menu exists: a screen with
// nothing on it.
class CEmptyScreen : public CSMScreen {
 public:
  void CreateLayers() override {}
};

}  // namespace

CBaseApp::CBaseApp() {
  SetResourceNameTableFiller(&FillResourceNameTable);
  InstallLayerFiles();
  RegisterSceneDocuments();
}

CSMScreenBase* CBaseApp::CreateFirstScreen() {
  return new CSplashScreen(2);
}

void CBaseApp::ShowMainScreen() {
  GetScreenManager().ChangeScreen(new CEmptyScreen);
}

bool QuitGame() {
  return TheApp.Quit();
}

CSMString GetPartnerURL() {
  return ReadRegistryString(RegistryRoot::kLocalMachine, nullptr, "PartnerURL");
}
