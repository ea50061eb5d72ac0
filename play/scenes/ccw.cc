// The Crescent Loft (scene 8). The lid comes off the honey pot and the honey
// goes on the lower half of the moon, which draws the moon sprite down onto
// it. While it sits there the upper half joins the lower; the moon turns
// dull, then full. The full moon goes up in the window and the wolves howl:
// the twelve howls are gathered one by one, each showing its wolf, with the
// ingredient panel counting down. After the last the wolves' ace can be
// taken, and the end of its presentation ends the adventure. One set of
// handlers serves every visit; the texts are the first visit's.
#include "play/scenes/ccw.h"

#include <array>

#include "play/layer/zandric_layer.h"
#include "play/scripts/script_helpers.h"

namespace {

constexpr std::array<const char*, 12> CCW_WolfHowls = {"CCW_WOLFHOWL01", "CCW_WOLFHOWL02", "CCW_WOLFHOWL03",
                                                       "CCW_WOLFHOWL04", "CCW_WOLFHOWL05", "CCW_WOLFHOWL06",
                                                       "CCW_WOLFHOWL07", "CCW_WOLFHOWL08", "CCW_WOLFHOWL09",
                                                       "CCW_WOLFHOWL10", "CCW_WOLFHOWL11", "CCW_WOLFHOWL12"};
constexpr std::array<const char*, 12> CCW_Wolves = {"CCW_WOLF01", "CCW_WOLF02", "CCW_WOLF03", "CCW_WOLF04",
                                                    "CCW_WOLF05", "CCW_WOLF06", "CCW_WOLF07", "CCW_WOLF08",
                                                    "CCW_WOLF09", "CCW_WOLF10", "CCW_WOLF11", "CCW_WOLF12"};

constexpr const char* kLidOn = "CCW_HONEYLIDON";
constexpr const char* kHoney = "CCW_HONEYLIDOFF";
constexpr const char* kPouring = "CCW_HONEYPOURING";
constexpr const char* kMoonTop = "CCW_MOONTOP";
constexpr const char* kMoonBottom = "CCW_MOONBOTTOM";
constexpr const char* kMoonDull = "CCW_MOONDULL";
constexpr const char* kFullMoon = "CCW_FULLMOON";
constexpr const char* kWindow = "CCW_WINDOW";
constexpr const char* kSpriteSitting = "CCW_SPRITESITTING";
constexpr const char* kAce = "CCW_ACE";
constexpr const char* kSpriteGlow = "PE_CCW_SPRITEGLOW";
constexpr const char* kHowlIngredient = "INGREDIENT_WOLF_HOWL";
// A howl that can be gathered is drawn and active.
constexpr int kHowling = 3;
constexpr int kAllHowls = static_cast<int>(CCW_WolfHowls.size());

constexpr int kPourSoundDelayMs = 300;
constexpr int kSpriteDelayMs = 1000;
constexpr int kPouringFadeMs = 500;
constexpr int kMoonGlowDelayMs = 150;
constexpr int kSpriteGlowFadeMs = 500;
constexpr int kHowlDelayMs = 1000;
constexpr int kAceConvoDelayMs = 1000;

// The ingredient panel: the howls still to gather, under the howl's name.
void ShowHowlsLeft(CGameZandricLayer& layer, int count) {
  layer.SetIngredientPanel(kHowlIngredient, layer.GetObjectDisplayName(CCW_WolfHowls[0]), count);
}

void CollectHowl(CGameZandricLayer& layer, size_t index) {
  layer.SetObjectState(CCW_WolfHowls[index], 9);
  layer.PlayFoundEffect(CCW_WolfHowls[index]);
  layer.SetObjectState(CCW_Wolves[index], 8);
  int left = 0;
  for (const char* howl : CCW_WolfHowls) left += layer.GetObjectState(howl) == kHowling ? 1 : 0;
  ShowHowlsLeft(layer, left);
  if (left != 0) return;
  PanelSlideUnlessProbing(layer, 0);
  layer.StartConversation("CCW1_CONVO_ACE", kAceConvoDelayMs, true);
}

void StartHowling(CGameZandricLayer& layer) {
  for (const char* wolf : CCW_Wolves) layer.SetObjectState(wolf, 9);
  for (const char* howl : CCW_WolfHowls) layer.SetObjectState(howl, kHowling);
  layer.PlaySoundByName("IDR_OGG_COYOTE");
  ShowHowlsLeft(layer, kAllHowls);
  PanelSlideUnlessProbing(layer, 1);
  HideGoalIfAdventure(layer);
}

}  // namespace

void CCW_SetUp(CGameZandricLayer& layer) {
  PanelSlideUnlessProbing(layer, 0);
  layer.StartConversation("CCW1_CONVO_INTRO", -1, false);
}

bool CCW_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int,
                       int) {
  const bool empty_handed = held_item.IsEmpty();
  if (object == kLidOn && empty_handed) {
    layer.SetObjectState(kLidOn, 9);
    layer.SetObjectState(kHoney, 5);
    return true;
  }
  if (object == kMoonTop && empty_handed) {
    layer.SetObjectState(kMoonTop, 5);
    return true;
  }
  if (object == kMoonBottom) {
    const bool sprite_sits = layer.GetObjectState(kSpriteSitting) == 8;
    if (held_item == kHoney) {
      layer.SetObjectState(kHoney, 10);
      layer.SetObjectState(kPouring, 8);
      layer.PlaySoundByName("IDR_OGG_THICK_POUR", kPourSoundDelayMs);
      layer.PostCallback("CCW_ATTRACT_SPRITE", kSpriteDelayMs);
      return true;
    }
    if (held_item == kMoonTop) {
      if (!sprite_sits) return false;
      layer.SetObjectState(kMoonTop, 10);
      layer.SetObjectState(kMoonDull, 8);
      layer.SetObjectState(kSpriteSitting, 9);
      layer.SetObjectState(kMoonBottom, 9);
      layer.PostCallback("CCW_STARTMOONGLOW", kMoonGlowDelayMs);
      return true;
    }
    if (sprite_sits) {
      // With a wrong item the sprite's own words stand: the layer's default
      // text would take their place at once.
      layer.ShowAdventureText(empty_handed ? "CCW1_MOONBOTTOM_GLOW" : "CCW1_MOONBOTTOM_INCORRECT");
      return true;
    }
  }
  if (object == kFullMoon && empty_handed) {
    layer.SetObjectState(kFullMoon, 5);
    layer.StopEmitter(kSpriteGlow, kSpriteGlowFadeMs);
    return true;
  }
  if (object == kWindow && held_item == kFullMoon) {
    layer.SetObjectState(kWindow, 8);
    layer.SetObjectState(kFullMoon, 10);
    layer.SetObjectState("CCW_MOONPLACED", 8);
    layer.StartEmitter("PE_CCW_MOONGLOW");
    layer.PostCallback("CCW_START_HOWL", kHowlDelayMs);
    return true;
  }
  if (object == kAce && empty_handed) {
    layer.PlayFoundEffect(kAce);
    layer.SetObjectState(kAce, 9);
    PlayPresentation(layer, "CCW_ANI_PRESENTTEXT1", "CCW_ANI_PRESENTCARD", true);
    return true;
  }
  const int howl = IndexOf(CCW_WolfHowls, object);
  if (howl >= 0 && empty_handed) {
    CollectHowl(layer, static_cast<size_t>(howl));
    return true;
  }
  return false;
}

void CCW_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event) {
  if (event.kind == "CALLBACK") {
    if (event.name == "CCW_ATTRACT_SPRITE") {
      layer.SetStateAndAnimateObject(kPouring, 9, kPouringFadeMs, false);
      layer.SetObjectState("CCW_SPRITEFLY", 9);
      layer.PlayAnimation("CCW_ANI_SPRITESITTING");
      layer.PlayAnimation("CCW_ANI_SPRITEFLY", true);
    } else if (event.name == "CCW_STARTMOONGLOW") {
      layer.SetObjectState(kFullMoon, 0);
      layer.SetObjectState(kMoonDull, 9);
    } else if (event.name == "CCW_START_HOWL") {
      StartHowling(layer);
    }
  } else if (event.kind == "ANI_COMPLETE") {
    if (event.name == "CCW_ANI_SPRITEFLY") {
      layer.SetObjectState(kSpriteSitting, 8);
      layer.StartEmitter(kSpriteGlow);
    } else if (event.name == "CCW_ANI_PRESENTCARD") {
      NextActivity(layer);
    }
  } else if (event.kind == "CONVERSATION_COMPLETE" && event.name == "CCW1_CONVO_ACE") {
    layer.SetObjectState(kAce, 0);
  }
}
