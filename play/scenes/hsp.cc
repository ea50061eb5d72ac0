// Hazelspring. In the first visit the player rubs the four symbols hidden
// about the spring onto the paper with the charcoal; the sheet of jumbled
// symbols, laid on the teapot, shows which runes the four turning stones of
// the pillar must show. Each click turns a stone a quarter; when all four
// are right the compartment at the pillar's foot opens on the lightning
// ash. In the fourth visit the spellman gets back his spell book and his
// wand, casts, and after four sweeps of the wand his hat gives up a potion
// card; once the card is read, his glasses are the player's.
#include "play/scenes/hsp.h"

#include "play/layer/zandric_layer.h"
#include "play/scripts/script_helpers.h"

namespace {

constexpr const char* kPaper = "HSP_PAPERANDCHARCOAL";
constexpr const char* kSheet = "HSP_JUMBLEDSYMBOLS";
constexpr const char* kTeapot = "HSP_TEAPOT";
constexpr const char* kPanel = "HSP_SYMBOLS";
constexpr const char* kAsh = "HSP_LIGHTNINGASH";
constexpr const char* kAshGlow = "HSP_LIGHTENINGASHOL";
constexpr const char* kRunesCollected = "HSP1_RUNESCOLLECTED";
constexpr const char* kBouncePrefix = "BOUNCE_";
// Must equal the length of kBouncePrefix: the script handler compares this many leading characters
// and cuts the same number off to recover the symbol's name.
constexpr int kBouncePrefixLength = 7;

// Entry k here, in HspStoneAnimations, HspStoneCounters and HspStoneTargets, and row k of
// HspRunes, belong to the same stone, so these tables must be kept in one order.
constexpr const char* HspStones[] = {"HSP_STONE01", "HSP_STONE02", "HSP_STONE03", "HSP_STONE04"};
constexpr const char* HspStoneAnimations[] = {"HSP_ANI_STONE01", "HSP_ANI_STONE02", "HSP_ANI_STONE03",
                                              "HSP_ANI_STONE04"};
constexpr const char* HspStoneCounters[] = {"HSP_STONECOUNTER01", "HSP_STONECOUNTER02", "HSP_STONECOUNTER03",
                                            "HSP_STONECOUNTER04"};
// The turn at which each stone is right. Looked up in HspRunes, 2, 3, 1, 2 gives HSP_RUNE04BOTTOM,
// HSP_RUNE033RD, HSP_RUNE022ND and HSP_RUNE01TOP, so the solved pillar reads 1 to 4 from the top
// down.
constexpr int HspStoneTargets[] = {2, 3, 1, 2};
constexpr int kTurns = 4;
constexpr const char* HspSymbols[] = {"HSP_SYMBOL01", "HSP_SYMBOL02", "HSP_SYMBOL03", "HSP_SYMBOL04"};
// Picked by how many symbols have been rubbed so far, not by which symbol is clicked.
constexpr const char* HspRubbingEmitters[] = {"HSP1_PE_RUBBING1", "HSP1_PE_RUBBING2", "HSP1_PE_RUBBING3",
                                              "HSP1_PE_RUBBING4"};
constexpr const char* kRuneGlows[] = {"HSP1_PE_RUNEGLOW1", "HSP1_PE_RUNEGLOW2", "HSP1_PE_RUNEGLOW3",
                                      "HSP1_PE_RUNEGLOW4"};
// Entry n is the paper with n symbols on it. The last entry is the same name as kSheet, so the
// fourth rubbing already gives the paper the sheet's picture.
constexpr const char* HspPaperImages[] = {"HSP_PAPERANI00", "HSP_PAPERANI01", "HSP_PAPERANI02",
                                          "HSP_PAPERANI03", "HSP_JUMBLEDSYMBOLS"};
// The rune stone k shows at turn t: row k, column t.
constexpr const char* HspRunes[4][kTurns] = {
    {"HSP_RUNE02BOTTOM", "HSP_RUNE03BOTTOM", "HSP_RUNE04BOTTOM", "HSP_RUNE01BOTTOM"},
    {"HSP_RUNE043RD", "HSP_RUNE013RD", "HSP_RUNE023RD", "HSP_RUNE033RD"},
    {"HSP_RUNE012ND", "HSP_RUNE022ND", "HSP_RUNE032ND", "HSP_RUNE042ND"},
    {"HSP_RUNE03TOP", "HSP_RUNE04TOP", "HSP_RUNE01TOP", "HSP_RUNE02TOP"},
};
constexpr const char* kSymbolReveals[] = {"HSP_ANI_SYMBOL04REVEAL", "HSP_ANI_SYMBOL03REVEAL",
                                          "HSP_ANI_SYMBOL02REVEAL", "HSP_ANI_SYMBOL01REVEAL"};

constexpr const char* kSpellman = "HSP_SPELLMAN";
constexpr const char* kBook = "HSP_SPELLBOOK";
constexpr const char* kWand = "HSP_WAND";
constexpr const char* kBookInHands = "HSP_SPELLMANBOOK";
constexpr const char* kWandHand = "HSP_RIGHTHANDWAND";
constexpr const char* kHatInHand = "HSP_HATINHAND";
constexpr const char* kHatReveal = "HSP_HATREVEAL";
constexpr const char* kHatRevealGlow = "HSP_HATREVEALOL";
constexpr const char* kCard = "HSP_POTIONCARD";
constexpr const char* kGlasses = "HSP_GLASSES";
constexpr const char* kWandAnimation = "HSP_ANI_WAND";
constexpr int kWandCyclesToHat = 4;
constexpr int32_t kRoseColoredGlasses = 12;

constexpr int kBounceDelayMs = 1000;
constexpr int kRubDelayMs = 2000;
constexpr int kSymbolFadeMs = 1000;
constexpr int kRuneFadeInMs = 150;
constexpr int kRuneShowMs = 200;
constexpr int kFadeMs = 500;
constexpr int kCompartmentDelayMs = 1000;
constexpr int kPanelFadeDelayMs = 1000;
constexpr int kNextActivityDelayMs = 4000;
constexpr int kFizzleDelayMs = 500;

// Kept for the life of the program, as the wand's sweeps are counted
// outside the script variables.
int HspWandCycles = 0;

bool HSP_IsSymbol(const CSMString& name) {
  return IndexOf(HspSymbols, name) >= 0;
}
bool HSP_AllSymbolsHidden(CGameZandricLayer& layer) {
  return AllInState(layer, HspSymbols, 9);
}
int StoneTurn(CGameZandricLayer& layer, int k) {
  return layer.GetScriptVar(HspStoneCounters[k]);
}
// Compares the raw counter, while RuneOf maps a value out of range to turn 0; such a value is
// therefore drawn as a rune but never counts as right.
bool HSP1_StoneAtTarget(CGameZandricLayer& layer, int k) {
  return StoneTurn(layer, k) == HspStoneTargets[k];
}
// The rune stone k shows at its turn; a turn out of range (a variable set
// from outside) reads as turn 0.
const char* RuneOf(int k, int turn) {
  return HspRunes[k][turn >= 0 && turn < kTurns ? turn : 0];
}

void Command(CGameZandricLayer& layer, const char* name, const CSMString& argument, int32_t value) {
  layer.OnGameCommand(GameCommand{name, argument, value, 0});
}

// Starts the rubbing and leaves the rest to two callbacks. For HSP_SYMBOL02, BOUNCE_HSP_SYMBOL02
// arrives after one second and plays the found effect, and HSP_SYMBOL02 arrives after two and runs
// SymbolRubbed. The count of rubbed symbols does not change until then.
bool HSP1_RubSymbol(CGameZandricLayer& layer, const CSMString& symbol) {
  if (!HSP_IsSymbol(symbol)) return false;
  const POINT centre = layer.GetObjectCenter(symbol);
  const int n = layer.GetScriptVar(kRunesCollected);
  const char* emitter = HspRubbingEmitters[n >= 0 && n < 4 ? n : 0];
  layer.SetAnimationPosition(emitter, centre.x, centre.y);
  layer.StartEmitter(emitter, 0, 0);
  // The paper leaves the pointer while the rubbing runs; SymbolRubbed brings it back with
  // ResumeHeldItemAt. A probe must not disturb what the player holds.
  if (!layer.ProbeMode) layer.SuspendHeldItem();
  layer.PostCallback(kBouncePrefix + symbol, kBounceDelayMs);
  layer.PostCallback(symbol, kRubDelayMs);
  layer.PlaySoundByName("IDR_OGG_RUBBING");
  return true;
}

// Hides the still stone and its rune and plays the turning animation in their place.
// HSP1_StoneSettled, run when that animation completes, brings both back.
void HSP1_TurnStone(CGameZandricLayer& layer, int k) {
  const int t = StoneTurn(layer, k);
  layer.SetObjectState(HspStones[k], 9);
  layer.SetObjectState(RuneOf(k, t), 9);
  layer.RestartAnimation(HspStoneAnimations[k], true);
  // The counter moves on at the click, not at the end of the animation, so HSP1_StoneSettled
  // already reads the new turn. From turn 3 it wraps: (3 + 1) % 4 = 0.
  layer.SetScriptVar(HspStoneCounters[k], (t + 1) % kTurns);
  layer.PlaySoundByName("IDR_OGG_ROCKGRINDING");
}

bool HSP1_CheckStones(CGameZandricLayer& layer) {
  for (int k = 0; k < 4; ++k) {
    if (!HSP1_StoneAtTarget(layer, k)) return false;
  }
  // Solved stones go to state 8 instead of the 0 that HSP1_StoneSettled gives a stone that has
  // just stopped.
  for (const char* stone : HspStones) layer.SetObjectState(stone, 8);
  layer.PostCallback("HSP1_SHOWCOMPARTMENT", kCompartmentDelayMs);
  return true;
}

// The stone's own state is set before the check at the end, because a solved pillar puts the
// stones in state 8 and a later 0 would undo that for this one.
void HSP1_StoneSettled(CGameZandricLayer& layer, int k) {
  layer.SetObjectState(HspStones[k], 0);
  const int t = StoneTurn(layer, k);
  // Clearing the whole row, not just the previous rune, leaves one rune showing for this stone
  // whatever was visible before.
  for (const char* rune : HspRunes[k]) layer.SetObjectState(rune, 9);
  layer.AnimateObject(RuneOf(k, t), 8, kRuneFadeInMs, false);
  HSP1_CheckStones(layer);
}

// Ends the glows that HSP1_SetUp started and fades in the rune for each stone's current turn, so
// the pillar agrees with the counters before the first click.
void HSP1_ShowRunes(CGameZandricLayer& layer) {
  for (const char* glow : kRuneGlows) layer.StopEmitter(glow, kFadeMs);
  for (int k = 0; k < 4; ++k) layer.AnimateObject(RuneOf(k, StoneTurn(layer, k)), 8, kRuneShowMs, false);
}

// The symbol's rubbing is done: the paper shows one more symbol and comes
// back to the pointer where the symbol was; the fourth makes it the sheet.
void SymbolRubbed(CGameZandricLayer& layer, const CSMString& symbol) {
  // Set at once, ahead of the fade at the end, because HSP_AllSymbolsHidden below must already
  // count this symbol.
  layer.SetObjectState(symbol, 9);
  const POINT centre = layer.GetObjectCenter(symbol);
  const int n = layer.GetScriptVar(kRunesCollected) + 1;
  layer.SetScriptVar(kRunesCollected, n);
  layer.SetBarItemImage(kPaper, HspPaperImages[n >= 0 && n <= 4 ? n : 4], true);
  layer.SetBarItemFlag(kPaper, true);
  layer.ResumeHeldItemAt(centre.x, centre.y);
  // The swap from paper to sheet hangs on the symbols' own states, not on the counter, which only
  // chooses pictures and emitters.
  if (HSP_AllSymbolsHidden(layer)) {
    layer.SetObjectState(kPaper, 10);
    layer.SetObjectState(kSheet, 5);
  }
  layer.SetStateAndAnimateObject(symbol, 9, kSymbolFadeMs, false);
}

// The spell starts once the spellman holds both his book and his wand.
bool SpellTest(CGameZandricLayer& layer) {
  if (layer.GetObjectState(kBookInHands) != 8 || layer.GetObjectState(kWandHand) != 8) return false;
  // Besides making room for the wand animation, this makes the test above fail, so further clicks
  // on the spellman cannot restart the spell while it runs.
  layer.SetObjectState(kWandHand, 9);
  layer.SetObjectState(kSpellman, 8);
  layer.RestartAnimation(kWandAnimation, true);
  layer.StartEmitter("HSP4_PE_SPELL", 0, 0);
  layer.PlaySoundByName("IDR_OGG_MAGIC_FIZZLE", kFizzleDelayMs);
  return true;
}

}  // namespace

void HSP1_SetUp(CGameZandricLayer& layer) {
  PanelSlideUnlessProbing(layer, 0);
  // These glow until the teapot has revealed the runes, when HSP1_ShowRunes stops them.
  for (const char* glow : kRuneGlows) layer.StartEmitter(glow, 0, 0);
  layer.SetObjectState("HSP_HATPLACED", 8);
  layer.SetObjectState(kWand, 9);
  layer.SetObjectState("HSP_SPELLMANCUP", 9);
  layer.SetObjectState(kBook, 9);
  layer.SetObjectState(kGlasses, 8);
  layer.SetObjectState(kSpellman, 8);
  layer.StartConversation("HSP1_CONVO_INTRO", -1, false);
}

void HSP1_Start(CGameZandricLayer& layer) {
  // Turn 0 is the first column of HspRunes; from there the stones need 2, 3, 1 and 2 clicks, eight
  // in all.
  for (const char* counter : HspStoneCounters) layer.SetScriptVar(counter, 0);
  layer.SetScriptVar(kRunesCollected, 0);
}

// Returns true when the click did something. A known object clicked with the wrong item in hand
// gives false and changes nothing.
bool HSP1_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int, int) {
  const bool empty_handed = held_item.IsEmpty();
  if (object == kPaper) {
    if (!empty_handed) return false;
    layer.SetObjectState(kPaper, 5);
    return true;
  }
  if (HSP_IsSymbol(object) && held_item == kPaper) return HSP1_RubSymbol(layer, object);
  if (object == kTeapot && held_item == kSheet && HSP_AllSymbolsHidden(layer)) {
    layer.SetObjectState(kSheet, 10);
    layer.PlayAnimation("HSP_ANI_PAPERKETTLE");
    // The completion of this animation carries the puzzle on: the script handler then shows the
    // runes and the panel that lets the stones turn.
    layer.PlayAnimation("HSP_ANI_RUNESREVEALED", true);
    for (const char* reveal : kSymbolReveals) layer.PlayAnimation(reveal);
    layer.SetObjectState(kTeapot, 8);
    layer.PlaySoundByName("IDR_OGG_MAGIC");
    return true;
  }
  if (object == kAsh) {
    if (!empty_handed) return false;
    layer.SetObjectState(kAsh, 9);
    layer.PlayFoundEffect(kAsh);
    PlayPresentation(layer, "HSP1_ANI_PRESENTTEXT1", "HSP1_ANI_PRESENTCARD", false);
    // The delay leaves time for the presentation to play before the activity ends.
    layer.PostCallback("HSP1_NEXT_ACTIVITY", kNextActivityDelayMs);
    return true;
  }
  const int k = IndexOf(HspStones, object);
  // The panel reaches state 0 once the runes are revealed and leaves it after the compartment
  // opens, so outside that span a click on a stone is not handled.
  if (k >= 0 && empty_handed && layer.GetObjectState(kPanel) == 0) {
    // A hint never points at a stone that is already right.
    if (layer.ProbeMode && HSP1_StoneAtTarget(layer, k)) return false;
    HSP1_TurnStone(layer, k);
    return true;
  }
  return false;
}

void HSP1_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event) {
  if (event.kind == script_event::kCallback) {
    // Both callbacks of a rubbing carry the symbol's name, and the prefix tells them apart:
    // BOUNCE_HSP_SYMBOL03 is cut to HSP_SYMBOL03 for the effect.
    if (event.name.Left(kBouncePrefixLength) == kBouncePrefix) {
      layer.PlayFoundEffect(event.name.MidToEnd(kBouncePrefixLength));
    } else if (HSP_IsSymbol(event.name)) {
      SymbolRubbed(layer, event.name);
    } else if (event.name == "HSP1_SHOWCOMPARTMENT") {
      layer.SetObjectState(kAshGlow, 8);
      layer.AnimateObject("HSP_COMPARTMENT", 8, kFadeMs, false);
      layer.AnimateObject(kAsh, 0, kFadeMs, false);
      layer.PlayObjectEffect(kAshGlow, kFadeMs, false, 11);
      // The panel starts to fade one second after the compartment opens, which is two seconds
      // after the stones were found right.
      layer.PostCallback("HSP_SYMBOLS_FADEOUT", kPanelFadeDelayMs);
      layer.PlaySoundByName("IDR_OGG_WINDOW_OPEN_3");
    } else if (event.name == "HSP_SYMBOLS_FADEOUT") {
      layer.SetStateAndAnimateObject(kPanel, 9, kFadeMs, false);
    } else if (event.name == "HSP1_NEXT_ACTIVITY") {
      NextActivity(layer);
    }
  } else if (event.kind == script_event::kAnimationComplete) {
    if (const int k = IndexOf(HspStoneAnimations, event.name); k >= 0) {
      HSP1_StoneSettled(layer, k);
    } else if (event.name == "HSP_ANI_RUNESREVEALED") {
      HSP1_ShowRunes(layer);
      layer.AnimateObject(kPanel, 0, kFadeMs, false);
    }
  }
}

void HSP4_SetUp(CGameZandricLayer& layer) {
  layer.StartConversation("HSP4_CONVO_1", -1, false);
  // The rune puzzle is laid out as finished: stones in state 8, symbols and paper hidden. Nothing
  // here reads the first visit's variables.
  for (const char* stone : HspStones) layer.SetObjectState(stone, 8);
  for (const char* symbol : HspSymbols) layer.SetObjectState(symbol, 9);
  layer.SetObjectState(kTeapot, 8);
  layer.SetObjectState(kPaper, 9);
  layer.SetObjectState("HSP_SPELLMANCUP", 9);
  layer.SetObjectState(kHatInHand, 8);
  layer.SetObjectState("HSP_LEFTHANDREST", 9);
  layer.SetObjectState("HSP_LEFTHATHAND", 8);
  layer.SetObjectState(kGlasses, 8);
  // Needed on every entry because the count outlives the scene. Left at 4 from an earlier play,
  // the next sweep would make it 5 and the hat would never be offered.
  HspWandCycles = 0;
}

bool HSP4_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int, int) {
  const bool empty_handed = held_item.IsEmpty();
  if ((object == kBook || object == kWand) && empty_handed) {
    layer.SetObjectState(object, 5);
    return true;
  }
  if (object == kSpellman) {
    if (held_item == kBook) {
      layer.SetObjectState(kBook, 10);
      layer.SetObjectState(kBookInHands, 8);
      // The result is ignored because handing over the book is a handled click either way. Book
      // and wand may come in either order; whichever is second starts the spell.
      SpellTest(layer);
      return true;
    }
    if (held_item == kWand) {
      layer.SetObjectState(kWand, 10);
      layer.SetObjectState(kWandHand, 8);
      layer.SetObjectState("HSP_RIGHTHANDREST", 9);
      SpellTest(layer);
      return true;
    }
    // Anything else only counts when it starts the spell.
    return SpellTest(layer);
  }
  // The hat is in state 8 from the set-up and goes to 0 at the fourth sweep. The click swaps it
  // for the revealed hat, the card and the glow in one half-second fade.
  if (object == kHatInHand && empty_handed) {
    layer.SetStateAndAnimateObject(kHatInHand, 9, kFadeMs, false);
    layer.AnimateObject(kHatReveal, 8, kFadeMs, false);
    layer.AnimateObject(kCard, 0, kFadeMs, false);
    layer.AnimateObject(kHatRevealGlow, 8, kFadeMs, false);
    return true;
  }
  if (object == kCard) {
    layer.SetObjectState(kCard, 9);
    layer.SetObjectState(kHatRevealGlow, 9);
    // The three commands name the same potion, number 12. The scene then waits for the
    // POTION_CARD_CLOSED callback before it offers the glasses.
    Command(layer, "ACQUIRE_POTION_CARD", CSMString(), kRoseColoredGlasses);
    Command(layer, "SET_IN_PROGRESS_POTION", CSMString(), kRoseColoredGlasses);
    Command(layer, "POTION_CARD_PUSH_SCREEN", "true", kRoseColoredGlasses);
    return true;
  }
  if (object == kGlasses) {
    layer.SetObjectState(kGlasses, 9);
    layer.PlayFoundEffect(kGlasses);
    NextActivity(layer);
    return true;
  }
  return false;
}

void HSP4_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event) {
  if (event.kind == script_event::kAnimationComplete && event.name == kWandAnimation) {
    // Every sweep counts; the hat is offered at the fourth only.
    if (layer.ProbeMode) return;
    // Compared for equality, not for "at least": sweeps 1 to 3 return here, the 4th goes on, and a
    // 5th or later returns again.
    if (++HspWandCycles != kWandCyclesToHat) return;
    // Gives back the hand with the wand that SpellTest hid for the animation.
    layer.SetObjectState(kWandHand, 8);
    layer.SetObjectState(kHatInHand, 0);
    layer.ShowActivityGoal(false);
  } else if (event.kind == script_event::kCallback && event.name == "POTION_CARD_CLOSED") {
    layer.SetStateAndAnimateObject(kHatReveal, 9, kFadeMs, false);
    layer.StartConversation("HSP4_CONVO_2", -1, true);
    // The glasses stood in state 8 since the set-up; state 0 offers them, and taking them ends the
    // activity.
    layer.SetObjectState(kGlasses, 0);
  }
}
