// The Lit Cave (scene 5), the hermit's home behind the dark cave. The
// puzzle keeps no variables: where it stands lies in the objects' states.
#include "play/scenes/bdl.h"

#include "play/layer/zandric_layer.h"
#include "play/scripts/script_helpers.h"

namespace {

// These numbers belong to the layer: other scene scripts pass the same ones bare, and a save keeps
// an adventure object's state as one byte, so they must not be renumbered here. The key, for
// example, goes to 0 when the rug is moved, to 5 when it is taken and to 10 once it is used.
constexpr int kActive = 0;
constexpr int kIntoBar = 5;
constexpr int kVisible = 8;
constexpr int kHidden = 9;
constexpr int kGone = 10;

// The swifts' nests, each with the adventure object that lights up with it.
struct NestPair {
  const char* nest;
  // BirdsFeed hides this one without a fade, while its nest fades out over 500 ms.
  const char* lit;
};
// BirdsFeed clears all 18 pairs. OpenDoor names the objects of pairs 01 and 08 again as plain
// strings, so a renamed nest has to change there too.
constexpr NestPair kNests[] = {
    {"BDL_SWIFTNEST01", "BDL_NEST01ADV"}, {"BDL_SWIFTNEST02", "BDL_NEST02ADV"},
    {"BDL_SWIFTNEST03", "BDL_NEST03ADV"}, {"BDL_SWIFTNEST04", "BDL_NEST04ADV"},
    {"BDL_SWIFTNEST05", "BDL_NEST05ADV"}, {"BDL_SWIFTNEST06", "BDL_NEST06ADV"},
    {"BDL_SWIFTNEST07", "BDL_NEST07ADV"}, {"BDL_SWIFTNEST08", "BDL_NEST08ADV"},
    {"BDL_SWIFTNEST09", "BDL_NEST09ADV"}, {"BDL_SWIFTNEST10", "BDL_NEST10ADV"},
    {"BDL_SWIFTNEST11", "BDL_NEST11ADV"}, {"BDL_SWIFTNEST12", "BDL_NEST12ADV"},
    {"BDL_SWIFTNEST13", "BDL_NEST13ADV"}, {"BDL_SWIFTNEST14", "BDL_NEST14ADV"},
    {"BDL_SWIFTNEST15", "BDL_NEST15ADV"}, {"BDL_SWIFTNEST16", "BDL_NEST16ADV"},
    {"BDL_SWIFTNEST17", "BDL_NEST17ADV"}, {"BDL_SWIFTNEST18", "BDL_NEST18ADV"},
};
constexpr const char* kFeederBirds[] = {
    "BDL_SWIFTFEEDER01", "BDL_SWIFTFEEDER02", "BDL_SWIFTFEEDER03", "BDL_SWIFTFEEDER04",
    "BDL_SWIFTFEEDER05", "BDL_SWIFTFEEDER06", "BDL_SWIFTFEEDER07", "BDL_SWIFTFEEDER08",
};

// The door opens: the stove's light falls on the rabbit, the feeder and the
// nearest nests, and the dog wakes two seconds later.
void OpenDoor(CGameZandricLayer& layer) {
  // The closed door fades out and the open one fades in over the same 250 ms, so one picture turns
  // into the other.
  layer.SetStateAndAnimateObject("BDL_DOORCLOSED", kHidden, 250, false);
  layer.AnimateObject("BDL_DOOROPEN", kVisible, 250, false);
  layer.PlayAnimation("BDL_ANI_STOVELIGHTRAYS");
  layer.PlaySoundByName("IDR_OGG_CHINK");
  layer.SetObjectState("BDL_RABBIT", kVisible);
  layer.AnimateObject("BDL_RABBITSHADOW", kVisible, 1000, false);
  for (const char* lit :
       {"BDL_BIRDFEADER", "BDL_NEST08ADV", "BDL_SWIFTNEST08", "BDL_NEST01ADV", "BDL_SWIFTNEST01"})
    layer.PlayObjectEffect(lit, 1000, false, 0);
  layer.ShowScenePatch(77, 340, 102, 388, 1000);
  layer.PlaySoundByName("IDR_OGG_MAGICAL_BLOOM", 500);
  // BDL2_OnScriptEvent matches this exact name. The callback hides the sleeping dog, and until
  // that has happened the rug refuses clicks, so without it the key could not be reached.
  layer.PostCallback("BDL_WAKE_DOG", 2000);
}

// Does only the first half of opening the bin. The lock, the lid and the scoop change when the
// animation's ANI_COMPLETE reaches BDL2_OnScriptEvent.
void UnlockBin(CGameZandricLayer& layer) {
  layer.PlaySoundByName("IDR_OGG_KEYTURN");
  layer.PlaySoundByName("IDR_OGG_DRAWER", 500);
  layer.SetObjectState("BDL_KEY", kGone);
  layer.SetObjectState("BDL_SEEDBIN", kVisible);
  layer.PlayAnimation("BDL_ANI_UNLOCK_BIN", true);
  layer.ShowScenePatch(547, 406, 589, 430, 1000);
}

// Starts the chain that ends the activity: once the animation completes, 1000 ms pass before
// BirdsFeed and 2000 ms more before NextActivity, 3000 ms in all.
void PourSeeds(CGameZandricLayer& layer) {
  layer.SetObjectState("BDL_SCOOPOFSEEDS", kGone);
  layer.SetObjectState("BDL_BIRDFEADER", kVisible);
  layer.PlayAnimation("BDL_ANI_POUR_SEEDS", true);
  layer.AnimateObject("BDL_BIRDSEED", kVisible, 1000, false);
}

void BirdsFeed(CGameZandricLayer& layer) {
  layer.PlaySoundByName("IDR_OGG_FLAPPING");
  for (const NestPair& pair : kNests) {
    layer.SetStateAndAnimateObject(pair.nest, kHidden, 500, false);
    layer.SetObjectState(pair.lit, kHidden);
  }
  for (const char* bird : kFeederBirds) layer.AnimateObject(bird, kVisible, 500, false);
  // The fades above take 500 ms, so the birds stay in full view at the feeder for about 1500 ms
  // before the activity ends.
  layer.PostCallback("BDL_START_NEXT_ACTIVITY", 2000);
}

}  // namespace

void BDL_SetUp(CGameZandricLayer& layer) {
  PanelSlideUnlessProbing(layer, 0);
}

void BDL1_Start(CGameZandricLayer& layer) {
  NextActivity(layer);
}

void BDL2_Start(CGameZandricLayer& layer) {
  layer.StartConversation("BDL2_CONVO_BIRDS", -1, true);
}

// True means the click was dealt with here; false leaves it to the layer. The steps follow one
// another through what each hands on: the moved rug activates the key, the held key opens the bin,
// and the feeder accepts only the filled scoop.
bool BDL2_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held, int, int) {
  const bool empty_handed = held.IsEmpty();
  if (object == "BDL_DOORCLOSED" && empty_handed) {
    OpenDoor(layer);
    return true;
  }
  if (object == "BDL_RUGFLAT" && empty_handed) {
    // The rug lies under the sleeping dog until it has walked off.
    if (layer.GetObjectState("BDL_DOGSLEEPING") != kHidden) return false;
    layer.SetObjectState("BDL_RUGFLAT", kHidden);
    layer.SetObjectState("BDL_RUGCURLED", kVisible);
    layer.SetObjectState("BDL_KEY", kActive);
    return true;
  }
  if (object == "BDL_KEY" && empty_handed) {
    layer.SetObjectState("BDL_KEY", kIntoBar);
    return true;
  }
  if (object == "BDL_BINLOCK" && held == "BDL_KEY") {
    UnlockBin(layer);
    return true;
  }
  if (object == "BDL_SEEDSCOOP" && empty_handed) {
    // Two objects stand for the scoop: the one in the bin is hidden, and the filled one goes into
    // the bar, to be held when the feeder is clicked.
    layer.SetObjectState("BDL_SEEDSCOOP", kHidden);
    layer.SetObjectState("BDL_SCOOPOFSEEDS", kIntoBar);
    return true;
  }
  if (object == "BDL_BIRDFEADER" && held == "BDL_SCOOPOFSEEDS") {
    PourSeeds(layer);
    return true;
  }
  return false;
}

void BDL2_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event) {
  if (event.kind == "ANI_COMPLETE") {
    if (event.name == "BDL_ANI_UNLOCK_BIN") {
      layer.SetStateAndAnimateObject("BDL_BINLOCK", kHidden, 500, false);
      layer.SetStateAndAnimateObject("BDL_LIDCLOSED", kHidden, 500, false);
      layer.AnimateObject("BDL_LIDOPEN", kVisible, 500, false);
      // The click handler does not look at the bin, so the scoop's own state is what ties it to
      // the opened lid.
      layer.SetObjectState("BDL_SEEDSCOOP", kActive);
    } else if (event.name == "BDL_ANI_POUR_SEEDS") {
      layer.PostCallback("BDL_BIRDS_FEED", 1000);
    }
    return;
  }
  if (event.kind != "CALLBACK") return;
  if (event.name == "BDL_WAKE_DOG") {
    // Sets the state that the rug's click tests. With the door opened at 0 ms this runs at 2000
    // ms, and the fade is over at about 2500 ms.
    layer.SetStateAndAnimateObject("BDL_DOGSLEEPING", kHidden, 500, false);
    layer.AnimateObject("BDL_DOGWALKING", kVisible, 500, false);
    layer.PlayObjectEffect("BDL_RABBIT", 500, false, 0);
    layer.PlaySoundByName("IDR_OGG_DOGBARK");
  } else if (event.name == "BDL_BIRDS_FEED") {
    BirdsFeed(layer);
  } else if (event.name == "BDL_START_NEXT_ACTIVITY") {
    NextActivity(layer);
  }
}
