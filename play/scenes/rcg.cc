// The Rambling Cat Guesthouse. The barmaid's five wall cupboards are
// locked; the potion of sticky fingers picks a lock, and three cupboards
// hold the tea tin, the teapot and the water pitcher (the other two are
// empty, and turn inert once the three are open). The teapot goes on the
// stove, the pitcher fills it, the water boils, the tea bag brews it, and
// the brewed pot pours her a cup: she cheers up, and a hole in the plaster
// can be found. The potion on it breaks the plaster and uncovers the book,
// whose presentation ends the adventure. All the script's state lies in
// the objects' states. The same handlers serve every visit; the texts are
// the first visit's.
#include "play/scenes/rcg.h"

#include "play/layer/zandric_layer.h"
#include "play/scripts/script_helpers.h"

namespace {

// The same potion serves both stages: the five cupboards first, then the hole in the plaster.
constexpr const char* kPotion = "POTION_STICKY_FINGERS";

// Entry n - 1 belongs to cupboard n.
constexpr const char* RcgClosedCupboards[] = {"RCG_CUPBOARDCLOSED01", "RCG_CUPBOARDCLOSED02",
                                              "RCG_CUPBOARDCLOSED03", "RCG_CUPBOARDCLOSED04",
                                              "RCG_CUPBOARDCLOSED05"};
constexpr const char* RcgCupboards[] = {"RCG_CUPBOARD01", "RCG_CUPBOARD02", "RCG_CUPBOARD03",
                                        "RCG_CUPBOARD04", "RCG_CUPBOARD05"};
// The wall lock goes to state 9 as soon as its cupboard is opened; its counterpart on the floor
// goes to 8 only when the lock's animation ends.
constexpr const char* RcgLocks[] = {"RCG_LOCK01", "RCG_LOCK02", "RCG_LOCK03", "RCG_LOCK04", "RCG_LOCK05"};
constexpr const char* RcgFloorLocks[] = {"RCG_LOCKFLOOR01", "RCG_LOCKFLOOR02", "RCG_LOCKFLOOR03",
                                         "RCG_LOCKFLOOR04", "RCG_LOCKFLOOR05"};
constexpr const char* RcgLockAnimations[] = {"RCG_ANI_LOCK01", "RCG_ANI_LOCK02", "RCG_ANI_LOCK03",
                                             "RCG_ANI_LOCK04", "RCG_ANI_LOCK05"};
// The sticky fingers of each cupboard; the first animation belongs to the
// plaster hole.
constexpr const char* RcgStickyAnimations[] = {"RCG_ANI_STICKYFINGERS05", "RCG_ANI_STICKYFINGERS06",
                                               "RCG_ANI_STICKYFINGERS03", "RCG_ANI_STICKYFINGERS02",
                                               "RCG_ANI_STICKYFINGERS04"};
// The closed door and the open one are separate objects with separate animations. Only the end of
// the open door's animation drives the script.
constexpr const char* RcgClosedCupboardAnimations[] = {"RCG_ANI_CUPBOARDCLOSED01", "RCG_ANI_CUPBOARDCLOSED02",
                                                       "RCG_ANI_CUPBOARDCLOSED03", "RCG_ANI_CUPBOARDCLOSED04",
                                                       "RCG_ANI_CUPBOARDCLOSED05"};
constexpr const char* RcgCupboardAnimations[] = {"RCG_ANI_CUPBOARD01", "RCG_ANI_CUPBOARD02",
                                                 "RCG_ANI_CUPBOARD03", "RCG_ANI_CUPBOARD04",
                                                 "RCG_ANI_CUPBOARD05"};
// What each cupboard holds (null: nothing).
constexpr const char* kContents[] = {"RCG_TEA", "RCG_TEAPOT", nullptr, nullptr, "RCG_PITCHER"};

// Shared by the pitcher's fade in and out and by the teapot's fade in over the cup.
constexpr int kPourFadeMs = 250;
constexpr int kBoilDelayMs = 1000;
// Counted from the tea bag going into the pot, not from the start of the boil, so the pot steams
// for as long as the player takes to add the bag.
constexpr int kBrewDelayMs = 1500;
constexpr int kPourDelayMs = 1500;
// Follows kPourDelayMs: the barmaid cheers up 1500 + 1500 = 3000 ms after the click on the cup,
// and her conversation is asked for with 1000 ms more.
constexpr int kCheerDelayMs = 1500;
// Used for the pot's steam when the tea is brewed and for the cup's steam when the plaster breaks.
constexpr int kSteamFadeMs = 1000;
constexpr int kHappyConversationDelayMs = 1000;
constexpr int kWindowSoundDelayMs = 1000;
constexpr int kLockFallSoundDelayMs = 1500;
constexpr int kBloomDelayMs = 1000;

// A click with empty hands on an object that then goes into the bar.
bool TakeIntoBar(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, const char* name) {
  // A miss changes nothing and returns false, so calls can be chained with || and one click takes
  // at most one object.
  if (!(object == name) || !held_item.IsEmpty()) return false;
  layer.SetObjectState(name, 5);
  return true;
}

// n counts from 0 here and is the index into every cupboard table: target RCG_CUPBOARDCLOSED05
// gives n = 4, and so RCG_LOCK05 and, through kContents[4], the pitcher.
void OpenCupboard(CGameZandricLayer& layer, int n) {
  layer.SetObjectState(RcgLocks[n], 9);
  // The closed door goes to 9 now, before the animations end. RCG_LockRemainingCupboards reads
  // this state to tell which cupboards have been opened.
  layer.SetObjectState(RcgClosedCupboards[n], 9);
  layer.PlayAnimation(RcgStickyAnimations[n]);
  // The animations played with true are the ones whose end OnAnimationComplete handles; the sticky
  // fingers and the closed door have no follow-up.
  layer.PlayAnimation(RcgLockAnimations[n], true);
  layer.PlayAnimation(RcgClosedCupboardAnimations[n]);
  layer.PlayAnimation(RcgCupboardAnimations[n], true);
  layer.PlaySoundByName("IDR_OGG_STICKY_CRUMBLE");
  layer.PlaySoundByName("IDR_OGG_WINDOW_OPEN_2", kWindowSoundDelayMs);
  layer.PlaySoundByName("IDR_OGG_KEYHITTINGCEMENT", kLockFallSoundDelayMs);
}

void BreakPlaster(CGameZandricLayer& layer) {
  layer.PlaySoundByName("IDR_OGG_STICKY_CRUMBLE");
  layer.PlayAnimation("RCG_ANI_STICKYFINGERS01");
  // Each of these three animations puts its own object in place when it ends, so hole, broken
  // plaster and book do not depend on one another's timing.
  layer.PlayAnimation("RCG_ANI_PLASTERHOLE", true);
  layer.PlayAnimation("RCG_ANI_PLASTERBROKEN", true);
  layer.PlayAnimation("RCG_ANI_THETROUBLEWITHDRAGONS", true);
  layer.StopEmitter("RCG_PE_STEAMCUP", kSteamFadeMs);
}

void OnAnimationComplete(CGameZandricLayer& layer, const CSMString& name) {
  if (const int n = IndexOf(RcgLockAnimations, name); n >= 0) {
    layer.SetObjectState(RcgFloorLocks[n], 8);
    return;
  }
  if (const int n = IndexOf(RcgCupboardAnimations, name); n >= 0) {
    layer.SetObjectState(RcgCupboards[n], 8);
    // Cupboards 3 and 4 have no object to show. They also need no check of the others, since
    // opening them cannot complete the set of 1, 2 and 5.
    if (kContents[n] != nullptr) {
      layer.SetObjectState(kContents[n], 0);
      RCG_LockRemainingCupboards(layer);
    }
    return;
  }
  if (name == "RCG_ANI_PLASTERHOLE") {
    layer.SetObjectState("RCG_PLASTERHOLE", 8);
  } else if (name == "RCG_ANI_PLASTERBROKEN") {
    layer.SetObjectState("RCG_PLASTERBROKEN", 8);
  } else if (name == "RCG_ANI_THETROUBLEWITHDRAGONS") {
    // State 0 rather than 8, because the book still has to be clicked.
    layer.SetObjectState("RCG_THETROUBLEWITHDRAGONS", 0);
  } else if (name == "RCG_ANI_PRESENTBOOK") {
    NextActivity(layer);
  }
}

void OnCallback(CGameZandricLayer& layer, const CSMString& name) {
  if (name == "RCG_STARTBOIL") {
    layer.SetStateAndAnimateObject("RCG_PITCHERPOUR", 9, kPourFadeMs, false);
    layer.PlaySoundByName("IDR_OGG_WATER_BOIL_1");
    layer.StartEmitter("RCG_PE_STEAMPOT");
    // The placed pot gives way to the full one, a separate object, so the next click needs the tea
    // bag instead of the pitcher.
    layer.SetObjectState("RCG_TEAPOTPLACED", 9);
    layer.SetObjectState("RCG_TEAPOTFULL", 0);
  } else if (name == "RCG_ENDBOIL") {
    layer.StopEmitter("RCG_PE_STEAMPOT", kSteamFadeMs);
    layer.SetObjectState("RCG_TEABAGPOT", 9);
    layer.SetObjectState("RCG_TEAPOTFULL", 9);
    // The brewed pot is an object of its own, taken into the bar and then used on the empty cup.
    layer.SetObjectState("RCG_TEAPOTLID", 0);
    layer.SetObjectState("RCG_BARMAIDSAD", 8);
    layer.PlaySoundByName("IDR_OGG_CHINK");
  } else if (name == "RCG_ENDPOUR") {
    layer.SetObjectState("RCG_TEAPOTPOUR", 9);
    // Posted from here rather than from the click, so she cheers up only after the pouring teapot
    // is gone.
    layer.PostCallback("RCG_HOSTESSHAPPY", kCheerDelayMs);
  } else if (name == "RCG_HOSTESSHAPPY") {
    HideGoalIfAdventure(layer);
    layer.SetObjectState("RCG_BARMAIDSAD", 9);
    layer.SetObjectState("RCG_BARMAIDHAPPY", 0);
    layer.StartConversation("RCG1_CONVO_2", kHappyConversationDelayMs, true);
    // Opens the last stage: the plaster hole becomes a target only after the tea has been served.
    layer.SetObjectState("RCG_PLASTERHOLE", 1);
  }
}

}  // namespace

void RCG_LockRemainingCupboards(CGameZandricLayer& layer) {
  // These must match the non-null entries of kContents (indices 0, 1 and 4), and the loop below
  // must name the rest. Moving an item to another cupboard means changing all three places.
  constexpr const char* kRightOnes[] = {"RCG_CUPBOARDCLOSED01", "RCG_CUPBOARDCLOSED02", "RCG_CUPBOARDCLOSED05"};
  if (!AllInState(layer, kRightOnes, 9)) return;
  for (const char* cupboard : {"RCG_CUPBOARDCLOSED03", "RCG_CUPBOARDCLOSED04"}) {
    // Only a cupboard still in state 0 changes. One already opened is in 9, and setting it to 8
    // would bring its closed door back over the open one.
    if (layer.GetObjectState(cupboard) == 0) layer.SetObjectState(cupboard, 8);
  }
}

void RCG_Start(CGameZandricLayer& layer) { layer.StartConversation("RCG1_CONVO_1", -1, true); }

// Each step needs a particular object in hand, or empty hands, which keeps the tea in order. False
// means the click was not handled here.
bool RCG_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int, int) {
  if (object == "RCG_TEA" && held_item.IsEmpty()) {
    layer.SetObjectState("RCG_TEA", 8);
    // The tin stays in the cupboard and a separate tea bag goes into the bar, which is why
    // TakeIntoBar does not fit here.
    layer.SetObjectState("RCG_TEABAG", 5);
    return true;
  }
  if (TakeIntoBar(layer, object, held_item, "RCG_TEAPOT") || TakeIntoBar(layer, object, held_item, "RCG_PITCHER")) {
    return true;
  }
  if (object == "RCG_TEAPOTHEATFRONTOL" && held_item == "RCG_TEAPOT") {
    layer.SetObjectState("RCG_TEAPOTHEATFRONTOL", 8);
    layer.SetObjectState("RCG_TEAPOT", 10);
    layer.SetObjectState("RCG_TEAPOTPLACED", 0);
    layer.PlaySoundByName("IDR_OGG_CHINK");
    return true;
  }
  if (object == "RCG_TEAPOTPLACED" && held_item == "RCG_PITCHER") {
    // State 10 marks the pitcher as used; the tea bag step below reads it as the sign that the
    // water has been poured.
    layer.SetObjectState("RCG_PITCHER", 10);
    layer.AnimateObject("RCG_PITCHERPOUR", 8, kPourFadeMs, false);
    layer.PlaySoundByName("IDR_OGG_DRINKS_POURING1");
    layer.PostCallback("RCG_STARTBOIL", kBoilDelayMs);
    return true;
  }
  if (object == "RCG_TEAPOTFULL" && held_item == "RCG_TEABAG") {
    // Handled either way; it brews only once the pitcher has been poured.
    if (layer.GetObjectState("RCG_PITCHER") == 10) {
      layer.SetObjectState("RCG_TEABAG", 10);
      layer.SetObjectState("RCG_TEAPOTFULL", 8);
      layer.SetObjectState("RCG_TEABAGPOT", 8);
      layer.PostCallback("RCG_ENDBOIL", kBrewDelayMs);
    }
    return true;
  }
  if (TakeIntoBar(layer, object, held_item, "RCG_TEAPOTLID")) return true;
  if (object == "RCG_TEACUPEMPTY" && held_item == "RCG_TEAPOTLID") {
    layer.SetObjectState("RCG_TEACUPEMPTY", 8);
    layer.SetObjectState("RCG_TEAPOTLID", 10);
    layer.AnimateObject("RCG_TEAPOTPOUR", 8, kPourFadeMs, false);
    layer.PlaySoundByName("IDR_OGG_DRINKS_POURING2");
    layer.StartEmitter("PE_RCG_HAPPYSTEAM");
    layer.StartEmitter("RCG_PE_STEAMCUP");
    // RCG_ENDPOUR removes the pouring teapot and posts RCG_HOSTESSHAPPY, so the rest of the scene
    // hangs on this callback.
    layer.PostCallback("RCG_ENDPOUR", kPourDelayMs);
    layer.PlaySoundByName("IDR_OGG_MAGICAL_BLOOM");
    return true;
  }
  if (object == "RCG_THETROUBLEWITHDRAGONS" && held_item.IsEmpty()) {
    layer.SetObjectState("RCG_THETROUBLEWITHDRAGONS", 9);
    layer.PlayFoundEffect("RCG_THETROUBLEWITHDRAGONS");
    // The adventure ends when this animation does: its ANI_COMPLETE event calls NextActivity.
    layer.PlayAnimation("RCG_ANI_PRESENTBOOK", true);
    layer.PlaySoundByName("IDR_OGG_MAGICAL_BLOOM", kBloomDelayMs);
    return true;
  }
  return false;
}

bool RCG_OnPotionUsed(CGameZandricLayer& layer, const CSMString& potion, const CSMString& target, int x, int y) {
  const bool sticky = potion == kPotion;
  if (const int n = IndexOf(RcgClosedCupboards, target); n >= 0) {
    if (sticky) {
      OpenCupboard(layer, n);
    } else {
      FizzleWithText(layer, x, y, potion, "INCORRECT_POTION");
    }
    return true;
  }
  if (target == "RCG_PLASTERHOLE") {
    if (sticky) {
      BreakPlaster(layer);
    } else {
      FizzleWithText(layer, x, y, potion, "INCORRECT_POTION");
    }
    return true;
  }
  // A different potion on any other target is left to the caller; sticky fingers used in the wrong
  // place fizzle here with a text about the target rather than the potion.
  if (!sticky) return false;
  FizzleWithText(layer, x, y, potion, "INCORRECT_POTION_TARGET");
  return true;
}

// Other kinds of event are ignored, so the end of a conversation moves nothing forward in this
// scene.
void RCG_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event) {
  if (event.kind == "ANI_COMPLETE") {
    OnAnimationComplete(layer, event.name);
  } else if (event.kind == "CALLBACK") {
    OnCallback(layer, event.name);
  }
}
