/*
 * Builds a scene's object list from XML and serves the lookups, state changes and saving that work
 * on it. ParseElement descends through objects, zooms and nested adventures; each object is pushed
 * to the front of objects_, so a walk from the front meets the object read last first. While a
 * zoom is being read, its index and offset sit in members that ParseObjectCommon applies to what
 * it reads. Difficulty counts are taken once the whole tree is in, since a group's leader needs
 * all its pieces. Walks by kind run through NextOfKind with a cursor held by the caller, so
 * several can be under way at once.
 */
#include "gamedata/scene/zandric_scene.h"

#include <algorithm>
#include <iterator>

#include "gamedata/scene/xml_reading.h"
#include "runtime/core/archive.h"
#include "runtime/image/image.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/xml/xml_attributes.h"

namespace {

int32_t BonusItemId() {
  return CSMResourceManager::GetResourceId("BONUS_ITEM");
}

}  // namespace

CXMLZandricScene::CXMLZandricScene() : CSMXMLBase("Adventure") {}

CXMLZandricScene::~CXMLZandricScene() {
  // The scene owns the objects it created with new, so the list is cleared with true here.
  // MoveObjectsTo passes false because there the objects live on in another scene.
  objects_.Clear(true);
  ClearImageCaches();
}

// ---- Reading ---------------------------------------------------------------------

bool CXMLZandricScene::ReadElement(const CSMXMLNode& root) {
  ParseElement(root);
  // Counting has to wait for the full tree: a leader can stand before its pieces in the file, and
  // its difficulty depends on theirs.
  CountObjectsByDifficulty();
  return true;
}

// Calls itself through the object and zoom readers, so nesting may go to any depth. An element of
// another name is skipped together with everything inside it.
bool CXMLZandricScene::ParseElement(const CSMXMLNode& node) {
  for (int i = 0; i < node.GetChildCount(); ++i) {
    CSMXMLNode child = node.GetChild(i);
    if (NameIs(child, "Object")) {
      ParseObject(child);
    } else if (NameIs(child, "Zoom")) {
      ParseZoom(child);
    } else if (NameIs(child, "HintText")) {
      ParseHintText(child);
    } else if (NameIs(child, "Adventure")) {
      ParseElement(child);
    }
  }
  return true;
}

void CXMLZandricScene::ParseObject(const CSMXMLNode& node) {
  // A recognised "Type" decides before the ID is looked at, so an adventure or hint object that
  // carries the bonus item's ID keeps its own kind.
  if (AttributeIs(node, "Type", "ADVENTURE") || AttributeIs(node, "Type", "LAB")) {
    ParseAdventureObject(node);
  } else if (AttributeIs(node, "Type", "HINT")) {
    ParseHintObject(node);
  } else if (AttributeIs(node, "Type", "BONUS")) {
    ParseBonusObject(node);
  } else if (ResourceIdAttribute(node, "ID") == BonusItemId()) {
    // "COLLECTION", any other word or none: the bonus item by its name.
    ParseBonusObject(node);
  } else {
    ParseCollectionObject(node);
  }
}

void CXMLZandricScene::ParseObjectCommon(const CSMXMLNode& node, CGameBaseObject& object) const {
  object.id_ = ResourceIdAttribute(node, "ID");
  // Positions saturate, so that a zoom's offset and the picture's size add
  // to them in range.
  XMLGetCoordinateAttribute(node, "x", object.rect_.left);
  XMLGetCoordinateAttribute(node, "y", object.rect_.top);
  object.display_name_ = node.GetAttribute("Display");
  XMLGetIntAttribute(node, "ActiveVisit", object.active_visit_);
  XMLGetBoolAttribute(node, "Keep", object.keep_);
  // "ActiveVisit" counts from 1; "0" names the first visit too.
  if (object.active_visit_ > 0) --object.active_visit_;
  object.zoom_ = reading_zoom_;
  // Positions inside a zoom are written relative to it and stored in scene terms: an object at x
  // 20 in a zoom at x 100 gets left 120. An index of -1 means outside a zoom, and then an offset
  // left from an earlier zoom is not added.
  if (reading_zoom_ != -1) {
    object.rect_.left += reading_zoom_offset_.x;
    object.rect_.top += reading_zoom_offset_.y;
  }
}

void CXMLZandricScene::AddParsedObject(const CSMXMLNode& node, CGameBaseObject* object) {
  // The object enters the list before its children are read, so the children end up in front of
  // it. If A holds B and C follows A in the file, the list reads C, B, A. The list owns the object
  // from here on.
  objects_.PushFront(object);
  // An object may hold further objects, zooms and hint texts.
  ParseElement(node);
}

void CXMLZandricScene::ParseAdventureObject(const CSMXMLNode& node) {
  auto* object = new CAdventureObject;
  ParseObjectCommon(node, *object);
  // The starting state is kept apart from the current one so that ResetAdventureObjectStates can
  // bring it back after play has changed it.
  object->state_ = object->initial_state_ = ObjectStateFromWord(node.GetAttribute("State"));
  if (node.HasAttribute("GlowID")) object->glow_id_ = ResourceIdAttribute(node, "GlowID");
  // Glow coordinates are read only when there is a glow image; otherwise SetUpGlowEffect places a
  // halo by the object's own rectangle.
  if (object->glow_id_ != -1) {
    XMLGetCoordinateAttribute(node, "xGlow", object->glow_x_);
    XMLGetCoordinateAttribute(node, "yGlow", object->glow_y_);
  }
  XMLGetIntAttribute(node, "InventoryRotation", object->inventory_rotation_);
  XMLGetIntAttribute(node, "Rotation", object->rotation_);
  XMLGetFloatAttribute(node, "Scale", object->scale_);
  AddParsedObject(node, object);
}

void CXMLZandricScene::ParseCollectionObject(const CSMXMLNode& node) {
  auto* object = new CCollectionObject;
  ParseObjectCommon(node, *object);
  if (AttributeIs(node, "Difficulty", "HARD")) {
    object->difficulty_ = 2;
  } else if (AttributeIs(node, "Difficulty", "MEDIUM")) {
    object->difficulty_ = 1;
  }
  // Group 0 is an object on its own, 1 the leader of a group, and 2 or more a further piece.
  // Pieces are tied to their leader by an equal display name, not by this number.
  XMLGetIntAttribute(node, "Group", object->group_);
  object->has_name_ = object->HasDisplayName();
  // An unnamed object is scenery that every visit shows.
  if (!object->has_name_) object->keep_ = true;
  AddParsedObject(node, object);
}

void CXMLZandricScene::ParseHintObject(const CSMXMLNode& node) {
  auto* object = new CHintObject;
  ParseObjectCommon(node, *object);
  AddParsedObject(node, object);
}

void CXMLZandricScene::ParseBonusObject(const CSMXMLNode& node) {
  auto* object = new CBonusObject;
  ParseObjectCommon(node, *object);
  AddParsedObject(node, object);
}

bool CXMLZandricScene::ParseZoom(const CSMXMLNode& node) {
  // The index and offset are shared reading state, so they must be set before the children are
  // parsed. A zoom without "Index" leaves -1, and its objects are then read as standing outside a
  // zoom.
  XMLGetIntAttribute(node, "Index", reading_zoom_);
  XMLGetCoordinateAttribute(node, "x", reading_zoom_offset_.x);
  XMLGetCoordinateAttribute(node, "y", reading_zoom_offset_.y);
  ParseElement(node);
  // The offset stays for the next zoom; it only counts while an index is set.
  reading_zoom_ = -1;
  return true;
}

void CXMLZandricScene::ParseHintText(const CSMXMLNode& node) {
  HintTextEntry entry;
  XMLGetCoordinateAttribute(node, "x", entry.x);
  XMLGetCoordinateAttribute(node, "y", entry.y);
  entry.text = node.GetAttribute("Display");
  const char* id = node.GetAttribute("ID");
  // A text without an ID is filed under the empty key, the same one GetHintText uses for null. A
  // repeated ID replaces the earlier text.
  hint_texts_[id ? id : ""] = entry;
}

void CXMLZandricScene::CountObjectsByDifficulty() {
  std::fill(std::begin(difficulty_counts_), std::end(difficulty_counts_), 0);
  SceneObjectWalk walk;
  for (CCollectionObject* object = FirstCollectionObject(walk); object; object = NextCollectionObject(walk)) {
    if (!object->has_name_) continue;
    // The leader takes the hardest level in its group before it is counted. With a leader of 0 and
    // pieces of 1 and 2, the leader becomes 2 and the group adds one to difficulty_counts_[2].
    // Counting first would book it under the leader's own level.
    if (object->group_ == 1) object->difficulty_ = GetGroupDifficulty(object->display_name_);
    // Members count through their leader.
    if (object->group_ == 0 || object->group_ == 1) ++difficulty_counts_[object->difficulty_];
  }
}

// Looks at names only, so the leader itself and an ungrouped object of the same name weigh in too.
// The search stops at 2 because the reader assigns nothing higher. A name that is not found gives
// 0.
int32_t CXMLZandricScene::GetGroupDifficulty(const CSMString& name) const {
  int32_t highest = 0;
  SceneObjectWalk walk;
  for (CCollectionObject* object = FirstCollectionObject(walk); object; object = NextCollectionObject(walk)) {
    if (!object->has_name_ || object->display_name_.view() != name.view()) continue;
    highest = std::max(highest, object->difficulty_);
    if (highest == 2) break;
  }
  return highest;
}

int32_t CXMLZandricScene::GetDifficultyCount(int32_t difficulty) const {
  return difficulty >= 0 && difficulty <= 2 ? difficulty_counts_[difficulty] : 0;
}

HintTextEntry CXMLZandricScene::GetHintText(const char* id) const {
  auto it = hint_texts_.find(id ? id : "");
  return it == hint_texts_.end() ? HintTextEntry{} : it->second;
}

// ---- The list -------------------------------------------------------------------

void CXMLZandricScene::MoveObjectsTo(CXMLZandricScene& target) {
  // Onto its own list nothing moves (the walk would never reach the end).
  if (&target == this) return;
  // Walking backwards while pushing to the front keeps the order: A, B, C moved onto a target
  // holding X gives A, B, C, X. The moved objects therefore come before the target's own in every
  // later walk. Hint texts and difficulty counts are not carried over.
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) target.objects_.PushFront(*it);
  objects_.Clear(false);
}

// The cursor is moved past an object before it is returned, so the next call goes on behind it; at
// the end it stays there and further calls keep giving null. The kind test is what the
// static_casts in the First and Next methods rely on. A First method must start each walk, since
// it alone sets the cursor.
CGameBaseObject* CXMLZandricScene::NextOfKind(SceneObjectWalk& walk, GameObjectKind kind) const {
  while (walk.next != objects_.end()) {
    CGameBaseObject* object = *walk.next++;
    if (object->GetKind() == kind) return object;
  }
  return nullptr;
}

CAdventureObject* CXMLZandricScene::FirstAdventureObject(SceneObjectWalk& walk) const {
  walk.next = objects_.begin();
  return static_cast<CAdventureObject*>(NextOfKind(walk, kAdventureObjectKind));
}

CAdventureObject* CXMLZandricScene::NextAdventureObject(SceneObjectWalk& walk) const {
  return static_cast<CAdventureObject*>(NextOfKind(walk, kAdventureObjectKind));
}

CCollectionObject* CXMLZandricScene::FirstCollectionObject(SceneObjectWalk& walk) const {
  walk.next = objects_.begin();
  return static_cast<CCollectionObject*>(NextOfKind(walk, kCollectionObjectKind));
}

CCollectionObject* CXMLZandricScene::NextCollectionObject(SceneObjectWalk& walk) const {
  return static_cast<CCollectionObject*>(NextOfKind(walk, kCollectionObjectKind));
}

CHintObject* CXMLZandricScene::FirstHintObject(SceneObjectWalk& walk) const {
  walk.next = objects_.begin();
  return static_cast<CHintObject*>(NextOfKind(walk, kHintObjectKind));
}

CHintObject* CXMLZandricScene::NextHintObject(SceneObjectWalk& walk) const {
  return static_cast<CHintObject*>(NextOfKind(walk, kHintObjectKind));
}

CBonusObject* CXMLZandricScene::FirstBonusObject(SceneObjectWalk& walk) const {
  walk.next = objects_.begin();
  return static_cast<CBonusObject*>(NextOfKind(walk, kBonusObjectKind));
}

CBonusObject* CXMLZandricScene::NextBonusObject(SceneObjectWalk& walk) const {
  return static_cast<CBonusObject*>(NextOfKind(walk, kBonusObjectKind));
}

// ---- Finds and counts ------------------------------------------------------------

CGameBaseObject* CXMLZandricScene::FindObject(int32_t id) const {
  for (CGameBaseObject* object : objects_) {
    if (object->id_ == id) return object;
  }
  return nullptr;
}

CAdventureObject* CXMLZandricScene::FindAdventureObject(int32_t id) const {
  return objects_.FindTopmost<CAdventureObject>(
      kAdventureObjectKind, [id](const CAdventureObject& object) { return object.id_ == id; });
}

// A hint made for the zoom wins wherever it stands in the list; one outside any zoom serves only
// when the whole walk finds no such match. Null means there is neither.
CHintObject* CXMLZandricScene::FindZoomHintObject(int32_t zoom) const {
  CHintObject* fallback = nullptr;
  SceneObjectWalk walk;
  for (CHintObject* object = FirstHintObject(walk); object; object = NextHintObject(walk)) {
    if (object->zoom_ == zoom) return object;
    // Met last in the list, so the one first in the file.
    if (object->zoom_ == -1) fallback = object;
  }
  return fallback;
}

// Without only_this_zoom the zoom argument is ignored and the whole scene is counted. With it, the
// result is the number of objects GetActiveObject can reach for the same kind and zoom, with n
// from 0 to one less.
int CXMLZandricScene::CountActiveObjects(int32_t kind, int32_t zoom, bool only_this_zoom) const {
  int count = 0;
  for (const CGameBaseObject* object : objects_) {
    if (object->IsActive() && object->IsClickable() && object->GetKind() == kind &&
        (!only_this_zoom || object->zoom_ == zoom)) {
      ++count;
    }
  }
  return count;
}

CGameBaseObject* CXMLZandricScene::GetActiveObject(int n, int32_t kind, int32_t zoom) const {
  for (CGameBaseObject* object : objects_) {
    // The countdown must stand last in the condition, so that n drops only for objects that pass
    // the other tests. With n at 2 the matching objects see 2, 1 and 0, and the third is returned.
    if (object->IsActive() && object->IsClickable() && object->GetKind() == kind && object->zoom_ == zoom &&
        n-- == 0) {
      return object;
    }
  }
  return nullptr;
}

CGameBaseObject* CXMLZandricScene::GetObjectByListIndex(int index) const {
  if (index < 0) return nullptr;
  for (CGameBaseObject* object : objects_) {
    if (index-- == 0) return object;
  }
  return nullptr;
}

// The inverse of GetObjectByListIndex. An index holds only while the list is unchanged, because
// each object pushed to the front shifts the others by one.
int CXMLZandricScene::GetObjectListIndex(const CGameBaseObject* object) const {
  int index = 0;
  for (const CGameBaseObject* candidate : objects_) {
    if (candidate == object) return index;
    ++index;
  }
  return -1;
}

int CCollectionObject::CountVisiblePieces(const CXMLZandricScene& scene) const {
  // An ungrouped object answers for itself. For a group the count starts at the leader whichever
  // piece is asked, so all pieces give the same number. It follows the links set by
  // LinkGroupMembers, which must have run first; a group without a leader counts 0.
  if (group_ == 0) return IsVisible() ? 1 : 0;
  int count = 0;
  for (const CCollectionObject* piece = scene.FindGroupLeader(display_name_); piece != nullptr;
       piece = piece->next_in_group_) {
    count += piece->IsVisible() ? 1 : 0;
  }
  return count;
}

CCollectionObject* CXMLZandricScene::FindGroupLeader(const CSMString& name) const {
  SceneObjectWalk walk;
  for (CCollectionObject* object = FirstCollectionObject(walk); object; object = NextCollectionObject(walk)) {
    if (object->has_name_ && object->group_ == 1 && object->display_name_.view() == name.view())
      return object;
  }
  return nullptr;
}

// ---- Adventure objects ----------------------------------------------------------

void CXMLZandricScene::SetAdventureObjectState(int32_t id, int32_t state) {
  SceneObjectWalk walk;
  for (CAdventureObject* object = FirstAdventureObject(walk); object; object = NextAdventureObject(walk)) {
    if (object->id_ == id) {
      object->state_ = state;
      return;
    }
  }
}

void CXMLZandricScene::ResetAdventureObjectStates() {
  SceneObjectWalk walk;
  for (CAdventureObject* object = FirstAdventureObject(walk); object; object = NextAdventureObject(walk)) {
    object->state_ = object->initial_state_;
  }
}

// An unknown ID gives 0, 0, which cannot be told from an object standing there.
// GetAdventureObjectInfo reports the difference through its return value and leaves its outputs
// untouched when it fails.
POINT CXMLZandricScene::GetAdventureObjectPosition(int32_t id) const {
  SceneObjectWalk walk;
  for (CAdventureObject* object = FirstAdventureObject(walk); object; object = NextAdventureObject(walk)) {
    if (object->id_ == id) return POINT{object->rect_.left, object->rect_.top};
  }
  return POINT{};
}

bool CXMLZandricScene::GetAdventureObjectInfo(int32_t id, int32_t& rotation, float& scale,
                                              CSMString& display_name, POINT& position) const {
  SceneObjectWalk walk;
  for (CAdventureObject* object = FirstAdventureObject(walk); object; object = NextAdventureObject(walk)) {
    if (object->id_ != id) continue;
    rotation = object->rotation_;
    scale = object->scale_;
    display_name = object->display_name_;
    position = POINT{object->rect_.left, object->rect_.top};
    return true;
  }
  return false;
}

void CXMLZandricScene::AddInventoryObjectsToBar(CInventoryBarHooks& bar, bool flag) const {
  SceneObjectWalk walk;
  for (CAdventureObject* object = FirstAdventureObject(walk); object; object = NextAdventureObject(walk)) {
    if (object->state_ == kStateInventory) {
      bar.AddItem(object->id_, object->rotation_, object->scale_, object->display_name_, flag, flag, false, 0, 0);
    }
  }
}

void CXMLZandricScene::ReleaseAdventureEffects(CScenePlayHooks& layer) {
  SceneObjectWalk walk;
  for (CAdventureObject* object = FirstAdventureObject(walk); object; object = NextAdventureObject(walk)) {
    if (object->attached_effect_ == nullptr) continue;
    layer.FadeOutEffect(object->attached_effect_);
    // Dropping the pointer keeps a second call from fading the same effect again.
    object->attached_effect_ = nullptr;
  }
}

bool CXMLZandricScene::SetUpGlowEffect(int32_t id, CScenePlayHooks& layer, int32_t margin,
                                       CSMAnimationEffect* effect) {
  // Inactive objects are passed over, so an ID that exists but is not active gives false and
  // leaves the effect as it was.
  CAdventureObject* object = objects_.FindTopmost<CAdventureObject>(
      kAdventureObjectKind,
      [id](const CAdventureObject& candidate) { return candidate.id_ == id && candidate.IsActive(); });
  if (object == nullptr) return false;
  if (object->HasGlowImage()) {
    layer.ShowEffectImageById(effect, object->glow_id_, object->glow_x_, object->glow_y_);
  } else {
    // The halo starts above and left of the object by the margin: with left 120 and a margin of 8
    // it is drawn from 112.
    layer.ShowEffectImage(effect, GetHaloImage(layer, object->id_, false), object->rect_.left - margin,
                          object->rect_.top - margin);
  }
  return true;
}

// ---- Highlights, groups, saving -------------------------------------------------

void CXMLZandricScene::ClearHighlights() {
  for (CGameBaseObject* object : objects_) object->SetHighlighted(false);
}

// Rebuilds the chain from the leader through its pieces in list order, for example leader, M3, M2,
// null. Activation reaches the pieces only; callers set the leader's own flag themselves. Other
// leaders of the same name are left out by the group test.
void CXMLZandricScene::LinkGroupMembers(CCollectionObject* leader, bool activate) const {
  if (leader == nullptr) return;
  CCollectionObject* last = leader;
  SceneObjectWalk walk;
  for (CCollectionObject* object = FirstCollectionObject(walk); object; object = NextCollectionObject(walk)) {
    if (object == leader || !object->has_name_ || object->group_ < 2 ||
        object->display_name_.view() != leader->display_name_.view()) {
      continue;
    }
    last->next_in_group_ = object;
    last = object;
    if (activate) object->active_ = true;
  }
  // Ends the chain, and also cuts an old link left from an earlier call when the last piece, or a
  // leader without pieces, still had one.
  last->next_in_group_ = nullptr;
}

void CXMLZandricScene::SerializeObjects(CSMArchive& archive) {
  // No count or ID is written here between the objects, so loading depends on the list holding the
  // same objects in the same order as when it was saved.
  for (CGameBaseObject* object : objects_) object->Serialize(archive);
  if (!archive.IsLoading()) return;
  SceneObjectWalk walk;
  for (CCollectionObject* object = FirstCollectionObject(walk); object; object = NextCollectionObject(walk)) {
    // The group chains are rebuilt from names and group numbers after all objects have been
    // loaded. Passing false leaves each piece's active flag as it is.
    if (object->group_ == 1) LinkGroupMembers(object, false);
  }
}
