/*
 * Ties root element names to functions that make empty documents, through one table used in two
 * ways. RegisterSceneDocuments hands each row to the engine's registry, while CreateSceneDocument
 * searches the rows itself and passes the new object to its caller. A row added to the table
 * therefore reaches both.
 */
#include "gamedata/scene/scene_documents.h"

#include "gamedata/scene/adventure_text.h"
#include "gamedata/scene/scene_visits.h"
#include "gamedata/scene/zandric_scene.h"

namespace {

CSMXMLBase* MakeScene() {
  return new CXMLZandricScene;
}
CSMXMLBase* MakeSceneVisits() {
  return new CXMLSceneVisits;
}
CSMXMLBase* MakeAdventureText() {
  return new CXMLAdventureText;
}

struct GameRoot {
  const char* name;
  XMLContentFactory factory;
};

constexpr GameRoot kGameRoots[] = {
    {"Adventure", &MakeScene},
    {"SceneVisits", &MakeSceneVisits},
    {"AdventureText", &MakeAdventureText},
};

}  // namespace

void RegisterSceneDocuments() {
  for (const GameRoot& root : kGameRoots) RegisterXMLContent(root.name, root.factory);
}

CSMXMLBase* CreateSceneDocument(const char* root_name) {
  if (root_name == nullptr) return nullptr;
  for (const GameRoot& root : kGameRoots) {
    if (EqualsNoCase(root_name, root.name)) return root.factory();
  }
  return nullptr;
}
