// Round Oak Stream, third visit. Its first activity: the player drinks the
// shrinking potion (it is used on no object); a puff of sparkles follows,
// then the scene dims and the close-up of the meadow seen small opens.
// There the bright idea is clicked: its potion card is won and shown, and
// the potion in progress becomes the bright idea once the scene is left.
// Closing the card starts the frog's word, whose end ends the activity.
// The visit's third activity closes the close-up again and the scene
// brightens; the end of the zoom ends that activity too. The handlers tell
// the activities apart by the activity index.
#include "play/scenes/sro.h"

#include "gamedata/players/user_data.h"
#include "play/layer/zandric_layer.h"
#include "play/scripts/script_helpers.h"

namespace {

constexpr const char* kZoomStarted = "SRO3_ZOOM_STARTED";
constexpr const char* kBrightIdea = "SROP_BRIGHTIDEA";
constexpr const char* kDim = "SRO_DIMSCENE";
constexpr int32_t kBrightIdeaCard = 2;  // POTION_BRIGHT_IDEA

constexpr int kZoomOutDelayMs = 1000;
constexpr int kPuffDelayMs = 750;
constexpr int kZoomInDelayMs = 3000;
constexpr int kBrightIdeaFadeMs = 200;
constexpr POINT kPuffAt{512, 384};

void OnAnimationComplete(CGameZandricLayer& layer, const CSMString& name) {
  if (name == "SROP_ANI_ZOOM_IN") {
    layer.SetScriptVar(kZoomStarted, 1);
    ZoomUnlessProbing(layer, 1);
  } else if (name == kBrightIdea) {
    GrantCard(layer, kBrightIdeaCard);
    layer.OnGameCommand(GameCommand{"SET_IN_PROGRESS_POTION", "DELAYED", kBrightIdeaCard, 0});
  } else if (name == "SROP_ANI_ZOOM_OUT") {
    NextActivity(layer);
  } else if (name == "SRO3_FADEIN_DIMSCENE") {
    layer.SetObjectState(kDim, 8);
  } else if (name == "SRO3_FADEOUT_DIMSCENE") {
    layer.SetObjectState(kDim, 9);
  }
}

void OnCallback(CGameZandricLayer& layer, const CSMString& name) {
  if (name == "START_ZOOM_IN") {
    layer.PlayAnimation("SRO3_FADEIN_DIMSCENE", true);
    layer.PlayZoomAnimation("SROP_ANI_ZOOM_IN", true, true, true);
  } else if (name == "START_ZOOM_OUT") {
    ZoomUnlessProbing(layer, -1);
    layer.PlayAnimation("SRO3_FADEOUT_DIMSCENE", true);
    layer.PlayZoomAnimation("SROP_ANI_ZOOM_OUT", true, true, false);
  } else if (name == "SRO3_PE_SHRINKPOOF") {
    layer.SetAnimationPosition("PE_SHRINKPOOF", kPuffAt.x, kPuffAt.y);
    layer.StartEmitter("PE_SHRINKPOOF");
  } else if (name == "POTION_CARD_CLOSED") {
    layer.StartConversation("SRO3_CONVO_CARD2", -1, true);
  }
}

}  // namespace

void SRO3_SetUp(CGameZandricLayer& layer) {
  PanelSlideUnlessProbing(layer, 0);
  if (CurrentActivityIndex == 0) layer.StartConversation("SRO3_CONVO_1", -1, false);
}

void SRO3_Start(CGameZandricLayer& layer) {
  if (CurrentActivityIndex != 2) return;
  VisitObjectsVisibleUnlessProbing(layer, false);
  layer.PostCallback("START_ZOOM_OUT", kZoomOutDelayMs);
}

bool SRO3_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString&, int, int) {
  if (!(object == kBrightIdea)) return false;
  layer.SetStateAndAnimateObject(kBrightIdea, 9, kBrightIdeaFadeMs, true);
  return true;
}

bool SRO3_OnPotionUsed(CGameZandricLayer& layer, const CSMString& potion, const CSMString& target, int, int) {
  if (layer.GetScriptVar(kZoomStarted) == 1) return false;
  if (!(potion == "POTION_SHRINK_SHRANK_SHRUNK") || !target.IsEmpty()) return false;
  layer.PostCallback("SRO3_PE_SHRINKPOOF", kPuffDelayMs);
  layer.PostCallback("START_ZOOM_IN", kZoomInDelayMs);
  layer.PlaySoundByName("IDR_OGG_POTION_SHRINK_SHRANK_SHRUNK");
  return true;
}

void SRO3_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event) {
  if (event.kind == "ANI_COMPLETE") {
    OnAnimationComplete(layer, event.name);
  } else if (event.kind == "CALLBACK") {
    OnCallback(layer, event.name);
  } else if (event.kind == "CONVERSATION_COMPLETE" && event.name == "SRO3_CONVO_CARD2") {
    NextActivity(layer);
  }
}
