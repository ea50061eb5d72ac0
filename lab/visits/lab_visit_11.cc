// Lab visit 11: O2U. The pan goes on the table and the ladle fills it with
// water from the cauldron. The copper bowl stands in the water and takes
// barnacle beards, eye of newt, a grain of sand, gryphon feathers and snail
// trails; with all five in, the dragon breath given to the pan heats
// everything and turns the bowl green, and the bellows blown at the green
// bowl clear the smoke: the potion is made and the visit is over.
#include "gamedata/scene/scene_objects.h"
#include "lab/layer/lab_layer.h"
#include "lab/visits/lab_visits.h"
#include "play/scripts/script_helpers.h"

namespace {

constexpr int32_t kPan = 41;
constexpr int32_t kCopperBowl = 16;
constexpr int32_t kBarnacleBeards = 4;
constexpr int32_t kEyeOfNewt = 22;
constexpr int32_t kGrainOfSand = 26;
constexpr int32_t kGryphonFeathers = 29;
constexpr int32_t kSnailTrails = 48;
constexpr int32_t kDragonBreath = 20;
constexpr int32_t kBellows = 8;

constexpr const char* kTable = "LAB_TABLE";
constexpr const char* kPot = "LAB_POT";
constexpr const char* kLadle = "LAB_LADLE";
constexpr const char* kPanShown = "P11_PAN";
constexpr const char* kWater = "P11_WATER";
constexpr const char* kBowl = "P11_BOWL";
constexpr const char* kLadleWater = "P11_LADLEWATER";
constexpr const char* kSand = "P11_SAND";
// What goes into the bowl, in the order it is checked and hidden.
constexpr const char* kContents[] = {"P11_BARNACLETUFF", "P11_EYEOFNEWT", "P11_SAND", "P11_GRIFFONFEATHER",
                                     "P11_SNAILGOO"};
constexpr const char* kBowlGreen = "P11_BOWLGREEN";
// What the dragon breath heats, in the order it is shown and faded out.
constexpr const char* kHot[] = {"P11_PANHOT",          "P11_BOWLGREEN",         "P11_SANDCOOKED",
                                "P11_SNAILGOOCOOKED",  "P11_GRIFFONFEATHERCOOKED", "P11_BARNACLETUFFCOOKED",
                                "P11_EYEOFNEWTCOOKED"};

constexpr const char* kScoopAnimation = "P11_ANI_LADLE_SCOOP";
constexpr const char* kSandPour = "P11_ANI_SAND_POUR";
constexpr const char* kPanAnimation = "P11_ANI_PAN";
// The heating, played with the pan's.
constexpr const char* kHeating[] = {
    "P11_ANI_WATER",          "P11_ANI_BOWL",           "P11_ANI_SAND",          "P11_ANI_SNAILGOO",
    "P11_ANI_GRIFFONFEATHER", "P11_ANI_BARNACLETUFF",   "P11_ANI_EYEOFNEWT",     "P11_ANI_DBCORE",
    "P11_ANI_DSMOKEANI01",    "P11_ANI_DSMOKEANI02",    "P11_ANI_DSMOKEANI03",   "P11_ANI_DSMOKEANI04",
    "P11_ANI_DSMOKEANI05",    "P11_ANI_DSMOKEANI06",    "P11_ANI_PANHOT",        "P11_ANI_BOWLGREEN",
    "P11_ANI_SANDCOOKED",     "P11_ANI_SNAILGOOCOOKED", "P11_ANI_GRIFFONFEATHERCOOKED",
    "P11_ANI_BARNACLETUFFCOOKED", "P11_ANI_EYEOFNEWTCOOKED"};
constexpr const char* kBellowsAnimation = "P11_ANI_BELLOWSANI01";
constexpr const char* kSmoke = "P11_PE_SMOKE";

constexpr const char* kReadyForDragonBreath = "P11_READYFORDRAGONBREATH";
constexpr const char* kFinishedCallback = "P11_FINISHED";
constexpr const char* kIntroConversation = "LAB11_CONVO_INTRO";
constexpr const char* kOutroConversation = "LAB11_CONVO_OUTRO";
constexpr int kDefaultDelay = -1;

const char* Cursor(int32_t ingredient) {
  return CGameLabLayer::GetIngredientCursorName(ingredient);
}

// A bowl ingredient and what it shows in the bowl (the sand only once it
// has been poured).
struct BowlIngredient {
  int32_t ingredient;
  const char* shown;
};
constexpr BowlIngredient kBowlIngredients[] = {{kBarnacleBeards, "P11_BARNACLETUFF"},
                                               {kEyeOfNewt, "P11_EYEOFNEWT"},
                                               {kGrainOfSand, nullptr},
                                               {kGryphonFeathers, "P11_GRIFFONFEATHER"},
                                               {kSnailTrails, "P11_SNAILGOO"}};

void LAB11_SetUp(CGameLabLayer& lab) {
  lab.SetObjectState(kTable, kStateActive);
  lab.SetObjectState(kLadle, kStateActive);
  lab.SetObjectState(kPot, kStateActive);
}

bool LAB11_CanGrabIngredient(CGameLabLayer& lab, const CSMString& cursor) {
  for (const BowlIngredient& bowl : kBowlIngredients) {
    if (cursor == Cursor(bowl.ingredient)) return lab.GetObjectState(kBowl) == kStateActive;
  }
  if (cursor == Cursor(kDragonBreath)) return lab.GetScriptVar(kReadyForDragonBreath) == 1;
  if (cursor == Cursor(kBellows)) return lab.GetObjectState(kBowlGreen) == kStateActive;
  if (cursor == Cursor(kCopperBowl)) return lab.GetObjectState(kWater) == kStateVisible;
  return true;
}

// With all five in the bowl, the pan takes the dragon breath.
void LAB11_CheckReadyForDragonBreath(CGameLabLayer& lab) {
  if (!AllInState(lab, kContents, kStateVisible)) return;
  lab.SetObjectState(kBowl, kStateVisible);
  lab.SetObjectState(kPanShown, kStateActive);
  lab.SetScriptVar(kReadyForDragonBreath, 1);
}

bool PutInBowl(CGameLabLayer& lab, const CSMString& held) {
  for (const BowlIngredient& bowl : kBowlIngredients) {
    if (held != Cursor(bowl.ingredient)) continue;
    lab.SetObjectState(held, kStateUsedUp);
    if (bowl.shown == nullptr) {
      lab.PlayAnimation(kSandPour, true);
      lab.StartEmitter("P11_PE_SAND_POUR");
    } else {
      lab.SetObjectState(bowl.shown, kStateVisible);
      LAB11_CheckReadyForDragonBreath(lab);
    }
    return true;
  }
  return false;
}

void Heat(CGameLabLayer& lab, const CSMString& held) {
  lab.SetObjectState(held, kStateUsedUp);
  for (const char* cold : {kPanShown, kWater, kBowl}) lab.SetObjectState(cold, kStateNotInScene);
  for (const char* content : kContents) lab.SetObjectState(content, kStateNotInScene);
  lab.PlayAnimation(kPanAnimation, true);
  for (const char* animation : kHeating) lab.PlayAnimation(animation);
  lab.PlaySoundByName("IDR_OGG_MAGIC_BREATH");
}

bool LAB11_OnObjectClick(CGameLabLayer& lab, const CSMString& object, const CSMString& held, bool probing) {
  if (object == kTable && held == Cursor(kPan)) {
    lab.SetObjectState(held, kStateUsedUp);
    lab.SetObjectState(kTable, kStateVisible);
    lab.AnimateObject(kPanShown, kStateActive, 500, false);
    return true;
  }
  if (object == kLadle && held.IsEmpty()) {
    if (probing && lab.GetObjectState(kPanShown) != kStateActive) return false;
    lab.SetObjectState(kLadle, kStateInventoryHeld);
    return true;
  }
  if (object == kPot && held == kLadle) {
    // The full ladle is locked on the pointer until it is poured: without
    // the pan on the table it would have nowhere to go, so the ladle is
    // not filled yet and goes back to its place.
    if (lab.GetObjectState(kPanShown) != kStateActive) return false;
    lab.SetObjectState(held, kStateUsedUp);
    lab.SetObjectState(kPot, kStateVisible);
    lab.PlayAnimation(kScoopAnimation, true);
    lab.PlaySoundByName("IDR_OGG_SMALL_SPLASH", 500);
    return true;
  }
  if (object == kPanShown && held == kLadleWater) {
    lab.SetObjectState(held, kStateUsedUp);
    lab.AnimateObject(kWater, kStateVisible, 500, false);
    lab.PlaySoundByName("IDR_OGG_DRINKS_POURING2");
    return true;
  }
  if (object == kPanShown && held == Cursor(kCopperBowl)) {
    if (lab.GetObjectState(kWater) != kStateVisible) return lab.OnWrongItemDrop(object, held);
    lab.SetObjectState(held, kStateUsedUp);
    lab.AnimateObject(kBowl, kStateActive, 500, false);
    return true;
  }
  if (object == kBowl && PutInBowl(lab, held)) return true;
  if (object == kPanShown && held == Cursor(kDragonBreath)) {
    if (lab.GetScriptVar(kReadyForDragonBreath) != 1) return lab.OnWrongItemDrop(object, held);
    Heat(lab, held);
    return true;
  }
  if (object == kBowlGreen && held == Cursor(kBellows)) {
    lab.SetObjectState(held, kStateUsedUp);
    lab.SetObjectState(kBowlGreen, kStateVisible);
    lab.PlayAnimation(kBellowsAnimation, true);
    lab.PlayAnimation("P11_ANI_BELLOWSANI02");
    lab.PlayAnimation("P11_ANI_BELLOWSANI03");
    lab.StartEmitter("P11_PE_SMOKEBELLOWS");
    lab.StopEmitter(kSmoke, 500);
    lab.PlaySoundByName("IDR_OGG_BELLOWS");
    return true;
  }
  return lab.OnWrongItemDrop(object, held);
}

void OnAnimationComplete(CGameLabLayer& lab, const CSMString& name) {
  if (name == kScoopAnimation) {
    lab.SetObjectState(kLadleWater, kStateInventoryHeld);
    lab.SetObjectState(kPot, kStateVisible);
    lab.LockHeldItem();
  } else if (name == kSandPour) {
    lab.SetObjectState(kSand, kStateVisible);
    LAB11_CheckReadyForDragonBreath(lab);
  } else if (name == kPanAnimation) {
    lab.SetObjectState("P11_PANHOT", kStateVisible);
    lab.SetObjectState(kBowlGreen, kStateActive);
    for (const char* cooked : {"P11_SANDCOOKED", "P11_SNAILGOOCOOKED", "P11_GRIFFONFEATHERCOOKED",
                               "P11_BARNACLETUFFCOOKED", "P11_EYEOFNEWTCOOKED"}) {
      lab.SetObjectState(cooked, kStateVisible);
    }
    lab.StartEmitter(kSmoke);
  } else if (name == kBellowsAnimation) {
    for (const char* hot : kHot) lab.SetStateAndAnimateObject(hot, kStateNotInScene, 500, false);
    lab.PostCallback(kFinishedCallback, 1000);
  }
}

void LAB11_OnScriptEvent(CGameLabLayer& lab, const ScriptEvent& event) {
  if (event.kind == lab_event::kInSceneInventoryReturn) {
    if (event.name == kLadle) lab.SetObjectState(kLadle, kStateActive);
  } else if (event.kind == script_event::kAnimationComplete) {
    OnAnimationComplete(lab, event.name);
  } else if (event.kind == script_event::kCallback) {
    if (event.name == kFinishedCallback) {
      lab.OnGameCommand(GameCommand{"ACQUIRE_POTION", "", 0, 0});
      lab.CompleteVisit();
    }
  } else if (event.kind == lab_event::kBookClosed) {
    if (event.extra == "1") lab.StartConversation(kIntroConversation, kDefaultDelay, true);
  } else if (event.kind == lab_event::kPotionAcquired) {
    lab.StartConversation(kOutroConversation, kDefaultDelay, true);
  } else if (event.kind == "CONVERSATION_COMPLETE") {
    if (event.name == kOutroConversation) lab.PlayAnimation("ANI_LAB_MAP_GLOW");
  }
}

}  // namespace

const LabVisitScript& LabVisit11Script() {
  static constexpr LabVisitScript kScript{&LAB11_SetUp, nullptr, &LAB11_OnObjectClick, &LAB11_OnScriptEvent,
                                          &LAB11_CanGrabIngredient};
  return kScript;
}
