// Troll Bridge. After the opening conversation the player takes the key from
// the grass, opens the little door in the bridge's pier with it, takes the
// unfinished carving that lies behind it and gives it back to the angry
// troll, who turns happy; his closing conversation ends the adventure. The
// hint about adventures follows the opening conversation, once in the
// player's life. The same handlers serve every visit; the conversations are
// those of the first.
#include "play/scenes/trb.h"

#include "play/hints/hint_once.h"
#include "play/layer/zandric_layer.h"
#include "play/scripts/script_helpers.h"

namespace {

constexpr int kKeyConversationDelayMs = 1000;
constexpr int kKeyLockGlowMs = 1250;
constexpr int kKeyTurnDelayMs = 750;
constexpr int kFadeMs = 500;
constexpr int kHintDelayMs = 750;

// Names compared whole: the handlers' triggers.
bool Is(const CSMString& name, const char* literal) { return name == literal; }

}  // namespace

void TRB_SetUp(CGameZandricLayer& layer) {
  PanelSlideUnlessProbing(layer, 0);
  layer.StartConversation("TRB1_CONVO_1", -1, false);
}

bool TRB_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int, int) {
  if (Is(object, "TRB_KEY") && held_item.IsEmpty()) {
    layer.SetObjectState("TRB_KEY", 5);
    layer.StartConversation("TRB1_CONVO_KEY", kKeyConversationDelayMs, true);
    return true;
  }
  if (Is(object, "TRB_DOOR") && Is(held_item, "TRB_KEY")) {
    layer.SetObjectState("TRB_KEY", 10);
    layer.PlayAnimation("TRB_ANI_UNLOCK", true, false);
    layer.PlayObjectEffect("TRB_KEYLOCKOL", kKeyLockGlowMs, false, 11);
    layer.PlaySoundByName("IDR_OGG_KEYTURN", kKeyTurnDelayMs);
    return true;
  }
  if (Is(object, "TRB_UNFINISHEDPROJECT") && held_item.IsEmpty()) {
    layer.SetObjectState("TRB_UNFINISHEDPROJECT", 5);
    return true;
  }
  if (Is(object, "TRB_ANGRYTROLL") && Is(held_item, "TRB_UNFINISHEDPROJECT")) {
    layer.SetObjectState("TRB_UNFINISHEDPROJECT", 10);
    layer.SetStateAndAnimateObject("TRB_ANGRYTROLL", 9, kFadeMs, true);
    layer.SetObjectState("TRB_HAPPYTROLL", 8);
    layer.PlayAnimation("TRB_ANI_OWLOL", false, true);
    return true;
  }
  return false;
}

void TRB_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event) {
  if (event.kind == "ANI_COMPLETE") {
    if (Is(event.name, "TRB_ANI_UNLOCK")) {
      layer.SetStateAndAnimateObject("TRB_DOOR", 9, kFadeMs, false);
      layer.SetObjectState("TRB_UNFINISHEDPROJECT", 0);
      layer.PlaySoundByName("IDR_OGG_WINDOW_OPEN_2", 0);
    } else if (Is(event.name, "TRB_ANGRYTROLL")) {
      layer.StartConversation("TRB1_CONVO_2", -1, true);
    }
  } else if (event.kind == "CONVERSATION_COMPLETE") {
    if (Is(event.name, "TRB1_CONVO_1")) {
      layer.PostCallback("HINT_ADVENTURE_FIRST", kHintDelayMs);
    } else if (Is(event.name, "TRB1_CONVO_2")) {
      NextActivity(layer);
    }
  } else if (event.kind == "CALLBACK" && Is(event.name, "HINT_ADVENTURE_FIRST")) {
    layer.OnGameCommand(GameCommand{"SHOW_HINT_DIALOG", "Data\\HintAdventureFirst.xml",
                                    static_cast<int>(hint_bits::kAdventureFirst), 0});
  }
}
