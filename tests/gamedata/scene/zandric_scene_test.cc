/*
 * Scenes are parsed from XML text and then checked through lookups, counts, walks, moves and saved
 * bytes. Parsing puts a later object nearer the head of the object list, so the list runs
 * backwards through the file, and many expected answers depend on which end an operation starts
 * from. Most tests read the shared fixture text, change the objects' fields directly and ask the
 * scene again; others read a short inline document whose order can be followed by hand. The save
 * tests put an in-memory file service in place before opening an archive.
 */
#include "gamedata/scene/zandric_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gamedata/scene/fake_play_layer.h"
#include "gamedata/scene/scene_documents.h"
#include "gamedata/scene/scene_fixtures.h"
#include "platform/headless/memory_files.h"
#include "platform/service.h"
#include "runtime/core/archive.h"

namespace {

// GoogleTest builds a new fixture object for each test and runs SetUp on it, so a test may change
// states, names or list order without affecting the next one.
class ZandricSceneTest : public SceneDataTest {
 protected:
  void SetUp() override { scene_ = ReadDocument<CXMLZandricScene>(SceneFixtureText("fixture_scene.xml")); }

  CGameBaseObject* Find(const char* name) const { return scene_->FindObject(Id(name)); }
  // Null has two meanings here: no object has that name, or the object found is of another class.
  // Callers that expect an object therefore also check its class.
  template <class T>
  T* FindAs(const char* name) const {
    CGameBaseObject* object = Find(name);
    return object ? dynamic_cast<T*>(object) : nullptr;
  }
  // The objects' names from the head of the list.
  std::vector<std::string> ListNames() const {
    std::vector<std::string> names;
    // The walk goes from head to tail, so the names come out in reverse file order.
    for (const CGameBaseObject* object : scene_->GetObjectList())
      names.push_back(GetResourceName(object->id_));
    return names;
  }

  // A test may replace this with a scene read from inline text, as FindsAndCounts does; Find and
  // FindAs then search the new scene.
  std::unique_ptr<CXMLZandricScene> scene_;
};

TEST_F(ZandricSceneTest, ObjectsOfEveryKind) {
  struct Case {
    const char* name;
    GameObjectKind kind;
    int32_t active_visit;
    bool keep;
  };
  const Case cases[] = {
      {"FX_KEY", kCollectionObjectKind, 0, false},      {"FX_ZERO", kCollectionObjectKind, 0, true},
      {"FX_NOWHERE", kCollectionObjectKind, -1, false}, {"FX_ROCK", kCollectionObjectKind, 0, true},
      {"FX_DOOR", kAdventureObjectKind, 1, false},      {"FX_BOTTLE", kAdventureObjectKind, -1, false},
      {"BONUS_ITEM", kBonusObjectKind, -1, false},      {"FX_SECOND_BONUS", kBonusObjectKind, -1, false},
      {"FX_HINT_MAIN", kHintObjectKind, -1, false},     {"FX_IN_CHEST", kCollectionObjectKind, 1, false},
      {"FX_NESTED", kCollectionObjectKind, 2, false},
  };
  for (const Case& c : cases) {
    CGameBaseObject* object = Find(c.name);
    // An ASSERT leaves the test at once, which is needed because the next lines dereference the
    // object. The name is streamed so that a failure tells which row it came from.
    ASSERT_NE(object, nullptr) << c.name;
    EXPECT_EQ(object->GetKind(), c.kind) << c.name;
    EXPECT_EQ(object->active_visit_, c.active_visit) << c.name;
    EXPECT_EQ(object->keep_, c.keep) << c.name;
  }
  EXPECT_EQ(Find("FX_IGNORED"), nullptr) << "an unknown element is skipped with its children";
  EXPECT_EQ(FindAs<CBonusObject>("BONUS_ITEM")->rect_, (RECT{50, 60, 0, 0}));
  EXPECT_FALSE(Find("BONUS_ITEM")->IsVisible());

  // The first object of the file is the tail; children follow their object.
  std::vector<std::string> names = ListNames();
  EXPECT_EQ(names.front(), "FX_NESTED");
  EXPECT_EQ(names.back(), "FX_KEY");
  auto position = [&](const char* name) {
    return std::find(names.begin(), names.end(), name) - names.begin();
  };
  // The child is read just after its parent and so sits one place nearer the head. A name that is
  // not in the list gets the list's size as its position, so if both were absent the comparison
  // would be size + 1 against size and still fail.
  EXPECT_EQ(position("FX_IN_CHEST") + 1, position("FX_CHEST"));
}

TEST_F(ZandricSceneTest, AdventureAttributes) {
  auto* door = FindAs<CAdventureObject>("FX_DOOR");
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->state_, kStateActiveMask);
  // The state from the document is stored twice: state_ changes during play, while initial_state_
  // keeps the starting value.
  EXPECT_EQ(door->initial_state_, kStateActiveMask);
  EXPECT_EQ(door->rect_.left, 100);
  EXPECT_EQ(door->rect_.top, 110);
  EXPECT_EQ(door->inventory_rotation_, 15);
  EXPECT_EQ(door->rotation_, 30);
  EXPECT_FLOAT_EQ(door->scale_, 0.5f);
  EXPECT_EQ(door->display_name_, "Door");

  auto* lamp = FindAs<CAdventureObject>("FX_LAMP");
  EXPECT_EQ(lamp->state_, kStateVisible);
  EXPECT_EQ(lamp->glow_id_, Id("FX_LAMP_GLOW"));
  EXPECT_EQ(lamp->glow_x_, 5);
  EXPECT_EQ(lamp->glow_y_, 6);

  auto* bottle = FindAs<CAdventureObject>("FX_BOTTLE");
  EXPECT_EQ(bottle->state_, kStateInventory);
  EXPECT_EQ(bottle->glow_x_, 0) << "xGlow without GlowID is ignored";
  EXPECT_FLOAT_EQ(bottle->scale_, 1.0f);
  EXPECT_EQ(FindAs<CAdventureObject>("FX_GHOST")->state_, kStateNotInScene);
  EXPECT_EQ(FindAs<CAdventureObject>("FX_CHEST")->state_, kStateInactive);
}

TEST_F(ZandricSceneTest, ZoomsAndHintTexts) {
  struct Case {
    const char* name;
    int32_t zoom;
    int32_t x, y;
  };
  // Zoom -1 is the main picture. Offsets carry over from one zoom to a later one, as the FX_LEVER
  // row shows, so reordering the zooms in the fixture text can change the coordinates expected
  // here.
  const Case cases[] = {
      {"FX_HINT_ZOOM1", 1, 305, 205},  // inside zoom 1, its offset added
      {"FX_DIAL", 1, 310, 210},        //
      {"FX_INNER", 3, 301, 401},       // a nested zoom keeps the outer x offset
      {"FX_AFTER_INNER", -1, 3, 4},    // after the inner zoom: the main picture
      {"FX_LEVER", 2, 301, 51},        // "Index" without "x" reuses the last x offset
      {"FX_HINT_LATE", -1, 7, 8},      // a zoom without "Index": no zoom, no offset
      {"FX_KEY", -1, 10, 20},
  };
  for (const Case& c : cases) {
    CGameBaseObject* object = Find(c.name);
    ASSERT_NE(object, nullptr) << c.name;
    EXPECT_EQ(object->zoom_, c.zoom) << c.name;
    EXPECT_EQ(object->rect_.left, c.x) << c.name;
    EXPECT_EQ(object->rect_.top, c.y) << c.name;
  }

  HintTextEntry zoom_text = scene_->GetHintText("HT_ZOOM");
  EXPECT_EQ(zoom_text.x, 12);
  EXPECT_EQ(zoom_text.y, -1000);
  EXPECT_EQ(zoom_text.text, "Inside the box");
  // When an id is given twice, the lookup returns the later text.
  HintTextEntry twice = scene_->GetHintText("HT_TWICE");
  EXPECT_EQ(twice.text, "second");
  EXPECT_EQ(twice.x, 1);
  // Ids are compared with case, so this does not match HT_ZOOM. A failed lookup still returns an
  // entry, recognisable by x at -1000 and an empty text.
  HintTextEntry none = scene_->GetHintText("ht_zoom");
  EXPECT_EQ(none.x, -1000);
  EXPECT_TRUE(none.text.IsEmpty());

  // A hint object belonging to the asked zoom is preferred; the default is used when the zoom has
  // none, as with zoom 2 below.
  EXPECT_EQ(scene_->FindZoomHintObject(1), Find("FX_HINT_ZOOM1"));
  // The default hint object is the one without zoom that comes first in the
  // file.
  EXPECT_EQ(scene_->FindZoomHintObject(2), Find("FX_HINT_MAIN"));
  // Here -1 is matched like any other zoom number. FX_HINT_MAIN and FX_HINT_LATE both have it, and
  // the answer is the one later in the file, the opposite of the default's choice.
  EXPECT_EQ(scene_->FindZoomHintObject(-1), Find("FX_HINT_LATE"));
}

TEST_F(ZandricSceneTest, DifficultyAndGroups) {
  // A leader of difficulty 0 whose member is "HARD" counts as 2 and becomes 2.
  EXPECT_EQ(FindAs<CCollectionObject>("FX_SHELL")->difficulty_, 2);
  // The three counts add up to 18, while the scene holds 20 collection objects, so not every
  // object is counted on its own.
  EXPECT_EQ(scene_->GetDifficultyCount(0), 15);
  EXPECT_EQ(scene_->GetDifficultyCount(1), 1);
  EXPECT_EQ(scene_->GetDifficultyCount(2), 2);
  EXPECT_EQ(scene_->GetGroupDifficulty("Shells"), 2);
  // Group names are compared with case. An unknown group gives 0, which a caller cannot tell from
  // a real group of difficulty 0.
  EXPECT_EQ(scene_->GetGroupDifficulty("shells"), 0);
  EXPECT_FALSE(FindAs<CCollectionObject>("FX_ROCK")->has_name_);

  auto* leader = FindAs<CCollectionObject>("FX_SHELL");
  auto* member = FindAs<CCollectionObject>("FX_SHELL2");
  EXPECT_EQ(scene_->FindGroupLeader("Shells"), leader);
  EXPECT_EQ(scene_->FindGroupLeader("Key"), nullptr) << "not a leader";
  // The chain starts at the leader and ends with null after the last member. Passing true also
  // makes the members active but leaves the leader's own flag alone, as the checks below show.
  scene_->LinkGroupMembers(leader, true);
  EXPECT_EQ(leader->next_in_group_, member);
  EXPECT_EQ(member->next_in_group_, nullptr);
  EXPECT_TRUE(member->active_);
  EXPECT_FALSE(leader->active_);
  // The call on a member answers for the whole group: leader and member are both visible, which
  // makes 2. Hiding the member leaves 1, whichever of them is asked.
  EXPECT_EQ(member->CountVisiblePieces(*scene_), 2);
  member->visible_ = false;
  EXPECT_EQ(leader->CountVisiblePieces(*scene_), 1);
  auto* key = FindAs<CCollectionObject>("FX_KEY");
  // An object outside a group counts just itself, so the result is 1 or 0 depending on visible_.
  EXPECT_EQ(key->CountVisiblePieces(*scene_), 1);
  key->visible_ = false;
  EXPECT_EQ(key->CountVisiblePieces(*scene_), 0);
  // A member without its leader counts nothing.
  member->display_name_ = "Lost";
  // The display name is what ties a member to its leader. Once it is changed, no leader matches,
  // although next_in_group_ of the leader still points to this member.
  EXPECT_EQ(member->CountVisiblePieces(*scene_), 0);

  // A leader without members has an empty chain.
  auto* quill = FindAs<CCollectionObject>("FX_QUILL");
  // A stale link is planted first, so that the null below proves that linking clears an old chain
  // and does not merely leave an unset pointer as it was.
  quill->next_in_group_ = key;
  scene_->LinkGroupMembers(quill, false);
  EXPECT_EQ(quill->next_in_group_, nullptr);
  scene_->LinkGroupMembers(nullptr, true);
}

TEST(SceneObjectTest, PredicatesByState) {
  struct Case {
    int32_t state;
    bool visible, active, rollover;
  };
  // Visible and active are independent: kStateActiveMask is active but not visible, and
  // kStateVisible is the reverse. Rollover needs an active state but is refused for the hidden and
  // no-glow ones. The last row uses a bare negative number to show that such a value answers false
  // throughout.
  const Case cases[] = {
      {kStateActive, true, true, true},
      {kStateActiveMask, false, true, true},
      {kStateActiveHidden, false, true, false},
      {kStateActiveNoGlow, true, true, false},
      {kStateInactive, true, false, false},
      {kStateInventory, false, false, false},
      {kStateInventoryUnshown, false, false, false},
      {kStateInventoryHeld, false, false, false},
      {kStateVisible, true, false, false},
      {kStateNotInScene, false, false, false},
      {kStateUsedUp, false, false, false},
      {-3, false, false, false},
  };
  // One object serves all rows, so the predicates must depend on the current state_ and not on
  // anything left from the row before.
  CAdventureObject object;
  for (const Case& c : cases) {
    object.state_ = c.state;
    EXPECT_EQ(object.IsVisible(), c.visible) << c.state;
    EXPECT_EQ(object.IsActive(), c.active) << c.state;
    // An adventure object is clickable whenever it is active, even when it is not visible.
    // Collection and bonus objects, tested below, must be visible as well.
    EXPECT_EQ(object.IsClickable(), c.active) << c.state;
    EXPECT_EQ(object.CanShowRollover(), c.rollover) << c.state;
  }

  CHintObject hint;
  EXPECT_TRUE(hint.IsActive() && hint.IsClickable() && hint.CanShowRollover());
  hint.enabled_ = false;
  EXPECT_TRUE(hint.IsVisible());
  // The three calls are joined with "or" under EXPECT_FALSE, so one true answer fails the check.
  // Disabling a hint object turns all three off while it stays visible.
  EXPECT_FALSE(hint.IsActive() || hint.IsClickable() || hint.CanShowRollover());
  EXPECT_EQ(hint.GetOverlayImage(), nullptr);
  hint.overlay_image_ = std::make_unique<CSMImage>();
  EXPECT_EQ(hint.GetOverlayImage(), nullptr) << "without the overlay flag";
  // Both the flag and the image are needed before an overlay is returned. The pointer is borrowed;
  // the hint object keeps ownership.
  hint.has_overlay_ = true;
  EXPECT_EQ(hint.GetOverlayImage(), hint.overlay_image_.get());

  CCollectionObject collection;
  EXPECT_TRUE(collection.IsVisible());
  EXPECT_FALSE(collection.IsClickable()) << "not asked for";
  collection.active_ = true;
  EXPECT_TRUE(collection.IsClickable());
  collection.visible_ = false;
  EXPECT_TRUE(collection.IsActive());
  EXPECT_FALSE(collection.IsClickable());
  // Collection objects ignore highlighting, so the request leaves no trace.
  collection.SetHighlighted(true);
  EXPECT_FALSE(collection.IsHighlighted() || collection.CanShowRollover());

  CBonusObject bonus;
  EXPECT_TRUE(bonus.IsActive());
  EXPECT_FALSE(bonus.IsClickable());
  bonus.visible_ = true;
  EXPECT_TRUE(bonus.IsClickable());

  // This object still has state -3 from the last table row, so the highlight is stored whatever
  // the state is.
  object.SetHighlighted(true);
  EXPECT_TRUE(object.IsHighlighted());
}

// State words match in any case but must match as a whole: the trailing blank in "ACTIVE " makes
// it unknown. Unknown, empty and null words all give kStateNotInScene.
TEST(SceneObjectTest, StateWords) {
  EXPECT_EQ(ObjectStateFromWord("Visible"), kStateVisible);
  EXPECT_EQ(ObjectStateFromWord("active_hidden"), kStateActiveHidden);
  EXPECT_EQ(ObjectStateFromWord("ACTIVE "), kStateNotInScene);
  EXPECT_EQ(ObjectStateFromWord(""), kStateNotInScene);
  EXPECT_EQ(ObjectStateFromWord(nullptr), kStateNotInScene);
}

TEST_F(ZandricSceneTest, FindsAndCounts) {
  // Two adventure objects with one id: the search answers the one first in
  // the file, the forward operations the one last in the file.
  scene_ = ReadDocument<CXMLZandricScene>(
      "<Adventure><Object Type='ADVENTURE' ID='TWIN' x='1' State='ACTIVE'/>"
      "<Object Type='ADVENTURE' ID='TWIN' x='2' State='ACTIVE'/>"
      "<Object Type='ADVENTURE' ID='OTHER' State='INVENTORY' Display='Other' Rotation='7' "
      "Scale='2'/></Adventure>");
  // The list is (OTHER, TWIN at 2, TWIN at 1). This search gives the TWIN nearest the tail, with x
  // 1, while the position lookup and the state change below reach the one with x 2.
  CAdventureObject* first = scene_->FindAdventureObject(Id("TWIN"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->rect_.left, 1);
  EXPECT_EQ(scene_->GetAdventureObjectPosition(Id("TWIN")).x, 2);
  scene_->SetAdventureObjectState(Id("TWIN"), kStateInactive);
  EXPECT_EQ(first->state_, kStateActive);
  // An unknown id gives the origin, which looks the same as an object really placed there.
  EXPECT_EQ(scene_->GetAdventureObjectPosition(Id("NOBODY")), (POINT{0, 0}));

  int32_t rotation = -1;
  float scale = -1;
  CSMString name = "unchanged";
  POINT position{9, 9};
  // On failure the outputs keep the caller's values. They were set to recognisable ones above so
  // that a stray write would show.
  EXPECT_FALSE(scene_->GetAdventureObjectInfo(Id("NOBODY"), rotation, scale, name, position));
  EXPECT_EQ(rotation, -1);
  EXPECT_EQ(name, "unchanged");
  EXPECT_TRUE(scene_->GetAdventureObjectInfo(Id("OTHER"), rotation, scale, name, position));
  EXPECT_EQ(rotation, 7);
  EXPECT_FLOAT_EQ(scale, 2.0f);
  EXPECT_EQ(name, "Other");

  FakeInventoryBar bar;
  // At this point one TWIN is active and the other inactive, so OTHER is the single object in the
  // inventory state and the bar receives one item.
  scene_->AddInventoryObjectsToBar(bar, true);
  ASSERT_EQ(bar.items.size(), 1u);
  EXPECT_EQ(bar.items[0].id, Id("OTHER"));
  EXPECT_EQ(bar.items[0].rotation, 7);
  EXPECT_TRUE(bar.items[0].flag1 && bar.items[0].flag2);
  EXPECT_FALSE(bar.items[0].at_point);
  EXPECT_EQ(bar.items[0].x + bar.items[0].y, 0);

  // The reset returns objects to their initial state. The TWIN made inactive above becomes active
  // again, which is why the count below is 2.
  scene_->ResetAdventureObjectStates();
  EXPECT_EQ(scene_->FindAdventureObject(Id("OTHER"))->state_, kStateInventory);
  EXPECT_EQ(scene_->CountActiveObjects(kAdventureObjectKind, -1, true), 2);
  EXPECT_EQ(scene_->CountActiveObjects(kAnyObjectKind, -1, false), 0) << "4 is no wildcard here";
  // The index counts matching objects from the head: 0 is the TWIN with x 2, 1 is the one with x
  // 1, and an index past the last match gives null.
  EXPECT_EQ(scene_->GetActiveObject(1, kAdventureObjectKind, -1), first);
  EXPECT_EQ(scene_->GetActiveObject(2, kAdventureObjectKind, -1), nullptr);
}

TEST_F(ZandricSceneTest, CountsByZoom) {
  // Zoom 1 holds an active hint object and an active dial; the main picture
  // the main hint objects.
  EXPECT_EQ(scene_->CountActiveObjects(kAdventureObjectKind, 1, true), 1);
  // With false the zoom number is ignored: the dial is in zoom 1, the inner object in 3 and the
  // lever in 2, yet all of them are counted.
  EXPECT_EQ(scene_->CountActiveObjects(kAdventureObjectKind, 1, false), 4);  // door, dial, inner, lever
  EXPECT_EQ(scene_->CountActiveObjects(kHintObjectKind, -1, true), 2);
  EXPECT_EQ(scene_->GetActiveObject(0, kHintObjectKind, 1), Find("FX_HINT_ZOOM1"));
  EXPECT_EQ(scene_->GetActiveObject(0, kCollectionObjectKind, -1), nullptr) << "nothing asked for yet";
}

TEST_F(ZandricSceneTest, ListPositions) {
  CGameBaseObject* head = scene_->GetObjectByListIndex(0);
  EXPECT_EQ(head, Find("FX_NESTED"));
  EXPECT_EQ(scene_->GetObjectListIndex(head), 0);
  // The count is converted to int before subtracting, so an empty list would give -1 instead of
  // wrapping round to a huge unsigned number.
  const int last = static_cast<int>(scene_->GetObjectList().GetCount()) - 1;
  EXPECT_EQ(scene_->GetObjectByListIndex(last), Find("FX_KEY"));
  EXPECT_EQ(scene_->GetObjectListIndex(Find("FX_KEY")), last);
  EXPECT_EQ(scene_->GetObjectByListIndex(last + 1), nullptr);
  EXPECT_EQ(scene_->GetObjectByListIndex(-1), nullptr);
  // An object of another scene is not at the head: it has no position.
  CCollectionObject stranger;
  EXPECT_EQ(scene_->GetObjectListIndex(&stranger), -1);
  EXPECT_EQ(scene_->GetObjectListIndex(nullptr), -1);
}

TEST_F(ZandricSceneTest, WalksNest) {
  // A walk inside a walk of the same kind neither loops nor skips.
  int outer = 0;
  int pairs = 0;
  // The walk's place is kept in this caller-owned cursor and not in the scene, which is what lets
  // two walks run at once. Three hint objects, each with a full inner walk of three, make 9 pairs.
  SceneObjectWalk walk;
  for (CHintObject* a = scene_->FirstHintObject(walk); a; a = scene_->NextHintObject(walk)) {
    ++outer;
    SceneObjectWalk inner;
    for (CHintObject* b = scene_->FirstHintObject(inner); b; b = scene_->NextHintObject(inner)) ++pairs;
  }
  EXPECT_EQ(outer, 3);
  EXPECT_EQ(pairs, 9);
  int adventure = 0;
  // The same cursor is used again after its first walk has ended; a First call starts it afresh,
  // also for another kind of object.
  for (CAdventureObject* a = scene_->FirstAdventureObject(walk); a; a = scene_->NextAdventureObject(walk)) {
    ++adventure;
    scene_->FindGroupLeader("Shells");  // walks the collection objects meanwhile
  }
  EXPECT_EQ(adventure, 8);
  int bonus = 0;
  for (CBonusObject* b = scene_->FirstBonusObject(walk); b; b = scene_->NextBonusObject(walk)) ++bonus;
  EXPECT_EQ(bonus, 2);
}

TEST_F(ZandricSceneTest, MovingObjectsKeepTheirOrder) {
  auto lab = ReadDocument<CXMLZandricScene>("<Adventure><Object ID='A'/><Object ID='B'/></Adventure>");
  auto visit = ReadDocument<CXMLZandricScene>("<Adventure><Object ID='C'/><Object ID='D'/></Adventure>");
  // Lists are (B, A) and (D, C); moving gives (B, A, D, C): the file order
  // A, B, C, D backwards, the moved objects under the target's.
  lab->MoveObjectsTo(*visit);
  // Objects are moved and not copied, so the source list is left empty.
  EXPECT_TRUE(lab->GetObjectList().IsEmpty());
  std::string order;
  for (const CGameBaseObject* object : visit->GetObjectList()) order += GetResourceName(object->id_);
  EXPECT_EQ(order, "BADC");
  // Onto its own list: nothing moves (and the call returns).
  visit->MoveObjectsTo(*visit);
  // The loop below appends to the string, so it must be emptied before each new reading of the
  // list.
  order.clear();
  for (const CGameBaseObject* object : visit->GetObjectList()) order += GetResourceName(object->id_);
  EXPECT_EQ(order, "BADC");

  // Remove and PushBack move an object to the top.
  CGameBaseObject* b = visit->FindObject(Id("B"));
  // Remove unlinks the object without destroying it, so the pointer can be put back. Taking B from
  // B, A, D, C leaves A, D, C, and PushBack adds it at the tail.
  visit->GetObjectList().Remove(b);
  visit->GetObjectList().PushBack(b);
  order.clear();
  for (const CGameBaseObject* object : visit->GetObjectList()) order += GetResourceName(object->id_);
  EXPECT_EQ(order, "ADCB");
  CCollectionObject stranger;
  // Removing an object that is not in the list changes nothing, so the count stays at 4.
  visit->GetObjectList().Remove(&stranger);
  EXPECT_EQ(visit->GetObjectList().GetCount(), 4u);
}

TEST_F(ZandricSceneTest, SavedStateRoundTrip) {
  platform::MemoryFiles files;
  // Declared after the files it points to, so it is destroyed before them when the test ends.
  platform::ScopedService<platform::Files> install(&files);
  auto* door = FindAs<CAdventureObject>("FX_DOOR");
  auto* key = FindAs<CCollectionObject>("FX_KEY");
  auto* hint = FindAs<CHintObject>("FX_HINT_MAIN");
  door->state_ = kStateUsedUp;
  key->active_ = true;
  key->visible_ = false;
  hint->enabled_ = false;

  CSMArchive archive;
  ASSERT_TRUE(archive.OpenWrite("\\save.sav"));
  scene_->SerializeObjects(archive);
  ASSERT_TRUE(archive.Close());
  // One byte per adventure object, two per collection and hint object.
  const std::vector<uint8_t>* bytes = files.GetFile("\\save.sav");
  ASSERT_NE(bytes, nullptr);
  // This is 8 + 40 + 6 = 54 bytes, all of them object state. There is no header, count or id, and
  // the two bonus objects add nothing.
  EXPECT_EQ(bytes->size(), 8u + 2u * 20u + 2u * 3u);

  // Since the saved bytes name no objects, they can only be matched by order. The scene must first
  // be built from the same document, and the saved state is then read over it.
  auto restored = ReadDocument<CXMLZandricScene>(SceneFixtureText("fixture_scene.xml"));
  ASSERT_TRUE(archive.OpenRead("\\save.sav"));
  restored->SerializeObjects(archive);
  archive.Close();
  auto* restored_key = dynamic_cast<CCollectionObject*>(restored->FindObject(Id("FX_KEY")));
  EXPECT_EQ(dynamic_cast<CAdventureObject*>(restored->FindObject(Id("FX_DOOR")))->state_, kStateUsedUp);
  EXPECT_TRUE(restored_key->active_);
  EXPECT_FALSE(restored_key->visible_);
  EXPECT_FALSE(dynamic_cast<CHintObject*>(restored->FindObject(Id("FX_HINT_MAIN")))->enabled_);
  // Reading links the groups again.
  auto* leader = dynamic_cast<CCollectionObject*>(restored->FindObject(Id("FX_SHELL")));
  EXPECT_EQ(leader->next_in_group_, restored->FindObject(Id("FX_SHELL2")));
}

TEST_F(ZandricSceneTest, SavedBytesAreReadStrictly) {
  platform::MemoryFiles files;
  platform::ScopedService<platform::Files> install(&files);
  // A flag byte other than 1 reads as false; a state byte is signed.
  files.SetFile("\\state.sav", std::vector<uint8_t>{0xFE, 2, 1});
  auto scene = ReadDocument<CXMLZandricScene>(
      "<Adventure><Object ID='C' Display='c'/><Object Type='ADVENTURE' ID='A' State='ACTIVE'/></Adventure>");
  CSMArchive archive;
  ASSERT_TRUE(archive.OpenRead("\\state.sav"));
  scene->SerializeObjects(archive);
  EXPECT_EQ(scene->FindAdventureObject(Id("A"))->state_, -2);
  auto* c = dynamic_cast<CCollectionObject*>(scene->FindObject(Id("C")));
  EXPECT_FALSE(c->visible_);
  EXPECT_TRUE(c->active_);
}

TEST_F(ZandricSceneTest, DocumentLoaderBuildsScenes) {
  // Registration comes first so that CreateXMLContent can choose the scene class from the root
  // element.
  RegisterSceneDocuments();
  std::unique_ptr<CSMXMLBase> document =
      CreateXMLContent("<?xml version='1.0'?><adventure><Object Type='hint' ID='H'/></adventure>");
  // The loader returns the base type, so the cast proves which class was built. The document keeps
  // ownership, and scene is valid only while it lives.
  auto* scene = dynamic_cast<CXMLZandricScene*>(document.get());
  ASSERT_NE(scene, nullptr);
  // The root element and the Type value are both in lower case here, unlike in the other inline
  // documents, so both are matched without regard to case.
  EXPECT_EQ(scene->FindObject(Id("H"))->GetKind(), kHintObjectKind);
  // An empty scene is a scene too.
  EXPECT_NE(dynamic_cast<CXMLZandricScene*>(CreateXMLContent("<Adventure/>").get()), nullptr);
  // A file that does not parse gives none.
  EXPECT_EQ(CreateXMLContent("<Adventure><Object></Adventure>"), nullptr);
}

}  // namespace
