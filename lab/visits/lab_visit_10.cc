// Lab visit 10: Cry Uncle. The mortar and pestle go on the table; bad
// blood, barnacle beards, gremlin teeth, lightning ash and the silver boar
// bristle go into the mortar in any order, and the pestle grinds them to a
// powder. The grugach hammer dropped on the mortar takes the powder into
// its head and shuts on it: the potion is made. After the gnome's words a
// garden-party invitation flies in; a click puts it away, and the gnome's
// last words end the visit. No card comes with this visit.
#include "gamedata/scene/scene_objects.h"
#include "lab/layer/lab_layer.h"
#include "lab/visits/lab_visits.h"
#include "lab/visits/shared_hooks.h"
#include "play/scripts/script_helpers.h"

namespace {

// These numbers reach the lab only through Cursor(), which turns each into the cursor name that
// held items are compared with.
constexpr int32_t kMortarAndPestle = 39;
constexpr int32_t kBadBlood = 3;
constexpr int32_t kBarnacleBeards = 4;
constexpr int32_t kGremlinTeeth = 27;
constexpr int32_t kLightningAsh = 32;
constexpr int32_t kBoarBristle = 47;
constexpr int32_t kHammer = 28;

constexpr const char* kTable = "LAB_TABLE";
constexpr const char* kMortar = "P10_MORTAR";
constexpr const char* kPestle = "P10_PESTALWAITING";
// Same object as the first entry of kContents. It becomes visible only when the pouring animation
// has ended, so the mortar does not count as full before then.
constexpr const char* kBadBloodShown = "P10_BADBLOOD";
// What lies in the mortar before the grinding, in the order it is tested
// and hidden.
constexpr const char* kContents[] = {"P10_BADBLOOD", "P10_BARNACLEBEARDTUFF", "P10_GREMLINTOOTH", "P10_LIGHTNINGASH",
                                     "P10_SILVERBOARBRISTLE"};
// The powder being visible is this visit's sign that the grinding is over: both taking the hammer
// and dropping it on the mortar test for it.
constexpr const char* kPowder = "P10_POWDERANI5";
constexpr const char* kMortarOverlay = "P10_MORTAROL";
constexpr const char* kHammerOpen = "P10_HAMMEROPEN";
constexpr const char* kHammerClosed = "P10_HAMMERCLOSED";
constexpr const char* kMortarPouring = "P10_MORTARPOURING";
constexpr const char* kPowderPouring = "P10_POWDERPOURING";
constexpr const char* kInvitation = "P10_GARDENPARTYINVITE";

constexpr const char* kBloodPour = "P10_ANI_BLOOD_POUR";
// The grinding, played together; the mortar's overlay tells its end.
constexpr const char* kGrinding[] = {"P10_ANI_BADBLOOD",   "P10_ANI_LIGHTNINGASH", "P10_ANI_GREMLINTOOTH",
                                     "P10_ANI_SILVERBOARBRISTLE", "P10_ANI_BARNACLEBEARDTUFF",
                                     "P10_ANI_POWDERANI1", "P10_ANI_POWDERANI2",   "P10_ANI_POWDERANI3",
                                     "P10_ANI_POWDERANI4", "P10_ANI_POWDERANI5",   "P10_ANI_PESTAL"};
// Kept out of kGrinding because it is played with a second argument of true, like the other two
// animations whose completion LAB10_OnScriptEvent handles.
constexpr const char* kGrindingEnd = "P10_ANI_MORTAROL";
constexpr const char* kInvitationAnimation = "P10_ANI_GARDENPARTYINVITE";
constexpr const char* kInvitationTexts[] = {"P10_ANI_INVITETEXT1", "P10_ANI_INVITETEXT2", "P10_ANI_INVITETEXT3",
                                            "P10_ANI_INVITETEXT4", "P10_ANI_INVITETEXT5", "P10_ANI_INVITETEXT6",
                                            "P10_ANI_INVITETEXT7"};
constexpr const char* kTextFadeOut = "P10_AS_TEXTFADEOUT";

// These four callbacks form one chain, each posting the next. The delays of 500, 2000, 1000 and
// 1000 add up to 4500 between dropping the hammer and the potion command.
constexpr const char* kStartPourCallback = "P10_STARTPOUR";
constexpr const char* kEndPourCallback = "P10_ENDPOUR";
constexpr const char* kShutHammerCallback = "P10_SHUTHAMMER";
constexpr const char* kFinishedCallback = "P10_FINISHED";

constexpr const char* kOutroConversation1 = "LAB10_CONVO_OUTRO1";
constexpr const char* kOutroConversation2 = "LAB10_CONVO_OUTRO2";
constexpr int kDefaultDelay = -1;
constexpr int kOutro2DelayMs = 500;

// Ingredients are held under their cursor name, while the pestle, an object of the scene, is held
// under its own name and is compared without this call.
const char* Cursor(int32_t ingredient) {
  return CGameLabLayer::GetIngredientCursorName(ingredient);
}

// Keeps the steps in order by refusing an item before the scene can take it. Anything not named
// here, the mortar and pestle included, may be grabbed at once.
bool LAB10_CanGrabIngredient(CGameLabLayer& lab, const CSMString& cursor) {
  for (int32_t ingredient : {kBadBlood, kBarnacleBeards, kGremlinTeeth, kLightningAsh, kBoarBristle}) {
    // The mortar turns active when it is set on the table, so none of the five can be taken before
    // that.
    if (cursor == Cursor(ingredient)) return lab.GetObjectState(kMortar) == kStateActive;
  }
  if (cursor == Cursor(kHammer)) return lab.GetObjectState(kPowder) == kStateVisible;
  return true;
}

// The mortar's four dry ingredients, each shown in the mortar at once.
bool PutInMortar(CGameLabLayer& lab, const CSMString& held) {
  // The bad blood is left out because it has to be poured first and is shown later, from the
  // animation's completion.
  constexpr struct {
    int32_t ingredient;
    const char* shown;
  } kDry[] = {{kBarnacleBeards, "P10_BARNACLEBEARDTUFF"},
              {kGremlinTeeth, "P10_GREMLINTOOTH"},
              {kLightningAsh, "P10_LIGHTNINGASH"},
              {kBoarBristle, "P10_SILVERBOARBRISTLE"}};
  for (const auto& dry : kDry) {
    if (held != Cursor(dry.ingredient)) continue;
    lab.SetObjectState(held, kStateUsedUp);
    lab.SetObjectState(dry.shown, kStateVisible);
    return true;
  }
  // Not a refusal: the click handler goes on to its later cases, where the pestle and the hammer
  // are dealt with.
  return false;
}

// The caller must have checked that all five contents are visible. From here the work is finished
// by the completion of kGrindingEnd, which shows the powder.
void Grind(CGameLabLayer& lab, const CSMString& held) {
  lab.SetObjectState(held, kStateUsedUp);
  // The still pictures go before the animations start, or they would stay in view beside their
  // moving counterparts.
  for (const char* content : kContents) lab.SetObjectState(content, kStateNotInScene);
  for (const char* animation : kGrinding) lab.PlayAnimation(animation);
  lab.PlayAnimation(kGrindingEnd, true);
  lab.StartEmitter("P10_PE_UNCLEPOUND");
  lab.PlaySoundByName("IDR_OGG_ROCK_SCRATCHING");
  // The mortar stays the busy object until kGrindingEnd completes; that branch of
  // LAB10_OnScriptEvent has to clear it again.
  lab.SetBusyObject(true, kMortar);
}

// Each case matches one pairing of clicked object and held item and returns true once it has
// acted. What matches no case goes to OnWrongItemDrop at the end.
bool LAB10_OnObjectClick(CGameLabLayer& lab, const CSMString& object, const CSMString& held, bool probing) {
  if (object == kTable && held == Cursor(kMortarAndPestle)) {
    lab.SetObjectState(held, kStateUsedUp);
    lab.SetObjectState(kTable, kStateVisible);
    lab.AnimateObject(kMortar, kStateActive, 500, false);
    lab.AnimateObject(kPestle, kStateActive, 500, false);
    return true;
  }
  if (object == kMortar && held == Cursor(kBadBlood)) {
    // The blood is used up at once but is not yet in the mortar: the completion of kBloodPour
    // shows it there.
    lab.SetObjectState(held, kStateUsedUp);
    lab.StartEmitter("P10_PE_BLOOD");
    lab.PlayAnimation(kBloodPour, true);
    return true;
  }
  if (object == kMortar && PutInMortar(lab, held)) return true;
  if (object == kPestle && held.IsEmpty()) {
    // The hint counts the pestle only once everything is in the mortar.
    if (probing && !AllInState(lab, kContents, kStateVisible)) return false;
    // The pestle can be picked up early; the drop on the mortar makes the real check. If it is put
    // back instead, the return event makes it active again.
    lab.SetObjectState(kPestle, kStateInventoryHeld);
    return true;
  }
  if (object == kMortar && held == kPestle) {
    // With the four dry ingredients in and the blood still pouring, only four of the five are
    // visible, so the pestle is turned away.
    if (!AllInState(lab, kContents, kStateVisible)) return lab.OnWrongItemDrop(object, held);
    Grind(lab, held);
    return true;
  }
  if (object == kMortar && held == Cursor(kHammer)) {
    if (lab.GetObjectState(kPowder) != kStateVisible) return lab.OnWrongItemDrop(object, held);
    lab.SetObjectState(held, kStateUsedUp);
    // The mortar, its powder and its overlay are separate objects, so each has to be taken away by
    // itself.
    for (const char* part : {kMortar, kPowder, kMortarOverlay}) lab.SetStateAndAnimateObject(part, kStateNotInScene, 500, false);
    lab.AnimateObject(kHammerOpen, kStateVisible, 500, false);
    // The delay equals the 500 given to the animations above, so the pouring starts as the hammer
    // has taken the mortar's place.
    lab.PostCallback(kStartPourCallback, 500);
    return true;
  }
  if (object == kInvitation) {
    // Put away with or without something held.
    lab.SetObjectState(kInvitation, kStateNotInScene);
    lab.PlayAnimationSequence(kInvitationAnimation, kTextFadeOut);
    // The texts are animations of their own, and each needs the same fade as the card or it would
    // be left behind.
    for (const char* text : kInvitationTexts) lab.PlayAnimationSequence(text, kTextFadeOut);
    lab.StartConversation(kOutroConversation2, kOutro2DelayMs, true);
    return true;
  }
  return lab.OnWrongItemDrop(object, held);
}

// Carries the hammer scene from the pour to the potion. A step that did not post its successor
// would stop the visit there, since nothing else starts the later steps.
void OnCallback(CGameLabLayer& lab, const CSMString& name) {
  if (name == kStartPourCallback) {
    lab.AnimateObject(kMortarPouring, kStateVisible, 250, false);
    lab.AnimateObject(kPowderPouring, kStateVisible, 250, false);
    lab.StartEmitter("P10_PE_POUR");
    lab.StartEmitter("P10_PE_UNCLEDUST");
    lab.PostCallback(kEndPourCallback, 2000);
  } else if (name == kEndPourCallback) {
    // The pouring pictures take 500 to leave and the hammer shuts after 1000, so they are gone
    // before it closes.
    lab.SetStateAndAnimateObject(kMortarPouring, kStateNotInScene, 500, false);
    lab.SetStateAndAnimateObject(kPowderPouring, kStateNotInScene, 500, false);
    lab.PostCallback(kShutHammerCallback, 1000);
  } else if (name == kShutHammerCallback) {
    lab.SetObjectState(kHammerOpen, kStateNotInScene);
    lab.SetObjectState(kHammerClosed, kStateVisible);
    lab.PostCallback(kFinishedCallback, 1000);
    lab.PlaySoundByName("IDR_OGG_STICKS_HITTING1");
  } else if (name == kFinishedCallback) {
    lab.SetStateAndAnimateObject(kHammerClosed, kStateNotInScene, 500, false);
    // The visit is not complete yet: the potion event starts the first outro, which leads to the
    // invitation and then the second outro.
    lab.OnGameCommand(GameCommand{"ACQUIRE_POTION", "", 0, 0});
  }
}

void LAB10_OnScriptEvent(CGameLabLayer& lab, const ScriptEvent& event) {
  if (event.kind == lab_event::kInSceneInventoryReturn) {
    if (event.name == kPestle) lab.SetObjectState(kPestle, kStateActive);
  } else if (event.kind == script_event::kAnimationComplete) {
    if (event.name == kBloodPour) {
      // Now the blood counts among kContents and the pestle can be accepted, provided the dry
      // ingredients are in.
      lab.SetObjectState(kBadBloodShown, kStateVisible);
    } else if (event.name == kGrindingEnd) {
      // This state lets the hammer be taken and dropped on the mortar.
      lab.SetObjectState(kPowder, kStateVisible);
      lab.SetObjectState(kMortarOverlay, kStateVisible);
      if (!lab.ProbeMode) lab.SetBusyObject(false, "");
    } else if (event.name == kInvitationAnimation) {
      // Made active only after it has flown in, which readies it for the click that puts it away.
      lab.SetObjectState(kInvitation, kStateActive);
    }
  } else if (event.kind == script_event::kCallback) {
    OnCallback(lab, event.name);
  } else if (event.kind == lab_event::kPotionAcquired) {
    lab.StartConversation(kOutroConversation1, kDefaultDelay, true);
  } else if (event.kind == "CONVERSATION_COMPLETE") {
    if (event.name == kOutroConversation1) {
      lab.PlayAnimation(kInvitationAnimation, true);
      // Played without the second argument, as the invitation's own completion is the one acted
      // on.
      for (const char* text : kInvitationTexts) lab.PlayAnimation(text);
      lab.PlaySoundByName("IDR_OGG_POSTCARD_ZOOM");
    } else if (event.name == kOutroConversation2) {
      // The visit completes here, after the gnome's last words, so the invitation must have been
      // clicked away first to start them.
      lab.CompleteVisit();
      lab.PlayAnimation("ANI_LAB_MAP_GLOW");
    }
  }
}

}  // namespace

const LabVisitScript& LabVisit10Script() {
  // Being static, the table outlives the call, so the returned reference stays valid. The entries
  // are positional and their order matters.
  static constexpr LabVisitScript kScript{&LAB10_ActivateTable, nullptr, &LAB10_OnObjectClick,
                                          &LAB10_OnScriptEvent, &LAB10_CanGrabIngredient};
  return kScript;
}
