// Bobbin Bridge. The gremlins keep their teeth behind five of the nine
// cupboard doors in the rock. Pleasant delusions on such a door burst it
// open with a bang and the view zooms into the cupboard, where the player
// gathers its five teeth, the ingredient panel counting down. An emptied
// cupboard zooms out and its door shows open; while a cupboard is in front
// the other doors take no potion. The four plain doors are decoys. When no
// tooth is left anywhere, the adventure ends.
#include "play/scenes/bob.h"

#include <cstdio>
#include <iterator>

#include "gamedata/scene/scene_objects.h"
#include "gamedata/scene/zandric_scene.h"
#include "play/layer/zandric_layer.h"
#include "play/scripts/script_helpers.h"
#include "runtime/resources/resource_manager.h"

namespace {

constexpr const char* kPotion = "POTION_PLEASANT_DELUSIONS";
constexpr const char* kBang = "BOB_PE_PLEASANTBANG";

struct PotionDoor {
  const char* name;
  int bang_x;
  int bang_y;
};
// Entry n belongs to close-up n + 1 and to the callback "DOOR_n".
constexpr PotionDoor BOB_PotionDoors[] = {{"BOB_DOOR02", 120, 425},
                                          {"BOB_DOOR03", 205, 210},
                                          {"BOB_DOOR06", 930, 470},
                                          {"BOB_DOOR07", 620, 240},
                                          {"BOB_DOOR09", 780, 150}};
// A door has one picture; the picture of the door burst open lies over it and
// shows once its cupboard is empty, in the potion doors' order.
constexpr const char* kOpenDoors[] = {"BOB_DOOR02_OPEN", "BOB_DOOR03_OPEN", "BOB_DOOR06_OPEN",
                                      "BOB_DOOR07_OPEN", "BOB_DOOR09_OPEN"};
constexpr const char* BOB_DecoyDoors[] = {"BOB_DOOR01", "BOB_DOOR04", "BOB_DOOR05", "BOB_DOOR08"};
constexpr const char* kZoomIn[] = {"BOBP1_ANI_ZOOM_IN", "BOBP2_ANI_ZOOM_IN", "BOBP3_ANI_ZOOM_IN",
                                   "BOBP4_ANI_ZOOM_IN", "BOBP5_ANI_ZOOM_IN"};
constexpr const char* kZoomOut[] = {"BOBP1_ANI_ZOOM_OUT", "BOBP2_ANI_ZOOM_OUT", "BOBP3_ANI_ZOOM_OUT",
                                    "BOBP4_ANI_ZOOM_OUT", "BOBP5_ANI_ZOOM_OUT"};
constexpr const char* BOB_Teeth[] = {
    "BOBP1_TOOTH01", "BOBP1_TOOTH02", "BOBP1_TOOTH03", "BOBP1_TOOTH04", "BOBP1_TOOTH05",
    "BOBP2_TOOTH06", "BOBP2_TOOTH07", "BOBP2_TOOTH08", "BOBP2_TOOTH09", "BOBP2_TOOTH10",
    "BOBP3_TOOTH11", "BOBP3_TOOTH12", "BOBP3_TOOTH13", "BOBP3_TOOTH14", "BOBP3_TOOTH15",
    "BOBP4_TOOTH16", "BOBP4_TOOTH17", "BOBP4_TOOTH18", "BOBP4_TOOTH19", "BOBP4_TOOTH20",
    "BOBP5_TOOTH21", "BOBP5_TOOTH22", "BOBP5_TOOTH23", "BOBP5_TOOTH24", "BOBP5_TOOTH25"};
constexpr int kDoorCount = static_cast<int>(std::size(BOB_PotionDoors));
// The door's cupboard zooms in half a second after its bang.
constexpr int kDoorDelayMs = 500;

int PotionDoorIndex(const CSMString& name) {
  for (int n = 0; n < kDoorCount; ++n) {
    if (name == BOB_PotionDoors[n].name) return n;
  }
  return -1;
}

CSMString DoorCallback(int n) {
  char name[16];
  std::snprintf(name, sizeof name, "DOOR_%d", n);
  return CSMString(name);
}

}  // namespace

void BOB_SetUp(CGameZandricLayer& layer) {
  CXMLZandricScene& scene = *layer.scene();
  scene.ActivateVisitObjects();
  const CGameBaseObject* sample = scene.FindObject(CSMResourceManager::GetResourceId("BOBP1_TOOTH01"));
  if (sample != nullptr) {
    layer.ingredient_display_name_ = sample->display_name_;
    const int pieces = sample->GetKind() == kCollectionObjectKind
                           ? static_cast<const CCollectionObject*>(sample)->CountVisiblePieces(scene)
                           : 0;
    layer.SetIngredientPanel("INGREDIENT_GREMLIN_TEETH", sample->display_name_, pieces);
  }
  for (const char* decoy : BOB_DecoyDoors) layer.SetObjectState(decoy, 3);
}

void BOB_Start(CGameZandricLayer& layer) { layer.StartConversation("BOB1_CONVO_INTRO", -1, true); }

void BOB_SetDoorsActive(CGameZandricLayer& layer, bool active) {
  for (const PotionDoor& door : BOB_PotionDoors) {
    if (layer.GetObjectState(door.name) != 8) layer.SetObjectState(door.name, active ? 0 : 4);
  }
}

bool BOB_CollectTooth(CGameZandricLayer& layer, const CSMString& tooth) {
  CXMLZandricScene& scene = *layer.scene();
  // A probe gathers nothing.
  if (!layer.ProbeMode) layer.CollectIngredientPiece(scene.FindObject(CSMResourceManager::GetResourceId(tooth.view())));
  return scene.CountActiveObjects(kCollectionObjectKind, layer.ActiveZoom, true) == 0;
}

bool BOB_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString&, int, int) {
  if (IndexOf(BOB_Teeth, object) < 0) return false;
  if (BOB_CollectTooth(layer, object)) {
    const int zoom = layer.ActiveZoom;
    if (zoom >= 1 && zoom <= kDoorCount) layer.PlayZoomAnimation(kZoomOut[zoom - 1], true, false, false);
    layer.PlaySoundByName("IDR_OGG_WINDOW_OPEN_1");
    if (!layer.ProbeMode) {
      layer.SetActiveZoom(-1);
      PanelSlideUnlessProbing(layer, 0);
    }
  }
  return true;
}

bool BOB_OnPotionUsed(CGameZandricLayer& layer, const CSMString& potion, const CSMString& target, int x, int y) {
  const bool pleasant = potion == kPotion;
  const int n = PotionDoorIndex(target);
  if (n >= 0 && pleasant) {
    layer.PlaySoundByName("IDR_OGG_MAGIC");
    layer.SetAnimationPosition(kBang, BOB_PotionDoors[n].bang_x, BOB_PotionDoors[n].bang_y);
    layer.StartEmitter(kBang);
    BOB_SetDoorsActive(layer, false);
    layer.PostCallback(DoorCallback(n), kDoorDelayMs);
    return true;
  }
  if (n >= 0) {
    FizzleWithText(layer, x, y, potion, "INCORRECT_POTION");
    return true;
  }
  if (!pleasant) return false;
  FizzleWithText(layer, x, y, potion, IndexOf(BOB_DecoyDoors, target) >= 0 ? "BOB_WRONG_DOOR" : "INCORRECT_POTION_TARGET");
  return true;
}

void BOB_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event) {
  if (event.kind == "ANI_COMPLETE") {
    if (const int in = IndexOf(kZoomIn, event.name); in >= 0) {
      ZoomUnlessProbing(layer, in + 1);
    } else if (const int out = IndexOf(kZoomOut, event.name); out >= 0) {
      layer.SetObjectState(BOB_PotionDoors[out].name, 8);
      layer.SetObjectState(kOpenDoors[out], 8);
      BOB_SetDoorsActive(layer, true);
      if (layer.scene()->CountActiveObjects(kCollectionObjectKind, -1, false) == 0) NextActivity(layer);
    }
    return;
  }
  if (event.kind != "CALLBACK") return;
  for (int n = 0; n < kDoorCount; ++n) {
    if (event.name != DoorCallback(n)) continue;
    layer.PlaySoundByName("IDR_OGG_CUPBOARD");
    layer.PlayZoomAnimation(kZoomIn[n], true, false, true);
    PanelSlideUnlessProbing(layer, 1);
    return;
  }
}
