// The Quarter-master's Stores. The quarter-master lets nobody by until the
// potion of sweet dreams gives him a lollipop: he talks, falls asleep, the
// lilac flowers and his recipe card lies on the barrel. Taking the card
// presents it and ends the adventure five seconds later. One set of
// handlers serves every visit; the texts are the first visit's.
#include "play/scenes/qma.h"

#include "play/layer/zandric_layer.h"
#include "play/scripts/script_helpers.h"

namespace {

constexpr const char* kCard = "QMA_POTIONCARD";
constexpr const char* kStanding = "QMA_QUARTERSTANDING";
constexpr const char* kLollipop = "QMA_LOLLIPOP";

// He falls asleep a while after his thanks, and the card shows a second
// after that; the adventure ends a while into the card's presentation.
constexpr int kSleepDelayMs = 1500;
constexpr int kCardDelayMs = 1000;
constexpr int kCardTextDelayMs = 250;
constexpr int kNextActivityDelayMs = 5000;
constexpr int kLollipopFadeMs = 200;

}  // namespace

void QMA_SetUp(CGameZandricLayer& layer) {
  VisitObjectsVisibleUnlessProbing(layer, false);
  layer.StartConversation("QMA1_CONVO_1", -1, false);
}

bool QMA_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int, int) {
  if (object == kCard && held_item.IsEmpty()) {
    layer.SetObjectState(kCard, 9);
    layer.PlayFoundEffect(kCard);
    PlayPresentation(layer, "QMA_ANI_PRESENTTEXT1", "QMA_ANI_PRESENTCARD", false);
    layer.PostCallback("QMA_NEXT_ACTIVITY", kNextActivityDelayMs);
    return true;
  }
  return false;
}

bool QMA_OnPotionUsed(CGameZandricLayer& layer, const CSMString& potion, const CSMString& target, int x, int y) {
  if (!layer.CheckPotionTarget("POTION_SWEET_DREAMS", kStanding, potion, target, x, y)) return true;
  // He takes one lollipop: a second potion while he is still awake with it
  // would play his sleep and the card twice, and end the adventure twice.
  if (layer.GetObjectState(kLollipop) != 9 || layer.GetObjectState(kStanding) != 0) return true;
  layer.AnimateObject(kLollipop, 8, kLollipopFadeMs, false);
  layer.StartConversation("QMA1_CONVO_2", -1, true);
  return true;
}

void QMA_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event) {
  if (event.kind == "CONVERSATION_COMPLETE") {
    if (event.name == "QMA1_CONVO_2") layer.PostCallback("QMA_SLEEP", kSleepDelayMs);
    return;
  }
  if (event.kind != "CALLBACK") return;
  if (event.name == "QMA_SLEEP") {
    layer.SetObjectState(kLollipop, 9);
    layer.SetObjectState(kStanding, 9);
    layer.SetObjectState("QMA_QUARTERSLEEPING", 8);
    layer.SetObjectState("QMA_LILAC10OL", 8);
    layer.SetObjectState("QMA_LILAC10ADV", 8);
    layer.PostCallback("QMA_CARD", kCardDelayMs);
  } else if (event.name == "QMA_CARD") {
    layer.SetObjectState(kCard, 0);
    layer.StartConversation("QMA1_CONVO_3", kCardTextDelayMs, true);
  } else if (event.name == "QMA_NEXT_ACTIVITY") {
    NextActivity(layer);
  }
}
