// Lab visit 6: Giddy Greedy, ground in the mortar. The mortar and pestle
// are set on the table; spider webs, pixie dust and angelica go into the
// mortar and the pestle grinds them to dust. Three snake eyes go into the
// dust one at a time, and the sprites finish the potion: a pixie eats and
// glows. Then the mysterious card flashes: clicked, it gives the card of
// the next potion, Sweet Dreams, and closing that card completes the visit.
#include "gamedata/scene/scene_objects.h"
#include "lab/layer/lab_layer.h"
#include "lab/visits/lab_visits.h"
#include "lab/visits/shared_hooks.h"
#include "play/scripts/script_helpers.h"

namespace {

constexpr const char* kMortar = "P06_MORTAR";
constexpr const char* kPestle = "P06_PESTALWAITING";
constexpr const char* kSnakeEyes = "LAB_SNAKEEYEESCURSOR";
// What the pestle grinds, in the order it tests them.
constexpr const char* kToGrind[] = {"P06_SPIDERWEBWAD", "P06_PIXIEDUST", "P06_ANGELICA"};
constexpr const char* kNextPotionName = "POTION_SWEET_DREAMS";
constexpr int32_t kNextPotion = 5;
constexpr int32_t kSnakeEyesIngredient = 49;
constexpr int kDefaultDelay = -1;
constexpr const char* kLastEye = "P06_EYE03";

bool LAB6_CanGrabIngredient(CGameLabLayer& lab, const CSMString& cursor_object) {
  return !(cursor_object == kSnakeEyes && lab.GetObjectState("P06_DUST") != kStateVisible);
}

// A snake eye dropped into the dust: the next eye shows; the jar is back on
// the shelf until the third.
void AddSnakeEye(CGameLabLayer& lab, const CSMString& held) {
  const char* eye = kLastEye;
  if (lab.GetObjectState("P06_EYE01") == kStateNotInScene) {
    eye = "P06_EYE01";
  } else if (lab.GetObjectState("P06_EYE02") == kStateNotInScene) {
    eye = "P06_EYE02";
  }
  const bool last = eye == kLastEye;
  lab.SetObjectState(held, kStateUsedUp);
  if (!last) lab.SetObjectState(CGameLabLayer::GetIngredientItemName(kSnakeEyesIngredient), kStateActive);
  lab.SetObjectState(eye, kStateVisible);
  lab.PlaySoundByName("IDR_OGG_MARBLES_HITTING");
}

bool LAB6_OnObjectClick(CGameLabLayer& lab, const CSMString& object, const CSMString& held, bool probing) {
  if (held == "LAB_MORTARANDPESTLE" && object == "LAB_TABLE") {
    lab.SetObjectState(held, kStateUsedUp);
    lab.SetObjectState("LAB_TABLE", kStateVisible);
    lab.AnimateObject(kMortar, kStateActive, 500, false);
    lab.AnimateObject(kPestle, kStateActive, 500, false);
    lab.PlaySoundByName("IDR_OGG_CHINK");
    return true;
  }
  if (object == kMortar) {
    if (held == "LAB_SPIDERWEBCURSOR") {
      lab.SetObjectState(held, kStateUsedUp);
      lab.SetObjectState("P06_SPIDERWEBWAD", kStateVisible);
      return true;
    }
    if (held == "LAB_DUSTCURSOR") {
      lab.SetObjectState(held, kStateUsedUp);
      lab.PlayAnimation("P06_ANI_PIXIEDUST_POUR", true);
      lab.StartEmitter("P06_PE_PIXIEDUST");
      lab.StartEmitter("P06_PE_PIXIEDUST_POOF");
      return true;
    }
    if (held == "LAB_ANGELICACURSOR") {
      lab.SetObjectState(held, kStateUsedUp);
      lab.SetObjectState("P06_ANGELICA", kStateVisible);
      return true;
    }
  }
  if (object == kPestle && held.IsEmpty()) {
    // The hint points at the pestle only once there is something to grind.
    if (probing && !AllInState(lab, kToGrind, kStateVisible)) return false;
    lab.SetObjectState(kPestle, kStateInventoryHeld);
    return true;
  }
  if (object == kMortar && held == kPestle) {
    // Too early the pestle is refused, and nothing is spoiled.
    if (!AllInState(lab, kToGrind, kStateVisible)) return false;
    for (const char* ground : kToGrind) lab.SetObjectState(ground, kStateNotInScene);
    lab.SetObjectState(kPestle, kStateNotInScene);
    lab.SetObjectState(kMortar, kStateVisible);
    for (const char* animation : {"P06_ANI_PIXIEDUST", "P06_ANI_ANGELICA", "P06_ANI_SPIDERWEBWAD", "P06_ANI_DUST"})
      lab.PlayAnimation(animation);
    lab.PlayAnimation("P06_ANI_PESTAL", true);
    lab.PlayAnimation("P06_ANI_MORTAROL");
    lab.PlaySoundByName("IDR_OGG_ROCK_SCRATCHING");
    return true;
  }
  if (object == kMortar && held == kSnakeEyes && lab.GetObjectState("P06_DUST") == kStateVisible) {
    AddSnakeEye(lab, held);
    return true;
  }
  if (object == kMortar && held == "LAB_SPRITECURSOR" && lab.GetObjectState("P06_EYE03") == kStateVisible) {
    lab.SetObjectState(held, kStateUsedUp);
    lab.SetObjectState("P06_EYE01", kStateNotInScene);
    for (const char* animation : {"P06_ANI_EYE01", "P06_ANI_EYE02", "P06_ANI_EYE03", "P06_ANI_PIXIESITTING",
                                  "P06_ANI_PIXIEGRABBING", "P06_ANI_PIXIEEATING", "P06_ANI_PIXIEFULL"}) {
      lab.PlayAnimation(animation);
    }
    lab.PlayAnimation("P06_ANI_PIXIEGLOW", true);
    lab.StartEmitter("P06_PE_SPRITEFLASH");
    lab.PlaySoundByName("IDR_OGG_GLOOP", 3250);
    lab.PlaySoundByName("IDR_OGG_MAGIC", 3950);
    return true;
  }
  if (object == "LAB_BLANKCARD" && held.IsEmpty()) {
    LAB_TakeBlankCard(lab, kNextPotion);
    return true;
  }
  return lab.OnWrongItemDrop(object, held);
}

void LAB6_OnScriptEvent(CGameLabLayer& lab, const ScriptEvent& event) {
  const CSMString& kind = event.kind;
  const CSMString& name = event.name;
  if (kind == lab_event::kPotionReset) {
    lab.SetObjectState("LAB_BLANKCARD", kStateVisible);
  } else if (kind == script_event::kAnimationComplete) {
    if (name == "P06_ANI_PIXIEDUST_POUR") {
      lab.SetObjectState("P06_PIXIEDUST", kStateVisible);
    } else if (name == "P06_ANI_PESTAL") {
      lab.SetObjectState("P06_DUST", kStateVisible);
      lab.SetObjectState(kMortar, kStateActive);
    } else if (name == "P06_ANI_PIXIEGLOW") {
      for (const char* part : {"P06_MORTAR", "P06_DUST", "P06_EYE02", "P06_EYE03"})
        lab.SetStateAndAnimateObject(part, kStateNotInScene, 500, false);
      lab.OnGameCommand(GameCommand{"ACQUIRE_POTION", "", 0, 0});
    }
  } else if (kind == lab_event::kInSceneInventoryReturn) {
    if (name == kPestle) lab.SetObjectState(kPestle, kStateActive);
  } else if (kind == lab_event::kPotionAcquired) {
    lab.SetObjectState("LAB_BLANKCARD", kStateActive);
    lab.StartConversation("LAB6_CONVO_OUTRO1", kDefaultDelay, true);
    lab.PlayAnimation("ANI_LAB_MYSTERIOUSCARD_FLASH");
  } else if (kind == script_event::kCallback) {
    if (name == "POTION_CARD_CLOSED" && event.extra == kNextPotionName) {
      lab.StartConversation("LAB6_CONVO_OUTRO2", kDefaultDelay, true);
      lab.CompleteVisit();
    }
  } else if (kind == "CONVERSATION_COMPLETE") {
    if (name == "LAB6_CONVO_OUTRO2") lab.PlayAnimation("ANI_LAB_MAP_GLOW");
  }
}

}  // namespace

const LabVisitScript& LabVisit06Script() {
  static constexpr LabVisitScript kScript{&LAB10_ActivateTable, nullptr, &LAB6_OnObjectClick, &LAB6_OnScriptEvent,
                                          &LAB6_CanGrabIngredient};
  return kScript;
}
