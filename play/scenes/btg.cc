// Bramblethorn Gate (scene 6). Second visit: the lucky bunny, used anywhere,
// wakes the stone monk of lost things; his note unrolls a parchment whose
// four pictures become a ship, a wand, a damsel and a flute in the bar.
// Each goes back to its statue (captain, wizard, knight, fawn), which
// smiles; when all four are given the monk's note yields the bramble's lost
// kidu, and the bramble's thanks end the adventure. Third visit: once the
// second visit of scene 7 (CCL) is done, the kidu comes along in the bar; given
// to the bramble it opens the cave, and a click on the cave goes straight
// on to the gremlins' burrow.
#include "play/scenes/btg.h"

#include <array>

#include "gamedata/players/user_data.h"
#include "play/layer/zandric_layer.h"
#include "play/scripts/script_helpers.h"

namespace {

// A statue, the lost thing it takes, the cloud that shows it, its smile and
// the callback that brings the smile.
struct Statue {
  const char* character;
  const char* item;
  const char* note;
  const char* smile;
  const char* callback;
};

constexpr std::array<Statue, 4> kStatues = {{
    {"BTG_CAPTAINSTART", "BTG_SHIP", "BTG_CAPTAINNOTE", "BTG_CAPTAINSMILE", "BTG_START_CAPTAINSMILE"},
    {"BTG_WIZARDSTART", "BTG_WAND", "BTG_WIZARDNOTE", "BTG_WIZARDSMILE", "BTG_START_WIZARDSMILE"},
    {"BTG_KNIGHTSTART", "BTG_DAMSEL", "BTG_KNIGHTNOTE", "BTG_KNIGHTSMILE", "BTG_START_KNIGHTSMILE"},
    {"BTG_FAWNSTART", "BTG_FLUTE", "BTG_FAWNNOTE", "BTG_FAWNSMILE", "BTG_START_FAWNSMILE"},
}};
// The lost things, in the order the completion check tests them.
constexpr std::array<const char*, 4> kLostThings = {"BTG_SHIP", "BTG_WAND", "BTG_DAMSEL", "BTG_FLUTE"};

constexpr const char* kScruffyNote = "BTG2_SCRUFFYNOTE";
constexpr const char* kMonkNote = "BTG_MONKNOTE";
constexpr const char* kMonkOpen = "BTG_MONKOPEN";
constexpr const char* kBunnyDrop = "BTG_BUNNYDROP";
constexpr const char* kBunnyNote = "BTG_BUNNYNOTE";
constexpr const char* kParchment = "BTG_PARCHMENT";
constexpr const char* kLostKidu = "BTG_LOSTKIDU";
constexpr const char* kBrambleFace = "BTG_BRAMBLEFACE";
constexpr const char* kKiduInBar = "BTG_KIDUINV";
constexpr const char* kSizzle = "IDR_OGG_MAGIC_SIZZLE";
constexpr int32_t kLuckyBunny = 6;
// The second visit of scene 7 (CCL), which finds the kidu again.
constexpr int32_t kKiduFoundScene = 7;
constexpr int32_t kKiduFoundVisit = 1;
// The gremlins' burrow behind the cave, its first visit.
constexpr int32_t kBurrow = 1;

constexpr int kBunnyFadeMs = 250;
constexpr int kBunnyNoteDelayMs = 1000;
constexpr int kNotesDelayMs = 300;
constexpr int kNoteFadeInMs = 100;
constexpr int kNoteFadeOutMs = 250;
constexpr int kSmileDelayMs = 1000;
constexpr int kScruffyNoteDelayMs = 500;

bool KiduFound() {
  return CurrentUser.Progress.IsVisitCompleted(kKiduFoundScene, kKiduFoundVisit);
}

}  // namespace

void BTG2_SetUp(CGameZandricLayer& layer) {
  layer.StartConversation("BTG2_CONVO_1", -1, false);
}

bool BTG2_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int,
                        int) {
  if (object == kMonkNote && held_item.IsEmpty()) {
    layer.SetObjectState(kMonkNote, 9);
    if (layer.GetScriptVar(kScruffyNote) == 1) {
      layer.SetObjectState(kLostKidu, 5);
    } else {
      layer.PlayAnimation("BTG2_ANI_PARCHMENT", true);
      layer.PlayAnimation("BTG2_ANI_TEXTFADE");
    }
    layer.SetObjectState(kMonkOpen, 9);
    return true;
  }
  if (object == kParchment && held_item.IsEmpty()) {
    layer.SetObjectState(kParchment, 9);
    layer.PlayAnimationSequence("BTG2_ANI_TEXTFADE", "BTG2_AS_TEXTFADEOUT");
    layer.PlayAnimationSequence("BTG2_ANI_PARCHMENT", "BTG2_AS_PARCHMENTFADEOUT");
    layer.PostCallback("BTG2_NOTES_TO_INVENTORY", kNotesDelayMs);
    return true;
  }
  for (const Statue& statue : kStatues) {
    if (object != statue.character || held_item != statue.item) continue;
    layer.SetObjectState(statue.item, 10);
    layer.SetObjectState(statue.character, 9);
    layer.AnimateObject(statue.note, 8, kNoteFadeInMs, false);
    layer.PostCallback(statue.callback, kSmileDelayMs);
    layer.PlaySoundByName(kSizzle);
    return true;
  }
  if (object == kBrambleFace && held_item == kLostKidu) {
    layer.SetObjectState(kLostKidu, 10);
    layer.SetObjectState(kBrambleFace, 8);
    layer.StartConversation("BTG2_CONVO_2", -1, true);
    layer.PlaySoundByName(kSizzle);
    return true;
  }
  return false;
}

bool BTG2_OnPotionUsed(CGameZandricLayer& layer, const CSMString& potion, const CSMString& target, int x,
                       int y) {
  if (potion == "POTION_LUCKY_BUNNY") {
    // A probe counts the bunny useful only where it is dropped on nothing.
    if (!target.IsEmpty() && layer.ProbeMode) return false;
    layer.AnimateObject(kBunnyDrop, 8, kBunnyFadeMs, false);
    layer.PostCallback("BTG_START_BUNNYNOTE", kBunnyNoteDelayMs);
    layer.OnGameCommand(GameCommand{"REMOVE_POTION_FROM_INVENTORY", CSMString(), kLuckyBunny, 0});
    layer.PlaySoundByName("IDR_OGG_MAGIC");
    return true;
  }
  if (target != kBrambleFace) return false;
  FizzleWithText(layer, x, y, potion, "BTG_BRAMBLE_POTION");
  return true;
}

void BTG2_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event) {
  if (event.kind == "ANI_COMPLETE") {
    if (event.name == "BTG2_ANI_PARCHMENT") layer.SetObjectState(kParchment, 0);
    return;
  }
  if (event.kind == "CONVERSATION_COMPLETE") {
    if (event.name == "BTG2_CONVO_2") NextActivity(layer);
    return;
  }
  if (event.kind != "CALLBACK") return;
  if (event.name == "BTG_START_BUNNYNOTE") {
    layer.SetObjectState(kBunnyDrop, 9);
    layer.SetObjectState(kBunnyNote, 8);
    layer.PostCallback("BTG_END_BUNNYNOTE", kBunnyNoteDelayMs);
  } else if (event.name == "BTG_END_BUNNYNOTE") {
    layer.SetObjectState(kMonkOpen, 8);
    layer.SetObjectState(kMonkNote, 0);
    layer.SetObjectState(kBunnyNote, 9);
    layer.SetObjectState(kBunnyDrop, 8);
  } else if (event.name == "BTG2_NOTES_TO_INVENTORY") {
    for (const char* item : {"BTG_SHIP", "BTG_WAND", "BTG_FLUTE", "BTG_DAMSEL"})
      layer.SetObjectState(item, 5);
  } else if (event.name == "BTG2_START_SCRUFFYNOTE") {
    layer.SetObjectState(kBunnyDrop, 9);
    layer.SetObjectState(kBunnyNote, 8);
    layer.SetObjectState(kMonkOpen, 8);
    layer.SetObjectState(kMonkNote, 0);
    layer.PostCallback("BTG2_END_SCRUFFYNOTE", kBunnyNoteDelayMs);
  } else if (event.name == "BTG2_END_SCRUFFYNOTE") {
    layer.SetObjectState(kBunnyNote, 9);
    layer.SetObjectState(kBunnyDrop, 8);
  } else {
    for (const Statue& statue : kStatues) {
      if (event.name != statue.callback) continue;
      layer.SetStateAndAnimateObject(statue.note, 9, kNoteFadeOutMs, false);
      layer.SetObjectState(statue.smile, 8);
      BTG2_CheckAllDelivered(layer);
      return;
    }
  }
}

void BTG2_CheckAllDelivered(CGameZandricLayer& layer) {
  if (!AllInState(layer, kLostThings, 10)) return;
  layer.SetScriptVar(kScruffyNote, 1);
  layer.PostCallback("BTG2_START_SCRUFFYNOTE", kScruffyNoteDelayMs);
}

void BTG3_SetUp(CGameZandricLayer& layer) {
  for (const char* statue : {"BTG_CAPTAINSTART", "BTG_KNIGHTSTART", "BTG_WIZARDSTART", "BTG_FAWNSTART"})
    layer.SetObjectState(statue, 9);
  for (const char* smile : {"BTG_CAPTAINSMILE", "BTG_KNIGHTSMILE", "BTG_WIZARDSMILE", "BTG_FAWNSMILE"})
    layer.SetObjectState(smile, 8);
  if (!KiduFound()) return;
  layer.PrepareSceneTransition(kBurrow, 0);
  layer.PutObjectInBar(kKiduInBar);
  layer.StartConversation("BTG3_CONVO_INTRO", -1, false);
}

bool BTG3_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int,
                        int) {
  if (object == kBrambleFace && !KiduFound()) {
    layer.StartConversation("BTG3_CONVO_NO_KIDU", -1, true);
    return true;
  }
  if (object == kBrambleFace && held_item == kKiduInBar) {
    layer.SetObjectState(kKiduInBar, 10);
    layer.SetObjectState(kBrambleFace, 8);
    layer.StartConversation("BTG3_CONVO_KIDU", -1, true);
    return true;
  }
  if (object == "BTG_CAVEMASK") {
    layer.OnGameCommand(GameCommand{"DO_FAST_SCENE_TRANSITION", CSMString(), 0, 0});
    return true;
  }
  return false;
}

void BTG3_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event) {
  if (event.kind != "CONVERSATION_COMPLETE" || event.name != "BTG3_CONVO_KIDU") return;
  layer.SetObjectState("BTG_KIDU", 8);
  layer.SetObjectState("BTG_BRAMBLESTART", 9);
  layer.SetObjectState(kBrambleFace, 9);
  layer.SetObjectState("BTG_BRAMBLEHAPPY", 8);
  layer.SetObjectState("BTG_CAVEMASK", 0);
}
