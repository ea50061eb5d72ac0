// Lab visit 16: the last potion, the Twitterpated Dragon. Five ingredients
// go into the cauldron in any order, each tinting the water with its colour;
// the fifth turns it into the twitterpated water. The rabbit's foot then
// bathes a bunny in it, and the click on the settled bunny makes the potion
// and completes the visit; the gnome's last words follow and the map glows.
#include <array>

#include "gamedata/scene/scene_objects.h"
#include "lab/layer/lab_layer.h"
#include "lab/visits/lab_visits.h"
#include "lab/visits/shared_hooks.h"

namespace {

constexpr const char* kPot = "LAB_POT";
constexpr const char* kCount = "P15_CAULDRONITEMS";
constexpr const char* kTwitterpatedWater = "P15_TWITTERPATEDWATER";
constexpr const char* kBunny = "P15_TUBBUNNY4";
constexpr const char* kBunnyCursor = "LAB_BUNNYCURSOR";
constexpr const char* kLastBath = "P15_ANI_TUBBUNNY4";
constexpr const char* kTwitterpated = "P15_PE_TWITTERPATED";
constexpr const char* kAddSound = "IDR_OGG_ADD_TO_CAULDRON";
constexpr const char* kOutroConversation = "LAB16_CONVO_OUTRO";
constexpr int kIngredientsInTheWater = 5;
constexpr int kDefaultDelay = -1;

// The tints of the water, in the order they are set.
constexpr std::array<const char*, 5> kTints = {"P15_DANDELIONWATER", "P15_PASSIONFRUITWATER",
                                               "P15_DRAGONSBREATHWATER", "P15_ANGELICAWATER",
                                               "P15_PRIMROSEWATER"};

// What each of the five shows in the cauldron.
struct WaterIngredient {
  const char* cursor;
  const char* tint;
  const char* floating[2];  // what else stays shown on the water
  const char* poof;
};
constexpr WaterIngredient kWaterIngredients[] = {
    {"LAB_DRAGONBREATHCURSOR", "P15_DRAGONSBREATHWATER", {nullptr, nullptr}, "P15_PE_DRAGONSBREATHPOOF"},
    {"LAB_PASSIONFRUITCURSOR", "P15_PASSIONFRUITWATER", {nullptr, nullptr}, "P15_PE_PASSIONFRUITPOOF"},
    {"LAB_PRIMROSECURSOR", "P15_PRIMROSEWATER", {"P15_PRIMROSEPETALS", "P15_PRIMROSEFLOATING"},
     "P15_PE_PRIMROSEPOOF"},
    {"LAB_DANDELIONCURSOR", "P15_DANDELIONWATER", {"P15_DANDELIONFLOATING", nullptr}, "P15_PE_DANDELIONPOOF"},
    {"LAB_ANGELICACURSOR", "P15_ANGELICAWATER", {"P15_ANGELICAFLOATING", nullptr}, "P15_PE_ANGELICAPOOF"},
};

// One more ingredient in the water; the fifth makes the twitterpated water.
void LAB16_CheckBrewComplete(CGameLabLayer& lab) {
  lab.SetScriptVar(kCount, lab.GetScriptVar(kCount) + 1);
  if (lab.GetScriptVar(kCount) < kIngredientsInTheWater) return;
  ShowKettleTint(lab, kTints, nullptr);
  lab.SetObjectState(kTwitterpatedWater, kStateVisible);
  lab.StartEmitter(kTwitterpated);
  lab.PlaySoundByName("IDR_OGG_MAGIC");
}

// While probing, the operations below only mark the answer.
bool LAB16_OnObjectClick(CGameLabLayer& lab, const CSMString& object, const CSMString& held_item, bool) {
  if (object == kPot) {
    for (const WaterIngredient& ingredient : kWaterIngredients) {
      if (held_item != ingredient.cursor) continue;
      lab.SetObjectState(held_item, kStateUsedUp);
      ShowKettleTint(lab, kTints, ingredient.tint);
      for (const char* floating : ingredient.floating) {
        if (floating != nullptr) lab.SetObjectState(floating, kStateVisible);
      }
      lab.StartEmitter(ingredient.poof);
      LAB16_CheckBrewComplete(lab);
      lab.PlaySoundByName(kAddSound);
      return true;
    }
    if (held_item == kBunnyCursor && lab.GetObjectState(kTwitterpatedWater) == kStateVisible) {
      lab.SetObjectState(held_item, kStateUsedUp);
      lab.SetObjectState(kPot, kStateVisible);
      lab.PlayAnimation("P15_ANI_TUBBUNNY1");
      lab.PlayAnimation("P15_ANI_TUBBUNNY2");
      lab.PlayAnimation("P15_ANI_TUBBUNNY3");
      lab.PlayAnimation(kLastBath, true);
      lab.PlaySoundByName("IDR_OGG_SMALL_SPLASH");
      lab.PlaySoundByName("IDR_OGG_MAGICAL_BLOOM", 1000);
      return true;
    }
  } else if (object == kBunny) {
    lab.StopAnimation(kLastBath);
    lab.SetStateAndAnimateObject(kBunny, kStateNotInScene, 500, false);
    lab.OnGameCommand(GameCommand{"ACQUIRE_POTION", "", 0, 0});
    lab.CompleteVisit();
    lab.StopEmitter(kTwitterpated, 1000);
    return true;
  }
  return lab.OnWrongItemDrop(object, held_item);
}

void LAB16_OnScriptEvent(CGameLabLayer& lab, const ScriptEvent& event) {
  if (event.kind == script_event::kAnimationComplete) {
    if (event.name == kLastBath) lab.SetObjectState(kBunny, kStateActiveMask);
  } else if (event.kind == lab_event::kPotionAcquired) {
    lab.StartConversation(kOutroConversation, kDefaultDelay, true);
  } else if (event.kind == "CONVERSATION_COMPLETE") {
    if (event.name == kOutroConversation) lab.PlayAnimation("ANI_LAB_MAP_GLOW");
  }
}

}  // namespace

const LabVisitScript& LabVisit16Script() {
  static constexpr LabVisitScript kScript{nullptr, &LAB14_ActivatePot, &LAB16_OnObjectClick, &LAB16_OnScriptEvent,
                                          nullptr};
  return kScript;
}
