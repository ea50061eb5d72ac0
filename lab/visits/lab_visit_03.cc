// Lab visit 3: Shrink Shrank Shrunk, mixed in a thimble. The thimble is set
// on the table; caterpillar fur, bees' knees and two portions of chickweed
// go into it in any order. The eye dropper is filled at the cauldron, and its
// drops turn the thimble's contents into golden water, which is poured
// into the atomizer: the potion is made and the visit completed.
#include "gamedata/scene/scene_objects.h"
#include "lab/layer/lab_layer.h"
#include "lab/visits/lab_visits.h"
#include "lab/visits/shared_hooks.h"
#include "play/scripts/script_helpers.h"

namespace {

// Object names like this one are also compared with event names, as animations and callbacks
// report back under the name they were started with.
constexpr const char* kThimble = "P03_THIMBLE";
constexpr const char* kEyeDropper = "LAB_BFIEYEDROPPER";
// Script variable, not an object: 1 from the end of the filling animation on.
constexpr const char* kDropperFull = "P03_EYEDROPPERFULL";
constexpr const char* kGoldWater = "P03_THIMBLEGOLDWATER";
// What shows in the thimble, in the order the drops test them.
constexpr const char* kContents[] = {"P03_BEESKNEES", "P03_CHICKWEED01", "P03_CHICKWEED02", "P03_CATERPILLARFUR"};
constexpr int kDefaultDelay = -1;

// Returns true once a click is dealt with and leaves the rest to OnWrongItemDrop. Progress is read
// from object states and kDropperFull, so a step done too early falls through to that last line.
bool LAB3_OnObjectClick(CGameLabLayer& lab, const CSMString& object, const CSMString& held, bool /*probing*/) {
  if (object == "LAB_TABLE" && held == "LAB_THIMBLECURSOR") {
    lab.SetObjectState(held, kStateUsedUp);
    lab.SetObjectState("LAB_TABLE", kStateVisible);
    lab.AnimateObject(kThimble, kStateActive, 500, false);
    return true;
  }
  if (object == kThimble) {
    // Stays null for the eye dropper and the atomizer, which then fall through to their own tests
    // below.
    const char* shows = nullptr;
    if (held == "LAB_CATERPILLARFURCURSOR") {
      shows = "P03_CATERPILLARFUR";
    } else if (held == "LAB_CHICKWEEDCURSOR") {
      // The first portion puts the jar back on the shelf for the second.
      if (lab.GetObjectState("P03_CHICKWEED01") == kStateNotInScene) {
        // Example: the first drop finds P03_CHICKWEED01 not in the scene, shows it and returns
        // here; the second finds it visible and shows P03_CHICKWEED02 through the shared code
        // below.
        lab.SetObjectState(held, kStateUsedUp);
        lab.SetObjectState("LAB_ADACHICKWEED", kStateActive);
        lab.SetObjectState("P03_CHICKWEED01", kStateVisible);
        return true;
      }
      shows = "P03_CHICKWEED02";
    } else if (held == "LAB_BEESKNEESCURSOR") {
      shows = "P03_BEESKNEES";
    }
    if (shows != nullptr) {
      lab.SetObjectState(held, kStateUsedUp);
      lab.SetObjectState(shows, kStateVisible);
      return true;
    }
  }
  if (held == kEyeDropper) {
    const bool full = lab.GetScriptVar(kDropperFull) == 1;
    if (object == "LAB_POT") {
      if (full) return lab.OnWrongItemDrop(object, held);
      // The dropper leaves the pointer while the animation plays; ResumeHeldItemAt brings it back
      // when that ends.
      lab.SuspendHeldItem();
      lab.PlayAnimation("P03_ANI_FILLEYEDROPPER", true);
      return true;
    }
    if (object == kThimble) {
      if (!full) return lab.OnWrongItemDrop(object, held);
      if (!AllInState(lab, kContents, kStateVisible)) {
        // With even one content missing, say the second chickweed, a full dropper spoils the
        // mixture and the potion starts over.
        lab.ResetPotion();
        return true;
      }
      lab.SetObjectState(held, kStateUsedUp);
      lab.StartEmitter("P03_PE_DROPS");
      lab.PostCallback("P03_PE_DROPS", 2000);
      for (int at : {1500, 2000, 2500, 3000}) lab.PlaySoundByName("IDR_OGG_SINGLEDRIP", at);
      // The thimble stays busy until the golden water shows: 2000 ms to the callback, 1000 for the
      // water to appear and 4000 of steam, about 7 seconds.
      lab.SetBusyObject(true, kThimble);
      return true;
    }
  }
  if (object == kThimble && held == "LAB_ATOMIZER" && lab.GetObjectState(kGoldWater) == kStateVisible) {
    lab.SetObjectState(held, kStateUsedUp);
    lab.SetStateAndAnimateObject(kThimble, kStateNotInScene, 500, false);
    lab.SetStateAndAnimateObject(kGoldWater, kStateNotInScene, 500, false);
    lab.AnimateObject("P03_ATOMIZERBOTTOM", kStateVisible, 500, false);
    // The end of this animation, not of the 500 ms ones above, leads on to the full atomizer.
    lab.AnimateObject("P03_THIMBLESIDE", kStateVisible, 1000, true);
    lab.PlaySoundByName("IDR_OGG_THICK_POUR", 500);
    return true;
  }
  return lab.OnWrongItemDrop(object, held);
}

// Runs the timed half of the recipe: each finished animation or callback starts the next, so a
// renamed string here or at its start breaks the chain.
void LAB3_OnScriptEvent(CGameLabLayer& lab, const ScriptEvent& event) {
  const CSMString& kind = event.kind;
  const CSMString& name = event.name;
  if (kind == lab_event::kBookClosed) {
    if (event.extra == "1") lab.StartConversation("LAB3_CONVO_INTRO", kDefaultDelay, true);
  } else if (kind == script_event::kCallback) {
    if (name == "P03_PE_DROPS") {
      lab.AnimateObject("P03_THIMBLEWATER", kStateVisible, 1000, true);
    } else if (name == "P03_PE_GOLDSTEAM") {
      lab.SetObjectState("P03_THIMBLEWATER", kStateNotInScene);
      lab.SetObjectState(kGoldWater, kStateVisible);
      // Ends the busy state set by the drops; the atomizer can be used from now on, as its test
      // needs the golden water visible.
      lab.SetBusyObject(false, CSMString());
    } else if (name == "P03_ACQUIRE_POTION") {
      lab.SetStateAndAnimateObject("P03_ATOMIZERFULL", kStateNotInScene, 500, false);
      lab.OnGameCommand(GameCommand{"ACQUIRE_POTION", "", 0, 0});
      lab.StartConversation("LAB3_CONVO", 3000, true);
      lab.CompleteVisit();
    }
  } else if (kind == script_event::kAnimationComplete) {
    if (name == "P03_ANI_FILLEYEDROPPER") {
      lab.ResumeHeldItemAt(95, 350);
      lab.SetBarItemImage(kEyeDropper, "P03_IMG_EYEDROPPERFULL", true);
      // Set only now, so the dropper counts as empty until the animation has finished.
      lab.SetScriptVar(kDropperFull, 1);
    } else if (name == "P03_THIMBLEWATER") {
      // The ingredients go only after the water has fully appeared over them.
      for (const char* content : kContents) lab.SetObjectState(content, kStateNotInScene);
      lab.StartEmitter("P03_PE_GOLDSTEAM");
      lab.PostCallback("P03_PE_GOLDSTEAM", 4000);
      lab.PlaySoundByName("IDR_OGG_MAGIC_FIZZLE");
    } else if (name == "P03_THIMBLESIDE") {
      lab.AnimateObject("P03_ATOMIZERFULL", kStateVisible, 500, true);
      lab.SetStateAndAnimateObject("P03_ATOMIZERBOTTOM", kStateNotInScene, 500, false);
    } else if (name == "P03_ATOMIZERFULL") {
      lab.SetStateAndAnimateObject("P03_THIMBLESIDE", kStateNotInScene, 500, false);
      // Leaves the full atomizer on show for a second before the potion is awarded.
      lab.PostCallback("P03_ACQUIRE_POTION", 1000);
    }
  } else if (kind == "CONVERSATION_COMPLETE") {
    if (name == "LAB3_CONVO") lab.PlayAnimation("ANI_LAB_MAP_GLOW");
  }
}

}  // namespace

const LabVisitScript& LabVisit03Script() {
  // Static, so the returned reference stays valid after the call.
  static constexpr LabVisitScript kScript{nullptr, &LAB3_ActivateTableAndPot, &LAB3_OnObjectClick,
                                          &LAB3_OnScriptEvent, nullptr};
  return kScript;
}
