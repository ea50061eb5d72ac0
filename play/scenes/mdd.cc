// Meadow Dairy, two adventures.
//
// First visit: a mischief-maker sits on the path and lets nobody by. The
// potion of hoi polloi on it brings out the meadow's sprites; it stands up,
// welcomes everybody, and falls asleep, and its recipe card blinks in the
// grass. Taking the card presents it, and five seconds later the adventure
// ends.
//
// Second visit: two pixie clones bar the bridge. Cry uncle sets them
// quarrelling, and once the quarrel is on a click on the bridge ends the
// adventure.
#include "play/scenes/mdd.h"

#include "play/layer/zandric_layer.h"
#include "play/scripts/script_helpers.h"

namespace {

constexpr const char* kClones = "MDD_CLONESHALT";
constexpr const char* kBridge = "MDD_BRIDGE";
constexpr const char* kCard = "MDD_POTIONCARD";
constexpr const char* kHalting = "MDD_MISCHIEFHALT";
constexpr const char* kStanding = "MDD_MISCHIEFSTAND";
constexpr const char* kAsleep = "MDD_MISCHIEFASLEEP";
// Hoi polloi works once: a second dose while the first is still taking
// hold would play the whole chain, and end the adventure, twice.
constexpr const char* kHoiPolloiUsed = "MDD1_POTION_USED";
constexpr const char* kCryUncleUsed = "MDD2_POTION_USED";

constexpr int kSpritesDelayMs = 500;
constexpr int kStandingTalkDelayMs = 2000;
constexpr int kFadeMs = 500;
constexpr int kCardTalkDelayMs = 500;
constexpr int kNextActivityDelayMs = 5000;
constexpr int kFightDelayMs = 2000;
constexpr int kFightTalkDelayMs = 500;

}  // namespace

void MDD1_SetUp(CGameZandricLayer& layer) {
  PanelSlideUnlessProbing(layer, 0);
  VisitObjectsVisibleUnlessProbing(layer, false);
  layer.SetObjectState(kClones, 9);
  layer.SetObjectState(kBridge, 8);
}

void MDD1_Start(CGameZandricLayer& layer) { layer.StartConversation("MDD1_CONVO_1", -1, true); }

bool MDD1_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int, int) {
  if (object != kCard || !held_item.IsEmpty() || layer.GetObjectState(kAsleep) != 8) return false;
  layer.StopBlink();
  layer.SetObjectState(kCard, 9);
  layer.PlayFoundEffect(kCard);
  PlayPresentation(layer, "MDD1_ANI_PRESENTTEXT1", "MDD1_ANI_PRESENTCARD", false);
  layer.PostCallback("MDD1_NEXT_ACTIVITY", kNextActivityDelayMs);
  return true;
}

bool MDD1_OnPotionUsed(CGameZandricLayer& layer, const CSMString& potion, const CSMString& target, int x, int y) {
  if (!layer.CheckPotionTarget("POTION_HOI_POLLOI", kHalting, potion, target, x, y)) return true;
  if (layer.GetScriptVar(kHoiPolloiUsed) == 1) return true;
  layer.SetScriptVar(kHoiPolloiUsed, 1);
  layer.StartEmitter("PE_MDD_HOIPOLLOI");
  layer.PlaySoundByName("IDR_OGG_POTION_EXPLOSION_1");
  layer.PostCallback("MDD1_SHOW_SPRITES", kSpritesDelayMs);
  return true;
}

void MDD1_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event) {
  if (event.kind == "CALLBACK") {
    if (event.name == "MDD1_SHOW_SPRITES") {
      VisitObjectsVisibleUnlessProbing(layer, true);
      layer.SetObjectState(kHalting, 9);
      layer.SetObjectState(kStanding, 8);
      layer.StartConversation("MDD1_CONVO_2", kStandingTalkDelayMs, true);
    } else if (event.name == "MDD1_NEXT_ACTIVITY") {
      NextActivity(layer);
    }
  } else if (event.kind == "CONVERSATION_COMPLETE") {
    if (event.name == "MDD1_CONVO_2") layer.SetStateAndAnimateObject(kStanding, 9, kFadeMs, true);
  } else if (event.kind == "ANI_COMPLETE") {
    if (event.name == kStanding) {
      layer.AnimateObject(kAsleep, 8, kFadeMs, true);
      layer.AnimateObject("MDD_SHADOWOL", 8, kFadeMs, false);
      layer.PlayObjectEffect("MDD_CLONEHALT01OL", kFadeMs, false, 11);
    } else if (event.name == kAsleep) {
      layer.SetObjectState(kCard, 0);
      layer.BlinkObject(kCard, -1, -1);
      layer.StartConversation("MDD1_CONVO_3", kCardTalkDelayMs, true);
    }
  }
}

void MDD2_SetUp(CGameZandricLayer& layer) {
  PanelSlideUnlessProbing(layer, 0);
  layer.SetObjectState(kBridge, 0);
}

void MDD2_Start(CGameZandricLayer& layer) { layer.StartConversation("MDD2_CONVO_1", -1, true); }

bool MDD2_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int, int) {
  if (object != kBridge || !held_item.IsEmpty() || layer.GetObjectState("MDD_CLONEFIGHT02") != 8) return false;
  NextActivity(layer);
  // Handled: the scene is being left, so no "nothing happens" text follows.
  return true;
}

bool MDD2_OnPotionUsed(CGameZandricLayer& layer, const CSMString& potion, const CSMString& target, int x, int y) {
  if (layer.GetScriptVar(kCryUncleUsed) == 1) return false;
  if (!layer.CheckPotionTarget("POTION_CRY_UNCLE", kClones, potion, target, x, y)) return true;
  layer.SetScriptVar(kCryUncleUsed, 1);
  layer.StartEmitter("MDD_PE_CRYUNCLE");
  layer.PlaySoundByName("IDR_OGG_POTION_EXPLOSION_2");
  layer.PlaySoundByName("IDR_OGG_ANGRY_VOICES", kFightDelayMs);
  layer.PostCallback("MDD2_PIXIES_FIGHT", kFightDelayMs);
  return true;
}

void MDD2_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event) {
  if (event.kind != "CALLBACK" || event.name != "MDD2_PIXIES_FIGHT") return;
  layer.SetObjectState(kClones, 9);
  for (const char* fighter : {"MDD_MISCHIEFFIGHT", "MDD_CLONEFIGHT01", "MDD_CLONEFIGHT02"})
    layer.SetObjectState(fighter, 8);
  layer.StartConversation("MDD2_CONVO_2", kFightTalkDelayMs, true);
}
