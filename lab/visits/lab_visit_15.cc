// Lab visit 15: the interlude before the last recipe; nothing is brewed.
// The dragons book is presented and lies in the lab; after the gnome's
// introduction the player opens it, and once it is closed the recipe card
// of the Twitterpated Dragon is earned and shown, that potion is put in
// progress, a closing talk runs and the visit is over: the map glows.
#include "gamedata/scene/scene_objects.h"
#include "lab/layer/lab_layer.h"
#include "lab/visits/lab_visits.h"

namespace {

constexpr const char* kDragonsBook = "LAB_TROUBLEWITHDRAGONS";
constexpr const char* kBookRead = "SHOWED_TROUBLEWITHDRAGONS";
constexpr const char* kIntroConversation = "LAB15_CONVO_INTRO";
constexpr const char* kCardConversation = "LAB15_CONVO_CARD";
constexpr const char* kOutroConversation = "LAB15_CONVO_OUTRO1";
constexpr const char* kShowCard = "SHOW_CARD";
constexpr const char* kCardClosed = "POTION_CARD_CLOSED";
constexpr int kDefaultDelay = -1;
constexpr int kBlinkForever = -1;
constexpr int kShowCardAfterMs = 500;
constexpr int kTwitterpatedDragon = 13;
// Three of the four ingredients gathered for the Twitterpated Dragon: the
// primrose, the dandelions and the rabbit's foot stay off the shelf here.
constexpr int32_t kHiddenShelfIngredients[] = {44, 18, 45};

void LAB15_SetUp(CGameLabLayer& lab) {
  for (int32_t ingredient : kHiddenShelfIngredients) {
    lab.SetObjectState(CGameLabLayer::GetIngredientItemName(ingredient), kStateNotInScene);
  }
  lab.SetObjectState(kDragonsBook, kStateNotInScene);
}

bool LAB15_OnObjectClick(CGameLabLayer& lab, const CSMString& object, const CSMString&, bool probing) {
  if (object != kDragonsBook || lab.GetScriptVar(kBookRead) == 1) return false;
  if (!probing) lab.StopBlink();
  // Set while probing too: that marks the probe's answer, so the hint
  // points at the book until it has been read.
  lab.SetObjectState(kDragonsBook, kStateVisible);
  if (!probing) lab.ShowDragonsBook();
  return true;
}

void LAB15_OnScriptEvent(CGameLabLayer& lab, const ScriptEvent& event) {
  if (event.kind == lab_event::kIngredientsRevealed) {
    lab.StartConversation(kIntroConversation, kDefaultDelay, true);
    lab.BlinkObject(kDragonsBook, kStateActive, kBlinkForever);
  } else if (event.kind == lab_event::kGenericBookClosed) {
    lab.SetScriptVar(kBookRead, 1);
    lab.StartConversation(kCardConversation, kDefaultDelay, false);
    lab.PostCallback(kShowCard, kShowCardAfterMs);
  } else if (event.kind == "CONVERSATION_COMPLETE") {
    if (event.name == kOutroConversation) {
      lab.CompleteVisit();
      lab.PlayAnimation("ANI_LAB_MAP_GLOW", false, false);
    }
  } else if (event.kind == script_event::kCallback) {
    if (event.name == kShowCard) {
      lab.OnGameCommand(GameCommand{"ACQUIRE_POTION_CARD", "", kTwitterpatedDragon, 0});
      lab.OnGameCommand(GameCommand{"POTION_CARD_PUSH_SCREEN", "true", kTwitterpatedDragon, 0});
      lab.OnGameCommand(GameCommand{"SET_IN_PROGRESS_POTION", "", kTwitterpatedDragon, 0});
    } else if (event.name == kCardClosed) {
      lab.StartConversation(kOutroConversation, kDefaultDelay, false);
    }
  }
}

}  // namespace

const LabVisitScript& LabVisit15Script() {
  static constexpr LabVisitScript kScript{&LAB15_SetUp, nullptr, &LAB15_OnObjectClick, &LAB15_OnScriptEvent,
                                          nullptr};
  return kScript;
}
