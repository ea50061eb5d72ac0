// CXMLZandricScene: one scene file ("Data\Adventures\%s_Scene.xml",
// "Data\Lab\%s_Scene.xml") and the objects it describes. The play layer keeps
// the document for its life; every question about the scene's objects (what
// is drawn, what is under the pointer, what a held item or potion would act
// on, how many are left, where an object stands) is answered from its list.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/scene/object_list.h"
#include "gamedata/scene/scene_objects.h"
#include "gamedata/scene/scene_play_hooks.h"
#include "runtime/xml/xml_document.h"

class CSMArchive;
class CSMImage;

// A hidden-object search asks for this many objects.
inline constexpr size_t kFindListSize = 12;

// A positioned text of the scene file; x and y are -1000 for no position.
struct HintTextEntry {
  int32_t x = -1000;
  int32_t y = -1000;
  CSMString text;
};

class CXMLZandricScene : public CSMXMLBase {
 public:
  CXMLZandricScene();
  ~CXMLZandricScene() override;

  // ---- Reading ----------------------------------------------------------------

  // Reads the root's children, then counts the hidden objects by difficulty.
  // Never refuses a document that parsed.
  bool ReadElement(const CSMXMLNode& root) override;
  bool ParseElement(const CSMXMLNode& node);
  void ParseObject(const CSMXMLNode& node);
  bool ParseZoom(const CSMXMLNode& node);
  void CountObjectsByDifficulty();
  // The highest difficulty among the named collection objects of that name
  // (with regard to case); 0 when there is none.
  int32_t GetGroupDifficulty(const CSMString& name) const;

  // Named collection objects of difficulty 0, 1 or 2 that a search can ask
  // for (a group counts once); 0 for any other difficulty.
  int32_t GetDifficultyCount(int32_t difficulty) const;
  // The "HintText" of that "ID" (exact text), or the default entry.
  HintTextEntry GetHintText(const char* id) const;

  // ---- The list -----------------------------------------------------------------

  CGameObjectList& GetObjectList() { return objects_; }
  const CGameObjectList& GetObjectList() const { return objects_; }
  // Moves every object, in order, to the front of the target's list (under
  // the target's own objects); this list is left empty. Onto the scene
  // itself nothing changes.
  void MoveObjectsTo(CXMLZandricScene& target);

  // Walks by kind, head to tail; each walk keeps its position in `walk`.
  CAdventureObject* FirstAdventureObject(SceneObjectWalk& walk) const;
  CAdventureObject* NextAdventureObject(SceneObjectWalk& walk) const;
  CCollectionObject* FirstCollectionObject(SceneObjectWalk& walk) const;
  CCollectionObject* NextCollectionObject(SceneObjectWalk& walk) const;
  CHintObject* FirstHintObject(SceneObjectWalk& walk) const;
  CHintObject* NextHintObject(SceneObjectWalk& walk) const;
  CBonusObject* FirstBonusObject(SceneObjectWalk& walk) const;
  CBonusObject* NextBonusObject(SceneObjectWalk& walk) const;

  // ---- Finds and counts -----------------------------------------------------------

  // The first object of any kind with the id (head to tail), else null.
  CGameBaseObject* FindObject(int32_t id) const;
  // The topmost adventure object with the id, else null.
  CAdventureObject* FindAdventureObject(int32_t id) const;
  // The first hint object of the zoom; else the hint object without zoom
  // that comes first in the file; else null.
  CHintObject* FindZoomHintObject(int32_t zoom) const;
  // Objects that are active and clickable, of exactly that kind (and, when
  // asked, of that zoom).
  int CountActiveObjects(int32_t kind, int32_t zoom, bool only_this_zoom) const;
  // The n-th (from 0) of them in that zoom, else null.
  CGameBaseObject* GetActiveObject(int n, int32_t kind, int32_t zoom) const;
  CGameBaseObject* GetObjectByListIndex(int index) const;
  // The object's position from the head; -1 when it is not in the list.
  int GetObjectListIndex(const CGameBaseObject* object) const;
  // The first named collection object of that name and group 1, else null.
  CCollectionObject* FindGroupLeader(const CSMString& name) const;

  // ---- Adventure objects ----------------------------------------------------------

  void SetAdventureObjectState(int32_t id, int32_t state);
  void ResetAdventureObjectStates();
  // (left, top) of the first adventure object with the id; (0, 0) for none.
  POINT GetAdventureObjectPosition(int32_t id) const;
  // False, leaving the outputs as they are, when there is no such object.
  bool GetAdventureObjectInfo(int32_t id, int32_t& rotation, float& scale, CSMString& display_name,
                              POINT& position) const;
  // Every object in the "INVENTORY" state goes into the bar.
  void AddInventoryObjectsToBar(CInventoryBarHooks& bar, bool flag) const;
  // Every attached effect fades out and is let go.
  void ReleaseAdventureEffects(CScenePlayHooks& layer);
  // Points the effect at the topmost active adventure object with the id:
  // its glow image at the glow position, else its coloured halo at
  // (left - margin, top - margin). False when there is no such object.
  bool SetUpGlowEffect(int32_t id, CScenePlayHooks& layer, int32_t margin, CSMAnimationEffect* effect);

  // ---- Highlights, groups, saving ------------------------------------------------

  void ClearHighlights();
  // Chains every named member (group 2 or more) of the leader's name behind
  // the leader, in list order; with `activate` the members become active.
  void LinkGroupMembers(CCollectionObject* leader, bool activate) const;
  // Every object's state in list order; a load then links the groups again.
  void SerializeObjects(CSMArchive& archive);

  // ---- Setting up the objects of a visit (visit_objects.cc) --------------------
  // They read the current player's place and record.

  // Before every activity: the hidden objects of the current visit, the
  // nameless scenery and the kept objects present, none asked for; during a
  // search only the adventure items that the activity names stay in the
  // picture; at the first activity of a visit no bonus item.
  void ResetVisitObjects();
  // The find list of a hidden-object search of scene `scene`, visit `visit`:
  // the required ids, then, at random, objects of the visit never asked for
  // in this player's game (and not excluded), then whatever else the visit
  // offers, all shuffled. Every chosen object becomes active (a group's
  // leader with its pieces). Answers how many entries were handed out; the
  // rest of `out` is null.
  int SelectVisitObjects(int32_t scene, int32_t visit, const std::vector<int32_t>& required,
                         const std::vector<int32_t>& excluded, std::array<CGameBaseObject*, kFindListSize>& out);
  // Records the active hidden objects as asked for by this visit (only
  // scenes 0..27, visits 0..3 keep a record).
  void RecordActiveObjects(int32_t scene, int32_t visit);
  // An ingredient collection: every hidden object of the current visit is
  // present and asked for, groups with their pieces; answers how many the
  // visit has.
  int ActivateVisitObjects();
  void SetVisitObjectsVisible(bool visible);
  // The lab: every adventure object of a visit up to the current one is
  // drawn ("VISIBLE").
  void ShowAdventureObjectsUpToVisit();

  // ---- Drawing and hit tests (zandric_scene_draw.cc) ---------------------------

  // Draws the visible objects of the zoom (and those of the main picture)
  // into the target, with the glow of the rollover object or of highlighted
  // objects; with `refresh_rects` the objects' rectangles take their images'
  // sizes.
  void DrawObjects(CScenePlayHooks& layer, CSMImage* target, int32_t zoom, bool refresh_rects,
                   const CGameBaseObject* rollover);
  // The same picture drawn into a smaller image whose corner is the
  // reference object's glow corner; rectangles are left as they are.
  void DrawObjectsToImage(const CGameBaseObject* reference, CScenePlayHooks& layer, CSMImage* target,
                          int32_t zoom, bool show_rollover);
  // The halo of the id's image, white or in the layer's colour; made once
  // and kept until the caches are cleared. Null when it cannot be made.
  CSMImage* GetHaloImage(CScenePlayHooks& layer, int32_t id, bool white);
  void ClearImageCaches();

  // The topmost clickable object of the kind (4 any) under the point, in
  // the current zoom or the zoom's hint object, whose image has a solid
  // pixel within 5 pixels.
  CGameBaseObject* FindObjectAt(CScenePlayHooks& layer, int32_t kind, int32_t x, int32_t y) const;
  // The topmost active adventure object of the current zoom whose hit mask
  // shares a pixel with the held item's mask laid with its corner at (x, y);
  // without a held mask, the one whose mask holds the point itself.
  CAdventureObject* FindAdventureObjectAt(int32_t x, int32_t y, const HitMask* held_mask,
                                          CScenePlayHooks& layer) const;
  void BuildHitMasks(CScenePlayHooks& layer) const;
  // Probes of the play layer: the topmost active adventure object that the
  // held item (0 for a plain click) or the potion would act on.
  CAdventureObject* FindObjectForItem(CScenePlayHooks& layer, int32_t held_item) const;
  CAdventureObject* FindObjectForPotion(CScenePlayHooks& layer, int32_t potion) const;

 private:
  void ParseObjectCommon(const CSMXMLNode& node, CGameBaseObject& object) const;
  void ParseAdventureObject(const CSMXMLNode& node);
  void ParseCollectionObject(const CSMXMLNode& node);
  void ParseHintObject(const CSMXMLNode& node);
  void ParseBonusObject(const CSMXMLNode& node);
  // Reads the shared attributes, adds the object and reads its children.
  void AddParsedObject(const CSMXMLNode& node, CGameBaseObject* object);
  void ParseHintText(const CSMXMLNode& node);

  // A forward walk over the objects of one kind from `from`.
  CGameBaseObject* NextOfKind(SceneObjectWalk& walk, GameObjectKind kind) const;
  // Makes the object's hit mask when it has none; false when it cannot.
  bool EnsureHitMask(CRolloverObject& object, CScenePlayHooks& layer) const;
  // The shared pass of the two drawing operations.
  void DrawPass(CScenePlayHooks& layer, CSMImage* target, int32_t zoom, POINT origin, bool refresh_rects,
                const CGameBaseObject* rollover);

  CGameObjectList objects_;
  int32_t difficulty_counts_[3] = {0, 0, 0};
  int32_t reading_zoom_ = -1;
  POINT reading_zoom_offset_{};
  std::map<int32_t, std::unique_ptr<CSMImage>> halo_cache_;
  std::map<int32_t, std::unique_ptr<CSMImage>> white_halo_cache_;
  std::map<std::string, HintTextEntry> hint_texts_;
};
