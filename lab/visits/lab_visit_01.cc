// Lab visit 1: the player's first time in the lab, right after the opening
// comic. Nothing is brewed. The gnome introduces the lab and the recipe book
// blinks; the player opens it and the gnome goes on over the open book,
// which then closes by itself; a second conversation follows, the visit is
// completed and the map, the way out, blinks. The start puts the first
// potion in progress, the one whose ingredients the scenes gather next.
#include "gamedata/scene/scene_objects.h"
#include "lab/layer/lab_layer.h"
#include "lab/visits/lab_visits.h"

namespace {

constexpr const char* kIntroConversation = "LAB1_CONVO_1";
constexpr const char* kOutroConversation = "LAB1_CONVO_2";
constexpr const char* kUnpauseCallback = "UNPAUSE_CONVO";
constexpr const char* kFirstPause = "1";
// The intro's first line waits this long after the lab has come up.
constexpr int kIntroDelayMs = 250;
// The open book is looked at this long before the gnome goes on.
constexpr int kBookLookMs = 1000;
// Blinks until something stops it.
constexpr int kBlinkForever = -1;
constexpr int kDefaultDelay = -1;
constexpr int kFirstPotion = 0;

void LAB1_Start(CGameLabLayer& lab) {
  lab.SetObjectState(lab.GetBookObjectName(), kStateActive);
  lab.SetObjectState("LAB_MAP", kStateVisible);
  lab.StartConversation(kIntroConversation, kIntroDelayMs, true);
  lab.OnGameCommand(GameCommand{"SET_IN_PROGRESS_POTION", "", kFirstPotion, 0});
}

void LAB1_OnScriptEvent(CGameLabLayer& lab, const ScriptEvent& event) {
  if (event.kind == "CONVERSATION_PAUSED") {
    if (event.name == kIntroConversation && event.extra == kFirstPause) {
      lab.BlinkObject(lab.GetBookObjectName(), kStateActive, kBlinkForever);
    } else if (event.name == kOutroConversation && event.extra == kFirstPause) {
      lab.SetObjectState(lab.GetBookObjectName(), kStateVisible);
      lab.CompleteVisit();
      lab.BlinkObject("LAB_MAP", kStateActive, kBlinkForever);
    }
  } else if (event.kind == "CONVERSATION_COMPLETE") {
    if (event.name == kIntroConversation) lab.OpenBook(false);
  } else if (event.kind == lab_event::kBookOpened) {
    // The book is only looked at here: its arrows and its close stay still.
    lab.OnGameCommand(GameCommand{"BOOK_ENABLE_INTERACTION", "false", 1, 0});
    lab.PostCallback(kUnpauseCallback, kBookLookMs);
  } else if (event.kind == lab_event::kBookClosing) {
    lab.SetScriptVar("BOOK_OPENED", 1);
    lab.OnGameCommand(GameCommand{"BOOK_ENABLE_INTERACTION", "true", 1, 0});
    lab.StartConversation(kOutroConversation, kDefaultDelay, true);
  } else if (event.kind == script_event::kCallback) {
    if (event.name == kUnpauseCallback) lab.ResumeConversation();
  }
}

}  // namespace

const LabVisitScript& LabVisit01Script() {
  static constexpr LabVisitScript kScript{nullptr, &LAB1_Start, nullptr, &LAB1_OnScriptEvent, nullptr};
  return kScript;
}
