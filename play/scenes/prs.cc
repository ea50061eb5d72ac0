// Pebble Shore. Primrose, a fussy flower fairy, lets nobody near her
// primroses until the potion of hoi polloi makes her kind: twelve primroses
// and twelve empty pots appear. The player carries the primroses one at a
// time, straight from the soil tray, into any of the pots; while one is
// held the others cannot be picked. When every pot holds one, Primrose
// speaks a last time, fades away, and the adventure ends. The same
// handlers serve every visit; the conversations are the first visit's.
#include "play/scenes/prs.h"

#include "gamedata/scene/zandric_scene.h"
#include "play/layer/zandric_layer.h"
#include "play/scripts/script_helpers.h"
#include "runtime/resources/resource_manager.h"

namespace {

constexpr const char* kCharacter = "PRS_PRIMROSE";
constexpr const char* kPotionUsed = "PRS_HOI_POLLOI_USED";
constexpr const char* kShowedSecond = "SHOWED_PRS1_CONVO_2";
constexpr const char* kHoiPolloi = "POTION_HOI_POLLOI";

// Entry i of each table belongs together.
constexpr const char* PrsPrimroses[] = {"PRS_APRIMROSE01", "PRS_APRIMROSE02", "PRS_APRIMROSE03",
                                        "PRS_APRIMROSE04", "PRS_APRIMROSE05", "PRS_APRIMROSE06",
                                        "PRS_APRIMROSE07", "PRS_APRIMROSE08", "PRS_APRIMROSE09",
                                        "PRS_APRIMROSE10", "PRS_APRIMROSE11", "PRS_APRIMROSE12"};
constexpr const char* PrsHeldPrimroses[] = {"PRS_PRIMROSE01HELD", "PRS_PRIMROSE02HELD", "PRS_PRIMROSE03HELD",
                                            "PRS_PRIMROSE04HELD", "PRS_PRIMROSE05HELD", "PRS_PRIMROSE06HELD",
                                            "PRS_PRIMROSE07HELD", "PRS_PRIMROSE08HELD", "PRS_PRIMROSE09HELD",
                                            "PRS_PRIMROSE10HELD", "PRS_PRIMROSE11HELD", "PRS_PRIMROSE12HELD"};
constexpr const char* PrsPlantedPots[] = {"PRS_POT01PR", "PRS_POT02PR", "PRS_POT03PR", "PRS_POT04PR",
                                          "PRS_POT05PR", "PRS_POT06PR", "PRS_POT07PR", "PRS_POT08PR",
                                          "PRS_POT09PR", "PRS_POT10PR", "PRS_POT11PR", "PRS_POT12PR"};
constexpr const char* kPrsPots[] = {"PRS_POT01", "PRS_POT02", "PRS_POT03", "PRS_POT04", "PRS_POT05", "PRS_POT06",
                                    "PRS_POT07", "PRS_POT08", "PRS_POT09", "PRS_POT10", "PRS_POT11", "PRS_POT12"};

// The primroses show half a second after the potion; Primrose asks for
// help two seconds after that, and says goodbye a second after the last
// planting.
constexpr int kShowPrimrosesDelayMs = 500;
constexpr int kThirdConversationDelayMs = 2500;
constexpr int kLastConversationDelayMs = 1000;
constexpr int kFadeMs = 500;

// A primrose that can be picked, and one that waits while another is held.
constexpr int kPickable = 3;
constexpr int kWaiting = 4;

bool PRS_IsPrimrose(const CSMString& name) {
  return IndexOf(PrsPrimroses, name) >= 0;
}

CSMString PRS_HeldPrimroseOf(const CSMString& name) {
  const int i = IndexOf(PrsPrimroses, name);
  return i >= 0 ? CSMString(PrsHeldPrimroses[i]) : CSMString();
}

CSMString PRS_GroundPrimroseOf(const CSMString& name) {
  const int i = IndexOf(PrsHeldPrimroses, name);
  return i >= 0 ? CSMString(PrsPrimroses[i]) : CSMString();
}

void PRS_SetPrimrosesInactive(CGameZandricLayer& layer, bool inactive) {
  const int from = inactive ? kPickable : kWaiting;
  const int to = inactive ? kWaiting : kPickable;
  for (const char* primrose : PrsPrimroses) {
    if (layer.GetObjectState(primrose) == from) layer.SetObjectState(primrose, to);
  }
}

bool PRS_AllPotsPlanted(CGameZandricLayer& layer) {
  return AllInState(layer, PrsPlantedPots, 8);
}

CSMString PRS_PlantedPotName(const CSMString& pot) {
  CSMString planted = pot;
  planted += "PR";
  return planted;
}

}  // namespace

void PRS_Start(CGameZandricLayer& layer) { layer.StartConversation("PRS1_CONVO_1", -1, true); }

bool PRS_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int, int) {
  if (object == kCharacter) {
    if (layer.GetScriptVar(kPotionUsed) == 1) return false;
    layer.StartConversation("PRS1_CONVO_2", -1, true);
    // The hint points at her only until she has been asked once.
    if (layer.ProbeMode && layer.GetScriptVar(kShowedSecond) != 1) layer.ProbeResult = true;
    layer.SetScriptVar(kShowedSecond, 1);
    return true;
  }
  if (PRS_IsPrimrose(object)) {
    if (!held_item.IsEmpty() || layer.GetObjectState(object) != kPickable) return false;
    const CSMString held = PRS_HeldPrimroseOf(object);
    layer.SetObjectState(object, 9);
    const POINT own = layer.scene()->GetAdventureObjectPosition(CSMResourceManager::GetResourceId(held.c_str()));
    layer.SetObjectState(held, 7, own.x, own.y);
    PRS_SetPrimrosesInactive(layer, true);
    layer.PlaySoundByName("IDR_OGG_PICKUP");
    return true;
  }
  if (IndexOf(kPrsPots, object) >= 0) {
    const CSMString planted = PRS_PlantedPotName(object);
    if (held_item.IsEmpty() || layer.GetObjectState(planted) != 9) return false;
    layer.SetObjectState(held_item, 9);
    layer.SetObjectState(planted, 8);
    layer.SetObjectState(object, 8);
    PRS_SetPrimrosesInactive(layer, false);
    layer.PlaySoundByName("IDR_OGG_FOUND_OBJECT");
    if (PRS_AllPotsPlanted(layer)) {
      layer.SetObjectState(kCharacter, 0);
      layer.StartConversation("PRS1_CONVO_4", kLastConversationDelayMs, true);
    }
    return true;
  }
  return false;
}

bool PRS_OnPotionUsed(CGameZandricLayer& layer, const CSMString& potion, const CSMString& target, int x, int y) {
  const bool right_potion = potion == kHoiPolloi;
  if (target == kCharacter) {
    if (!right_potion) {
      FizzleWithText(layer, x, y, potion, "INCORRECT_POTION");
      return true;
    }
    if (layer.GetScriptVar(kPotionUsed) == 1) return false;
    layer.SetScriptVar(kPotionUsed, 1);
    layer.StartEmitter("PE_PRS_HOIPOLLOI");
    layer.PlaySoundByName("IDR_OGG_POTION_EXPLOSION_1");
    layer.SetObjectState(kCharacter, 8);
    layer.SetObjectState("PRS_PERSNICKETY", 8);
    layer.PostCallback("SHOW_PRIMROSES", kShowPrimrosesDelayMs);
    layer.PostCallback("START_CONVO_3", kThirdConversationDelayMs);
    return true;
  }
  if (!right_potion) return false;
  FizzleWithText(layer, x, y, potion, "INCORRECT_POTION_TARGET");
  return true;
}

void PRS_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event) {
  if (event.kind == "CONVERSATION_COMPLETE" && event.name == "PRS1_CONVO_4") {
    layer.SetStateAndAnimateObject(kCharacter, 9, kFadeMs, false);
    layer.PlaySoundByName("IDR_OGG_MAGIC");
    NextActivity(layer);
  } else if (event.kind == "CALLBACK" && event.name == "SHOW_PRIMROSES") {
    for (const char* primrose : PrsPrimroses) layer.SetObjectState(primrose, kPickable);
    for (const char* pot : kPrsPots) layer.SetObjectState(pot, 0);
  } else if (event.kind == "CALLBACK" && event.name == "START_CONVO_3") {
    layer.StartConversation("PRS1_CONVO_3", -1, true);
  } else if (event.kind == "IN_SCENE_INV_RETURN") {
    const CSMString ground = PRS_GroundPrimroseOf(event.name);
    if (ground.IsEmpty()) return;
    layer.SetObjectState(event.name, 9);
    layer.SetObjectState(ground, kPickable);
    PRS_SetPrimrosesInactive(layer, false);
  }
}
