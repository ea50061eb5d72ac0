// Lab visit 8: Lucky Bunny. Bird's nest, hummingbird kiss, lilac nectar,
// tea leaves and witch hazel go into the cauldron in any order, each
// colouring the water; with all five in, the brew turns to bunny water with
// golden steam. The rabbit's foot on the table becomes a bunny; the eye
// dropper, filled at the cauldron, gives it a golden drop, and the bunny
// sniffs, drinks and turns golden: the potion is made. A mysterious blank
// card then flashes: it holds Cry Uncle, the next potion, and closing its
// card ends the visit.
#include <iterator>

#include "gamedata/scene/scene_objects.h"
#include "lab/layer/lab_layer.h"
#include "lab/visits/lab_visits.h"
#include "lab/visits/shared_hooks.h"
#include "play/scripts/script_helpers.h"

namespace {

constexpr int32_t kNextPotion = 7;
constexpr int32_t kRabbitFoot = 45;
constexpr int32_t kEyeDropper = 21;

// The cauldron's five ingredients, their waters and their puffs, in the
// order the script tests and sets them.
constexpr int32_t kKettleIngredients[] = {10, 31, 33, 56, 61};
constexpr const char* kWaters[] = {"P08_BIRDSNESTWATER", "P08_HUMMINGBIRDWATER", "P08_LILACNECTARWATER",
                                   "P08_TEALEAVESWATER", "P08_WITCHHAZELWATER"};
constexpr const char* kPuffs[] = {"P08_PE_NESTPOOF", "P08_PE_KISSPOOF", "P08_PE_LILACPOOF", "P08_PE_TEAPOOF",
                                  "P08_PE_WITCHHAZELPOOF"};

constexpr const char* kTable = "LAB_TABLE";
constexpr const char* kPot = "LAB_POT";
constexpr const char* kBunnyWater = "P08_BUNNYWATER";
constexpr const char* kBunny = "P08_BUNNYNORMAL";
constexpr const char* kBunnySniffling = "P08_BUNNYSNIFFLING";
constexpr const char* kBunnyDrinking = "P08_BUNNYDRINKING";
constexpr const char* kBunnyGold = "P08_BUNNYGOLD";
constexpr const char* kDropperFill = "P08_DROPPERFILL";
constexpr const char* kDropperFeed = "P08_DROPPERFEED";
constexpr const char* kGoldDrop = "P08_GOLDDROP";
constexpr const char* kFillAnimation = "P08_ANI_FILLEYEDROPPER";
constexpr const char* kGoldSteam = "P08_PE_GOLDSTEAM";

constexpr const char* kSniffCallback = "P08_BUNNYSNIFF";
constexpr const char* kDrinkCallback = "P08_BUNNYDRINK";
constexpr const char* kTransformCallback = "P08_BUNNYTRANSFORM";
constexpr const char* kFinishedCallback = "P08_FINISHED";

constexpr const char* kIntroConversation = "LAB8_CONVO_INTRO";
constexpr const char* kOutroConversation = "LAB8_CONVO_OUTRO";
constexpr int kDefaultDelay = -1;

const char* Cursor(int32_t ingredient) {
  return CGameLabLayer::GetIngredientCursorName(ingredient);
}

// With the fifth ingredient in, the cauldron holds bunny water.
void LAB8_CheckBrewComplete(CGameLabLayer& lab) {
  for (int32_t ingredient : kKettleIngredients) {
    if (lab.GetObjectState(Cursor(ingredient)) != kStateUsedUp) return;
  }
  lab.SetObjectState(kBunnyWater, kStateVisible);
  lab.StartEmitter(kGoldSteam);
  lab.PlaySoundByName("IDR_OGG_MAGIC");
}

bool LAB8_OnObjectClick(CGameLabLayer& lab, const CSMString& object, const CSMString& held, bool) {
  if (object == kTable && held == Cursor(kRabbitFoot)) {
    lab.SetObjectState(held, kStateUsedUp);
    lab.AnimateObject(kBunny, kStateActive, 500, false);
    lab.SetObjectState(kTable, kStateVisible);
    return true;
  }
  if (object == kPot) {
    for (size_t i = 0; i < std::size(kKettleIngredients); ++i) {
      if (held != Cursor(kKettleIngredients[i])) continue;
      lab.SetObjectState(held, kStateUsedUp);
      ShowKettleTint(lab, kWaters, kWaters[i]);
      lab.StartEmitter(kPuffs[i]);
      LAB8_CheckBrewComplete(lab);
      lab.PlaySoundByName("IDR_OGG_ADD_TO_CAULDRON");
      return true;
    }
  }
  if (object == kPot && held == Cursor(kEyeDropper)) {
    if (lab.GetObjectState(kBunnyWater) != kStateVisible) return lab.OnWrongItemDrop(object, held);
    // The filled dropper is locked on the pointer until it feeds the
    // bunny: without the bunny on the table it is not filled yet, and goes
    // back to the shelf.
    if (lab.GetObjectState(kBunny) != kStateActive) return false;
    lab.SetObjectState(held, kStateUsedUp);
    lab.SetObjectState(kPot, kStateVisible);
    lab.PlayAnimation(kFillAnimation, true);
    return true;
  }
  if (object == kBunny && held == kDropperFill) {
    lab.SetObjectState(held, kStateUsedUp);
    lab.AnimateObject(kDropperFeed, kStateVisible, 500, false);
    lab.AnimateObject(kGoldDrop, kStateVisible, 500, false);
    lab.PostCallback(kSniffCallback, 1050);
    return true;
  }
  if (object == "LAB_BLANKCARD" && held.IsEmpty()) {
    LAB_TakeBlankCard(lab, kNextPotion);
    return true;
  }
  return lab.OnWrongItemDrop(object, held);
}

void OnCallback(CGameLabLayer& lab, const ScriptEvent& event) {
  if (event.name == kSniffCallback) {
    lab.SetObjectState(kBunny, kStateNotInScene);
    lab.SetObjectState(kBunnySniffling, kStateVisible);
    lab.PostCallback(kDrinkCallback, 750);
  } else if (event.name == kDrinkCallback) {
    lab.SetObjectState(kBunnySniffling, kStateNotInScene);
    lab.SetObjectState(kBunnyDrinking, kStateVisible);
    lab.SetStateAndAnimateObject(kGoldDrop, kStateNotInScene, 750, false);
    lab.PostCallback(kTransformCallback, 1500);
  } else if (event.name == kTransformCallback) {
    lab.SetObjectState(kBunnyDrinking, kStateNotInScene);
    lab.SetObjectState(kBunnyGold, kStateVisible);
    lab.SetStateAndAnimateObject(kDropperFeed, kStateNotInScene, 500, false);
    lab.StartEmitter("P08_PE_LUCKYFLASH");
    lab.PlaySoundByName("IDR_OGG_POTION_EXPLOSION_2");
    lab.PostCallback(kFinishedCallback, 2000);
  } else if (event.name == kFinishedCallback) {
    lab.SetStateAndAnimateObject(kBunnyGold, kStateNotInScene, 500, false);
    lab.StopEmitter(kGoldSteam, 1000);
    lab.OnGameCommand(GameCommand{"ACQUIRE_POTION", "", 0, 0});
  } else if (event.name == "POTION_CARD_CLOSED" && event.extra == "POTION_CRY_UNCLE") {
    lab.StartConversation(kOutroConversation, kDefaultDelay, true);
    lab.CompleteVisit();
  }
}

void LAB8_OnScriptEvent(CGameLabLayer& lab, const ScriptEvent& event) {
  if (event.kind == lab_event::kPotionReset) {
    lab.SetObjectState("LAB_BLANKCARD", kStateVisible);
  } else if (event.kind == script_event::kAnimationComplete) {
    if (event.name == kFillAnimation) {
      lab.SetObjectState(kDropperFill, kStateInventoryHeld);
      if (!lab.ProbeMode) lab.LockHeldItem();
    }
  } else if (event.kind == script_event::kCallback) {
    OnCallback(lab, event);
  } else if (event.kind == lab_event::kBookClosed) {
    if (event.extra == "1") lab.StartConversation(kIntroConversation, kDefaultDelay, true);
  } else if (event.kind == lab_event::kPotionAcquired) {
    LAB_ShowBlankCard(lab);
  } else if (event.kind == "CONVERSATION_COMPLETE") {
    if (event.name == kOutroConversation) lab.PlayAnimation("ANI_LAB_MAP_GLOW");
  }
}

}  // namespace

const LabVisitScript& LabVisit08Script() {
  static constexpr LabVisitScript kScript{&LAB7_ActivateTableAndPot, nullptr, &LAB8_OnObjectClick,
                                          &LAB8_OnScriptEvent, nullptr};
  return kScript;
}
