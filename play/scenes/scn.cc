// The Sea Nook. The potion of narcissus on the flat rock sets a narcissus
// mirror there; the nereids are caught in it, a saber falls, and their
// reflection fades in. The saber taken into the bar and used on the
// submersible cuts the seaweed, and the end of the submersible's animation
// ends the adventure. One set of handlers serves every visit; the opening
// conversation is the second visit's.
#include "play/scenes/scn.h"

#include "play/layer/zandric_layer.h"
#include "play/scripts/script_helpers.h"

namespace {

constexpr const char* kSaber = "SCN_SABER";
constexpr const char* kSubmersible = "SCN_SUBMERSIBLE";
constexpr const char* kNereid1 = "SCN_NEREID01";

// The nereids are caught a while after the mirror appears, and their
// reflection shows a while after that.
constexpr int kTrapDelayMs = 2000;
constexpr int kReflectionDelayMs = 2000;
constexpr int kReflectionFadeMs = 200;

}  // namespace

void SCN_SetUp(CGameZandricLayer& layer) { layer.StartConversation("SCN2_CONVO_1", -1, false); }

bool SCN_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int, int) {
  if (object == kSaber && held_item.IsEmpty()) {
    layer.SetObjectState(kSaber, 5);
    return true;
  }
  if (object != kSubmersible) return false;
  if (held_item == kSaber) {
    layer.SetObjectState(kSaber, 10);
    layer.SetObjectState("SCN_SEAWEEDTANGLED", 9);
    layer.SetObjectState(kSubmersible, 9);
    layer.PlayAnimation("SCN_ANI_SUBMERSIBLE", true);
    layer.PlayAnimation("SCN_ANI_SEAWEEDCUT");
    layer.PlayAnimation("SCN_ANI_SEAWEEDTANGLED");
    layer.PlayAnimation("SCN_ANI_SABER2");
    layer.PlaySoundByName("IDR_OGG_SCYTHE2");
    return true;
  }
  if (held_item.IsEmpty() && layer.GetObjectState(kNereid1) == 9) {
    layer.ShowAdventureText("SCN_SUBMERSIBLE_SEAWEED");
    return true;
  }
  return false;
}

bool SCN_OnPotionUsed(CGameZandricLayer& layer, const CSMString& potion, const CSMString& target, int x, int y) {
  if (!layer.CheckPotionTarget("POTION_NARCISSUS", "SCN_MIRRORMASK", potion, target, x, y)) return true;
  layer.SetObjectState("SCN_NARCISUSSMIRROR", 8);
  layer.SetObjectState(target, 9);
  layer.PostCallback("TRAP_NEREIDS", kTrapDelayMs);
  layer.PlaySoundByName("IDR_OGG_MAGIC");
  return true;
}

void SCN_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event) {
  if (event.kind == "CALLBACK") {
    if (event.name == "TRAP_NEREIDS") {
      layer.SetObjectState(kNereid1, 9);
      layer.SetObjectState("SCN_NEREID02", 9);
      layer.PlayAnimation("SCN_ANI_NEREIDTRAPPED01");
      layer.PlayAnimation("SCN_ANI_NEREID01");
      layer.PlayAnimation("SCN_ANI_NEREID02");
      layer.PlayAnimation("SCN_ANI_SABER", true);
      layer.PlayAnimation("SCN_ANI_SABEROL");
      layer.PostCallback("NEREIDS_TRAPPED", kReflectionDelayMs);
    } else if (event.name == "NEREIDS_TRAPPED") {
      layer.AnimateObject("SCN_REFLECTION", 8, kReflectionFadeMs, false);
    }
  } else if (event.kind == "ANI_COMPLETE") {
    if (event.name == "SCN_ANI_SABER") {
      layer.SetObjectState(kSaber, 0);
    } else if (event.name == "SCN_ANI_SUBMERSIBLE") {
      NextActivity(layer);
    }
  }
}
