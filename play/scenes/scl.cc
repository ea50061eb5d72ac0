// Swan Creek Lake.
//
// Third visit: the four frog musicians are carried each to the lily pad of
// its size; once all four sit there they play a chord, and the neugle rises
// from the pond with a recipe card. Taking the card shows it; its closing
// brings the neugle's last words, whose end ends the adventure.
// Fourth visit: the potion of O2U on the neugle gives it an air bubble; a
// click on the bubble makes it dive, and the end of the bubble's dive ends
// the adventure (the story goes on in the Sea Nook).
// Fifth visit: the submersible surfaces; its hatch opens on a card and the
// book of little gnome facts, whose presentation grants the card.
#include "play/scenes/scl.h"

#include <array>

#include "play/layer/zandric_layer.h"
#include "play/scripts/script_helpers.h"

namespace {

struct Musician {
  const char* player;  // picked up from the bank
  const char* pad;     // the lily pad that takes it
  const char* placed;  // the musician sitting on the pad
};

constexpr std::array<Musician, 4> kQuartet = {{
    {"SCL_BASSOONPLAYER", "SCL_HUGELILYPAD", "SCL_BASSOONPLACED"},
    {"SCL_CLARINETPLAYER", "SCL_LARGELILYPAD", "SCL_CLARINETPLACED"},
    {"SCL_FLUTEPLAYER", "SCL_MEDIUMLILYPAD", "SCL_FLUTEPLACED"},
    {"SCL_PICCOLOPLAYER", "SCL_SMALLLILYPAD", "SCL_PICCOLOPLACED"},
}};
constexpr const char* kPlaced[] = {"SCL_BASSOONPLACED", "SCL_CLARINETPLACED", "SCL_FLUTEPLACED",
                                   "SCL_PICCOLOPLACED"};
constexpr const char* kNotes[] = {"SCL_PE_NOTE_BASSOON", "SCL_PE_NOTE_CLARINET", "SCL_PE_NOTE_FLUTE",
                                  "SCL_PE_NOTE_PICCOLO"};
// Each musician's note, one a second after the last placement, and the chord.
constexpr struct {
  const char* sound;
  int delay_ms;
} kChord[] = {{"IDR_OGG_BASSOON1", 1000},
              {"IDR_OGG_CLARINET2", 2000},
              {"IDR_OGG_FLUTE3", 3000},
              {"IDR_OGG_PICCOLO1", 4000},
              {"IDR_OGG_SCL_CHORD_CORRECT", 5000}};

constexpr const char* kNeugle = "SCL_NEUGLE";
constexpr const char* kNeugleCard = "SCL_NEUGLECARD";
constexpr const char* kBubble = "SCL_NEUGLEBUBBLE";
constexpr const char* kHatchClosed = "SCL_HATCHCLOSED";
constexpr const char* kBook = "SCL_LITTLEGNOMEFACTS";

constexpr int kNeugleDelayMs = 6000;
constexpr int kSplashDelayMs = 7500;
constexpr int kNeugleRiseMs = 2000;
constexpr int kBubbleDelayMs = 500;
constexpr int kSubmergeDelayMs = 1000;
constexpr int kSurfaceSplashMs = 1250;

// The potion cards of the third and the fifth visit.
constexpr int32_t kO2UCard = 10;
constexpr int32_t kStickyFingersCard = 11;

void PlayWaters(CGameZandricLayer& layer) {
  layer.PlayAnimation("SCL_ANI_WATEROL");
  layer.PlayAnimation("SCL_ANI_SURFACEOL");
}

void HideMusicians(CGameZandricLayer& layer) {
  for (const Musician& m : kQuartet) layer.SetObjectState(m.player, 9);
}

// Once the fourth musician sits on its pad the quartet plays, and the
// neugle comes up a while after its chord.
void SCL3_PlayQuartetWhenReady(CGameZandricLayer& layer) {
  if (!AllInState(layer, kPlaced, 8)) return;
  for (const auto& note : kChord) layer.PlaySoundByName(note.sound, note.delay_ms);
  for (const char* emitter : kNotes) layer.StartEmitter(emitter);
  layer.PostCallback("START_NEUGLE_APPEAR", kNeugleDelayMs);
  layer.PlaySoundByName("IDR_OGG_SMALL_SPLASH", kSplashDelayMs);
}

}  // namespace

// ---- Third visit: the quartet ----------------------------------------------------------------

void SCL3_SetUp(CGameZandricLayer& layer) {
  layer.StartConversation("SCL3_CONVO_1", -1, false);
  for (const Musician& m : kQuartet) layer.SetObjectState(m.pad, 0);
  PlayWaters(layer);
}

bool SCL3_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int, int) {
  for (const Musician& m : kQuartet) {
    if (object == m.player && held_item.IsEmpty()) {
      layer.SetObjectState(m.player, 5);
      return true;
    }
  }
  for (const Musician& m : kQuartet) {
    if (object == m.pad && held_item == m.player) {
      layer.SetObjectState(m.player, 10);
      layer.SetObjectState(m.pad, 8);
      layer.SetObjectState(m.placed, 8);
      SCL3_PlayQuartetWhenReady(layer);
      return true;
    }
  }
  if (object == kNeugleCard && held_item.IsEmpty()) {
    layer.SetObjectState(kNeugleCard, 9);
    layer.StopBlink();
    GrantCard(layer, kO2UCard);
    return true;
  }
  return false;
}

void SCL3_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event) {
  if (event.kind == "CALLBACK") {
    if (event.name == "START_NEUGLE_APPEAR") {
      layer.PlayAnimation("SCL_ANI_NEUGLE");
      layer.PlayAnimation("SCL_ANI_NEUGLECARD");
      layer.PostCallback("END_NEUGLE_APPEAR", kNeugleRiseMs);
    } else if (event.name == "END_NEUGLE_APPEAR") {
      layer.SetObjectState(kNeugle, 8);
      layer.SetObjectState(kNeugleCard, 0);
      layer.StartConversation("SCL3_CONVO_2", -1, true);
    } else if (event.name == "POTION_CARD_CLOSED") {
      layer.StartConversation("SCL3_CONVO_3", -1, true);
    }
  } else if (event.kind == "CONVERSATION_COMPLETE") {
    if (event.name == "SCL3_CONVO_2") {
      layer.BlinkObject(kNeugleCard, -1, -1);
    } else if (event.name == "SCL3_CONVO_3") {
      NextActivity(layer);
    }
  }
}

// ---- Fourth visit: the bubble ----------------------------------------------------------------

void SCL4_SetUp(CGameZandricLayer& layer) {
  layer.SetObjectState(kNeugle, 0);
  PlayWaters(layer);
  HideMusicians(layer);
  layer.StartConversation("SCL4_CONVO_INTRO", -1, true);
}

bool SCL4_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString&, int, int) {
  if (object != kBubble) return false;
  // The bubble takes one click: it stays in sight but no longer clickable
  // until the dive hides it, so clicks in quick succession post one dive
  // and end the adventure once.
  layer.SetObjectState(kBubble, 8);
  layer.PostCallback("START_SUBMERGE_ANI", kSubmergeDelayMs);
  return true;
}

bool SCL4_OnPotionUsed(CGameZandricLayer& layer, const CSMString& potion, const CSMString& target, int x, int y) {
  if (!layer.CheckPotionTarget("POTION_O2U", kNeugle, potion, target, x, y)) return true;
  layer.StartEmitter("SCL4_PE_O2U");
  layer.PlaySoundByName("IDR_OGG_MAGIC_BUBBLE");
  layer.PostCallback("NEUGLE_BUBBLE", kBubbleDelayMs);
  return true;
}

void SCL4_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event) {
  if (event.kind == "CALLBACK") {
    if (event.name == "NEUGLE_BUBBLE") {
      // A second potion brings no second bubble once the first was clicked.
      if (layer.GetObjectState(kBubble) == 9) layer.SetObjectState(kBubble, 0);
    } else if (event.name == "START_SUBMERGE_ANI") {
      layer.SetObjectState(kNeugle, 9);
      layer.SetObjectState(kBubble, 9);
      layer.PlayAnimation("SCL_ANI_NEUGLE_SUBMERGE");
      layer.PlayAnimation("SCL_ANI_BUBBLE_SUBMERGE", true);
    }
  } else if (event.kind == "ANI_COMPLETE" && event.name == "SCL_ANI_BUBBLE_SUBMERGE") {
    NextActivity(layer);
  }
}

// ---- Fifth visit: the submersible -----------------------------------------------------------

void SCL5_SetUp(CGameZandricLayer& layer) {
  PlayWaters(layer);
  HideMusicians(layer);
}

void SCL5_Start(CGameZandricLayer& layer) {
  layer.PlayAnimation("SCL_ANI_SUBMERSIBLESURFACE", true);
  layer.PlayAnimation("SCL_ANI_HATCHSURFACE");
  layer.PlaySoundByName("IDR_OGG_SMALL_SPLASH", kSurfaceSplashMs);
}

bool SCL5_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString&, int, int) {
  if (object == kHatchClosed) {
    layer.SetObjectState(kHatchClosed, 9);
    layer.SetObjectState("SCL_HATCHOPEN", 8);
    layer.SetObjectState("SCL_CARDOL", 8);
    layer.SetObjectState("SCL_CARD", 8);
    layer.SetObjectState(kBook, 0);
    layer.PlaySoundByName("IDR_OGG_DRAWER");
    return true;
  }
  if (object == kBook) {
    layer.SetObjectState("SCL_CARD", 9);
    layer.SetObjectState(kBook, 9);
    layer.PlayFoundEffect(kBook);
    layer.PlayFoundEffect("SCL_CARD");
    PlayPresentation(layer, "SCL_ANI_PRESENTTEXT1", "SCL_ANI_PRESENTBOOK", true);
    return true;
  }
  return false;
}

void SCL5_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event) {
  if (event.kind == "CALLBACK") {
    if (event.name == "POTION_CARD_CLOSED") NextActivity(layer);
  } else if (event.kind == "ANI_COMPLETE") {
    if (event.name == "SCL_ANI_SUBMERSIBLESURFACE") {
      layer.SetObjectState("SCL_SUBMERSIBLE", 8);
      layer.SetObjectState(kHatchClosed, 0);
      layer.StartConversation("SCL5_CONVO_1", -1, true);
    } else if (event.name == "SCL_ANI_PRESENTBOOK") {
      GrantCard(layer, kStickyFingersCard);
    }
  }
}
