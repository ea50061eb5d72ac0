// Lab visit 14: the Rose-Colored Glasses. Six ingredients go into the
// cauldron in any order, each tinting the water with its colour (the fairy
// laughter only after its laugh, 1500 ms on); the sixth turns it into the
// rose potion water, and the reading glasses dipped into that come out
// rose-coloured: the potion is made and the visit complete. The gnome's
// closing words follow and the map glows.
#include <array>

#include "gamedata/scene/scene_objects.h"
#include "lab/layer/lab_layer.h"
#include "lab/visits/lab_visits.h"
#include "lab/visits/shared_hooks.h"

namespace {

constexpr const char* kPot = "LAB_POT";
constexpr const char* kCount = "P14_CAULDRONITEMS";
constexpr const char* kPotionWater = "P14_POTIONWATER";
constexpr const char* kGlasses = "LAB_HSPGLASSES";
constexpr const char* kFairyCursor = "LAB_FAIRYCURSOR";
constexpr const char* kFairyLaugh = "P14_FAIRYLAUGH";
constexpr const char* kRoseGlasses = "P14_ANI_ROSECOLOREDGLASSES";
constexpr const char* kPetals = "P14_PE_PETALS";
constexpr const char* kAddSound = "IDR_OGG_ADD_TO_CAULDRON";
constexpr const char* kOutroConversation = "LAB14_CONVO_OUTRO";
constexpr int kIngredientsInTheWater = 6;
constexpr int kLaughMs = 1500;
constexpr int kDefaultDelay = -1;

// The tints of the water, in the order they are set.
constexpr std::array<const char*, 6> kTints = {"P14_WITCHHAZELWATER", "P14_LILACNECTARWATER",
                                               "P14_BEESKNEESWATER",  "P14_TOADSTOOLWATER",
                                               "P14_PRIMROSEWATER",   "P14_FAIRYLAUGHTERWATER"};

// What each ingredient that tints at once shows in the cauldron.
struct WaterIngredient {
  const char* cursor;
  const char* tint;
  const char* floating;  // stays shown on the water, or null
  const char* poof;
  const char* sound;
};
constexpr WaterIngredient kWaterIngredients[] = {
    {"LAB_WITCHHAZELCURSOR", "P14_WITCHHAZELWATER", nullptr, "P14_PE_WITCHHAZELPOOF", kAddSound},
    {"LAB_TOADSTOOLCURSOR", "P14_TOADSTOOLWATER", "P14_TOADSTOOL", "P14_PE_TOADSTOOLPOOF", kAddSound},
    {"LAB_PRIMROSECURSOR", "P14_PRIMROSEWATER", "P14_PRIMROSEPETALS", "P14_PE_PRIMROSEPOOF", kAddSound},
    {"LAB_LILACNECTARCURSOR", "P14_LILACNECTARWATER", nullptr, "P14_PE_LILACPOOF", kAddSound},
    {"LAB_BEESKNEESCURSOR", "P14_BEESKNEESWATER", "P14_BEESKNEES", "P14_PE_BEESKNEESPOOF", "IDR_OGG_MAGIC_SIZZLE"},
};

// One more ingredient in the water; the sixth makes the potion water.
void LAB14_CheckBrewComplete(CGameLabLayer& lab) {
  lab.SetScriptVar(kCount, lab.GetScriptVar(kCount) + 1);
  if (lab.GetScriptVar(kCount) < kIngredientsInTheWater) return;
  ShowKettleTint(lab, kTints, nullptr);
  lab.SetObjectState(kPotionWater, kStateVisible);
  lab.StartEmitter(kPetals);
  lab.PlaySoundByName("IDR_OGG_MAGIC");
}

// While probing, the operations below only mark the answer.
bool LAB14_OnObjectClick(CGameLabLayer& lab, const CSMString& object, const CSMString& held_item, bool) {
  if (object == kPot) {
    for (const WaterIngredient& ingredient : kWaterIngredients) {
      if (held_item != ingredient.cursor) continue;
      lab.SetObjectState(held_item, kStateUsedUp);
      ShowKettleTint(lab, kTints, ingredient.tint);
      if (ingredient.floating != nullptr) lab.SetObjectState(ingredient.floating, kStateVisible);
      lab.StartEmitter(ingredient.poof);
      LAB14_CheckBrewComplete(lab);
      lab.PlaySoundByName(ingredient.sound);
      return true;
    }
    if (held_item == kFairyCursor) {
      lab.SetObjectState(held_item, kStateUsedUp);
      lab.StartEmitter("P14_PE_FAIRYLAUGH");
      lab.PostCallback(kFairyLaugh, kLaughMs);
      lab.PlaySoundByName("IDR_OGG_FAIRY_LAUGHTER2");
      return true;
    }
    if (held_item == kGlasses && lab.GetObjectState(kPotionWater) == kStateVisible) {
      lab.SetObjectState(held_item, kStateUsedUp);
      lab.SetObjectState(kPot, kStateVisible);
      lab.PlayAnimation("P14_ANI_POTIONWATER");
      lab.PlayAnimation(kRoseGlasses, true);
      lab.PlayAnimation("P14_ANI_GLASSES");
      lab.PlayAnimation("P14_ANI_PRIMROSEWATEROL");
      lab.PlaySoundByName("IDR_OGG_DIP_IN_WATER");
      lab.PlaySoundByName("IDR_OGG_MAGICAL_BLOOM", 750);
      return true;
    }
  }
  return lab.OnWrongItemDrop(object, held_item);
}

void LAB14_OnScriptEvent(CGameLabLayer& lab, const ScriptEvent& event) {
  if (event.kind == script_event::kCallback) {
    if (event.name == kFairyLaugh) {
      ShowKettleTint(lab, kTints, "P14_FAIRYLAUGHTERWATER");
      lab.StartEmitter("P14_PE_LAUGHTERPOOF");
      LAB14_CheckBrewComplete(lab);
    }
  } else if (event.kind == script_event::kAnimationComplete) {
    if (event.name == kRoseGlasses) {
      lab.OnGameCommand(GameCommand{"ACQUIRE_POTION", "", 0, 0});
      lab.CompleteVisit();
      lab.StopEmitter(kPetals, 1000);
    }
  } else if (event.kind == lab_event::kPotionAcquired) {
    lab.StartConversation(kOutroConversation, kDefaultDelay, true);
  } else if (event.kind == "CONVERSATION_COMPLETE") {
    if (event.name == kOutroConversation) lab.PlayAnimation("ANI_LAB_MAP_GLOW");
  }
}

}  // namespace

const LabVisitScript& LabVisit14Script() {
  static constexpr LabVisitScript kScript{nullptr, &LAB14_ActivatePot, &LAB14_OnObjectClick, &LAB14_OnScriptEvent,
                                          nullptr};
  return kScript;
}
