// Setting up a scene's objects for an activity of the current visit: which
// hidden objects are present and which are asked for, which adventure items
// stay in the picture during a search, whether the bonus item is there; for
// a hidden-object search, the choice of the find list, recorded in the
// player so that later visits ask for other objects.
#include <algorithm>
#include <set>
#include <vector>

#include "gamedata/players/user_data.h"
#include "gamedata/scene/scene_visits.h"
#include "gamedata/scene/zandric_scene.h"
#include "platform/numbers.h"
#include "runtime/resources/resource_manager.h"

namespace {

bool Contains(const std::vector<int32_t>& ids, int32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The classic shuffle on the engine's random numbers: each position from the
// second on swaps with a random one at or before it.
template <class T>
void Shuffle(std::vector<T>& items) {
  for (size_t i = 1; i < items.size(); ++i) std::swap(items[i], items[platform::Rand() % (i + 1)]);
}

bool HasRecord(int32_t scene, int32_t visit) {
  return story::IsScene(scene) && visit >= 0 && visit < story::kRecordedVisits;
}

// Puts a chosen object on the find list: a group's leader brings its pieces,
// which become active with it; any other object stands alone.
void TakeForFindList(const CXMLZandricScene& scene, CCollectionObject* object,
                     std::vector<CGameBaseObject*>& list) {
  if (object->group_ == 1) {
    scene.LinkGroupMembers(object, true);
  } else {
    object->next_in_group_ = nullptr;
  }
  object->active_ = true;
  list.push_back(object);
}

}  // namespace

void CXMLZandricScene::ResetVisitObjects() {
  SceneObjectWalk walk;
  for (CCollectionObject* object = FirstCollectionObject(walk); object; object = NextCollectionObject(walk)) {
    object->visible_ = !object->HasDisplayName() || object->active_visit_ == CurrentVisitIndex || object->keep_;
    object->active_ = false;
  }

  CActivityBase* activity = CurrentUser.GetCurrentActivity();
  if (activity != nullptr && activity->GetKind() != kAdventureActivity) {
    // A search shows only the adventure items its activity names; an
    // adventure keeps the states its script gave them.
    std::vector<int32_t> shown;
    for (const CSMString& name : static_cast<CActivityCollection*>(activity)->visible_adventure_items_)
      shown.push_back(CSMResourceManager::GetResourceId(name.view()));
    for (CAdventureObject* object = FirstAdventureObject(walk); object; object = NextAdventureObject(walk))
      object->state_ = Contains(shown, object->id_) ? kStateVisible : kStateNotInScene;
  }

  if (CurrentActivityIndex == 0) {
    for (CBonusObject* bonus = FirstBonusObject(walk); bonus; bonus = NextBonusObject(walk)) bonus->visible_ = false;
  }
}

int CXMLZandricScene::SelectVisitObjects(int32_t scene, int32_t visit, const std::vector<int32_t>& required,
                                         const std::vector<int32_t>& excluded,
                                         std::array<CGameBaseObject*, kFindListSize>& out) {
  ResetVisitObjects();

  // Objects this player was never asked for, in this scene or any other.
  std::set<int32_t> used_positions;
  if (story::IsScene(scene)) {
    for (int32_t earlier = 0; earlier < std::min(visit, story::kRecordedVisits); ++earlier) {
      const std::set<int32_t>& used = CurrentUser.UsedObjectSets[scene][earlier];
      used_positions.insert(used.begin(), used.end());
    }
  }
  std::vector<CCollectionObject*> candidates;
  SceneObjectWalk walk;
  int32_t position = 0;
  for (CCollectionObject* object = FirstCollectionObject(walk); object;
       object = NextCollectionObject(walk), ++position) {
    if (!object->HasDisplayName() || object->active_visit_ != CurrentVisitIndex) continue;
    if (used_positions.count(position) != 0 || CurrentUser.UsedObjectNames.count(object->display_name_.str()) != 0)
      continue;
    if (Contains(excluded, object->id_) || Contains(required, object->id_)) continue;
    candidates.push_back(object);
  }
  Shuffle(candidates);

  // What the activity requires comes first, whatever was asked before.
  std::vector<CGameBaseObject*> list;
  for (int32_t id : required) {
    CGameBaseObject* object = FindObject(id);
    if (object == nullptr) continue;
    if (object->GetKind() == kCollectionObjectKind) static_cast<CCollectionObject*>(object)->active_ = true;
    list.push_back(object);
  }
  // Then fresh objects at random; a group takes one entry for all its pieces.
  for (CCollectionObject* object : candidates) {
    if (list.size() >= kFindListSize) break;
    if (object->active_ || object->group_ >= 2) continue;
    TakeForFindList(*this, object, list);
  }
  // Then whatever else the visit offers.
  for (CCollectionObject* object = FirstCollectionObject(walk); object && list.size() < kFindListSize;
       object = NextCollectionObject(walk)) {
    if (!object->HasDisplayName() || object->active_ || object->group_ > 1 ||
        object->active_visit_ != CurrentVisitIndex)
      continue;
    TakeForFindList(*this, object, list);
  }
  Shuffle(list);

  out.fill(nullptr);
  size_t count = std::min(list.size(), out.size());
  std::copy_n(list.begin(), count, out.begin());
  return static_cast<int>(count);
}

void CXMLZandricScene::RecordActiveObjects(int32_t scene, int32_t visit) {
  // Other places keep no record; nothing is written outside the table.
  if (!HasRecord(scene, visit)) return;
  std::set<int32_t>& used = CurrentUser.UsedObjectSets[scene][visit];
  used.clear();
  SceneObjectWalk walk;
  int32_t position = 0;
  for (CCollectionObject* object = FirstCollectionObject(walk); object;
       object = NextCollectionObject(walk), ++position) {
    if (!object->active_) continue;
    used.insert(position);
    CurrentUser.UsedObjectNames.insert(object->display_name_.str());
  }
}

int CXMLZandricScene::ActivateVisitObjects() {
  ResetVisitObjects();
  int count = 0;
  SceneObjectWalk walk;
  for (CCollectionObject* object = FirstCollectionObject(walk); object; object = NextCollectionObject(walk)) {
    if (object->active_visit_ != CurrentVisitIndex) continue;
    object->visible_ = true;
    object->active_ = true;
    if (object->group_ == 1) LinkGroupMembers(object, true);
    ++count;
  }
  return count;
}

void CXMLZandricScene::SetVisitObjectsVisible(bool visible) {
  SceneObjectWalk walk;
  for (CCollectionObject* object = FirstCollectionObject(walk); object; object = NextCollectionObject(walk)) {
    if (object->active_visit_ == CurrentVisitIndex) object->visible_ = visible;
  }
}

void CXMLZandricScene::ShowAdventureObjectsUpToVisit() {
  SceneObjectWalk walk;
  for (CAdventureObject* object = FirstAdventureObject(walk); object; object = NextAdventureObject(walk)) {
    if (object->active_visit_ >= 0 && object->active_visit_ <= CurrentVisitIndex) object->state_ = kStateVisible;
  }
}
