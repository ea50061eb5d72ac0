// Adalwyn Abbey. Three parrots are upset because their eggs lie in the locked
// hut, and the flamingo is too hungry to sleep. The key opens the padlock,
// and the hut door swings open once it has turned; each egg put into the
// nest of its colour calms its parrot. Fish food sprinkled on the pond
// brings up three fish, the net scoops a haul of them, and the flamingo
// eats it and falls asleep. When she sleeps and all three parrots are
// calm, the adventure ends. One set of handlers serves every visit; the
// conversation is the second visit's.
#include "play/scenes/ada.h"

#include <array>

#include "play/layer/zandric_layer.h"
#include "play/scripts/script_helpers.h"

namespace {

constexpr const char* kKey = "ADA_KEY";
constexpr const char* kDoorLocked = "ADA_DOORLOCKED";
constexpr const char* kLock = "ADA_LOCK";
constexpr const char* kFishFood = "ADA_FISHFOOD";
constexpr const char* kWater = "ADA_WATERMASK";
constexpr const char* kNet = "ADA_FISHINGNET";
constexpr const char* kHaul = "ADA_FISHHAUL";
constexpr const char* kFlamingo = "ADA_FLAMINGOFLUSTERED02";
constexpr const char* kAsleep = "ADA_FLAMINGOASLEEP02";

constexpr std::array<const char*, 3> kFish = {"ADA_FISH01", "ADA_FISH02", "ADA_FISH03"};
constexpr std::array<const char*, 3> kCalmParrots = {"ADA_PARROTSPINKCALM", "ADA_PARROTSGREENCALM",
                                                     "ADA_PARROTBLUECALM"};
constexpr std::array<const char*, 6> kUpsetParrots = {"ADA_PARROTPINKUPSET01",  "ADA_PARROTPINKUPSET02",
                                                      "ADA_PARROTGREENUPSET01", "ADA_PARROTGREENUPSET02",
                                                      "ADA_PARROTBLUEUPSET01",  "ADA_PARROTBLUEUPSET02"};

// One nest of each colour: the egg that fits it, the pictures of the upset
// parrot that fade away, and the calm parrot that fades in.
struct Nest {
  const char* nest;
  const char* egg;
  std::array<const char*, 3> upset;  // null where the parrot has fewer
  const char* calm;
};
constexpr std::array<Nest, 3> kNests = {{
    {"ADA_NESTPINK", "ADA_PINKEGG", {"ADA_PARROTPINKUPSET01", "ADA_PARROTPINKUPSET02", "ADA_PARROTPINKTAIL01"},
     "ADA_PARROTSPINKCALM"},
    {"ADA_NESTGREEN", "ADA_GREENEGG", {"ADA_PARROTGREENUPSET01", "ADA_PARROTGREENUPSET02", nullptr},
     "ADA_PARROTSGREENCALM"},
    {"ADA_NESTBLUE", "ADA_BLUEEGG", {"ADA_PARROTBLUEUPSET01", "ADA_PARROTBLUEUPSET02", nullptr},
     "ADA_PARROTBLUECALM"},
}};

// The padlock's part of the picture, drawn again while the key turns.
constexpr int kLockPatchLeft = 188;
constexpr int kLockPatchTop = 560;
constexpr int kLockPatchRight = 219;
constexpr int kLockPatchBottom = 589;
constexpr int kLockPatchMs = 1500;
constexpr int kFadeMs = 500;
constexpr int kFishFadeDelayMs = 500;
constexpr int kSplashDelayMs = 300;

}  // namespace

void ADA_SetUp(CGameZandricLayer& layer) {
  PanelSlideUnlessProbing(layer, 0);
  layer.SetObjectState(kWater, 1);
  layer.StartConversation("ADA2_CONVO_INTRO", -1, false);
}

void ADA_Start(CGameZandricLayer& layer) { layer.PlaySoundByName("IDR_OGG_ADA_START"); }

bool ADA_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int, int) {
  const bool empty_hands = held_item.IsEmpty();
  if (object == kKey && empty_hands) {
    layer.SetObjectState(kKey, 5);
    return true;
  }
  if (IndexOf(kUpsetParrots, object) >= 0) {
    // The parrots squawk, and the layer's own text follows.
    layer.PlaySoundByName("IDR_OGG_ADA_BIRDS1");
    return false;
  }
  if (object == kDoorLocked || object == kLock) {
    if (held_item != kKey) return false;
    layer.SetObjectState(kKey, 10);
    layer.PlayAnimation("ADA_ANI_UNLOCK", true);
    layer.ShowScenePatch(kLockPatchLeft, kLockPatchTop, kLockPatchRight, kLockPatchBottom, kLockPatchMs);
    layer.PlaySoundByName("IDR_OGG_KEYTURN");
    return true;
  }
  for (const Nest& nest : kNests) {
    if (object == nest.egg) {
      // The eggs can be taken only once the hut is open.
      if (!empty_hands || layer.GetObjectState(kDoorLocked) != 9) return false;
      layer.SetObjectState(nest.egg, 5);
      return true;
    }
    if (object == nest.nest) {
      if (held_item != nest.egg) return false;
      layer.SetObjectState(nest.egg, 10);
      layer.SetObjectState(nest.nest, 8);
      for (const char* upset : nest.upset) {
        if (upset != nullptr) layer.SetStateAndAnimateObject(upset, 9, kFadeMs, false);
      }
      layer.AnimateObject(nest.calm, 8, kFadeMs, true);
      layer.PlaySoundByName("IDR_OGG_ADA_HAPPY_PARROT");
      return true;
    }
  }
  if (object == kFishFood && empty_hands) {
    layer.SetObjectState(kFishFood, 5);
    return true;
  }
  if (object == kWater && held_item == kFishFood) {
    layer.SetObjectState(kFishFood, 10);
    layer.SetObjectState(kWater, 9);
    layer.StartEmitter("ADA_PE_FISHFOOD");
    layer.PlayAnimation("ADA_ANI_FISHFOOD", true);
    return true;
  }
  if (object == kNet && empty_hands) {
    layer.SetObjectState(kNet, 5);
    return true;
  }
  if (IndexOf(kFish, object) >= 0) {
    if (held_item != kNet) return false;
    layer.SetObjectState(kNet, 10);
    layer.PostCallback("ADA_FISHFADEOUT", kFishFadeDelayMs);
    layer.PlayAnimation("ADA_ANI_FISH_SCOOP", true);
    layer.PlaySoundByName("IDR_OGG_SMALL_SPLASH", kSplashDelayMs);
    return true;
  }
  if (object == kFlamingo) {
    if (held_item != kHaul) {
      layer.PlaySoundByName("IDR_OGG_ADA_BIRDS2");
      return false;
    }
    layer.SetStateAndAnimateObject(kFlamingo, 9, kFadeMs, false);
    layer.AnimateObject("ADA_FLAMINGOSLEEPING02", 8, kFadeMs, false);
    layer.SetScriptVar(kAsleep, 1);
    layer.PlaySoundByName("IDR_OGG_ADA_HAPPY_FLAMINGO");
    layer.SetObjectState(kHaul, 10);
    ADA_CheckFinished(layer);
    return true;
  }
  return false;
}

void ADA_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event) {
  if (event.kind == "ANI_COMPLETE") {
    if (event.name == "ADA_ANI_FISHFOOD") {
      for (const char* fish : kFish) layer.AnimateObject(fish, 0, kFadeMs, false);
    } else if (event.name == "ADA_ANI_FISH_SCOOP") {
      layer.SetObjectState(kHaul, 5);
    } else if (IndexOf(kCalmParrots, event.name) >= 0) {
      ADA_CheckFinished(layer);
    } else if (event.name == "ADA_ANI_UNLOCK") {
      layer.SetStateAndAnimateObject(kDoorLocked, 9, kFadeMs, false);
      layer.AnimateObject("ADA_DOOROPEN", 8, kFadeMs, false);
      layer.SetObjectState(kLock, 8);
      layer.PlaySoundByName("IDR_OGG_DRAWER");
    }
  } else if (event.kind == "CALLBACK" && event.name == "ADA_FISHFADEOUT") {
    for (const char* fish : kFish) layer.SetStateAndAnimateObject(fish, 9, kFadeMs, false);
  }
}

void ADA_CheckFinished(CGameZandricLayer& layer) {
  if (layer.GetScriptVar(kAsleep) == 1 && ADA_AllParrotsCalm(layer)) NextActivity(layer);
}

bool ADA_AllParrotsCalm(CGameZandricLayer& layer) { return AllInState(layer, kCalmParrots, 8); }
