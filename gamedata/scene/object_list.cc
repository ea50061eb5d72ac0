/*
 * Unlinks or deletes a scene's objects; the list owns what it holds, so a removed object needs
 * another owner.
 */
#include "gamedata/scene/object_list.h"

#include <algorithm>

CGameObjectList::~CGameObjectList() {
  Clear(true);
}

void CGameObjectList::Remove(const CGameBaseObject* object) {
  auto it = std::find(nodes_.begin(), nodes_.end(), object);
  if (it != nodes_.end()) nodes_.erase(it);
}

void CGameObjectList::Clear(bool delete_objects) {
  if (delete_objects) {
    for (CGameBaseObject* object : nodes_) delete object;
  }
  nodes_.clear();
}
