#include "gamedata/app/game_documents.h"

#include "gamedata/scene/scene_documents.h"

// Every document of the game is scene data, whose part of the game keeps
// the table of roots.
CSMXMLBase* CreateGameXMLObject(const char* root_name) {
  return CreateSceneDocument(root_name);
}

void RegisterGameDocuments() {
  RegisterSceneDocuments();
}
