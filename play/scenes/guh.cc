// Gullible's Hearth. A tea bag from the tin goes into the empty cup; the
// empty ladle scoops hot water from the cauldron and pours it on the bag,
// and the tea brews by itself: the cup's pictures follow one another, each
// fading in over the last. The potion of resolve dissolve on the brewed cup
// makes it a potion-filled mug, which Gullible takes and drinks; he
// forgets, and tells where his book is. The book opens on a recipe card,
// which fades into the player's hands: the card is acquired, shown, and
// its potion becomes the one in progress once the scene is left. The
// card's closing ends the adventure. One set of handlers serves every
// visit; the conversations are the first visit's.
#include "play/scenes/guh.h"

#include "play/layer/zandric_layer.h"
#include "play/scripts/script_helpers.h"
#include "runtime/core/app_globals.h"

namespace {

constexpr const char* kTea = "GUH_TEA";
constexpr const char* kTeaBag = "GUH_TEABAG";
constexpr const char* kEmptyLadle = "GUH_EMPTYLADLE";
constexpr const char* kFullLadle = "GUH_FULLLADLE";
constexpr const char* kCauldron = "GUH_CAULDRONMASK";
constexpr const char* kCupEmpty = "GUH_CUPEMPTY";
constexpr const char* kCupTeaBag = "GUH_CUPTEABAG";
constexpr const char* kCupWater = "GUH_CUPWATER";
constexpr const char* kCupTeaBrew = "GUH_CUPTEABREW";
constexpr const char* kCupReady = "GUH_CUPBREWEDREADY";
constexpr const char* kMug = "GUH_POTIONFILLEDMUG";
constexpr const char* kGullible = "GUH_GULLIBLEMASK";
constexpr const char* kFace = "GUH_GULLIBLEFACE";
constexpr const char* kArmResting = "GUH_ARMRESTING";
constexpr const char* kArmBefore = "GUH_ARMBEFOREDRINK";
constexpr const char* kArmAfter = "GUH_ARMAFTERDRINK";
constexpr const char* kEyes = "GUH_EYESDRINK";
constexpr const char* kBook = "GUH_BOOK";
constexpr const char* kCard = "GUH_POTIONCARD";
constexpr const char* kPotion = "POTION_RESOLVE_DISSOLVE";
// The cups that come before the brewed one: too soon for the potion.
constexpr const char* kUnbrewedCups[] = {kCupEmpty, kCupTeaBag, kCupWater, kCupTeaBrew};

constexpr int kFadeMs = 500;
constexpr int kEyesFadeMs = 1000;
constexpr int kSplashDelayMs = 500;
constexpr int kPourSoundDelayMs = 500;
constexpr int kGlugDelayMs = 250;
constexpr int kForgetSoundDelayMs = 500;
constexpr int kCardTalkDelayMs = 1000;
constexpr int kCardDelayMs = 1000;
constexpr int kSteamFadeMs = 1000;
constexpr POINT kDazePoint{338, 195};
// The card of the potion of shrink shrank shrunk.
constexpr int32_t kShrinkCard = 1;

}  // namespace

void GUH_SetUp(CGameZandricLayer& layer) {
  VisitObjectsVisibleUnlessProbing(layer, false);
  PanelSlideUnlessProbing(layer, 0);
  layer.SetObjectState(kGullible, 1);
  layer.StartConversation("GUH1_CONVO_ADVENTURE", -1, false);
  // The hearth's glow is drawn only by the accelerated renderer.
  if (Renderer3D != 0) layer.StartEmitter("GUH_PE_HEARTHGLOW");
}

bool GUH_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int, int) {
  const bool empty_hands = held_item.IsEmpty();
  if (object == kTea && empty_hands) {
    layer.SetObjectState(kTea, 8);
    layer.SetObjectState(kTeaBag, 5);
    layer.PlaySoundByName("IDR_OGG_CHINK");
    return true;
  }
  if (object == kEmptyLadle && empty_hands) {
    // A hint points at the tea first: the ladle is of no use before it.
    if (layer.ProbeMode && layer.GetObjectState(kTea) == 0) return false;
    layer.SetObjectState(kEmptyLadle, 5);
    layer.PlaySoundByName("IDR_OGG_OU_GLASSTINK_2");
    return true;
  }
  if (object == kCauldron && held_item == kEmptyLadle) {
    layer.SetObjectState(kCauldron, 8);
    layer.SetObjectState(kEmptyLadle, 10);
    layer.PlayAnimation("GUH_ANI_LADLE_SCOOP", true);
    layer.PlaySoundByName("IDR_OGG_SMALL_SPLASH", kSplashDelayMs);
    return true;
  }
  if (object == kCupEmpty) {
    if (held_item != kTeaBag) return false;
    layer.SetObjectState(kCupEmpty, 9);
    layer.SetObjectState(kCupTeaBag, 0);
    layer.SetObjectState(kTeaBag, 10);
    return true;
  }
  if (object == kCupTeaBag) {
    if (held_item != kFullLadle) return false;
    layer.AnimateObject(kCupWater, 0, kFadeMs, true);
    layer.PlayAnimation("GUH_ANI_LADLE_POUR", true);
    layer.SetObjectState(kFullLadle, 10);
    layer.StartEmitter("GUH_PE_STEAM");
    layer.PlaySoundByName("IDR_OGG_DRINKS_POURING2", kPourSoundDelayMs);
    return true;
  }
  if (object == kMug && empty_hands) {
    layer.SetObjectState(kMug, 5);
    return true;
  }
  if (object == kGullible && held_item == kMug) {
    layer.SetObjectState(kMug, 10);
    layer.SetObjectState(kGullible, 8);
    layer.SetStateAndAnimateObject(kArmResting, 9, kFadeMs, false);
    layer.AnimateObject(kArmBefore, 8, kFadeMs, false);
    layer.AnimateObject(kEyes, 8, kEyesFadeMs, true);
    layer.PlaySoundByName("IDR_OGG_GLUG", kGlugDelayMs);
    return true;
  }
  if (object == kBook && layer.GetObjectState(kArmAfter) == 8) {
    layer.SetObjectState(kBook, 9);
    layer.SetObjectState("GUH_OPENBOOK", 8);
    layer.SetObjectState(kCard, 8);
    layer.PlaySoundByName("IDR_OGG_BOOK_OPEN");
    layer.PostCallback("GUH_RECEIVE_CARD", kCardDelayMs);
    return true;
  }
  return false;
}

bool GUH_OnPotionUsed(CGameZandricLayer& layer, const CSMString& potion, const CSMString& target, int x, int y) {
  if (potion != kPotion) return false;
  if (target == kCupReady) {
    layer.StopEmitter("GUH_PE_STEAM", kSteamFadeMs);
    layer.StartEmitter("GUH_PE_FORGET_ME_NOT");
    layer.SetStateAndAnimateObject(kCupReady, 9, kFadeMs, false);
    layer.SetObjectState(kMug, 0);
    layer.PlaySoundByName("IDR_OGG_MAGIC");
    return true;
  }
  if (IndexOf(kUnbrewedCups, target) >= 0) {
    FizzleWithText(layer, x, y, potion, "INCORRECT_4");
    return true;
  }
  if (target == kMug) return false;
  FizzleWithText(layer, x, y, potion, target == kGullible ? "GUH1_RESOLVE_DISSOLVE" : "INCORRECT_POTION_TARGET");
  return true;
}

void GUH_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event) {
  if (event.kind == "ANI_COMPLETE") {
    if (event.name == "GUH_ANI_LADLE_SCOOP") {
      layer.SetObjectState(kFullLadle, 5);
    } else if (event.name == kCupWater) {
      layer.SetObjectState(kCupTeaBag, 9);
    } else if (event.name == "GUH_ANI_LADLE_POUR") {
      layer.AnimateObject(kCupTeaBrew, 8, kFadeMs, true);
    } else if (event.name == kCupTeaBrew) {
      layer.SetObjectState(kCupWater, 9);
      layer.AnimateObject(kCupReady, 0, kFadeMs, true);
    } else if (event.name == kCupReady) {
      layer.SetObjectState(kCupTeaBrew, 9);
    } else if (event.name == kEyes) {
      layer.SetStateAndAnimateObject(kArmBefore, 9, kFadeMs, false);
      layer.AnimateObject(kArmAfter, 8, kFadeMs, false);
      layer.SetStateAndAnimateObject(kFace, 9, kFadeMs, true);
      layer.SetAnimationPosition("PE_FORGETDAZE", kDazePoint.x, kDazePoint.y);
      layer.StartEmitter("PE_FORGETDAZE");
      layer.PlaySoundByName("IDR_OGG_POTION_RESOLVE_DISSOLVE", kForgetSoundDelayMs);
      layer.StartConversation("GUH1_CONVO_POTION_CARD", kCardTalkDelayMs, true);
    } else if (event.name == kFace) {
      layer.SetStateAndAnimateObject(kEyes, 9, kFadeMs, false);
    } else if (event.name == kCard) {
      GrantCard(layer, kShrinkCard);
      layer.OnGameCommand(GameCommand{"SET_IN_PROGRESS_POTION", "DELAYED", kShrinkCard, 0});
    }
  } else if (event.kind == "CALLBACK") {
    if (event.name == "GUH_RECEIVE_CARD") {
      layer.SetStateAndAnimateObject(kCard, 9, kFadeMs, true);
    } else if (event.name == "POTION_CARD_CLOSED") {
      NextActivity(layer);
    }
  }
}
