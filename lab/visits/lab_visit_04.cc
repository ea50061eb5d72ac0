// Lab visit 4: Bright Idea, brewed in the cauldron and finished in a beehive.
// Dew drops, eye of newt, lightning ash and the crystal go into the cauldron
// in any order; when all four are in, lightning crackles and the ladle can
// be used. The ladle scoops the brew into the beehive that the bees' wax
// became on the table, and three dips of a match finish the potion. Then a
// mysterious card flashes: clicked, it gives the card of the next potion,
// Hoi Polloi, and closing that card completes the visit.
#include "gamedata/scene/scene_objects.h"
#include "lab/layer/lab_layer.h"
#include "lab/visits/lab_visits.h"
#include "lab/visits/shared_hooks.h"
#include "play/scripts/script_helpers.h"

namespace {

constexpr const char* kAddedDewDrop = "P04_ADDED_DEWDROP";
constexpr const char* kAddedEyeOfNewt = "P04_ADDED_EYEOFNEWT";
constexpr const char* kAddedAsh = "P04_ADDED_ASH";
constexpr const char* kAddedCrystal = "P04_ADDED_CRYSTAL";
constexpr const char* kMatchCount = "P04_BLUEMATCHCOUNT";
constexpr const char* kAdded[] = {kAddedDewDrop, kAddedEyeOfNewt, kAddedAsh, kAddedCrystal};
// The shelf jars of the four cauldron ingredients, in the order the ladle
// tests them.
constexpr const char* kKettleJars[] = {"LAB_SRODEWDROPS", "LAB_HTHEYEOFNEWT", "LAB_HSPLIGHTENINGASH", "LAB_BBDCRYSTAL"};
constexpr const char* kBeehive = "P04_BEEHIVE";
constexpr const char* kNextPotionName = "POTION_HOI_POLLOI";
constexpr int32_t kNextPotion = 3;
// An effect's state that keeps the object's own.
constexpr int kCurrentState = 11;

// Once all four cauldron ingredients are counted the ladle can be used; with
// the effects, lightning crackles over the cauldron.
bool LAB4_CheckFourIngredientsAdded(CGameLabLayer& lab, bool with_effects) {
  if (!AllVarsOne(lab, kAdded)) return false;
  lab.SetObjectState("LAB_LADLE", kStateActive);
  if (with_effects) {
    lab.PlaySoundByName("IDR_OGG_LIGHTNING_CRACKLE");
    lab.StartEmitter("P04_PE_KETTLELIGHTNING", 1000, 0);
  }
  return true;
}

bool LAB4_OnObjectClick(CGameLabLayer& lab, const CSMString& object, const CSMString& held, bool probing) {
  if (object == "LAB_POT") {
    if (held == "LAB_DEWDROPCURSOR") {
      lab.SetObjectState(held, kStateUsedUp);
      lab.StartEmitter("P04_PE_DEWDROPS");
      for (int at : {1000, 1500, 2000, 2500}) lab.PlaySoundByName("IDR_OGG_SINGLEDRIP", at);
      lab.PostCallback("P04_PE_DEWDROPS", 3000);
      return true;
    }
    if (held == "LAB_EYEOFNEWTCURSOR") {
      lab.SetObjectState(held, kStateUsedUp);
      lab.SetObjectState("P04_EYEOFNEWT", kStateVisible);
      lab.PlaySoundByName("IDR_OGG_SMALL_SPLASH");
      lab.SetScriptVar(kAddedEyeOfNewt, 1);
      LAB4_CheckFourIngredientsAdded(lab, true);
      return true;
    }
    if (held == "LAB_LIGHTENINGASHCURSOR") {
      lab.SetObjectState(held, kStateUsedUp);
      lab.PlaySoundByName("IDR_OGG_MAGIC_SIZZLE");
      lab.StartEmitter("P04_PE_ASH");
      lab.SetScriptVar(kAddedAsh, 1);
      LAB4_CheckFourIngredientsAdded(lab, true);
      return true;
    }
    if (held == "LAB_CRYSTALCURSOR") {
      lab.SetObjectState(held, kStateUsedUp);
      lab.SetObjectState("P04_CRYSTALKETTLE", kStateVisible);
      lab.SetObjectState("P04_DEWDROPKETTLE", kStateNotInScene);
      lab.PlaySoundByName("IDR_OGG_ADD_TO_CAULDRON");
      lab.StartEmitter("P04_PE_CRYSTAL");
      lab.SetScriptVar(kAddedCrystal, 1);
      LAB4_CheckFourIngredientsAdded(lab, true);
      return true;
    }
    if (held == "P04_LADLESIDE" && AllInState(lab, kKettleJars, kStateVisible)) {
      // The full ladle is locked on the pointer until it is poured: without
      // the beehive on the table it could only be got rid of by spoiling
      // the potion, so it does not scoop before the beehive stands there.
      if (lab.GetObjectState(kBeehive) != kStateActive) return false;
      lab.SetObjectState("P04_LADLESIDE", kStateUsedUp);
      lab.PlayAnimation("P04_ANI_LADLE_SCOOP", true);
      lab.PlaySoundByName("IDR_OGG_SMALL_SPLASH", 500);
      return true;
    }
    return lab.OnWrongItemDrop(object, held);
  }
  if (object == "LAB_LADLE" && held.IsEmpty()) {
    // The hint points at the ladle only once the brew and the beehive are
    // ready; a real click always picks it up.
    if (probing && (!AllVarsOne(lab, kAdded) || lab.GetObjectState(kBeehive) != kStateActive)) return false;
    lab.SetObjectState("LAB_LADLE", kStateNotInScene);
    lab.SetObjectState("P04_LADLESIDE", kStateInventoryHeld);
    return true;
  }
  if (object == "LAB_TABLE" && held == "LAB_BEEHIVECURSOR") {
    lab.SetObjectState("LAB_TABLE", kStateVisible);
    lab.SetObjectState(held, kStateUsedUp);
    lab.AnimateObject(kBeehive, kStateActive, 500, false);
    return true;
  }
  if (object == kBeehive && held == "P04_LADLEFULL") {
    lab.SetObjectState("P04_LADLEFULL", kStateUsedUp);
    lab.SetObjectState(kBeehive, kStateVisible);
    lab.AnimateObject("P04_BEEHIVEWATER", kStateVisible, 500, false);
    lab.PostCallback("P04_BEEHIVEWATER", 1500);
    lab.StartEmitter("P04_PE_BEEHIVELIGHTNING");
    lab.PlaySoundByName("IDR_OGG_LIGHTNING_CRACKLE", 500);
    lab.PlaySoundByName("IDR_OGG_DRINKS_POURING2");
    return true;
  }
  if (object == "P04_BEEHIVEPOTION" && held == "LAB_MATCHBOXCURSOR") {
    lab.SetObjectState(held, kStateUsedUp);
    lab.PlayAnimation("P04_ANI_DIPMATCH");
    lab.PlayAnimation("P04_ANI_RAISEBLUEMATCH", true);
    lab.PlaySoundByName("IDR_OGG_GLOOP", 850);
    lab.PlayObjectEffect("P04_BEEHIVEPOTIONOL", 3500, false, kCurrentState);
    return true;
  }
  if (object == "LAB_BLANKCARD" && held.IsEmpty()) {
    LAB_TakeBlankCard(lab, kNextPotion);
    return true;
  }
  return lab.OnWrongItemDrop(object, held);
}

void OnAnimationComplete(CGameLabLayer& lab, const CSMString& name) {
  if (name == "P04_ANI_LADLE_SCOOP") {
    lab.SetObjectState("LAB_POT", kStateVisible);
    lab.SetObjectState("P04_LADLEFULL", kStateInventoryHeld);
    if (!lab.ProbeMode) lab.LockHeldItem();
    lab.StopEmitter("P04_PE_KETTLELIGHTNING", 1000);
    for (const char* shown : {"P04_DEWDROPKETTLE", "P04_EYEOFNEWT", "P04_CRYSTALKETTLE"})
      lab.SetObjectState(shown, kStateNotInScene);
  } else if (name == "P04_ANI_RAISEBLUEMATCH") {
    const int dips = lab.GetScriptVar(kMatchCount);
    if (dips < 2) {
      // The matchbox is back on the shelf for the next dip.
      lab.SetObjectState("LAB_RSMMATCHBOX", kStateActive);
      lab.SetScriptVar(kMatchCount, dips + 1);
      return;
    }
    lab.StopEmitter("P04_PE_KETTLELIGHTNING", 1000);
    lab.StopEmitter("P04_PE_BEEHIVELIGHTNING", 1000);
    lab.SetObjectState(kBeehive, kStateVisible);
    lab.SetObjectState("P04_BEEHIVEPOTION", kStateVisible);
    lab.OnGameCommand(GameCommand{"ACQUIRE_POTION", "", 0, 0});
  } else if (name == kBeehive) {
    lab.StartConversation("LAB4_CONVO_CARD1", 1000, true);
    lab.PlayAnimation("ANI_LAB_MYSTERIOUSCARD_FLASH");
  }
}

void LAB4_OnScriptEvent(CGameLabLayer& lab, const ScriptEvent& event) {
  const CSMString& kind = event.kind;
  const CSMString& name = event.name;
  if (kind == lab_event::kPotionReset) {
    lab.SetObjectState("LAB_BLANKCARD", kStateVisible);
  } else if (kind == lab_event::kInSceneInventoryReturn) {
    if (name == "P04_LADLESIDE") {
      lab.SetObjectState("P04_LADLESIDE", kStateNotInScene);
      lab.SetObjectState("LAB_LADLE", kStateActive);
    } else if (name == "LAB_BLANKCARD") {
      lab.SetObjectState("LAB_BLANKCARD", kStateActive);
    }
  } else if (kind == script_event::kAnimationComplete) {
    OnAnimationComplete(lab, name);
  } else if (kind == lab_event::kBookClosed) {
    if (event.extra == "1") lab.StartConversation("LAB4_CONVO_INTRO", -1, true);
  } else if (kind == script_event::kCallback) {
    if (name == "POTION_CARD_CLOSED") {
      if (event.extra == kNextPotionName) {
        lab.CompleteVisit();
        lab.StartConversation("LAB4_CONVO_CARD2", 1000, true);
      }
    } else if (name == "P04_BEEHIVEWATER") {
      lab.AnimateObject("P04_BEEHIVEPOTION", kStateActive, 2000, false);
    } else if (name == "P04_PE_DEWDROPS") {
      lab.SetObjectState("P04_DEWDROPKETTLE", kStateVisible);
      lab.SetObjectState("P04_CRYSTALKETTLE", kStateNotInScene);
      lab.SetScriptVar(kAddedDewDrop, 1);
      LAB4_CheckFourIngredientsAdded(lab, true);
    }
  } else if (kind == lab_event::kPotionAcquired) {
    lab.SetStateAndAnimateObject("P04_BEEHIVEWATER", kStateNotInScene, 500, false);
    lab.SetStateAndAnimateObject("P04_BEEHIVEPOTION", kStateNotInScene, 500, false);
    lab.SetObjectState("LAB_BLANKCARD", kStateActive);
    lab.SetStateAndAnimateObject(kBeehive, kStateNotInScene, 500, true);
  } else if (kind == "CONVERSATION_COMPLETE") {
    if (name == "LAB4_CONVO_CARD2") lab.PlayAnimation("ANI_LAB_MAP_GLOW");
  }
}

}  // namespace

const LabVisitScript& LabVisit04Script() {
  static constexpr LabVisitScript kScript{nullptr, &LAB4_ActivatePotAndTable, &LAB4_OnObjectClick,
                                          &LAB4_OnScriptEvent, nullptr};
  return kScript;
}
