// The Frog and Firkin (scene 2). Third visit: after the innkeeper's words
// the player drinks the shrink potion; a puff of smoke, and the view dives
// into the close-up under the table. There giddy greed releases a sprite,
// the seven frogs turn to gape at it, a thwack piles them up in the corner
// and the visit moves on to gathering their toadstools. The visit's third
// activity only tidies up and ends it. Fourth visit: the set-up builds the
// Rosy Cup's first visit, and the rose-coloured glasses, used anywhere,
// carry the player there at once.
#include "play/scenes/bfi.h"

#include <array>

#include "gamedata/players/user_data.h"
#include "play/layer/zandric_layer.h"
#include "play/scripts/script_helpers.h"

namespace {

constexpr std::array<const char*, 7> kFrogsStart = {
    "BFIP_FROGSTART01", "BFIP_FROGSTART02", "BFIP_FROGSTART03", "BFIP_FROGSTART04",
    "BFIP_FROGSTART05", "BFIP_FROGSTART06", "BFIP_FROGSTART07"};
constexpr std::array<const char*, 7> kFrogsLook = {"BFIP_FROGLOOK01", "BFIP_FROGLOOK02", "BFIP_FROGLOOK03",
                                                   "BFIP_FROGLOOK04", "BFIP_FROGLOOK05", "BFIP_FROGLOOK06",
                                                   "BFIP_FROGLOOK07"};

constexpr const char* kZoomStarted = "BFI3_ZOOM_STARTED";
constexpr const char* kSpriteReleased = "BFI3_SPRITE_RELEASED";
constexpr const char* kGiddyGlitter = "PE_BFIP_GIDDYGREEDY";
constexpr int32_t kShrinkPotion = 1;
// The activity of the third visit that only closes it.
constexpr int32_t kClosingActivity = 2;
constexpr int32_t kRosyCup = 21;
constexpr int kCloseUp = 1;

// The smoke comes a while after the gulp, the dive a while after that.
constexpr int kPoofDelayMs = 750;
constexpr int kZoomDelayMs = 1500;
constexpr int kFrogsConvoDelayMs = 1500;
constexpr int kFrogsLookDelayMs = 500;
constexpr int kPileDelayMs = 2000;
constexpr int kNextActivityDelayMs = 2000;
constexpr int kGlitterFadeMs = 1000;
// The glasses' petals swirl over the middle of the screen.
constexpr int kScreenCentreX = 512;
constexpr int kScreenCentreY = 384;

}  // namespace

void BFI3_SetUp(CGameZandricLayer& layer) {
  PanelSlideUnlessProbing(layer, 0);
  if (CurrentActivityIndex == kClosingActivity) {
    layer.StopEmitter(kGiddyGlitter, kGlitterFadeMs);
    VisitObjectsVisibleUnlessProbing(layer, false);
    NextActivity(layer);
    return;
  }
  layer.SetObjectState("BFI_UNDERTABLE", 0);
  layer.StartConversation("BFI3_CONVO_1", -1, false);
}

bool BFI3_OnPotionUsed(CGameZandricLayer& layer, const CSMString& potion, const CSMString& target, int, int) {
  if (layer.GetScriptVar(kZoomStarted) != 1) {
    if (potion != "POTION_SHRINK_SHRANK_SHRUNK" || !target.IsEmpty()) return false;
    layer.SetScriptVar(kZoomStarted, 1);
    layer.PostCallback("BFI3_SHRINKPOOF", kPoofDelayMs);
    layer.PostCallback("START_ZOOM_IN", kZoomDelayMs);
    layer.PlaySoundByName("IDR_OGG_POTION_SHRINK_SHRANK_SHRUNK");
    layer.OnGameCommand(GameCommand{"REMOVE_POTION_FROM_INVENTORY", CSMString(), kShrinkPotion, 0});
    return true;
  }
  if (layer.GetScriptVar(kSpriteReleased) == 1 || potion != "POTION_GIDDY_GREEDY") return false;
  layer.SetScriptVar(kSpriteReleased, 1);
  layer.PlayAnimation("BFIP_ANI_GIDDYGREEDY");
  layer.StartEmitter(kGiddyGlitter);
  layer.PostCallback("BFI3_FROGS_LOOK", kFrogsLookDelayMs);
  layer.PlaySoundByName("IDR_OGG_MAGIC");
  return true;
}

void BFI3_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event) {
  if (event.kind == "ANI_COMPLETE") {
    if (event.name != "BFIP_ANI_ZOOM_IN") return;
    layer.SetScriptVar(kZoomStarted, 1);
    ZoomUnlessProbing(layer, kCloseUp);
    layer.StartConversation("BFI3_CONVO_2", kFrogsConvoDelayMs, true);
    return;
  }
  if (event.kind != "CALLBACK") return;
  if (event.name == "BFI3_SHRINKPOOF") {
    layer.StartEmitter("PE_SHRINKPOOF");
  } else if (event.name == "START_ZOOM_IN") {
    layer.PlayZoomAnimation("BFIP_ANI_ZOOM_IN", true, true, true);
  } else if (event.name == "BFI3_FROGS_LOOK") {
    for (size_t i = 0; i < kFrogsStart.size(); ++i) {
      layer.SetObjectState(kFrogsStart[i], 9);
      layer.SetObjectState(kFrogsLook[i], 8);
    }
    layer.PostCallback("BFI3_FROG_PILE", kPileDelayMs);
  } else if (event.name == "BFI3_FROG_PILE") {
    layer.PlaySoundByName("IDR_OGG_CLUNKCHUNK");
    layer.PlaySoundByName("IDR_OGG_GLOOP");
    layer.PlayAnimation("BFI3_ANI_THWACK");
    layer.StartEmitter("PE_BFIP_THWACK");
    layer.PostCallback("BFI3_MOVE_FROGS", 0);
  } else if (event.name == "BFI3_MOVE_FROGS") {
    for (const char* frog : kFrogsLook) layer.SetObjectState(frog, 9);
    layer.SetObjectState("BFIP_FROGPILE", 8);
    layer.PostCallback("BFI3_NEXT_ACTIVITY", kNextActivityDelayMs);
  } else if (event.name == "BFI3_NEXT_ACTIVITY") {
    NextActivity(layer);
  }
}

void BFI4_SetUp(CGameZandricLayer& layer) {
  layer.PrepareSceneTransition(kRosyCup, 0);
  layer.StartConversation("BFI4_CONVO_1", -1, false);
  layer.SetObjectState("BFI_WAITRESS", 0);
}

bool BFI4_OnPotionUsed(CGameZandricLayer& layer, const CSMString& potion, const CSMString&, int, int) {
  if (potion != "POTION_ROSE_COLORED_GLASSES") return false;
  layer.OnGameCommand(
      GameCommand{"DO_FAST_SCENE_TRANSITION", "PE_ROSE_COLORED_GLASSES", kScreenCentreX, kScreenCentreY});
  layer.PlaySoundByName("IDR_OGG_MAGIC");
  return true;
}
