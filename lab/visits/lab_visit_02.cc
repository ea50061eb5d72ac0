// Lab visit 2: the first recipe, Resolve Dissolve, and the lesson of the
// lab. When the recipe book has been closed the first time the gnome asks
// for the teacup (it blinks on the shelf) and for the table (it blinks).
// The crystal goes into the cup; the forget-me-not is cooked over the
// cauldron, by holding it there a second or by dropping it in; cooked, it
// weeps into the cup and its tears melt the crystal; the sugar makes the
// potion and completes the visit. The gnome then shows the potion shelf
// and sends the player to the map.
#include "gamedata/scene/scene_objects.h"
#include "lab/layer/lab_layer.h"
#include "lab/visits/lab_visits.h"
#include "lab/visits/shared_hooks.h"

namespace {

constexpr const char* kTeacup = "LAB_TEACUP";
constexpr const char* kCrystal = "LAB_CRYSTALCURSOR";
constexpr const char* kForgetMeNot = "LAB_FORGETMENOTCURSOR";
constexpr const char* kSugar = "LAB_SUGARCURSOR";
constexpr const char* kCup = "P02_CUPTABLE";
constexpr const char* kCrystalInCup = "P02_CRYSTALINCUP";
constexpr const char* kMeltedCrystal = "P02_CRYSTALANI03";

constexpr const char* kGrabbedTeacup = "P02_GRABBED_TEACUP";
constexpr const char* kBookClosedAlready = "BOOK_CLOSED_ALREADY";
constexpr const char* kHoldOverHeat = "P02_HOLD_OVER_HEAT";
constexpr const char* kCooked = "P02_COOKED";
constexpr const char* kCookingComplete = "P02_COOKING_COMPLETE";
constexpr const char* kShelfOpened = "P02_POTIONINV_OPENED";
constexpr const char* kShelfClosed = "P02_POTIONINV_CLOSED";
constexpr const char* kPotionUsed = "LAB2_POTION_USED";

constexpr const char* kLesson = "LAB2_CONVO1";
constexpr const char* kShelfTalk = "LAB2_CONVO2";
constexpr const char* kMapTalk = "LAB2_CONVO3";

// "P02_HOLD_OVER_HEAT" values: waiting over the cauldron, and done with it.
constexpr int kOverHeat = 1;
constexpr int kOffHeat = 2;
constexpr int kBlinkForever = -1;
constexpr int kKeepState = -1;
constexpr int kDefaultDelay = -1;

bool CrystalInCup(CGameLabLayer& lab) { return lab.GetObjectState(kCrystalInCup) == kStateVisible; }

void Cook(CGameLabLayer& lab) {
  lab.SetScriptVar(kHoldOverHeat, kOffHeat);
  lab.SetScriptVar(kCooked, 1);
  lab.SuspendHeldItem();
  lab.PlayAnimation("P02_ANI_COOK_FORGET_ME_NOT", true);
}

bool LAB2_OnObjectClick(CGameLabLayer& lab, const CSMString& object, const CSMString& held, bool /*probing*/) {
  if (held == kTeacup) {
    // The teacup goes nowhere but onto the table.
    if (object != "LAB_TABLE") return true;
    lab.SetObjectState(held, kStateUsedUp);
    lab.AnimateObject(kCup, kStateActive, 500, false);
    lab.SetObjectState("LAB_TABLE", kStateVisible);
    lab.StopBlink();
    lab.ResumeConversation();
    return true;
  }
  if (object == kCup && held == kCrystal) {
    lab.SetObjectState(held, kStateUsedUp);
    lab.AnimateObject(kCrystalInCup, kStateVisible, 500, false);
    lab.PlaySoundByName("IDR_OGG_CHINK");
    return true;
  }
  if (held == kForgetMeNot) {
    if (object == "LAB_POT") {
      if (lab.GetScriptVar(kCooked) == 1) return true;
      // Cooked, the flower is locked on the pointer until it weeps into the
      // cup: before the crystal is in, it could only be got rid of by
      // spoiling the potion, so it is not cooked yet.
      if (!CrystalInCup(lab)) return false;
      Cook(lab);
      return true;
    }
    if (object == kCup && CrystalInCup(lab) &&
        lab.GetScriptVar(kCookingComplete) == 1) {
      lab.SetObjectState(held, kStateUsedUp);
      lab.PlayAnimation("P02_ANI_FORGET_ME_NOT");
      lab.StartEmitter("P02_PE_TEARS_LARGE");
      lab.PostCallback("TEARS_IN_CUP", 2000);
      lab.PlaySoundByName("IDR_OGG_SNIFFING");
      for (int at : {1650, 1950, 2250}) lab.PlaySoundByName("IDR_OGG_SINGLEDRIP", at);
      lab.SetBusyObject(true, kCup);
      return true;
    }
    return lab.OnWrongItemDrop(object, held);
  }
  if (object == kCup && held == kSugar && lab.GetObjectState(kMeltedCrystal) == kStateVisible) {
    lab.SetObjectState(held, kStateUsedUp);
    lab.PlayAnimation("P02_ANI_POUR_SUGAR", true);
    return true;
  }
  return lab.OnWrongItemDrop(object, held);
}

void OnAnimationComplete(CGameLabLayer& lab, const CSMString& name) {
  if (name == "P02_ANI_COOK_FORGET_ME_NOT") {
    lab.ResumeHeldItemAt(82, 347);
    lab.LockHeldItem();
    lab.SetBarItemEmitter(kForgetMeNot, "P02_PE_TEARS", true);
    lab.StartHeldItemEmitter();
    lab.SetScriptVar(kCookingComplete, 1);
    lab.PlaySoundByName("IDR_OGG_SNIFFING");
  } else if (name == "P02_ANI_MELT_CRYSTAL3") {
    lab.SetObjectState(kMeltedCrystal, kStateVisible);
    lab.SetBusyObject(false, CSMString());
  } else if (name == "P02_ANI_POUR_SUGAR") {
    lab.PlayAnimation("P02_ANI_SPOONEMPTY_STILL");
    lab.PlayAnimation("P02_ANI_TEACUPFRONT_STILL", true);
  } else if (name == "P02_ANI_TEACUPFRONT_STILL") {
    for (const char* animation :
         {"P02_ANI_CUPTABLE", "P02_ANI_SUGARANI01", "P02_ANI_SUGARANI02", "P02_ANI_SUGARANI03", "P02_ANI_SUGARANI04",
          "P02_ANI_SPOONEMPTY", "P02_ANI_RESOLVEMAKE01", "P02_ANI_RESOLVEMAKE02", "P02_ANI_RESOLVEMAKE03",
          "P02_ANI_RESOLVEMAKE04"}) {
      lab.PlayAnimation(animation);
    }
    lab.PlayAnimation("P02_ANI_TEACUPFRONT", true);
    lab.SetObjectState(kMeltedCrystal, kStateNotInScene);
    lab.SetObjectState(kCup, kStateNotInScene);
    lab.PlaySoundByName("IDR_OGG_DISHES1");
  } else if (name == "P02_ANI_TEACUPFRONT") {
    lab.OnGameCommand(GameCommand{"ACQUIRE_POTION", "", 0, 0});
    lab.CompleteVisit();
    lab.StartConversation(kShelfTalk, 6000, true);
    lab.PostCallback("P02_FLASH_POTION_ICON", 6500);
  }
}

void OnCallback(CGameLabLayer& lab, const CSMString& name) {
  if (name == kHoldOverHeat) {
    if (lab.GetScriptVar(kHoldOverHeat) == kOverHeat) Cook(lab);
  } else if (name == "TEARS_IN_CUP") {
    lab.AnimateObject("P02_TEARSINCUP", kStateVisible, 1000, false);
    lab.StartEmitter("P02_PE_CRYSTALSTEAM");
    lab.PostCallback("MELT_CRYSTAL", 1500);
  } else if (name == "MELT_CRYSTAL") {
    lab.SetObjectState("P02_TEARSINCUP", kStateNotInScene);
    lab.SetObjectState(kCrystalInCup, kStateNotInScene);
    lab.PlayAnimation("P02_ANI_MELT_CRYSTAL0");
    lab.PlayAnimation("P02_ANI_MELT_CRYSTAL1");
    lab.PlayAnimation("P02_ANI_MELT_CRYSTAL2");
    lab.PlayAnimation("P02_ANI_MELT_CRYSTAL3", true);
    lab.PlaySoundByName("IDR_OGG_OU_ICE");
  } else if (name == "P02_FLASH_POTION_ICON") {
    lab.OnGameCommand(GameCommand{"FLASH_POTION_ICON", "", 0, 0});
  }
}

// The cauldron boils while the forget-me-not is held over it; a second
// later it is cooked. Anything else under the pointer stops the boiling.
void OnRollover(CGameLabLayer& lab, const ScriptEvent& event) {
  if (event.name == kForgetMeNot && event.extra == "LAB_POT" && CrystalInCup(lab)) {
    if (lab.GetScriptVar(kCooked) == 1) return;
    lab.StartEmitter("PE_KETTLEBOIL");
    lab.PlaySoundByName("IDR_OGG_WATER_BOIL_1");
    lab.SetScriptVar(kHoldOverHeat, kOverHeat);
    lab.PostCallback(kHoldOverHeat, 1000);
    return;
  }
  lab.SetEmitterEnabled("PE_KETTLEBOIL", false);
  lab.SetScriptVar(kHoldOverHeat, kOffHeat);
}

void LAB2_OnScriptEvent(CGameLabLayer& lab, const ScriptEvent& event) {
  const CSMString& kind = event.kind;
  if (kind == lab_event::kPotionReset) {
    // The reset cleared the lesson's marks: it is not given again.
    lab.SetScriptVar(kGrabbedTeacup, 1);
    lab.SetScriptVar(kBookClosedAlready, 1);
  } else if (kind == lab_event::kIngredientGrabbed) {
    if (event.name == kTeacup && lab.GetScriptVar(kGrabbedTeacup) != 1) {
      lab.SetScriptVar(kGrabbedTeacup, 1);
      lab.StopBlink();
      lab.LockHeldItem();
      lab.ResumeConversation();
    }
  } else if (kind == "CONVERSATION_PAUSED") {
    if (event.name == kLesson && event.extra == "1") {
      lab.BlinkObject(kTeacup, kKeepState, kBlinkForever);
    } else if (event.name == kLesson && event.extra == "2") {
      lab.BlinkObject("LAB_TABLE", kKeepState, kBlinkForever);
    } else if (event.name == kShelfTalk && event.extra == "1") {
      lab.UpdateBookObject(kStateVisible, true);
      lab.SetObjectState("LAB_MAP", kStateVisible);
    } else if (event.name == kMapTalk && event.extra == "1") {
      lab.BlinkObject("LAB_MAP", kStateActive, kBlinkForever);
    }
  } else if (kind == lab_event::kBookClosed) {
    if (lab.GetScriptVar(kBookClosedAlready) != 1) {
      lab.SetScriptVar(kBookClosedAlready, 1);
      lab.StartConversation(kLesson, 500, true);
    }
  } else if (kind == script_event::kCallback) {
    OnCallback(lab, event.name);
  } else if (kind == script_event::kRollover) {
    OnRollover(lab, event);
  } else if (kind == script_event::kAnimationComplete) {
    OnAnimationComplete(lab, event.name);
  } else if (kind == "POTION_INVENTORY_OPENING") {
    if (lab.GetScriptVar(kShelfOpened) != 1) {
      lab.SetScriptVar(kShelfOpened, 1);
      lab.ResumeConversation();
    }
  } else if (kind == "POTION_INVENTORY_CLOSING") {
    if (lab.GetScriptVar(kShelfClosed) != 1) {
      lab.SetScriptVar(kShelfClosed, 1);
      lab.StartConversation(kMapTalk, kDefaultDelay, true);
    }
  } else if (kind == "CONVERSATION_COMPLETE") {
    if (event.name == "LAB_CONVO_POTION_USED" && lab.GetScriptVar(kPotionUsed) != 1) {
      lab.SetScriptVar(kPotionUsed, 1);
      lab.StartConversation(kMapTalk, kDefaultDelay, true);
    }
  } else if (kind == "ITEM_BUSY") {
    if (event.name == kSugar && event.extra == kCup) {
      lab.StartConversation("LAB2_CONVO_BUSY_TEACUP", kDefaultDelay, true);
    }
  }
}

}  // namespace

const LabVisitScript& LabVisit02Script() {
  static constexpr LabVisitScript kScript{&LAB14_ActivatePot, &LAB10_ActivateTable, &LAB2_OnObjectClick,
                                          &LAB2_OnScriptEvent, nullptr};
  return kScript;
}
