// Lab visit 9: Pleasant Delusions. The lab already holds every ingredient,
// so nothing flies to the shelf: the jars stand inert, and the cauldron and
// the book are locked. After the gnome's first words a mysterious blank
// card flashes; it holds the recipe, and once its card is closed the shelf,
// the cauldron and the book come free. Angelica, eye of newt, fairy laughter,
// nightshade, pixie dust and unicorn flakes go into the cauldron in any
// order, each tinting the water; with all six in, the delusions water
// bubbles, and the sprites dropped into it make the potion.
#include "gamedata/scene/scene_objects.h"
#include "lab/layer/lab_layer.h"
#include "lab/visits/lab_visits.h"
#include "lab/visits/shared_hooks.h"

namespace {

constexpr int32_t kPotion = 8;

constexpr int32_t kAngelica = 0;
constexpr int32_t kEyeOfNewt = 22;
constexpr int32_t kFairyLaughter = 23;
constexpr int32_t kNightshade = 40;
constexpr int32_t kPixieDust = 43;
constexpr int32_t kUnicornFlakes = 60;
constexpr int32_t kSprites = 51;
// The shelf's jars of the visit, in the order they are locked and freed.
constexpr int32_t kShelf[] = {kAngelica, kEyeOfNewt, kFairyLaughter, kNightshade, kPixieDust, kUnicornFlakes, kSprites};
// What goes into the cauldron before the sprites.
constexpr int32_t kKettle[] = {kAngelica, kEyeOfNewt, kFairyLaughter, kNightshade, kPixieDust, kUnicornFlakes};

constexpr const char* kAngelicaWater = "P09_ANGELICAWATER";
constexpr const char* kNightshadeWater = "P09_NIGHTSHADEWATER";
constexpr const char* kLaughterWater = "P09_LAUGHTERWATER";
constexpr const char* kPixieWater = "P09_PIXIEWATER";
constexpr const char* kUnicornWater = "P09_UNICORNWATER";
constexpr const char* kTints[] = {kAngelicaWater, kNightshadeWater, kLaughterWater, kPixieWater, kUnicornWater};
constexpr const char* kEyeOfNewtFloating = "P09_EYEOFNEWT";
constexpr const char* kDelusionsWater = "P09_DELUSIONSWATER";

constexpr const char* kPot = "LAB_POT";
constexpr const char* kPixiePour = "P09_ANI_PIXIEDUST_POUR";
constexpr const char* kUnicornPour = "P09_ANI_UNICORN_POUR";
constexpr const char* kPotionAnimations[] = {"P09_ANI_PLEASANTDELUSIONS", "P09_ANI_SPRITEBUBBLE",
                                             "P09_ANI_SPRITECURSOR", "P09_ANI_CAULDRONOL", "P09_ANI_WATERANIOL"};
constexpr const char* kBubbles = "P09_PE_BUBBLES";

constexpr const char* kFairyCallback = "P09_FAIRYLAUGH";
constexpr const char* kFinishedCallback = "P09_FINISHED";

constexpr const char* kIntroConversation = "LAB9_CONVO_INTRO";
constexpr const char* kIngredientsConversation = "LAB9_CONVO_INGREDIENTS";
constexpr const char* kOutroConversation = "LAB9_CONVO_OUTRO";
constexpr int kDefaultDelay = -1;

const char* Cursor(int32_t ingredient) {
  return CGameLabLayer::GetIngredientCursorName(ingredient);
}

void SetShelf(CGameLabLayer& lab, int state) {
  for (int32_t ingredient : kShelf) lab.SetObjectState(CGameLabLayer::GetIngredientItemName(ingredient), state);
}

// The cauldron and the book take clicks again.
void Unlock(CGameLabLayer& lab) {
  lab.SetObjectState(kPot, kStateActive);
  if (!lab.ProbeMode) lab.book_hidden_ = false;
  lab.UpdateBookObject(kStateActive, true);
}

void LAB9_SetUp(CGameLabLayer& lab) {
  SetShelf(lab, kStateVisible);
  lab.SetObjectState(kPot, kStateVisible);
  if (!lab.ProbeMode) lab.book_hidden_ = true;
  lab.UpdateBookObject(kStateVisible, true);
}

// With all six in, the delusions water comes and boils.
void LAB9_CheckBrewComplete(CGameLabLayer& lab) {
  for (int32_t ingredient : kKettle) {
    if (lab.GetObjectState(Cursor(ingredient)) != kStateUsedUp) return;
  }
  lab.SetStateAndAnimateObject(kEyeOfNewtFloating, kStateNotInScene, 500, false);
  lab.AnimateObject(kDelusionsWater, kStateVisible, 500, false);
  lab.StartEmitter(kBubbles);
  lab.PlaySoundByName("IDR_OGG_WATER_BOIL_1");
}

// A tint shows in the water with its puff, and the brew is checked.
void Tint(CGameLabLayer& lab, const char* tint, const char* puff) {
  ShowKettleTint(lab, kTints, tint);
  lab.StartEmitter(puff);
  lab.SetObjectState(tint, kStateVisible);
  LAB9_CheckBrewComplete(lab);
}

bool LAB9_OnObjectClick(CGameLabLayer& lab, const CSMString& object, const CSMString& held, bool) {
  if (object == "LAB_BLANKCARD" && held.IsEmpty()) {
    LAB_TakeBlankCard(lab, kPotion);
    return true;
  }
  if (object != kPot || held.IsEmpty()) return lab.OnWrongItemDrop(object, held);
  if (held == Cursor(kAngelica)) {
    lab.SetObjectState(held, kStateUsedUp);
    ShowKettleTint(lab, kTints, kAngelicaWater);
    lab.StartEmitter("P09_PE_ANGELICAPOOF");
    LAB9_CheckBrewComplete(lab);
  } else if (held == Cursor(kEyeOfNewt)) {
    lab.SetObjectState(held, kStateUsedUp);
    lab.SetObjectState(kEyeOfNewtFloating, kStateVisible);
    LAB9_CheckBrewComplete(lab);
  } else if (held == Cursor(kFairyLaughter)) {
    lab.SetObjectState(held, kStateUsedUp);
    lab.StartEmitter("P09_PE_FAIRYLAUGH");
    lab.PostCallback(kFairyCallback, 1500);
    lab.PlaySoundByName("IDR_OGG_FAIRY_LAUGHTER2");
    return true;
  } else if (held == Cursor(kNightshade)) {
    lab.SetObjectState(held, kStateUsedUp);
    Tint(lab, kNightshadeWater, "P09_PE_NIGHTSHADEPOOF");
  } else if (held == Cursor(kPixieDust) || held == Cursor(kUnicornFlakes)) {
    lab.SetObjectState(held, kStateUsedUp);
    lab.PlayAnimation(held == Cursor(kPixieDust) ? kPixiePour : kUnicornPour, true);
    lab.StartEmitter("P09_PE_PIXIEDUST");
    return true;
  } else if (held == Cursor(kSprites) && lab.GetObjectState(kDelusionsWater) == kStateVisible) {
    lab.SetObjectState(held, kStateUsedUp);
    lab.SetObjectState(kPot, kStateVisible);
    for (const char* animation : kPotionAnimations) lab.PlayAnimation(animation);
    lab.StartEmitter("P09_PE_BUBBLEPOP");
    lab.PostCallback(kFinishedCallback, 4500);
    lab.PlaySoundByName("IDR_OGG_GLOOP", 500);
    lab.PlaySoundByName("IDR_OGG_MAGIC", 2000);
    return true;
  } else {
    return lab.OnWrongItemDrop(object, held);
  }
  lab.PlaySoundByName("IDR_OGG_ADD_TO_CAULDRON");
  return true;
}

void LAB9_OnScriptEvent(CGameLabLayer& lab, const ScriptEvent& event) {
  if (event.kind == lab_event::kPotionReset) {
    // The card is the player's by then: the lab stays free.
    lab.SetObjectState("LAB_BLANKCARD", kStateNotInScene);
    SetShelf(lab, kStateActive);
    Unlock(lab);
  } else if (event.kind == lab_event::kIngredientsRevealed) {
    lab.StartConversation(kIntroConversation, kDefaultDelay, true);
  } else if (event.kind == "CONVERSATION_COMPLETE") {
    if (event.name == kIntroConversation) LAB_ShowBlankCard(lab);
    if (event.name == kOutroConversation) lab.PlayAnimation("ANI_LAB_MAP_GLOW");
  } else if (event.kind == script_event::kAnimationComplete) {
    if (event.name == kPixiePour) Tint(lab, kPixieWater, "P09_PE_PIXIEPOOF");
    if (event.name == kUnicornPour) Tint(lab, kUnicornWater, "P09_PE_UNICORNPOOF");
  } else if (event.kind == script_event::kCallback) {
    if (event.name == "POTION_CARD_CLOSED" && event.extra == "POTION_PLEASANT_DELUSIONS") {
      lab.StartConversation(kIngredientsConversation, kDefaultDelay, true);
      SetShelf(lab, kStateActive);
      Unlock(lab);
    } else if (event.name == kFairyCallback) {
      Tint(lab, kLaughterWater, "P09_PE_LAUGHTERPOOF");
    } else if (event.name == kFinishedCallback) {
      lab.StopEmitter(kBubbles, 1000);
      lab.OnGameCommand(GameCommand{"ACQUIRE_POTION", "", 0, 0});
      lab.CompleteVisit();
    }
  } else if (event.kind == lab_event::kPotionAcquired) {
    lab.StartConversation(kOutroConversation, kDefaultDelay, true);
  }
}

}  // namespace

const LabVisitScript& LabVisit09Script() {
  static constexpr LabVisitScript kScript{&LAB9_SetUp, nullptr, &LAB9_OnObjectClick, &LAB9_OnScriptEvent, nullptr};
  return kScript;
}
