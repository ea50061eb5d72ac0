// Lab visit 12: the Narcissus. On the work table the hand mirror, the
// mermaid's braid and eight bells are set out, and the bells are tied to
// the mirror's loops with hairs pulled from the braid; in the cauldron
// angelica, bees knees, primrose and dew drops boil until a narcissus
// blooms. The finished mirror dipped into the cauldron turns to crystal, is
// set on the table and crowned with dandelions: the potion is made and the
// visit complete.
#include <algorithm>
#include <array>

#include "gamedata/scene/scene_objects.h"
#include "lab/layer/lab_layer.h"
#include "lab/visits/lab_visits.h"
#include "lab/visits/shared_hooks.h"

namespace {

using Names = std::array<const char*, 8>;

constexpr Names LAB12_Bells = {"P12_BELL01", "P12_BELL02", "P12_BELL03", "P12_BELL04",
                               "P12_BELL05", "P12_BELL06", "P12_BELL07", "P12_BELL08"};
// A loop's position in this array picks the bell in LAB12_TiedBells, so the two must keep matching
// order and length.
constexpr Names LAB12_MirrorLoops = {"P12_MIRRORLOOP01", "P12_MIRRORLOOP02", "P12_MIRRORLOOP03",
                                     "P12_MIRRORLOOP04", "P12_MIRRORLOOP05", "P12_MIRRORLOOP06",
                                     "P12_MIRRORLOOP07", "P12_MIRRORLOOP08"};
// Loop n shows tied bell 9 - n.
constexpr Names LAB12_TiedBells = {"P12_BELLTIED08", "P12_BELLTIED07", "P12_BELLTIED06", "P12_BELLTIED05",
                                   "P12_BELLTIED04", "P12_BELLTIED03", "P12_BELLTIED02", "P12_BELLTIED01"};
constexpr Names LAB12_Dandelions = {"P12_DANDELION01", "P12_DANDELION02", "P12_DANDELION03",
                                    "P12_DANDELION04", "P12_DANDELION05", "P12_DANDELION06",
                                    "P12_DANDELION07", "P12_DANDELION08"};
// What boils in the cauldron, in the order the states are set.
constexpr std::array<const char*, 4> kBoiling = {"P12_BOILINGANGELICA", "P12_BOILINGPRIMROSE",
                                                 "P12_BOILINGBEESKNEES", "P12_BOILINGDEWDROPS"};

constexpr const char* kPot = "LAB_POT";
constexpr const char* kTable = "LAB_TABLE";
constexpr const char* kMirror = "P12_MIRROR";
constexpr const char* kBraid = "P12_BRAID";
// One hair object serves for every bell: it is used up at a bell and comes to hand again with the
// next click on the braid.
constexpr const char* kHair = "P12_HAIR";
constexpr const char* kBellWithHair = "P12_BELLHAIRCURSOR";
constexpr const char* kFinishedMirror = "P12_MIRRORBEFOREKETTLE";
constexpr const char* kCrystalAtKettle = "P12_MIRRORCRYSTALKETTLE";
constexpr const char* kCrystalOnTable = "P12_MIRRORCRYSTALTABLE";
constexpr const char* kNarcissus = "P12_BOILINGNARCISSUS";
constexpr const char* kCount = "P12_CAULDRONITEMS";
// This name serves twice, for the emitter of the falling drops and for the callback posted for
// their end.
constexpr const char* kDewDrops = "P12_PE_DEWDROPS";
constexpr const char* kPickUpBell = "P12_PICKUP_BELLHAIRCURSOR";
constexpr const char* kFinished = "P12_FINISHED";
constexpr const char* kSteam = "P12_PE_CRYSTALSTEAM";
constexpr const char* kAddSound = "IDR_OGG_ADD_TO_CAULDRON";
// Must equal the number of ingredients that call LAB12_CheckBrewComplete: angelica, bees knees,
// primrose and dew drops.
constexpr int kKettleIngredients = 4;
constexpr int kDefaultDelay = -1;
// The finished mirror is taken onto the pointer here.
constexpr int kMirrorCursorX = 574;
constexpr int kMirrorCursorY = 532;

// Gives the position from zero, or -1 for a name not in the list, so callers must test the sign
// before indexing. P12_MIRRORLOOP03 among the loops gives 2.
int IndexIn(const Names& names, const CSMString& name) {
  const auto found = std::find_if(names.begin(), names.end(), [&](const char* each) { return name == each; });
  return found != names.end() ? static_cast<int>(found - names.begin()) : -1;
}

void SetAll(CGameLabLayer& lab, const Names& names, int state) {
  for (const char* name : names) lab.SetObjectState(name, state);
}

// Things already laid out count as the table, so the mirror, the braid or the bells can also be
// dropped on one of them.
bool LAB12_IsTableGroupObject(const CSMString& object) {
  return object == kTable || object == kMirror || object == kBraid || IndexIn(LAB12_Bells, object) >= 0 ||
         IndexIn(LAB12_MirrorLoops, object) >= 0;
}

// Once the mirror, the braid and the bells are all out, the table itself
// takes nothing more.
void CheckTable(CGameLabLayer& lab) {
  // The mirror is visible but not active at this stage; it turns active once the last bell is tied
  // and it can be picked up.
  if (lab.GetObjectState(kMirror) == kStateVisible && lab.GetObjectState(kBraid) == kStateActive &&
      lab.GetObjectState(LAB12_Bells[0]) == kStateActive) {
    lab.SetObjectState(kTable, kStateVisible);
  }
}

// One more in the cauldron; the fourth makes the narcissus boil.
void LAB12_CheckBrewComplete(CGameLabLayer& lab) {
  // The count is kept in a script variable and ignores order. At 2 the next ingredient makes 3 and
  // the function returns; the one after makes 4 and the narcissus appears.
  lab.SetScriptVar(kCount, lab.GetScriptVar(kCount) + 1);
  if (lab.GetScriptVar(kCount) < kKettleIngredients) return;
  ShowKettleTint(lab, kBoiling, nullptr);
  // The cauldron accepts the finished mirror only while this object is visible.
  lab.SetObjectState(kNarcissus, kStateVisible);
  lab.StartEmitter(kSteam);
  lab.PlaySoundByName("IDR_OGG_MAGIC");
  lab.PlaySoundByName("IDR_OGG_WATER_BOIL_1");
}

// A flower that boils at once: shown, its poof, counted, its sound.
void IntoTheKettle(CGameLabLayer& lab, const CSMString& held_item, const char* boiling, const char* poof,
                   const char* sound) {
  lab.SetObjectState(held_item, kStateUsedUp);
  // The tint has to come before the count. On the fourth ingredient the count calls ShowKettleTint
  // again with nullptr, and the reverse order would bring this flower's tint in after the
  // narcissus.
  ShowKettleTint(lab, kBoiling, boiling);
  lab.StartEmitter(poof);
  LAB12_CheckBrewComplete(lab);
  lab.PlaySoundByName(sound);
}

// While probing, the operations below only mark the answer.
bool LAB12_OnObjectClick(CGameLabLayer& lab, const CSMString& object, const CSMString& held_item, bool) {
  if (object == kPot) {
    if (held_item == "LAB_ANGELICACURSOR") {
      IntoTheKettle(lab, held_item, "P12_BOILINGANGELICA", "P12_PE_ANGELICAPOOF", kAddSound);
    } else if (held_item == "LAB_BEESKNEESCURSOR") {
      IntoTheKettle(lab, held_item, "P12_BOILINGBEESKNEES", "P12_PE_BEESKNEESPOOF", "IDR_OGG_MAGIC_SIZZLE");
    } else if (held_item == "LAB_DEWDROPCURSOR") {
      // The drops fall one by one and count when the last has fallen.
      lab.SetObjectState(held_item, kStateUsedUp);
      lab.StartEmitter(kDewDrops);
      for (int at : {1000, 1500, 2000, 2500}) lab.PlaySoundByName("IDR_OGG_SINGLEDRIP", at);
      // The last drip sounds at 2500 and the count follows at 3000. Flowers added meanwhile count
      // first, so the drops may turn out to be the fourth ingredient although they were dropped
      // earlier.
      lab.PostCallback(kDewDrops, 3000);
    } else if (held_item == "LAB_PRIMROSECURSOR") {
      // Without the narcissus, the mirror fails the test below and ends as a wrong drop, so the
      // brew must be finished before the dipping.
      IntoTheKettle(lab, held_item, "P12_BOILINGPRIMROSE", "P12_PE_PRIMROSEPOOF", kAddSound);
    } else if (held_item == kFinishedMirror && lab.GetObjectState(kNarcissus) == kStateVisible) {
      lab.SetObjectState(held_item, kStateUsedUp);
      lab.SetStateAndAnimateObject(kFinishedMirror, kStateNotInScene, 1000, false);
      // The mirror and its crystal form change places over the same 1000. The completion of this
      // animation puts the crystal on the pointer.
      lab.AnimateObject(kCrystalAtKettle, kStateVisible, 1000, true);
      lab.PlaySoundByName("IDR_OGG_MAGICAL_BLOOM");
    } else {
      return lab.OnWrongItemDrop(object, held_item);
    }
    return true;
  }
  // Only the three items to be set out are handled in this block. A hair over a bell, or a tied
  // hair over a loop, falls through to its own case below.
  if (LAB12_IsTableGroupObject(object)) {
    if (held_item == "LAB_TKGHANDMIRROR") {
      lab.SetObjectState(held_item, kStateUsedUp);
      lab.SetObjectState(kMirror, kStateVisible);
      // The loops become active together with the mirror, ready to take the bells.
      SetAll(lab, LAB12_MirrorLoops, kStateActive);
      CheckTable(lab);
      return true;
    }
    if (held_item == "LAB_SCNMERMAIDHAIR") {
      lab.SetObjectState(held_item, kStateUsedUp);
      lab.SetObjectState(kBraid, kStateActive);
      CheckTable(lab);
      return true;
    }
    if (held_item == "LAB_BELLCURSOR") {
      lab.SetObjectState(held_item, kStateUsedUp);
      SetAll(lab, LAB12_Bells, kStateActive);
      CheckTable(lab);
      return true;
    }
  }
  // The braid stays active after a hair is pulled, so this can be repeated for each of the eight
  // bells.
  if (object == kBraid && held_item.IsEmpty()) {
    lab.SetObjectState(kHair, kStateInventoryHeld);
    return true;
  }
  if (held_item == kHair) {
    if (IndexIn(LAB12_Bells, object) < 0) return lab.OnWrongItemDrop(object, held_item);
    lab.SetObjectState(kHair, kStateUsedUp);
    lab.SetObjectState(object, kStateNotInScene);
    // The bell with its hair is put in hand by the callback, not in this click, which is still
    // dealing with the hair it has just used up.
    lab.PostCallback(kPickUpBell, 1);
    return true;
  }
  if (held_item == kBellWithHair) {
    const int loop = IndexIn(LAB12_MirrorLoops, object);
    if (loop < 0) return lab.OnWrongItemDrop(object, held_item);
    lab.SetObjectState(kBellWithHair, kStateUsedUp);
    // The loop leaves the scene as its bell appears, which keeps a second bell from being tied
    // there.
    lab.SetObjectState(object, kStateNotInScene);
    // Loop P12_MIRRORLOOP02 has index 1 and shows P12_BELLTIED07, in line with 9 - 2 = 7. The cast
    // follows the check for a negative index.
    lab.SetObjectState(LAB12_TiedBells[static_cast<size_t>(loop)], kStateVisible);
    // Looks at the states rather than a count, so the loops may be filled in any order.
    const bool all_tied = std::all_of(LAB12_TiedBells.begin(), LAB12_TiedBells.end(),
                                      [&](const char* bell) { return lab.GetObjectState(bell) == kStateVisible; });
    if (all_tied) {
      // Only now does the mirror become active for picking up, and the braid, no longer needed,
      // leaves the table.
      lab.SetObjectState(kMirror, kStateActive);
      lab.SetStateAndAnimateObject(kBraid, kStateNotInScene, 500, false);
    }
    return true;
  }
  if (object == kMirror && held_item.IsEmpty()) {
    lab.SetObjectState(kMirror, kStateNotInScene);
    // The tied bells are separate objects and must be hidden with the mirror. The return event for
    // kFinishedMirror undoes both steps, so the two places have to change together.
    SetAll(lab, LAB12_TiedBells, kStateNotInScene);
    lab.SetObjectState(kFinishedMirror, kStateInventoryHeld, kMirrorCursorX, kMirrorCursorY);
    return true;
  }
  // The table was made active again when the crystal came to hand, and goes back to visible once
  // it has been set down.
  if (object == kTable && held_item == kCrystalAtKettle) {
    lab.SetObjectState(held_item, kStateUsedUp);
    lab.SetObjectState(kTable, kStateVisible);
    lab.SetObjectState(kCrystalOnTable, kStateActive);
    return true;
  }
  if (object == kCrystalOnTable && held_item == "LAB_DANDELIONCURSOR") {
    lab.SetObjectState(held_item, kStateUsedUp);
    lab.SetObjectState(kCrystalOnTable, kStateVisible);
    for (const char* dandelion : LAB12_Dandelions) lab.AnimateObject(dandelion, kStateVisible, 500, false);
    // The dandelions take 500 to appear, which leaves them in full view for another 250 before
    // everything is cleared.
    lab.PostCallback(kFinished, 750);
    return true;
  }
  return lab.OnWrongItemDrop(object, held_item);
}

void LAB12_OnScriptEvent(CGameLabLayer& lab, const ScriptEvent& event) {
  if (event.kind == script_event::kCallback) {
    if (event.name == kDewDrops) {
      ShowKettleTint(lab, kBoiling, "P12_BOILINGDEWDROPS");
      lab.StartEmitter("P12_PE_DEWDROPSPOOF");
      LAB12_CheckBrewComplete(lab);
    } else if (event.name == kPickUpBell) {
      lab.SetObjectState(kBellWithHair, kStateInventoryHeld);
      // The bell is locked on the pointer. The return event has no case for it, unlike the hair
      // and the finished mirror, so nothing would put it back.
      lab.LockHeldItem();
    } else if (event.name == kFinished) {
      lab.SetStateAndAnimateObject(kCrystalOnTable, kStateNotInScene, 500, false);
      // Index 7 is the last of the eight dandelions, and it alone passes true as the final
      // argument.
      for (size_t i = 0; i < LAB12_Dandelions.size(); ++i)
        lab.SetStateAndAnimateObject(LAB12_Dandelions[i], kStateNotInScene, 500, i + 1 == LAB12_Dandelions.size());
      lab.StopEmitter(kSteam, 1000);
      lab.OnGameCommand(GameCommand{"ACQUIRE_POTION", "", 0, 0});
      lab.CompleteVisit();
    }
  } else if (event.kind == lab_event::kInSceneInventoryReturn) {
    if (event.name == kHair) {
      // A hair that is put back simply vanishes; the braid is still there to give another.
      lab.SetObjectState(kHair, kStateNotInScene);
    } else if (event.name == kFinishedMirror) {
      lab.SetObjectState(kFinishedMirror, kStateNotInScene);
      // Puts the mirror and its bells back as they were before the pickup, so it can be taken
      // again.
      lab.SetObjectState(kMirror, kStateActive);
      SetAll(lab, LAB12_TiedBells, kStateVisible);
    }
  } else if (event.kind == script_event::kAnimationComplete) {
    if (event.name == kCrystalAtKettle) {
      lab.SetObjectState(kCrystalAtKettle, kStateInventoryHeld);
      lab.LockHeldItem();
      // The crystal goes straight from the cauldron to the pointer and is locked there, so the
      // table must open again to receive it.
      lab.SetObjectState(kTable, kStateActive);
    }
  } else if (event.kind == lab_event::kBookClosed) {
    if (event.extra == "1") lab.StartConversation("LAB12_CONVO_INTRO", kDefaultDelay, true);
  } else if (event.kind == lab_event::kPotionAcquired) {
    lab.StartConversation("LAB12_CONVO_OUTRO", kDefaultDelay, true);
  } else if (event.kind == "CONVERSATION_COMPLETE") {
    // The visit was already completed along with the potion; the end of the outro only lights up
    // the map.
    if (event.name == "LAB12_CONVO_OUTRO") lab.PlayAnimation("ANI_LAB_MAP_GLOW");
  }
}

}  // namespace

const LabVisitScript& LabVisit12Script() {
  // The last entry, where a check on grabbing ingredients can go, is null. The order of steps is
  // therefore kept by the object states tested in LAB12_OnObjectClick.
  static constexpr LabVisitScript kScript{&LAB13_ActivateTreasureGuide, &LAB4_ActivatePotAndTable,
                                          &LAB12_OnObjectClick, &LAB12_OnScriptEvent, nullptr};
  return kScript;
}
