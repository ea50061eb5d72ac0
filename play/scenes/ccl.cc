// The Library. Two jackals play marbles, two coyotes dice and two dingos
// billiards, and between them they keep the kidu hidden behind the books.
// Each pair is tricked with an item of the shelves: the trick marble for
// the jackals, the loaded dice for the coyotes, the crooked cue for the
// dingos. The trick plays out, the predator howls, the mockingbird mimics
// the howl, and after the pair's grumble it leaves. While a trick runs,
// every click is swallowed. When all three pairs are gone the kidu comes
// out; once the crate is also baited with the turkey leg, the kidu climbs
// in, the crate shuts, and the end of the kidu's presentation ends the
// adventure. One set of handlers serves every visit; the conversations are
// the second visit's.
#include "play/scenes/ccl.h"

#include <array>

#include "play/layer/zandric_layer.h"
#include "play/scripts/script_helpers.h"

namespace {

constexpr const char* kBusy = "CCL2_BUSY";
constexpr const char* kTrickMarble = "CCL_TRICKMARBLE";
constexpr const char* kLoadedDice = "CCL_LOADEDDICE";
constexpr const char* kCrookedCue = "CCL_CROOKEDCUE";
constexpr const char* kTurkeyLeg = "CCL_TURKEYLEG";
constexpr const char* kBait = "CCL_TURKEYBAIT";
constexpr const char* kKiduCurious = "CCL_KIDUCURIOUS";

// The three pairs: each one's conversation, the pictures that fade when it
// leaves and the variable that says it has gone.
struct Pair {
  const char* conversation;
  const char* first;
  const char* second;
  const char* gone;
};
constexpr std::array<Pair, 3> kPairs = {{
    {"CCL2_CONVO_JACKAL", "CCL_JACKAL01", "CCL_JACKAL02", "CCL_JACKALS_GONE"},
    {"CCL2_CONVO_COYOTE", "CCL_COYOTE01", "CCL_COYOTE02", "CCL_COYOTES_GONE"},
    {"CCL2_CONVO_DINGO", "CCL_DINGO01", "CCL_DINGO02", "CCL_DINGOS_GONE"},
}};
constexpr std::array<const char*, 3> kGone = {"CCL_JACKALS_GONE", "CCL_COYOTES_GONE", "CCL_DINGOS_GONE"};

// The howl and its mimic, per pair: the picture that howls (hiding the one
// that sits), the howl's sound, how long until the mockingbird answers and
// how long its answer lasts, and the callbacks of the chain.
struct Howl {
  const char* start;
  const char* mimic;
  const char* end;
  const char* sitting;
  const char* howling;
  const char* sound;
  int mimic_after_ms;
  int end_after_ms;
  const char* conversation;
};
constexpr std::array<Howl, 3> kHowls = {{
    {"CCL_START_JACKALHOWL", "CCL_START_MIMIC_JACKAL", "CCL_END_MIMIC_JACKAL", "CCL_JACKAL02",
     "CCL_JACKALHOWLING02", "IDR_OGG_JACKAL", 2500, 2200, "CCL2_CONVO_JACKAL"},
    {"CCL_START_COYOTEHOWL", "CCL_START_MIMIC_COYOTE", "CCL_END_MIMIC_COYOTE", "CCL_COYOTE01",
     "CCL_COYOTEHOWLING01", "IDR_OGG_COYOTE", 2000, 2000, "CCL2_CONVO_COYOTE"},
    {"CCL_START_DINGOHOWL", "CCL_START_MIMIC_DINGO", "CCL_END_MIMIC_DINGO", "CCL_DINGO02", "CCL_DINGOHOWLING02",
     "IDR_OGG_DOGBARK", 3000, 2000, "CCL2_CONVO_DINGO"},
}};

constexpr int kHowlDelayMs = 500;
constexpr int kDiceFadeMs = 300;
constexpr int kFadeMs = 500;
constexpr int kDingoShakeMs = 1500;
constexpr int kKiduEmergeMs = 1000;
constexpr int kShutCrateMs = 1000;

}  // namespace

void CCL_SetUp(CGameZandricLayer& layer) { layer.StartConversation("CCL2_CONVO_1", -1, false); }

bool CCL_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int, int) {
  // A trick is playing out: nothing else happens until its pair has spoken.
  if (layer.GetScriptVar(kBusy) == 1) return true;
  const bool empty_hands = held_item.IsEmpty();
  if (object == "CCL_MARBLES" && empty_hands) {
    layer.SetObjectState("CCL_MARBLES", 8);
    layer.SetObjectState(kTrickMarble, 5);
    return true;
  }
  if (object == "CCL_JACKAL01" && held_item == kTrickMarble) {
    layer.SetObjectState(kTrickMarble, 10);
    layer.SetObjectState("CCL_JACKAL01", 8);
    for (const char* marble : {"CCL_MARBLE01", "CCL_MARBLE02", "CCL_MARBLE03"}) layer.SetObjectState(marble, 9);
    layer.PlayAnimation("CCL_ANI_TRICKMARBLE", true);
    for (const char* roll : {"CCL_ANI_MARBLE03", "CCL_ANI_MARBLE02", "CCL_ANI_MARBLE01"}) layer.PlayAnimation(roll);
    layer.SetScriptVar(kBusy, 1);
    for (int delay : {650, 900, 1100}) layer.PlaySoundByName("IDR_OGG_MARBLES_HITTING", delay);
    return true;
  }
  if (object == kLoadedDice) {
    layer.SetObjectState(kLoadedDice, 5);
    return true;
  }
  if (object == "CCL_COYOTE01" && held_item == kLoadedDice) {
    layer.SetObjectState(kLoadedDice, 10);
    layer.SetObjectState("CCL_COYOTE01", 8);
    layer.PlayAnimation("CCL_ANI_DICEANI", true);
    layer.PlayAnimation("CCL_ANI_DICEANI2");
    layer.SetStateAndAnimateObject("CCL_NORMALDICE", 9, kDiceFadeMs, false);
    layer.SetScriptVar(kBusy, 1);
    layer.PlaySoundByName("IDR_OGG_DICE_ROLLING");
    return true;
  }
  if (object == kCrookedCue && empty_hands) {
    layer.SetObjectState(kCrookedCue, 5);
    return true;
  }
  if (object == "CCL_DINGO02" && held_item == kCrookedCue) {
    layer.SetObjectState(kCrookedCue, 10);
    layer.SetObjectState("CCL_DINGO02", 8);
    for (const char* piece : {"CCL_NORMALCUE", "CCL_BALL01", "CCL_BALL02"}) layer.SetObjectState(piece, 9);
    layer.PlayAnimation("CCL_ANI_BALL02");
    layer.PlayAnimation("CCL_ANI_BALL01");
    layer.PlayAnimation("CCL_ANI_PLAYCUE", true);
    layer.PlayObjectEffect("CCL_DINGO02", kDingoShakeMs, false, 11);
    layer.SetScriptVar(kBusy, 1);
    for (int delay : {800, 900}) layer.PlaySoundByName("IDR_OGG_MARBLES_HITTING", delay);
    return true;
  }
  if (object == kTurkeyLeg) {
    layer.SetObjectState(kTurkeyLeg, 5);
    return true;
  }
  if (object == "CCL_CRATE" && held_item == kTurkeyLeg) {
    layer.SetObjectState(kTurkeyLeg, 10);
    layer.SetObjectState("CCL_CRATE", 8);
    layer.AnimateObject(kBait, 8, kFadeMs, true);
    return true;
  }
  return false;
}

void CCL_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event) {
  if (event.kind == "ANI_COMPLETE") {
    if (event.name == "CCL_ANI_TRICKMARBLE") {
      for (const char* end : {"CCL_MARBLEEND01", "CCL_MARBLEEND02", "CCL_MARBLEEND03", "CCL_MARBLEEND04"})
        layer.SetObjectState(end, 8);
      layer.PostCallback("CCL_START_JACKALHOWL", kHowlDelayMs);
    } else if (event.name == "CCL_ANI_DICEANI") {
      layer.SetObjectState("CCL_DICEROLLED", 8);
      layer.PostCallback("CCL_START_COYOTEHOWL", kHowlDelayMs);
    } else if (event.name == "CCL_ANI_PLAYCUE") {
      layer.PostCallback("CCL_START_DINGOHOWL", kHowlDelayMs);
    } else if (event.name == kBait) {
      CCL_CheckKiduCaught(layer);
    } else if (event.name == "CCL_ANI_PRESENTKIDU") {
      NextActivity(layer);
    }
    return;
  }
  if (event.kind == "CALLBACK") {
    for (const Howl& howl : kHowls) {
      if (event.name == howl.start) {
        layer.SetObjectState(howl.sitting, 9);
        layer.SetObjectState(howl.howling, 8);
        layer.PlaySoundByName(howl.sound);
        layer.PostCallback(howl.mimic, howl.mimic_after_ms);
        return;
      }
      if (event.name == howl.mimic) {
        layer.PlaySoundByName(howl.sound);
        layer.StartEmitter("CCL_PE_MOCKINGBIRDSONG");
        layer.SetObjectState(howl.sitting, 8);
        layer.SetObjectState(howl.howling, 9);
        layer.PostCallback(howl.end, howl.end_after_ms);
        return;
      }
      if (event.name == howl.end) {
        layer.StartConversation(howl.conversation, -1, true);
        return;
      }
    }
    if (event.name == "CCL_KIDU_EMERGE") {
      layer.SetObjectState("CCL_KIDUHIDING", 9);
      layer.SetObjectState(kKiduCurious, 0);
      CCL_CheckKiduCaught(layer);
    } else if (event.name == "SHUT_CRATE") {
      for (const char* open : {"CCL_CRATELID", "CCL_KIDUCRATE", kBait}) layer.SetObjectState(open, 9);
      layer.SetObjectState("CCL_CRATECLOSED", 8);
      layer.PlaySoundByName("IDR_OGG_WINDOW_OPEN_3");
      layer.PlayAnimation("CCL_ANI_PRESENTTEXT");
      layer.PlayAnimation("CCL_ANI_PRESENTKIDU", true);
      layer.PlaySoundByName("IDR_OGG_INGREDIENT_ACQUIRED");
    }
    return;
  }
  if (event.kind == "CONVERSATION_COMPLETE") {
    for (const Pair& pair : kPairs) {
      if (event.name != pair.conversation) continue;
      layer.SetStateAndAnimateObject(pair.first, 9, kFadeMs, false);
      layer.SetStateAndAnimateObject(pair.second, 9, kFadeMs, false);
      layer.SetScriptVar(pair.gone, 1);
      CCL_CheckPredatorsGone(layer);
      return;
    }
  }
}

void CCL_CheckPredatorsGone(CGameZandricLayer& layer) {
  layer.SetScriptVar(kBusy, 2);
  if (!AllVarsOne(layer, kGone)) return;
  layer.PostCallback("CCL_KIDU_EMERGE", kKiduEmergeMs);
  layer.SetObjectState("CCL_MOCKINGBIRD", 8);
}

void CCL_CheckKiduCaught(CGameZandricLayer& layer) {
  if (layer.GetObjectState(kBait) != 8 || layer.GetObjectState(kKiduCurious) != 0) return;
  layer.SetStateAndAnimateObject(kKiduCurious, 9, kFadeMs, false);
  layer.AnimateObject("CCL_KIDUCRATE", 8, kFadeMs, false);
  layer.PostCallback("SHUT_CRATE", kShutCrateMs);
}
