// Lab visit 5: Hoi Polloi. The beaker is set on the table and filled with
// dew drops, unicorn flakes, dandelions and sunflower seeds; the
// mockingbird, let go over the full beaker, sings three notes into it and a
// click sends it away; the cork seals the song in (until then the notes
// vanish one by one). The corked beaker boils in the cauldron and turns blue;
// set back on the table its blue seeds rise and the potion is made. The
// gnome's last words complete the visit and the interlude comic follows.
#include "frontend/comics/comic_interlude_screen.h"
#include "gamedata/scene/scene_objects.h"
#include "lab/layer/lab_layer.h"
#include "lab/visits/lab_visits.h"
#include "lab/visits/shared_hooks.h"
#include "play/scripts/script_helpers.h"
#include "runtime/screen/screen_manager.h"

namespace {

constexpr const char* kBeaker = "P05_BEAKER";
constexpr const char* kOverlay = "P05_BEAKEROL";
// Script variable set to 1 by the cork; NoteGone reads it to keep the remaining notes.
constexpr const char* kCorked = "P05_CORKED";
// What must show in the beaker before the mockingbird sings into it.
constexpr const char* kFilling[] = {"P05_WATER", "P05_UNICORNFLAKES", "P05_DANDELIONTUFT", "P05_SEEDS"};
// The beaker and everything in it, as the corked beaker is taken up.
constexpr const char* kBeakerGroup[] = {"P05_BEAKER",        "P05_BEAKEROL",      "P05_WATER", "P05_WATEROL",
                                        "P05_UNICORNFLAKES", "P05_DANDELIONTUFT", "P05_SEEDS", "P05_NOTE01",
                                        "P05_NOTE02",        "P05_NOTE03",        "P05_CORK"};
constexpr const char* kBlueBeaker = "P05_BEAKERCURSORBLUE";
constexpr int kDefaultDelay = -1;

// A note vanishes in a puff, unless the beaker has been corked.
bool NoteGone(CGameLabLayer& lab, const char* note) {
  // Checked when the timer fires, not when it is posted, so a cork put in meanwhile still saves
  // the note.
  if (lab.GetScriptVar(kCorked) == 1) return false;
  lab.SetObjectState(note, kStateNotInScene);
  const POINT centre = lab.GetObjectCenter(note);
  // The one puff emitter serves both vanishing notes, so it is moved to the note before it starts.
  lab.SetAnimationPosition("P05_PE_NOTEPOOF", centre.x, centre.y);
  lab.StartEmitter("P05_PE_NOTEPOOF");
  lab.PlaySoundByName("IDR_OGG_POOF");
  return true;
}

// Decides each step from what shows in the scene: the four fillings may come in any order, while
// the bird, the cork and the boiling each need the step before. What matches no branch ends as a
// wrong drop.
bool LAB5_OnObjectClick(CGameLabLayer& lab, const CSMString& object, const CSMString& held, bool /*probing*/) {
  if (object == "LAB_TABLE" && held == "LAB_BBDBEAKER") {
    lab.SetObjectState(CGameLabLayer::GetIngredientCursorName(5), kStateUsedUp);
    lab.EnableShelfIngredients();
    lab.AnimateObject(kBeaker, kStateActive, 500, false);
    lab.AnimateObject(kOverlay, kStateVisible, 500, false);
    lab.SetObjectState("LAB_TABLE", kStateVisible);
    return true;
  }
  if (object == kBeaker) {
    if (held == "LAB_DEWDROPCURSOR") {
      // The cursor is used up at once, but the water shows and PutIngredientInPot(19) runs only in
      // the callback 4 seconds later. Until then the filling is incomplete and the mockingbird is
      // refused.
      lab.SetObjectState(CGameLabLayer::GetIngredientCursorName(19), kStateUsedUp);
      lab.EnableShelfIngredients();
      lab.StartEmitter("P05_PE_DEWDROPS");
      lab.PlayObjectEffect(kOverlay, 7000, true, kStateVisible);
      lab.PostCallback("P05_PE_DEWDROPS", 4000);
      for (int at : {2500, 3000, 3500, 4000}) lab.PlaySoundByName("IDR_OGG_SINGLEDRIP", at);
      return true;
    }
    if (held == "LAB_NBFUNICORNFLAKES") {
      lab.PutIngredientInPot(60);
      // The flakes become visible, and so count as filling, only when this animation ends.
      lab.PlayAnimation("P05_ANI_UNICORNFLAKES", true);
      lab.StartEmitter("P05_PE_UNICORNFLAKES");
      return true;
    }
    if (held == "LAB_DANDELIONCURSOR") {
      lab.PutIngredientInPot(18);
      lab.SetObjectState("P05_DANDELIONTUFT", kStateVisible);
      return true;
    }
    if (held == "LAB_SUNFLOWERSEEDCURSOR") {
      lab.PutIngredientInPot(55);
      lab.SetObjectState("P05_SEEDS", kStateVisible);
      return true;
    }
    if (held == "LAB_MOCKINGBIRDCURSOR") {
      // All four fillings must be visible, so one still being poured also turns the bird away.
      if (!AllInState(lab, kFilling, kStateVisible)) return lab.OnWrongItemDrop(object, held);
      lab.PutIngredientInPot(38);
      lab.AnimateObject("P05_MOCKINGBIRDLAND", kStateVisible, 500, true);
      return true;
    }
    // An empty-handed click on the beaker has two meanings: here it dismisses the singing bird,
    // further down it takes up the corked beaker. They cannot clash, since the cork is refused
    // while the bird sings. Before the third note shows, the click does neither.
    if (held.IsEmpty() && lab.GetObjectState("P05_NOTE03") == kStateVisible &&
        lab.GetObjectState("P05_MOCKINGBIRDSING") == kStateVisible) {
      // The bird is sent away.
      for (int at : {0, 250, 500}) lab.PlaySoundByName("IDR_OGG_WORDSEARCH_SELECT_LETTERS", at);
      lab.PlaySoundByName("IDR_OGG_FLAPPING", 250);
      lab.SetStateAndAnimateObject("P05_MOCKINGBIRDSING", kStateNotInScene, 500, false);
      lab.AnimateObject(CGameLabLayer::GetIngredientItemName(38), kStateVisible, 500, false);
      // Starts the countdown: without the cork the first note goes after 2 seconds and the second
      // 6 seconds later, 8 in all.
      lab.PostCallback("P05_NOTE01_GONE", 2000);
      return true;
    }
    if (held == "LAB_CORKCURSOR") {
      // The cork waits for the third note and the bird's departure. No timer removes that note, so
      // corking stays possible even after the other two have vanished.
      if (lab.GetObjectState("P05_NOTE03") != kStateVisible ||
          lab.GetObjectState("P05_MOCKINGBIRDSING") != kStateNotInScene) {
        return lab.OnWrongItemDrop(object, held);
      }
      // Set before the animation, so a note's timer that runs out while the cork goes in removes
      // nothing.
      lab.SetScriptVar(kCorked, 1);
      lab.PutIngredientInPot(17);
      lab.PlayAnimation("P05_ANI_BEAKERCORK", true);
      lab.PlayObjectEffect(kOverlay, 1500, true, kStateVisible);
      return true;
    }
    if (held.IsEmpty() && lab.GetObjectState("P05_CORK") == kStateVisible) {
      lab.SetObjectState("P05_BEAKERCURSOR", kStateInventoryHeld);
      // Locked on the pointer, because the beaker's parts leave the scene next and the way on is
      // through the cauldron.
      lab.LockHeldItem();
      for (const char* part : kBeakerGroup) lab.SetObjectState(part, kStateNotInScene);
      lab.SetObjectState("LAB_POT", kStateActive);
      return true;
    }
  }
  if (object == "LAB_POT" && held == "P05_BEAKERCURSOR") {
    lab.SetObjectState("LAB_POT", kStateVisible);
    lab.SetObjectState("P05_BEAKERCURSOR", kStateUsedUp);
    lab.SetObjectState("P05_KETTLEBEAKER", kStateVisible);
    lab.SetObjectState("P05_KETTLEOL", kStateVisible);
    lab.StartEmitter("PE_KETTLEBOIL");
    lab.PlaySoundByName("IDR_OGG_WATER_BOIL_1");
    // After 3 seconds the blue overlay becomes active, and a click on it takes the beaker out.
    lab.PostCallback("BEAKER_BLUE", 3000);
    return true;
  }
  if (object == "P05_KETTLEBEAKERBLUEOL" && held.IsEmpty()) {
    // Not locked, unlike the corked beaker; putting it back is handled in LAB5_OnScriptEvent by a
    // reset.
    lab.SetObjectState(kBlueBeaker, kStateInventoryHeld);
    lab.SetObjectState("P05_KETTLEBEAKER", kStateNotInScene);
    lab.SetObjectState("P05_KETTLEBEAKERBLUEOL", kStateNotInScene);
    lab.SetObjectState("LAB_TABLE", kStateActive);
    return true;
  }
  if (object == "LAB_TABLE" && held == kBlueBeaker) {
    lab.SetObjectState(kBlueBeaker, kStateUsedUp);
    for (const char* part : {"P05_BEAKER", "P05_CORK", "P05_SEEDSBLUE", "P05_BEAKEROL", "P05_BEAKERBLUEOL"})
      lab.AnimateObject(part, kStateVisible, 500, false);
    // Leaves the rebuilt beaker standing for 2 seconds before its glass fades and the seeds rise.
    lab.PostCallback("REVEAL_BLUE_SEEDS", 2000);
    lab.SetObjectState("LAB_TABLE", kStateVisible);
    return true;
  }
  return lab.OnWrongItemDrop(object, held);
}

// Handles the delayed steps; the names must match those given to PostCallback.
void OnCallback(CGameLabLayer& lab, const CSMString& name) {
  if (name == "P05_PE_DEWDROPS") {
    lab.PutIngredientInPot(19);
    lab.SetObjectState("P05_WATER", kStateVisible);
    lab.SetObjectState("P05_WATEROL", kStateVisible);
  } else if (name == "BEAKER_BLUE") {
    lab.SetObjectState("P05_KETTLEBEAKERBLUEOL", kStateActive);
  } else if (name == "REVEAL_BLUE_SEEDS") {
    for (const char* part : {"P05_BEAKER", "P05_CORK", "P05_BEAKEROL"})
      lab.SetStateAndAnimateObject(part, kStateNotInScene, 500, false);
    // Only this part is animated with the last argument true, and its completion is the one
    // OnAnimationComplete uses to let the seeds rise.
    lab.SetStateAndAnimateObject("P05_BEAKERBLUEOL", kStateNotInScene, 500, true);
  } else if (name == "P05_NOTE01" || name == "P05_NOTE02" || name == "P05_NOTE03") {
    // The callback carries the name of the note itself, so one line serves all three.
    lab.SetObjectState(name, kStateVisible);
  } else if (name == "P05_NOTE01_GONE") {
    // The second note's timer starts only if the first really vanished; a cork in time ends the
    // chain.
    if (NoteGone(lab, "P05_NOTE01")) lab.PostCallback("P05_NOTE02_GONE", 6000);
  } else if (name == "P05_NOTE02_GONE") {
    NoteGone(lab, "P05_NOTE02");
  }
}

void OnAnimationComplete(CGameLabLayer& lab, const CSMString& name) {
  if (name == "P05_ANI_UNICORNFLAKES") {
    lab.SetObjectState("P05_UNICORNFLAKES", kStateVisible);
    lab.PlayObjectEffect(kOverlay, 2000, true, kStateVisible);
    lab.AnimateObject(CGameLabLayer::GetIngredientItemName(60), kStateVisible, 500, false);
  } else if (name == "P05_MOCKINGBIRDLAND") {
    lab.SetStateAndAnimateObject("P05_MOCKINGBIRDLAND", kStateNotInScene, 500, false);
    // The singing bird replaces the landing one; its presence marks the song as unfinished until
    // the player sends it away.
    lab.AnimateObject("P05_MOCKINGBIRDSING", kStateVisible, 500, false);
    lab.PlayObjectEffect(kOverlay, 500, true, kStateVisible);
    // The notes appear 1, 1.25 and 1.5 seconds after the landing, so the bird can be dismissed
    // only after the last of them.
    lab.PostCallback("P05_NOTE01", 1000);
    lab.PostCallback("P05_NOTE02", 1250);
    lab.PostCallback("P05_NOTE03", 1500);
    lab.PlaySoundByName("IDR_OGG_MOCKINGBIRD", 300);
  } else if (name == "P05_ANI_BEAKERCORK") {
    // Now the beaker can be taken up, as that click tests for the visible cork.
    lab.SetObjectState("P05_CORK", kStateVisible);
  } else if (name == "P05_BEAKERBLUEOL") {
    // The still seeds make way for the animation that shows them rising.
    lab.SetObjectState("P05_SEEDSBLUE", kStateNotInScene);
    lab.PlayAnimation("P05_ANI_SEEDSBLUE_RISE", true);
  } else if (name == "P05_ANI_SEEDSBLUE_RISE") {
    lab.OnGameCommand(GameCommand{"ACQUIRE_POTION", "", 0, 0});
  }
}

void LAB5_OnScriptEvent(CGameLabLayer& lab, const ScriptEvent& event) {
  const CSMString& kind = event.kind;
  const CSMString& name = event.name;
  if (kind == lab_event::kInSceneInventoryReturn) {
    if (name == "LAB_BBDBEAKER") {
      // The table gets the same state as when the beaker stands on it.
      lab.SetObjectState("LAB_TABLE", kStateVisible);
    } else if (name == kBlueBeaker) {
      // The blue beaker has already been removed from the cauldron when it is picked up, so
      // putting it back starts the potion over.
      lab.ResetPotion();
    }
  } else if (kind == lab_event::kBookClosed) {
    if (event.extra == "1") lab.StartConversation("LAB5_CONVO_INTRO", kDefaultDelay, true);
  } else if (kind == script_event::kCallback) {
    OnCallback(lab, name);
  } else if (kind == script_event::kAnimationComplete) {
    OnAnimationComplete(lab, name);
  } else if (kind == lab_event::kPotionAcquired) {
    // The potion alone does not complete the visit; that waits until this conversation has ended.
    lab.StartConversation("LAB5_CONVO_OUTRO", kDefaultDelay, true);
  } else if (kind == "CONVERSATION_COMPLETE") {
    if (name == "LAB5_CONVO_OUTRO" && !lab.ProbeMode) {
      // The visit is completed, and the map and the book are shown, before the screen changes. In
      // probe mode none of this happens, so a probe never leaves the lab.
      lab.CompleteVisit();
      lab.SetObjectState("LAB_MAP", kStateVisible);
      lab.SetObjectState(lab.GetBookObjectName(), kStateVisible);
      // The story goes on in the interlude comic, not on the map.
      if (ScreenManager != nullptr) ScreenManager->ChangeScreen(new CComicInterludeScreen());
    }
  }
}

}  // namespace

const LabVisitScript& LabVisit05Script() {
  // Static, so the reference handed out outlives the call.
  static constexpr LabVisitScript kScript{&LAB10_ActivateTable, nullptr, &LAB5_OnObjectClick, &LAB5_OnScriptEvent,
                                          nullptr};
  return kScript;
}
