// The list of a scene's objects. Its order is the drawing order: walks from
// the head to the tail draw and count (the tail is drawn last, so it lies on
// top); walks from the tail to the head hit-test and search for the topmost
// object first. The reader puts every object at the front, so the head is
// the last object of the scene file and the tail the first.
//
// Every walk has an iterator of its own, so walks may nest freely.
#pragma once

#include <list>

#include "gamedata/scene/scene_objects.h"

class CGameObjectList {
 public:
  using Nodes = std::list<CGameBaseObject*>;
  using const_iterator = Nodes::const_iterator;
  using const_reverse_iterator = Nodes::const_reverse_iterator;

  CGameObjectList() = default;
  // Deletes the objects it still holds.
  ~CGameObjectList();
  CGameObjectList(const CGameObjectList&) = delete;
  CGameObjectList& operator=(const CGameObjectList&) = delete;

  void PushFront(CGameBaseObject* object) { nodes_.push_front(object); }
  void PushBack(CGameBaseObject* object) { nodes_.push_back(object); }
  // Unlinks the first node holding the object, from the head; the object is
  // not deleted. Nothing when it is not in the list.
  void Remove(const CGameBaseObject* object);
  // Frees every node and, when asked, deletes every object.
  void Clear(bool delete_objects);

  bool IsEmpty() const { return nodes_.empty(); }
  size_t GetCount() const { return nodes_.size(); }

  // Forward (head to tail) and backward walks.
  const_iterator begin() const { return nodes_.begin(); }
  const_iterator end() const { return nodes_.end(); }
  const_reverse_iterator rbegin() const { return nodes_.rbegin(); }
  const_reverse_iterator rend() const { return nodes_.rend(); }

  // The object nearest the tail (the topmost) of the kind that `pred`
  // accepts; `Object` is the kind's class.
  template <class Object, class Pred>
  Object* FindTopmost(GameObjectKind kind, Pred pred) const {
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
      if ((*it)->GetKind() == kind && pred(*static_cast<Object*>(*it))) return static_cast<Object*>(*it);
    }
    return nullptr;
  }

 private:
  Nodes nodes_;
};

// The position of a walk by kind (CXMLZandricScene::FirstAdventureObject and
// its kin): the node to look at next. Each walk keeps its own.
struct SceneObjectWalk {
  CGameObjectList::const_iterator next;
};
