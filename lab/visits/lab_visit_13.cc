// Lab visit 13: Sticky Fingers. The wizard's hat set on the work table is
// lined in a fixed order with suggestible lace, a wad of spider web and the
// fox gloves; cat whiskers, bad blood, snake eyes and clothes pins go into
// the cauldron in any order, and when all four are in it shoots five poker
// chips onto the table. The fifth chip put into the lined hat makes the
// potion; then the treasure guide blinks, and once it has been read and the
// gnome has spoken the visit is complete.
#include <algorithm>
#include <array>

#include "gamedata/scene/scene_objects.h"
#include "lab/layer/lab_layer.h"
#include "lab/visits/lab_visits.h"
#include "lab/visits/shared_hooks.h"

namespace {

using Chips = std::array<const char*, 5>;
constexpr Chips PokerChipObjects = {"P13_POKERCHIP01", "P13_POKERCHIP02", "P13_POKERCHIP03", "P13_POKERCHIP04",
                                    "P13_POKERCHIP05"};
constexpr Chips HatChipObjects = {"P13_CHIPHAT01", "P13_CHIPHAT02", "P13_CHIPHAT03", "P13_CHIPHAT04",
                                  "P13_CHIPHAT05"};

constexpr const char* kPot = "LAB_POT";
constexpr const char* kTable = "LAB_TABLE";
constexpr const char* kGuide = "LAB_TREASUREGUIDE";
constexpr const char* kHat = "P13_HAT";
constexpr const char* kLace = "P13_SUGGESTIBLELACE";
constexpr const char* kWebWad = "P13_SPIDERWEBWAD";
constexpr const char* kFoxGlove = "P13_FOXGLOVE";
constexpr const char* kPotion = "P13_STICKYANI05";
constexpr const char* kWhiskers = "P13_WHISKERSCAULDRON";
constexpr const char* kBadBlood = "P13_BADBLOODCAULDRON";
constexpr const char* kSnakeEyes = "P13_SNAKEEYESCAULDRON";
constexpr const char* kClothesPins = "P13_CLOTHESPINSCAULDRON";
constexpr const char* kChipsInHat = "P13_CHIPSINHAT";
constexpr const char* kGuideRead = "SHOWED_LGF";
constexpr const char* kBloodPour = "P13_ANI_BLOOD_POUR";
constexpr const char* kLastChipFlight = "P13_ANI_POKERCHIP05";
constexpr const char* kLastSticky = "P13_ANI_STICKYANI05";
constexpr const char* kLaunchChips = "P13_LAUNCHCHIPS";
constexpr const char* kFinished = "P13_FINISHED";
constexpr const char* kBubbles = "P13_PE_BUBBLES";
constexpr const char* kAddSound = "IDR_OGG_ADD_TO_CAULDRON";
constexpr int kChipsForThePotion = 5;
constexpr int kFadeMs = 500;
constexpr int kBlinkForever = -1;
constexpr int kDefaultDelay = -1;

int ChipIndex(const CSMString& name) {
  const auto found =
      std::find_if(PokerChipObjects.begin(), PokerChipObjects.end(), [&](const char* chip) { return name == chip; });
  return found != PokerChipObjects.end() ? static_cast<int>(found - PokerChipObjects.begin()) : -1;
}

// The cauldron's tint: one of the three shown, the others hidden.
void ShowTint(CGameLabLayer& lab, const char* tint) {
  static constexpr std::array<const char*, 3> kTints = {"P13_WHISKERSWATER", "P13_BADBLOODWATER",
                                                        "P13_SNAKEEYEWATER"};
  ShowKettleTint(lab, kTints, tint);
}

// All four in the cauldron: it bubbles and shoots out the chips.
void LAB13_CheckBrewComplete(CGameLabLayer& lab) {
  for (const char* in : {kWhiskers, kBadBlood, kSnakeEyes, kClothesPins}) {
    if (lab.GetScriptVar(in) != 1) return;
  }
  lab.SetObjectState(kPot, kStateVisible);
  lab.StartEmitter(kBubbles);
  lab.PostCallback(kLaunchChips, 1500);
  lab.PlaySoundByName("IDR_OGG_POKER_CHIPS", 800);
}

// An ingredient that counts in the cauldron at once.
void IntoTheKettle(CGameLabLayer& lab, const CSMString& held_item, const char* variable, const char* tint,
                   const char* poof) {
  lab.SetObjectState(held_item, kStateUsedUp);
  lab.SetScriptVar(variable, 1);
  if (tint != nullptr) ShowTint(lab, tint);
  lab.StartEmitter(poof);
  LAB13_CheckBrewComplete(lab);
  lab.PlaySoundByName(kAddSound);
}

// The fifth chip in the hat: the lining and the chips melt into the potion.
void MakeThePotion(CGameLabLayer& lab) {
  for (const char* chip : HatChipObjects) lab.SetObjectState(chip, kStateNotInScene);
  lab.SetObjectState(kHat, kStateVisible);
  for (const char* lining : {kLace, kWebWad, kFoxGlove}) lab.SetObjectState(lining, kStateNotInScene);
  for (const char* animation : {"P13_ANI_SUGGESTIBLELACE", "P13_ANI_SPIDERWEBWAD", "P13_ANI_FOXGLOVE",
                                "P13_ANI_STICKYANI01", "P13_ANI_STICKYANI02", "P13_ANI_STICKYANI03",
                                "P13_ANI_STICKYANI04"}) {
    lab.PlayAnimation(animation);
  }
  lab.PlayAnimation(kLastSticky, true);
  for (const char* animation : {"P13_ANI_CHIPSANI01", "P13_ANI_CHIPSANI02", "P13_ANI_CHIPSANI03",
                                "P13_ANI_CHIPSANI04", "P13_ANI_CHIPSANI05"}) {
    lab.PlayAnimation(animation);
  }
  lab.PlaySoundByName("IDR_OGG_MAGIC_FIZZLE");
}

// The hint search takes the lining only in the order the hat takes it;
// a real click never asks.
bool LAB13_CanGrabIngredient(CGameLabLayer& lab, const CSMString& cursor) {
  if (cursor == "LAB_SUGGESTIBLELACECURSOR") return lab.GetObjectState(kHat) == kStateActive;
  if (cursor == "LAB_SPIDERWEBCURSOR") return lab.GetObjectState(kLace) == kStateVisible;
  if (cursor == "LAB_FOXGLOVECURSOR") return lab.GetObjectState(kWebWad) == kStateVisible;
  return true;
}

// While probing, the operations below only mark the answer.
bool LAB13_OnObjectClick(CGameLabLayer& lab, const CSMString& object, const CSMString& held_item, bool probing) {
  if (object == kTable && held_item == "LAB_HSPWIZARDHAT") {
    lab.SetObjectState(held_item, kStateUsedUp);
    lab.SetObjectState(kTable, kStateVisible);
    lab.AnimateObject(kHat, kStateActive, kFadeMs, false);
    return true;
  }
  if (object == kHat) {
    const char* lining = nullptr;
    if (held_item == "LAB_SUGGESTIBLELACECURSOR") {
      lining = kLace;
    } else if (held_item == "LAB_SPIDERWEBCURSOR" && lab.GetObjectState(kLace) == kStateVisible) {
      lining = kWebWad;
    } else if (held_item == "LAB_FOXGLOVECURSOR" && lab.GetObjectState(kWebWad) == kStateVisible) {
      lining = kFoxGlove;
    }
    if (lining != nullptr) {
      lab.SetObjectState(held_item, kStateUsedUp);
      lab.AnimateObject(lining, kStateVisible, kFadeMs, false);
      return true;
    }
  }
  if (object == kPot) {
    if (held_item == "LAB_WHISKERCURSOR") {
      IntoTheKettle(lab, held_item, kWhiskers, "P13_WHISKERSWATER", "P13_PE_WHISKERSPOOF");
      return true;
    }
    if (held_item == "LAB_BADBLOODCURSOR") {
      // It counts when it has poured.
      lab.SetObjectState(held_item, kStateUsedUp);
      lab.PlayAnimation(kBloodPour, true);
      lab.StartEmitter("P13_PE_BLOOD");
      for (int at : {1600, 2000, 2400, 2800, 3200}) lab.PlaySoundByName("IDR_OGG_SINGLEDRIP", at);
      return true;
    }
    if (held_item == "LAB_SNAKEEYEESCURSOR") {
      IntoTheKettle(lab, held_item, kSnakeEyes, "P13_SNAKEEYEWATER", "P13_PE_SNAKEEYEPOOF");
      return true;
    }
    if (held_item == "LAB_CLOTHESPINCURSOR") {
      // The pins change no tint.
      IntoTheKettle(lab, held_item, kClothesPins, nullptr, "P13_PE_WHISKERSPOOF");
      return true;
    }
  }
  if (object == kGuide) {
    lab.StopBlink();
    if (!probing) lab.ShowGnomeFactsBook();
    if (lab.GetScriptVar(kGuideRead) != 1) {
      lab.SetScriptVar(kGuideRead, 1);
      lab.StartConversation("LAB13_CONVO_OUTRO2", 500, true);
    }
    return true;
  }
  if (ChipIndex(object) >= 0 && held_item.IsEmpty()) {
    lab.SetObjectState(object, kStateInventoryHeld);
    return true;
  }
  const int chip = ChipIndex(held_item);
  if (object == kHat && chip >= 0 && lab.GetObjectState(kFoxGlove) == kStateVisible) {
    lab.SetObjectState(held_item, kStateUsedUp);
    lab.SetObjectState(HatChipObjects[static_cast<size_t>(chip)], kStateVisible);
    lab.SetScriptVar(kChipsInHat, lab.GetScriptVar(kChipsInHat) + 1);
    if (lab.GetScriptVar(kChipsInHat) >= kChipsForThePotion) MakeThePotion(lab);
    return true;
  }
  return lab.OnWrongItemDrop(object, held_item);
}

void LAB13_OnScriptEvent(CGameLabLayer& lab, const ScriptEvent& event) {
  if (event.kind == script_event::kAnimationComplete) {
    if (event.name == kBloodPour) {
      lab.SetScriptVar(kBadBlood, 1);
      ShowTint(lab, "P13_BADBLOODWATER");
      LAB13_CheckBrewComplete(lab);
    } else if (event.name == kLastChipFlight) {
      for (const char* chip : PokerChipObjects) lab.SetObjectState(chip, kStateActive);
    } else if (event.name == kLastSticky) {
      lab.SetObjectState(kPotion, kStateVisible);
      lab.PostCallback(kFinished, 1500);
    }
  } else if (event.kind == script_event::kCallback) {
    if (event.name == kLaunchChips) {
      for (const char* flight : {"P13_ANI_POKERCHIP01", "P13_ANI_POKERCHIP02", "P13_ANI_POKERCHIP03",
                                 "P13_ANI_POKERCHIP04"}) {
        lab.PlayAnimation(flight);
      }
      lab.PlayAnimation(kLastChipFlight, true);
    } else if (event.name == kFinished) {
      lab.SetStateAndAnimateObject(kHat, kStateNotInScene, kFadeMs, false);
      lab.SetStateAndAnimateObject(kPotion, kStateNotInScene, kFadeMs, false);
      lab.StopEmitter(kBubbles, 1000);
      lab.OnGameCommand(GameCommand{"ACQUIRE_POTION", "", 0, 0});
    }
  } else if (event.kind == lab_event::kInSceneInventoryReturn) {
    if (ChipIndex(event.name) >= 0) lab.SetObjectState(event.name, kStateActive);
  } else if (event.kind == lab_event::kPotionAcquired) {
    lab.StartConversation("LAB13_CONVO_OUTRO1", kDefaultDelay, true);
    lab.SetObjectState(kGuide, kStateActive);
    lab.BlinkObject(kGuide, kStateActive, kBlinkForever);
  } else if (event.kind == "CONVERSATION_COMPLETE") {
    if (event.name == "LAB13_CONVO_OUTRO2") {
      lab.CompleteVisit();
      lab.PlayAnimation("ANI_LAB_MAP_GLOW");
    }
  }
}

}  // namespace

const LabVisitScript& LabVisit13Script() {
  static constexpr LabVisitScript kScript{&LAB13_ActivateTreasureGuide, &LAB3_ActivateTableAndPot,
                                          &LAB13_OnObjectClick, &LAB13_OnScriptEvent, &LAB13_CanGrabIngredient};
  return kScript;
}
