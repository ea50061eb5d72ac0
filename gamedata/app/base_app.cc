#include "gamedata/app/base_app.h"

#include "gamedata/resource_name_table.h"
#include "gamedata/scene/scene_documents.h"
#include "runtime/core/registry.h"
#include "runtime/resources/resource_names.h"
#include "ui/content/global_documents.h"

CBaseApp::CBaseApp() {
  SetResourceNameTableFiller(&FillResourceNameTable);
  InstallLayerFiles();
  RegisterSceneDocuments();
}

bool QuitGame() {
  return TheApp.Quit();
}

CSMString GetPartnerURL() {
  return ReadRegistryString(RegistryRoot::kLocalMachine, nullptr, "PartnerURL");
}
