// Rosestone Manor. Right after the opening conversation the raven snatches
// the potion of hoi polloi from the shelf. The key opens the bird cage (its
// butterflies fly off), the stone dragon's jade eye goes into the open cage
// as a bait, the curious raven flies in, the cage shuts and the potion drops
// for the player to take back. A recipe card lies on the sundial; once the
// potion is back and the card taken, the gardener's last conversation ends
// the adventure, in whichever order the two came. The same handlers serve
// every visit; the conversations are the second visit's.
#include "play/scenes/rsm.h"

#include "play/layer/zandric_layer.h"
#include "play/scripts/script_helpers.h"

namespace {

constexpr const char* kRetrieved = "RSM_HOIPOLLOI_RETRIEVED";
constexpr const char* kCard = "RSM_POTIONCARD";
constexpr const char* kThief = "RSM_RAVENTHIEF";
constexpr const char* kCageOpen = "RSM_CAGEOPEN";
constexpr const char* kCageMask = "RSM_CAGEOPENMASK";
constexpr const char* kCageClosed = "RSM_CAGECLOSED";

constexpr const char* kButterflies[] = {"RSM_BUTTERFLY01", "RSM_BUTTERFLY02", "RSM_BUTTERFLY03",
                                        "RSM_BUTTERFLY04"};
constexpr const char* kButterflyFlights[] = {"RSM_ANI_BUTTERFLY01", "RSM_ANI_BUTTERFLY02",
                                             "RSM_ANI_BUTTERFLY03", "RSM_ANI_BUTTERFLY04"};

// The stolen potion, and the card on the sundial.
constexpr int32_t kHoiPolloi = 3;
constexpr int32_t kGiddyGreedyCard = 4;

constexpr int kFadeMs = 500;
constexpr int kSecondConversationDelayMs = 2000;
constexpr int kCuriousDelayMs = 1000;
constexpr int kIntoCageDelayMs = 2000;
constexpr int kPotionHitDelayMs = 500;
constexpr int kFogFadeMs = 1000;

void Command(CGameZandricLayer& layer, const char* name, int32_t value) {
  layer.OnGameCommand(GameCommand{name, CSMString(), value, 0});
}

}  // namespace

void RSM_SetUp(CGameZandricLayer& layer) {
  PanelSlideUnlessProbing(layer, 0);
  layer.SetObjectState(kThief, 9);
  layer.SetObjectState("RSM_RESTLESSBODY", 8);
  layer.StartConversation("RSM2_CONVO_1", -1, false);
}

bool RSM_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int, int) {
  const bool empty_handed = held_item.IsEmpty();
  if (object == "RSM_KEY" && empty_handed) {
    layer.SetObjectState("RSM_KEY", 5);
    return true;
  }
  if (object == kCageClosed) {
    if (held_item != "RSM_KEY") return false;
    layer.SetObjectState("RSM_KEY", 10);
    layer.SetStateAndAnimateObject(kCageClosed, 9, kFadeMs, false);
    layer.AnimateObject(kCageOpen, 0, kFadeMs, false);
    layer.SetObjectState(kCageMask, 1);
    layer.PlaySoundByName("IDR_OGG_KEYTURN");
    for (const char* butterfly : kButterflies) layer.SetObjectState(butterfly, 9);
    for (const char* flight : kButterflyFlights) layer.PlayAnimation(flight);
    return true;
  }
  if (object == "RSM_STATUE" && empty_handed) {
    layer.SetObjectState("RSM_JADEEYE", 5);
    layer.SetObjectState("RSM_STATUE", 8);
    layer.SetObjectState("RSM_EMPTYEYE", 8);
    return true;
  }
  if (object == kCageMask && held_item == "RSM_JADEEYE") {
    layer.SetObjectState("RSM_JADEEYE", 10);
    layer.PlaySoundByName("IDR_OGG_CHINK");
    layer.PostCallback("RAVEN_CURIOUS", kCuriousDelayMs);
    return true;
  }
  if (object == "RSM_HOIPOLLOI" && empty_handed) {
    layer.SetObjectState("RSM_HOIPOLLOI", 9);
    layer.PlayFoundEffect("RSM_HOIPOLLOI");
    Command(layer, "ADD_POTION_TO_INVENTORY", kHoiPolloi);
    layer.SetScriptVar(kRetrieved, 1);
    if (layer.GetObjectState(kCard) == 0) {
      layer.BlinkObject(kCard, -1, -1);
      layer.StartConversation("RSM2_CONVO_CARD", -1, true);
    } else {
      layer.StartConversation("RSM2_CONVO_3", -1, true);
    }
    return true;
  }
  if (object == kCard && empty_handed && layer.GetObjectState(kThief) == 9) {
    layer.SetObjectState(kCard, 9);
    GrantCard(layer, kGiddyGreedyCard);
    return true;
  }
  return false;
}

void RSM_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event) {
  if (event.kind == "CONVERSATION_COMPLETE") {
    if (event.name == "RSM2_CONVO_1") {
      layer.FlashScreen();
      layer.SetObjectState("RSM_RAVENPERCH", 9);
      layer.AnimateObject(kThief, 0, kFadeMs, false);
      Command(layer, "REMOVE_POTION_FROM_INVENTORY", kHoiPolloi);
      layer.PostCallback("FLASH_CROW_FACE", 0);
      layer.PlaySoundByName("IDR_OGG_CLUNKCHUNK");
      layer.PlaySoundByName("IDR_OGG_CROW");
      layer.StartConversation("RSM2_CONVO_2", kSecondConversationDelayMs, true);
    } else if (event.name == "RSM2_CONVO_CARD") {
      layer.StopBlink();
    } else if (event.name == "RSM2_CONVO_3") {
      NextActivity(layer);
    }
  } else if (event.kind == "CALLBACK") {
    if (event.name == "FLASH_CROW_FACE") {
      Command(layer, "FLASH_CROW_FACE", 0);
    } else if (event.name == "RAVEN_CURIOUS") {
      layer.SetStateAndAnimateObject(kThief, 9, kFadeMs, false);
      layer.AnimateObject("RSM_RAVENCURIOUS", 8, kFadeMs, false);
      layer.PlaySoundByName("IDR_OGG_CROW");
      layer.PlaySoundByName("IDR_OGG_FLAPPING");
      layer.PostCallback("RAVEN_INTO_CAGE", kIntoCageDelayMs);
    } else if (event.name == "RAVEN_INTO_CAGE") {
      layer.SetStateAndAnimateObject("RSM_RAVENCURIOUS", 9, kFadeMs, false);
      layer.AnimateObject("RSM_RAVENCAGED", 8, kFadeMs, false);
      layer.PlayObjectEffect(kCageOpen, kFadeMs, false, 11);
      layer.PlayAnimation("RSM_ANI_HOIPOLLOI_DROP", true, true);
      layer.PlayAnimation("RSM_ANI_HOIPOLLOI_OL", false, true);
      layer.PostCallback("HOI_POLLOI_HIT", kPotionHitDelayMs);
    } else if (event.name == "HOI_POLLOI_HIT") {
      layer.SetStateAndAnimateObject(kCageOpen, 9, kFadeMs, false);
      layer.SetObjectState(kCageMask, 9);
      layer.AnimateObject(kCageClosed, 8, kFadeMs, false);
      layer.StopEmitter("PE_FORGETDAZE", kFogFadeMs);
    } else if (event.name == "POTION_CARD_CLOSED" && layer.GetScriptVar(kRetrieved) == 1) {
      layer.StartConversation("RSM2_CONVO_3", -1, true);
    }
  } else if (event.kind == "ANI_COMPLETE" && event.name == "RSM_ANI_HOIPOLLOI_DROP") {
    layer.SetObjectState("RSM_HOIPOLLOI", 0);
  }
}
