// Heathertop Hut. After the tinker's word he walks off; a click on his
// broken contraption opens its close-up. Ten broken pieces lie on the
// bench: each is picked up and clicked onto its place (the bent pipes 1
// and 3 fit either of their places); an empty place clicked with nothing
// held says a piece is missing. With all ten in place the burner and the
// candle light and the elixir can be taken; poured into the funnel it sets
// the contraption brewing, and when its lace is made the lace is taken and
// the adventure ends. A piece or the elixir let go where it does nothing
// flies back to where it lay. The same handlers serve every visit; the
// texts are the third visit's.
#include "play/scenes/hth.h"

#include "play/layer/zandric_layer.h"
#include "play/scripts/script_helpers.h"

namespace {

// Entry i of the places belongs to entry i of the pieces.
constexpr const char* HTH_Parts[] = {"HTHP_TUBE1", "HTHP_TUBE2",   "HTHP_PIPE1",   "HTHP_PIPE2",
                                     "HTHP_PIPE3", "HTHP_BEAKER1", "HTHP_BEAKER2", "HTHP_BEAKER3",
                                     "HTHP_SCOOP", "HTHP_FUNNEL"};
constexpr const char* HTH_BrokenParts[] = {"HTHP_TUBE1BROKEN",   "HTHP_TUBE2BROKEN",   "HTHP_PIPE1BROKEN",
                                           "HTHP_PIPE2BROKEN",   "HTHP_PIPE3BROKEN",   "HTHP_BEAKER1BROKEN",
                                           "HTHP_BEAKER2BROKEN", "HTHP_BEAKER3BROKEN", "HTHP_SCOOPBROKEN",
                                           "HTHP_FUNNELBROKEN"};
// The bent pipes 1 and 3 fit either place of theirs.
constexpr const char* kSwappablePlaces[] = {"HTHP_PIPE1", "HTHP_PIPE3"};
constexpr const char* kSwappablePieces[] = {"HTHP_PIPE1BROKEN", "HTHP_PIPE3BROKEN"};

constexpr const char* kElixir = "HTHP_SUGGESTIBLEELIXER";
constexpr const char* kLace = "HTHP_SUGGESTIBLELACE";
constexpr int kFadeMs = 500;
constexpr int kCandleFadeMs = 1000;

// Whether the held piece fits the clicked place.
bool Fits(const CSMString& place, const CSMString& held_item) {
  const int i = IndexOf(HTH_Parts, place);
  if (i >= 0 && held_item == HTH_BrokenParts[i]) return true;
  return IndexOf(kSwappablePlaces, place) >= 0 && IndexOf(kSwappablePieces, held_item) >= 0;
}

void PlacePiece(CGameZandricLayer& layer, const CSMString& place, const CSMString& piece) {
  layer.SetObjectState(piece, 10);
  layer.SetObjectState(place, 8);
  layer.PlaySoundByName("IDR_OGG_CHINK");
  if (!HTH_AllPartsPlaced(layer)) return;
  layer.RestartAnimation("HTHP_ANI_BURNER1", false);
  layer.AnimateObject("HTHP_CANDLEFLAME", 8, kCandleFadeMs, false);
  layer.SetObjectState(kElixir, 0);
  layer.StartEmitter("HTHP_PE_BURNER_GLOW");
  layer.StartEmitter("HTHP_PE_CANDLE_GLOW");
  layer.SetObjectState("HTHP_FUNNEL", 0);
  layer.PlaySoundByName("IDR_OGG_LIGHTMATCH");
}

void StartBrewing(CGameZandricLayer& layer) {
  layer.SetObjectState(kElixir, 10);
  layer.SetObjectState("HTHP_FUNNEL", 8);
  layer.PlayAnimation("HTHP_ANI_BOTTLE_TILT");
  layer.PlayAnimation("HTHP_ANI_ELIXIR_POUR");
  layer.RestartAnimation("HTHP_ANI_BEAKER1", false);
  layer.StartEmitter("HTHP_PE_STEAM1");
  layer.StartEmitter("HTHP_PE_DRIP1");
  layer.StartEmitter("HTHP_PE_DRIP2");
  layer.SetObjectState("HTHP_SCOOP", 9);
  layer.PlayAnimation("HTHP_ANI_SCOOP_ROTATE");
  layer.RestartAnimation("HTHP_ANI_BEAKER2", false);
  layer.StartEmitter("HTHP_PE_STEAM2");
  layer.StartEmitter("HTHP_PE_STEAM3");
  layer.RestartAnimation("HTHP_ANI_BEAKER3", false);
  layer.RestartAnimation("HTHP_ANI_POTION_DRIPS", false);
  layer.RestartAnimation("HTHP_ANI_MAKING_LACE", true);
  layer.PlaySoundByName("IDR_OGG_THICK_POUR", 1000);
  layer.PlaySoundByName("IDR_OGG_WATER_BOIL_1", 1500);
  layer.PlaySoundByName("IDR_OGG_BUBBLES2", 1800);
  layer.PlaySoundByName("IDR_OGG_WATER_DROPS", 2000);
  layer.PlaySoundByName("IDR_OGG_BUBBLES2", 7000);
  layer.PlaySoundByName("IDR_OGG_WATER_DROPS", 7000);
}

}  // namespace

bool HTH_AllPartsPlaced(CGameZandricLayer& layer) {
  return AllInState(layer, HTH_Parts, {8, 0});
}

void HTH_SetUp(CGameZandricLayer& layer) {
  layer.SetObjectState("HTH_HEEDLESSHEADSTANDING", 8);
  layer.SetObjectState("HTH_HEEDLESSBODYSTANDING", 8);
  layer.SetObjectState(kElixir, 0);
  for (const char* place : HTH_Parts) layer.SetObjectState(place, 1);
}

void HTH_Start(CGameZandricLayer& layer) { layer.StartConversation("HTH3_CONVO_INTRO", -1, true); }

bool HTH_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int, int) {
  if (object == "HTH_CONTRAPTIONBROKEN") {
    layer.SetObjectState("HTH_CONTRAPTIONBROKEN", 8);
    layer.StopEmitter("HTH_PE_MOUTHGLOW", kFadeMs);
    layer.PlayZoomAnimation("HTHP_ANI_ZOOM_IN", true, true, true);
    return true;
  }
  if (object == kElixir && held_item.IsEmpty() && HTH_AllPartsPlaced(layer)) {
    layer.SetObjectState(kElixir, 7);
    return true;
  }
  if (object == "HTHP_FUNNEL" && held_item == kElixir) {
    StartBrewing(layer);
    return true;
  }
  if (object == kLace) {
    layer.SetStateAndAnimateObject(kLace, 9, kFadeMs, false);
    NextActivity(layer);
    return true;
  }
  if (const int i = IndexOf(HTH_BrokenParts, object); i >= 0 && held_item.IsEmpty()) {
    layer.SetObjectState(HTH_BrokenParts[i], 7);
    layer.SetBarItemImage(HTH_BrokenParts[i], HTH_Parts[i], true);
    return true;
  }
  if (Fits(object, held_item)) {
    PlacePiece(layer, object, held_item);
    return true;
  }
  if (IndexOf(HTH_Parts, object) >= 0 && held_item.IsEmpty() && layer.GetObjectState(object) == 1) {
    layer.ShowAdventureText("HTHP_MISSING_PIECE");
    return true;
  }
  return false;
}

void HTH_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event) {
  if (event.kind == "ANI_COMPLETE") {
    if (event.name == "HTHP_ANI_ZOOM_IN") {
      ZoomUnlessProbing(layer, 1);
    } else if (event.name == "HTHP_ANI_MAKING_LACE" && layer.GetObjectState(kLace) == 9 &&
               layer.ActivityRunning) {
      // Once: should the animation run again, a lace taken is not offered
      // a second time.
      layer.SetObjectState(kLace, 0);
    }
  } else if (event.kind == "IN_SCENE_INV_RETURN") {
    layer.SetObjectState(event.name, 0);
  } else if (event.kind == "CONVERSATION_COMPLETE" && event.name == "HTH3_CONVO_INTRO") {
    layer.SetStateAndAnimateObject("HTH_HEEDLESSHEADSTANDING", 9, kFadeMs, false);
    layer.SetStateAndAnimateObject("HTH_HEEDLESSBODYSTANDING", 9, kFadeMs, false);
  }
}
