// The Dell of Violets. The pitcher taken into the bar waters each of the
// four beds: it pours for a second, hidden on the pointer, then shows again
// where it poured; the bed blooms and a ladybug comes out of the bloom a
// second later. After the fourth bed the pitcher is used up. The four
// ladybugs carried to the racetrack open the close-up of the race, where
// the player bets by clicking a racer: the chosen one always runs the
// winner's course (the run ladybug 3 has otherwise), so the race ends the
// same way whatever the choice. The keeper's words after it end with a
// recipe card, and the card's closing ends the adventure. One set of
// handlers serves every visit; the conversations are the third visit's.
#include "play/scenes/dvi.h"

#include <array>

#include "play/layer/zandric_layer.h"
#include "play/scripts/script_helpers.h"

namespace {

struct Bed {
  const char* buds;
  int pour_x, pour_y;
  const char* pour_callback;
  const char* watered;
  const char* bloom;
  const char* ladybug_callback;
  const char* ladybug;
};

constexpr std::array<Bed, 4> kBeds = {{
    {"DVI_WHITEBUDS", 155, 200, "RESUME_WHITE", "WATERED_WHITE", "DVI_WHITEBLOOM", "LADYBUG_WHITE", "DVI_LADYBUG03"},
    {"DVI_PINKBUDS", 379, 238, "RESUME_PINK", "WATERED_PINK", "DVI_PINKBLOOMS", "LADYBUG_PINK", "DVI_LADYBUG04"},
    {"DVI_YELLOWBUDS", 497, 229, "RESUME_YELLOW", "WATERED_YELLOW", "DVI_YELLOWBLOOMS", "LADYBUG_YELLOW",
     "DVI_LADYBUG01"},
    {"DVI_REDBUDS", 909, 243, "RESUME_RED", "WATERED_RED", "DVI_REDBLOOMS", "LADYBUG_RED", "DVI_LADYBUG02"},
}};
constexpr const char* kWatered[] = {"WATERED_WHITE", "WATERED_PINK", "WATERED_YELLOW", "WATERED_RED"};

struct Racer {
  const char* ladybug;         // carried from its bloom
  const char* racing;          // its picture on the racetrack
  const char* close_up;        // the racer the player bets on
  const char* race_animation;  // its run in the close-up
  const char* sequence;        // the course of that run
};

constexpr std::array<Racer, 4> kRacers = {{
    {"DVI_LADYBUG01", "DVI_LADYBUGRACING01", "DVIP_LADYBUG01", "DVIP_ANI_LADYBUG01", "DVIP_AS_LADYBUG01"},
    {"DVI_LADYBUG02", "DVI_LADYBUGRACING02", "DVIP_LADYBUG02", "DVIP_ANI_LADYBUG02", "DVIP_AS_LADYBUG02"},
    {"DVI_LADYBUG03", "DVI_LADYBUGRACING03", "DVIP_LADYBUG03", "DVIP_ANI_LADYBUG03", "DVIP_AS_LADYBUG03"},
    {"DVI_LADYBUG04", "DVI_LADYBUGRACING04", "DVIP_LADYBUG04", "DVIP_ANI_LADYBUG04", "DVIP_AS_LADYBUG04"},
}};
constexpr const char* kLadybugs[] = {"DVI_LADYBUG01", "DVI_LADYBUG02", "DVI_LADYBUG03", "DVI_LADYBUG04"};
// Ladybug 3's run is the winner's; its end tells the race is over.
constexpr size_t kWinner = 2;

constexpr const char* kPitcher = "DVI_PITCHER";
constexpr int kPourMs = 1000;
constexpr int kBloomFadeMs = 500;
constexpr int kLadybugDelayMs = 1000;
constexpr int kLadybugFadeMs = 500;
constexpr int kRaceTalkDelayMs = 500;
constexpr int kCardDelayMs = 500;
// The card of the potion of narcissus.
constexpr int32_t kNarcissusCard = 9;

template <class Row, size_t N>
const Row* Find(const std::array<Row, N>& rows, const CSMString& name, const char* Row::*field) {
  for (const Row& row : rows) {
    if (name == row.*field) return &row;
  }
  return nullptr;
}

// The bet: every racer runs, the chosen one on the winner's course and the
// winner's racer on the chosen one's.
void RunRace(CGameZandricLayer& layer, const Racer& chosen) {
  for (const Racer& racer : kRacers) layer.SetObjectState(racer.close_up, 9);
  for (size_t i = 0; i < kRacers.size(); ++i) layer.PlayAnimation(kRacers[i].race_animation, i == kWinner);
  const Racer& winner = kRacers[kWinner];
  if (&chosen != &winner) {
    layer.PlayAnimationSequence(chosen.race_animation, winner.sequence, false);
    layer.PlayAnimationSequence(winner.race_animation, chosen.sequence, true);
  }
  layer.PlayAnimation("DVIP_ANI_OL", false, true);
}

}  // namespace

bool DVI_AllWatered(CGameZandricLayer& layer) { return AllVarsOne(layer, kWatered); }

void DVI_SetUp(CGameZandricLayer& layer) { layer.StartConversation("DVI3_CONVO_1", -1, false); }

bool DVI_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int, int) {
  if (object == kPitcher && held_item.IsEmpty()) {
    layer.SetObjectState(kPitcher, 5);
    return true;
  }
  if (const Bed* bed = Find(kBeds, object, &Bed::buds); bed != nullptr && held_item == kPitcher) {
    layer.SuspendHeldItem();
    layer.SetAnimationPosition("DVI_PE_POUR", bed->pour_x, bed->pour_y);
    layer.StartEmitter("DVI_PE_POUR");
    layer.PlaySoundByName("IDR_OGG_WATERPOUR");
    layer.PostCallback(bed->pour_callback, kPourMs);
    return true;
  }
  if (IndexOf(kLadybugs, object) >= 0 && held_item.IsEmpty()) {
    layer.SetObjectState(object, 5);
    return true;
  }
  if (const Racer* held = Find(kRacers, held_item, &Racer::ladybug); held != nullptr && object == "DVI_RACETRACK") {
    layer.SetObjectState(held->ladybug, 10);
    layer.SetObjectState(held->racing, 8);
    if (AllInState(layer, kLadybugs, 10)) {
      layer.SetObjectState("DVI_RACETRACK", 8);
      layer.PlayZoomAnimation("DVIP_ANI_ZOOM_IN", true, true, true);
    }
    return true;
  }
  if (const Racer* chosen = Find(kRacers, object, &Racer::close_up); chosen != nullptr) {
    RunRace(layer, *chosen);
    return true;
  }
  return false;
}

void DVI_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event) {
  if (event.kind == "CALLBACK") {
    if (const Bed* bed = Find(kBeds, event.name, &Bed::pour_callback)) {
      layer.ResumeHeldItemAt(bed->pour_x, bed->pour_y);
      layer.SetScriptVar(bed->watered, 1);
      if (DVI_AllWatered(layer)) layer.SetObjectState(kPitcher, 10);
      layer.SetStateAndAnimateObject(bed->buds, 9, kBloomFadeMs, false);
      layer.AnimateObject(bed->bloom, 8, kBloomFadeMs, false);
      layer.PlaySoundByName("IDR_OGG_MAGICAL_BLOOM");
      layer.PostCallback(bed->ladybug_callback, kLadybugDelayMs);
    } else if (const Bed* bloom = Find(kBeds, event.name, &Bed::ladybug_callback)) {
      layer.AnimateObject(bloom->ladybug, 0, kLadybugFadeMs, false);
    } else if (event.name == "POTION_CARD_CLOSED") {
      NextActivity(layer);
    } else if (event.name == "GET_CARD") {
      GrantCard(layer, kNarcissusCard);
    }
  } else if (event.kind == "ANI_COMPLETE") {
    if (event.name == "DVIP_ANI_ZOOM_IN") {
      if (!layer.ProbeMode) {
        layer.SetActiveZoom(1);
        layer.StartConversation("DVI3_CONVO_2", -1, true);
      }
    } else if (event.name == kRacers[kWinner].race_animation) {
      layer.StartConversation("DVI3_CONVO_3", kRaceTalkDelayMs, true);
    }
  } else if (event.kind == "CONVERSATION_COMPLETE" && event.name == "DVI3_CONVO_3") {
    layer.PostCallback("GET_CARD", kCardDelayMs);
  }
}
