// Lab visit 7: Sweet Dreams. The copper bowl goes on the table; the
// toadstool, two nightshades and the chameleon tails (which change colour)
// go into it. The forget-me-not is cooked over the cauldron, held there or
// dropped on it, and weeps; dropped into the bowl it leaves its tears. The
// ladle scoops water from the cauldron, and the water turns the bowl into
// goo. Fairy laughter and wolf howl go into the goo, then three lollipops,
// each lighting one of three fires; the third makes the potion. A
// mysterious blank card then flashes: it holds Lucky Bunny, the next
// potion, and closing its card ends the visit.
#include <iterator>

#include "gamedata/scene/scene_objects.h"
#include "lab/layer/lab_layer.h"
#include "lab/visits/lab_visits.h"
#include "lab/visits/shared_hooks.h"
#include "play/scripts/script_helpers.h"

namespace {

// This goes to LAB_TakeBlankCard when the blank card is taken, while OnCallback waits for the card
// named POTION_LUCKY_BUNNY to close; changing the next potion means changing both.
constexpr int32_t kNextPotion = 6;

// The ingredients of the recipe as the script meets them.
constexpr int32_t kCopperBowl = 16;
constexpr int32_t kToadstools = 59;
constexpr int32_t kNightshade = 40;
constexpr int32_t kChameleonTails = 13;
constexpr int32_t kForgetMeNot = 24;
constexpr int32_t kFairyLaughter = 23;
constexpr int32_t kWolfHowl = 63;
constexpr int32_t kLollipops = 34;

constexpr const char* kTable = "LAB_TABLE";
constexpr const char* kPot = "LAB_POT";
constexpr const char* kLadle = "LAB_LADLE";
constexpr const char* kBowl = "P07_BOWL";
constexpr const char* kToadstool = "P07_TOADSTOOL";
constexpr const char* kNightshade1 = "P07_NIGHTSHADE01";
constexpr const char* kNightshade2 = "P07_NIGHTSHADE02";
constexpr const char* kTail = "P07_CHAMELEONTAIL";
constexpr const char* kTailChanged = "P07_CHAMELEONTAILCHANGE";
constexpr const char* kForgetDrops = "P07_FORGETDROPS";
constexpr const char* kLadleWater = "P07_LADLEWATER";
constexpr const char* kWaterIngredients = "P07_WATERINGREDIENTS";
constexpr const char* kGoo = "P07_GOO";
// The order here is the lighting order. kNails runs parallel to it, so LightNextFire uses one
// index for both, and the end of entry 2 asks for the potion.
constexpr const char* kFires[] = {"P07_SWEETDREAMSFIRE01", "P07_SWEETDREAMSFIRE02", "P07_SWEETDREAMSFIRE03"};
constexpr const char* kNails[] = {"P07_SWEETNAIL01", "P07_SWEETNAIL02", "P07_SWEETNAIL03"};
// What the forget-me-not's tears need in the bowl first.
constexpr const char* kFirstContents[] = {kToadstool, kNightshade1, kNightshade2, kTailChanged};
// What the ladle's water needs in the bowl, faded out in this order as the
// water comes.
constexpr const char* kAllContents[] = {kToadstool, kNightshade1, kNightshade2, kTailChanged, kForgetDrops};
// These must stay the same five objects as kAllContents: one listed there but not here would pass
// the test for water and then stay in the bowl beside the goo.
constexpr const char* kContentsFadeOrder[] = {kNightshade2, kTailChanged, kToadstool, kNightshade1, kForgetDrops};

constexpr const char* kCookAnimation = "P07_ANI_COOK_FORGET_ME_NOT";
constexpr const char* kWeepAnimation = "P07_ANI_FORGET_ME_NOT";
constexpr const char* kScoopAnimation = "P07_ANI_LADLE_SCOOP";
constexpr const char* kFairyAnimation = "P07_ANI_FAIRY";
constexpr const char* kLaughAnimation = "P07_ANI_FAIRYLAUGHING";
constexpr const char* kHowlAnimation = "P07_ANI_WOLFHOWL_POUR";
constexpr const char* kLollipopAnimation = "P07_ANI_LOLLIPOP";
constexpr const char* kSweetDreamsAnimation = "P07_ANI_SWEETDREAMS";
constexpr const char* kGooAnimation = "P07_ANI_GOOOL";

constexpr const char* kKettleBoil = "PE_KETTLEBOIL";
constexpr const char* kTears = "P07_PE_TEARS";
constexpr const char* kTearsLarge = "P07_PE_TEARS_LARGE";
constexpr const char* kGooFade = "P07_PE_GOOFADE";
constexpr const char* kFairyLaugh = "P07_PE_FAIRYLAUGH";
constexpr const char* kWolfSmoke = "P07_PE_WOLFSMOKE";
constexpr const char* kSweetDreams = "P07_PE_SWEETDREAMS";

// Script variables.
constexpr const char* kHoldOverHeat = "P07_HOLD_OVER_HEAT";
// Set to 1 when cooking starts, not when it ends, so that neither another drop on the cauldron nor
// another rollover can start it again.
constexpr const char* kCooked = "P07_COOKED";
// Set to 1 only when the cooking animation has ended; the bowl tests this one before it takes the
// forget-me-not.
constexpr const char* kCookingComplete = "P07_COOKING_COMPLETE";
// Set to 1 when the wolf howl goes into the goo. Both the grab test and the drop test for the
// lollipops read it.
constexpr const char* kReadyForLollipops = "P07_READY_FOR_LOLLIPOPS";
// P07_HOLD_OVER_HEAT: held over the cauldron, cooking pending; then given up
// or used.
constexpr int kHoldPending = 1;
// A timer that fires late finds this value instead of kHoldPending and does nothing.
constexpr int kHoldOver = 2;

constexpr const char* kTearsCallback = "TEARS_IN_BOWL";
constexpr const char* kGooifyCallback = "P07_GOOIFY";

constexpr const char* kIntroConversation = "LAB7_CONVO_INTRO";
constexpr const char* kOutroConversation1 = "LAB7_CONVO_OUTRO1";
constexpr const char* kOutroConversation2 = "LAB7_CONVO_OUTRO2";

// The cooked forget-me-not comes back on the pointer here.
constexpr int kCookedX = 82;
constexpr int kCookedY = 347;
constexpr int kDefaultDelay = -1;

// The name serves two purposes: it is compared with what the pointer holds, and it is the object
// whose state becomes kStateUsedUp once the ingredient is spent.
const char* Cursor(int32_t ingredient) {
  return CGameLabLayer::GetIngredientCursorName(ingredient);
}

bool Is(const CSMString& name, const char* what) {
  return name == what;
}

bool InState(CGameLabLayer& lab, const char* object, int state) {
  return lab.GetObjectState(object) == state;
}

// Reached by two ways, a drop on the cauldron or a one-second hold over it. Both variables are set
// first so the two cannot both cook: with a drop 400 ms into a hold, the timer at 1000 ms finds
// kHoldOver and leaves the running animation alone.
void StartCooking(CGameLabLayer& lab) {
  lab.SetScriptVar(kHoldOverHeat, kHoldOver);
  lab.SetScriptVar(kCooked, 1);
  // The flower leaves the pointer while the animation shows it; the end of kCookAnimation gives it
  // back through ResumeHeldItemAt.
  lab.SuspendHeldItem();
  lab.PlayAnimation(kCookAnimation, true);
}

// Lets an ingredient be taken only at the stage that can use it, mirroring the drop tests in
// LAB7_OnObjectClick. Whatever is not named here, such as the copper bowl, may be taken at any
// time.
bool LAB7_CanGrabIngredient(CGameLabLayer& lab, const CSMString& cursor) {
  if (Is(cursor, Cursor(kToadstools)) || Is(cursor, Cursor(kChameleonTails)) || Is(cursor, Cursor(kNightshade)))
    return InState(lab, kBowl, kStateActive);
  if (Is(cursor, Cursor(kForgetMeNot))) return AllInState(lab, kFirstContents, kStateVisible);
  if (Is(cursor, Cursor(kFairyLaughter)) || Is(cursor, Cursor(kWolfHowl))) return InState(lab, kGoo, kStateVisible);
  if (Is(cursor, Cursor(kLollipops))) return lab.GetScriptVar(kReadyForLollipops) == 1;
  return true;
}

// Each branch matches one pair of target and held item; a pair that no branch takes falls through
// to OnWrongItemDrop. The last parameter is unnamed because this visit makes no use of it.
bool LAB7_OnObjectClick(CGameLabLayer& lab, const CSMString& object, const CSMString& held, bool) {
  if (Is(object, kTable) && Is(held, Cursor(kCopperBowl))) {
    lab.SetObjectState(kTable, kStateVisible);
    lab.SetObjectState(held, kStateUsedUp);
    lab.AnimateObject(kBowl, kStateActive, 500, false);
    return true;
  }
  if (Is(object, kBowl) && Is(held, Cursor(kToadstools))) {
    lab.SetObjectState(held, kStateUsedUp);
    lab.SetObjectState(kToadstool, kStateVisible);
    return true;
  }
  if (Is(object, kBowl) && Is(held, Cursor(kNightshade))) {
    lab.SetObjectState(held, kStateUsedUp);
    // The first nightshade's state serves as the count. While it is absent the drop fills it and
    // the jar returns; the next drop finds it present, fills the second and leaves the jar used
    // up, so two go in.
    if (InState(lab, kNightshade1, kStateNotInScene)) {
      // The jar goes back on the shelf for the second.
      lab.SetObjectState(CGameLabLayer::GetIngredientItemName(kNightshade), kStateActive);
      lab.SetObjectState(kNightshade1, kStateVisible);
    } else {
      lab.SetObjectState(kNightshade2, kStateVisible);
    }
    return true;
  }
  if (Is(object, kBowl) && Is(held, Cursor(kChameleonTails))) {
    lab.SetObjectState(held, kStateUsedUp);
    lab.SetObjectState(kTail, kStateVisible);
    // The final true asks for a completion event, which arrives under the object's own name and
    // lets OnAnimationComplete remove the plain tail.
    lab.AnimateObject(kTailChanged, kStateVisible, 1000, true);
    for (const char* other : {kToadstool, kNightshade1}) {
      // Toadstool, nightshade and tails may go in in any order, so the effect plays just on what
      // is already in the bowl.
      if (InState(lab, other, kStateVisible)) lab.PlayObjectEffect(other, 1000, false, 11);
    }
    return true;
  }
  // Every drop of the forget-me-not is settled inside this block, so no branch further down needs
  // to consider it.
  if (Is(held, Cursor(kForgetMeNot))) {
    if (Is(object, kPot)) {
      // Once cooking has started, another drop here does nothing but still counts as handled, so
      // it is not treated as a wrong item.
      if (lab.GetScriptVar(kCooked) != 1) StartCooking(lab);
      return true;
    }
    if (Is(object, kBowl) && AllInState(lab, kFirstContents, kStateVisible) &&
        lab.GetScriptVar(kCookingComplete) == 1) {
      lab.SetObjectState(held, kStateUsedUp);
      lab.PlayAnimation(kWeepAnimation);
      lab.StartEmitter(kTearsLarge);
      // The tears begin to show after 2000 ms and take 1000 ms more, so the bowl set busy below is
      // released about three seconds after the drop.
      lab.PostCallback(kTearsCallback, 2000);
      lab.PlaySoundByName("IDR_OGG_SNIFFING");
      for (int delay : {1650, 1950, 2250}) lab.PlaySoundByName("IDR_OGG_SINGLEDRIP", delay);
      lab.SetObjectState(kLadle, kStateActive);
      lab.SetBusyObject(true, kBowl);
      return true;
    }
    return lab.OnWrongItemDrop(object, held);
  }
  if (Is(object, kLadle) && held.IsEmpty()) {
    lab.SetObjectState(kLadle, kStateInventoryHeld);
    return true;
  }
  // The empty ladle and the full one are separate objects: this one is used up here, and
  // kLadleWater comes to the pointer when the scoop animation ends.
  if (Is(object, kPot) && Is(held, kLadle)) {
    lab.SetObjectState(kLadle, kStateUsedUp);
    lab.PlayAnimation(kScoopAnimation, true);
    lab.PlaySoundByName("IDR_OGG_SMALL_SPLASH", 500);
    return true;
  }
  if (Is(object, kBowl) && Is(held, kLadleWater)) {
    if (!AllInState(lab, kAllContents, kStateVisible)) return lab.OnWrongItemDrop(object, held);
    lab.SetObjectState(kLadleWater, kStateUsedUp);
    // Busy until the goo is there: 1000 ms for the mixture to fade in, then 1000 ms until
    // kGooifyCallback releases the bowl.
    lab.SetBusyObject(true, kBowl);
    for (const char* content : kContentsFadeOrder) lab.SetStateAndAnimateObject(content, kStateNotInScene, 1000, false);
    lab.AnimateObject(kWaterIngredients, kStateVisible, 1000, true);
    lab.PlaySoundByName("IDR_OGG_DRINKS_POURING2");
    lab.PlaySoundByName("IDR_OGG_MAGIC_SIZZLE", 1000);
    return true;
  }
  if (Is(object, kBowl) && Is(held, Cursor(kFairyLaughter))) {
    if (!InState(lab, kGoo, kStateVisible)) return lab.OnWrongItemDrop(object, held);
    // Besides spending the item, this state is what the end of the howl animation looks for to
    // know that the laughter is in.
    lab.SetObjectState(held, kStateUsedUp);
    lab.PlayAnimation(kFairyAnimation);
    lab.PlayAnimation(kLaughAnimation, true);
    lab.StartEmitter(kFairyLaugh);
    lab.PlaySoundByName("IDR_OGG_FAIRY_LAUGHTER2");
    return true;
  }
  if (Is(object, kBowl) && Is(held, Cursor(kWolfHowl))) {
    if (!InState(lab, kGoo, kStateVisible)) return lab.OnWrongItemDrop(object, held);
    lab.SetObjectState(held, kStateUsedUp);
    lab.PlayAnimation(kHowlAnimation, true);
    lab.StartEmitter(kWolfSmoke);
    lab.SetScriptVar(kReadyForLollipops, 1);
    lab.PlaySoundByName("IDR_OGG_COYOTE");
    return true;
  }
  if (Is(object, kBowl) && Is(held, Cursor(kLollipops))) {
    if (lab.GetScriptVar(kReadyForLollipops) == 0) return lab.OnWrongItemDrop(object, held);
    lab.SetObjectState(held, kStateUsedUp);
    lab.PlayAnimation(kLollipopAnimation);
    // Of the two sweet-dreams animations and the goo's, this one alone reports its end, and that
    // end lights the next fire.
    lab.PlayAnimation(kSweetDreamsAnimation, true);
    lab.PlayAnimation(kGooAnimation);
    lab.PlaySoundByName("IDR_OGG_GLOOP", 200);
    return true;
  }
  if (Is(object, "LAB_BLANKCARD") && held.IsEmpty()) {
    LAB_TakeBlankCard(lab, kNextPotion);
    return true;
  }
  return lab.OnWrongItemDrop(object, held);
}

// The next sweet-dreams fire (and its nail) comes after each lollipop; the
// third puts the bowl out.
void LightNextFire(CGameLabLayer& lab) {
  // The fires themselves are the count: the first one not yet visible is lit, and the return below
  // stops the loop there. On the second lollipop, i = 0 is skipped and i = 1 is lit.
  for (size_t i = 0; i < std::size(kFires); ++i) {
    if (InState(lab, kFires[i], kStateVisible)) continue;
    const bool last = i + 1 == std::size(kFires);
    lab.AnimateObject(kFires[i], kStateVisible, 500, i == 0 || last);
    lab.AnimateObject(kNails[i], kStateVisible, 500, false);
    if (!last) {
      // The jar comes back after fires one and two only, which with the first lollipop makes
      // three. It returns here rather than at the drop, so the next cannot be taken before the
      // fire is started.
      lab.SetObjectState(CGameLabLayer::GetIngredientItemName(kLollipops), kStateActive);
    } else {
      lab.SetStateAndAnimateObject(kBowl, kStateNotInScene, 500, false);
      lab.SetStateAndAnimateObject(kGoo, kStateNotInScene, 500, false);
      lab.StopEmitter(kSweetDreams, 500);
    }
    return;
  }
}

// The name may be an animation's or that of an object faded in by AnimateObject; both kinds arrive
// through the same event.
void OnAnimationComplete(CGameLabLayer& lab, const CSMString& name) {
  if (Is(name, kTailChanged)) {
    // Removed only now, so that a tail is in the bowl throughout the colour change.
    lab.SetObjectState(kTail, kStateNotInScene);
  } else if (Is(name, kForgetDrops)) {
    lab.SetBusyObject(false, "");
  } else if (Is(name, kCookAnimation)) {
    lab.ResumeHeldItemAt(kCookedX, kCookedY);
    lab.LockHeldItem();
    // The emitter has to be given to the item before StartHeldItemEmitter can start it.
    lab.SetBarItemEmitter(Cursor(kForgetMeNot), kTears, true);
    lab.StartHeldItemEmitter();
    lab.SetScriptVar(kCookingComplete, 1);
    lab.PlaySoundByName("IDR_OGG_SNIFFING");
  } else if (Is(name, kScoopAnimation)) {
    lab.SetObjectState(kLadleWater, kStateInventoryHeld);
    // Visible instead of active, like the table once the bowl stands on it: the cauldron's part in
    // the recipe is over.
    lab.SetObjectState(kPot, kStateVisible);
    lab.LockHeldItem();
  } else if (Is(name, kWaterIngredients)) {
    lab.StartEmitter(kGooFade);
    lab.PostCallback(kGooifyCallback, 1000);
  } else if ((Is(name, kLaughAnimation) && InState(lab, Cursor(kWolfHowl), kStateUsedUp)) ||
             (Is(name, kHowlAnimation) && InState(lab, Cursor(kFairyLaughter), kStateUsedUp))) {
    // Whichever of laughter and howl goes in first, its animation ends with the other not yet used
    // up and nothing happens, unless the second was dropped meanwhile; the end of the second
    // always gets here.
    lab.StartEmitter(kSweetDreams);
    lab.PlaySoundByName("IDR_OGG_MAGIC");
  } else if (Is(name, kSweetDreamsAnimation)) {
    LightNextFire(lab);
  } else if (Is(name, kFires[2])) {
    lab.OnGameCommand(GameCommand{"ACQUIRE_POTION", "", 0, 0});
  }
}

void OnCallback(CGameLabLayer& lab, const ScriptEvent& event) {
  if (Is(event.name, kHoldOverHeat)) {
    // The timer is not cancelled when the pointer leaves, so the variable decides. Leaving at 400
    // ms sets kHoldOver, and the callback at 1000 ms then starts nothing.
    if (lab.GetScriptVar(kHoldOverHeat) == kHoldPending) StartCooking(lab);
  } else if (Is(event.name, kTearsCallback)) {
    // The bowl stays busy until the tears show, so that the water cannot
    // come in between and spoil the potion.
    lab.AnimateObject(kForgetDrops, kStateVisible, 1000, true);
  } else if (Is(event.name, kGooifyCallback)) {
    // The mixture and the goo change places in one step, and the bowl is released only after that,
    // when the goo can accept laughter and howl.
    lab.SetObjectState(kWaterIngredients, kStateNotInScene);
    lab.SetObjectState(kGoo, kStateVisible);
    lab.SetBusyObject(false, "");
  } else if (Is(event.name, "POTION_CARD_CLOSED") && event.extra == "POTION_LUCKY_BUNNY") {
    lab.StartConversation(kOutroConversation2, kDefaultDelay, true);
    lab.CompleteVisit();
  }
}

// The forget-me-not held over the cauldron starts its boil and, a second
// later, its cooking; anything else under it gives that up.
void OnRollover(CGameLabLayer& lab, const ScriptEvent& event) {
  if (Is(event.name, Cursor(kForgetMeNot)) && Is(event.extra, kPot)) {
    // Leaves before the timer is posted, so a flower already cooking or cooked starts no new hold.
    if (lab.GetScriptVar(kCooked) == 1) return;
    lab.StartEmitter(kKettleBoil);
    lab.PlaySoundByName("IDR_OGG_WATER_BOIL_1");
    lab.SetScriptVar(kHoldOverHeat, kHoldPending);
    // The callback carries the same name as the script variable it will test.
    lab.PostCallback(kHoldOverHeat, 1000);
    return;
  }
  lab.SetEmitterEnabled(kKettleBoil, false);
  lab.SetScriptVar(kHoldOverHeat, kHoldOver);
}

void LAB7_OnScriptEvent(CGameLabLayer& lab, const ScriptEvent& event) {
  if (event.kind == lab_event::kPotionReset) {
    lab.SetObjectState("LAB_BLANKCARD", kStateVisible);
  } else if (event.kind == lab_event::kInSceneInventoryReturn) {
    // Covers the empty ladle only: put back unused, it can be picked up again.
    if (Is(event.name, kLadle)) lab.SetObjectState(kLadle, kStateActive);
  } else if (event.kind == script_event::kAnimationComplete) {
    OnAnimationComplete(lab, event.name);
  } else if (event.kind == script_event::kCallback) {
    OnCallback(lab, event);
  } else if (event.kind == script_event::kRollover) {
    OnRollover(lab, event);
  } else if (event.kind == lab_event::kBookClosed) {
    if (event.extra == "1") lab.StartConversation(kIntroConversation, kDefaultDelay, true);
  } else if (event.kind == lab_event::kPotionAcquired) {
    LAB_ShowBlankCard(lab);
    lab.StartConversation(kOutroConversation1, kDefaultDelay, true);
  } else if (event.kind == "CONVERSATION_COMPLETE") {
    if (Is(event.name, kOutroConversation2)) lab.PlayAnimation("ANI_LAB_MAP_GLOW");
  }
}

}  // namespace

// The table is a static constant, so the returned reference stays valid for the whole program.
const LabVisitScript& LabVisit07Script() {
  static constexpr LabVisitScript kScript{&LAB7_ActivateTableAndPot, nullptr, &LAB7_OnObjectClick,
                                          &LAB7_OnScriptEvent, &LAB7_CanGrabIngredient};
  return kScript;
}
