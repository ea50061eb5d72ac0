// Frog Rock Pond. Folly the clockmaker frog works at his glockenspiel clock
// and never sleeps. Sweet dreams on him put him to sleep and give his
// screwdriver. The screwdriver on the glockenspiel zooms into the clockwork,
// where it stays on the pointer while the four screws of the cover plate
// come out; then the clock opens on five levers. Pulled in the order 1, 3,
// 5, 2, 4 they stop the clockwork, light the green light and close the
// clock, which ends the adventure; any other order clunks and puts the
// levers back up a second after the fifth pull.
#include "play/scenes/frp.h"

#include <algorithm>
#include <iterator>

#include "play/layer/zandric_layer.h"
#include "play/scripts/script_helpers.h"

namespace {

// Carries the clock puzzle through a chain of delayed callbacks and animation ends. The potion
// posts FOLLY_SLEEP, whose sleeping picture is what lets the screwdriver start the zoom; the
// fourth screw posts OPEN_CLOCK, which brings up the levers; the fifth pull posts either
// CLOSE_CLOCK or RESET_ATTEMPT. An attempt lives in two places, the pulls in FRP_LeverOrder and
// their number in the FRP_LEVER_COUNT variable, so FRP_Start must clear both before play.
constexpr const char* kScrewdriver = "FRP_SCREWDRIVER";
constexpr const char* kLeverCount = "FRP_LEVER_COUNT";
constexpr int kLevers = 5;

constexpr const char* FRP_LeversUp[kLevers] = {"FRPP_LEVER1UP", "FRPP_LEVER2UP", "FRPP_LEVER3UP", "FRPP_LEVER4UP",
                                               "FRPP_LEVER5UP"};
constexpr const char* FRP_LeversDown[kLevers] = {"FRPP_LEVER1DOWN", "FRPP_LEVER2DOWN", "FRPP_LEVER3DOWN",
                                                 "FRPP_LEVER4DOWN", "FRPP_LEVER5DOWN"};
// Lever indices from zero in the order they must be pulled: {0, 2, 4, 1, 3} means levers 1, 3, 5,
// 2, 4.
constexpr int FRP_LeverSolution[kLevers] = {0, 2, 4, 1, 3};
// Walked together with FRP_GearPictures by one index when the clock stops, so both need the same
// length. The numbers in the names do not pair up: FRPP_ANI_GEAR5_ANI sits beside FRPP_GEAR6_ANI.
constexpr const char* FRP_GearAnimations[] = {"FRPP_ANI_GEAR5_ANI", "FRPP_ANI_GEAR4_ANI", "FRPP_ANI_GEAR2_ANI",
                                              "FRPP_ANI_GEAR1_ANI", "FRPP_ANI_GEAR02OL",  "FRPP_ANI_GEAR01OL"};
constexpr const char* FRP_GearPictures[] = {"FRPP_GEAR6_ANI", "FRPP_GEAR5_ANI", "FRPP_GEAR4_ANI",
                                            "FRPP_GEAR3_ANI", "FRPP_GEAR2_ANI", "FRPP_GEAR1_ANI"};
// Needs as many entries as FRP_DancerPictures, since a single index runs through both.
constexpr const char* FRP_DancerAnimations[] = {
    "FRPP_ANI_5DANCER1_ANI", "FRPP_ANI_6DANCER1_ANI", "FRPP_ANI_4DANCER1_ANI", "FRPP_ANI_4DANCER2_ANI",
    "FRPP_ANI_3DANCER1_ANI", "FRPP_ANI_3DANCER2_ANI", "FRPP_ANI_1DANCER2_ANI", "FRPP_ANI_1DANCER1_ANI",
    "FRPP_ANI_2DANCER2_ANI", "FRPP_ANI_2DANCER1_ANI"};
constexpr const char* FRP_DancerPictures[] = {"FRPP_5DANCER1_ANI", "FRPP_6DANCER1_ANI", "FRPP_4DANCER1_ANI",
                                              "FRPP_4DANCER2_ANI", "FRPP_3DANCER1_ANI", "FRPP_3DANCER2_ANI",
                                              "FRPP_1DANCER2_ANI", "FRPP_1DANCER1_ANI", "FRPP_2DANCER2_ANI",
                                              "FRPP_2DANCER1_ANI"};
constexpr const char* FRP_LightAnimations[] = {"FRPP_ANI_ARROW1", "FRPP_ANI_GREENLIGHT", "FRPP_ANI_REDLIGHT"};
// The clock at work in the parlour, and the still pictures it leaves.
constexpr const char* kClockAnimations[] = {"FRP_ANI_CLOCKANI3", "FRP_ANI_CLOCKANI2",  "FRP_ANI_CLOCKANI1",
                                            "FRP_ANI_CLOCKOL",   "FRP_ANI_WEIGHTANI2", "FRP_ANI_WEIGHTANI1"};
constexpr const char* kClockStills[] = {"FRP_CLOCKANI3", "FRP_CLOCKOL", "FRP_WEIGHTANI2", "FRP_WEIGHTANI1"};
constexpr const char* kScrews[] = {"FRPP_SCREW1", "FRPP_SCREW2", "FRPP_SCREW3", "FRPP_SCREW4"};
// Each name must be UNSCREWED_ followed by the screw's object name, because the click handler
// builds it that way; a mismatch would keep FRP_AllUnscrewed false.
constexpr const char* kScrewVariables[] = {"UNSCREWED_FRPP_SCREW1", "UNSCREWED_FRPP_SCREW2",
                                           "UNSCREWED_FRPP_SCREW3", "UNSCREWED_FRPP_SCREW4"};

constexpr int kSleepDelayMs = 1000;
constexpr int kScrewFadeMs = 500;
// Longer than the 500 ms screw fade, so the last screw is gone before the clock opens.
constexpr int kOpenDelayMs = 750;
constexpr int kClunkDelayMs = 250;
constexpr int kResetDelayMs = 1000;
constexpr int kCloseDelayMs = 2000;

// The lever pulled first, second and so on in this attempt; -1 where none.
// Not part of the interrupted-scene save: a restored adventure starts again.
int FRP_LeverOrder[kLevers] = {-1, -1, -1, -1, -1};

void PlayAll(CGameZandricLayer& layer, std::span<const char* const> animations) {
  for (const char* animation : animations) layer.PlayAnimation(animation);
}

void StopAll(CGameZandricLayer& layer, std::span<const char* const> animations) {
  for (const char* animation : animations) layer.StopAnimation(animation);
}

// Records the pull in the next free slot and judges the attempt only at the fifth, so a wrong
// start is not given away earlier. Pulls of levers 1, 3, 5, 2, 4 fill the slots with 0, 2, 4, 1, 3
// and match the solution.
void PullLever(CGameZandricLayer& layer, int lever) {
  layer.SetObjectState(FRP_LeversUp[lever], 9);
  layer.SetObjectState(FRP_LeversDown[lever], 8);
  const int n = layer.GetScriptVar(kLeverCount);
  // A hidden lever cannot be pulled twice, so at most five pulls count.
  if (n < 0 || n >= kLevers) return;
  // Working on a copy lets a probe of the fifth pull still be judged as right or wrong, although
  // it never writes to the shared order.
  int order[kLevers];
  std::copy(std::begin(FRP_LeverOrder), std::end(FRP_LeverOrder), order);
  order[n] = lever;
  // A probe leaves the attempt as it was.
  if (!layer.ProbeMode) std::copy(std::begin(order), std::end(order), FRP_LeverOrder);
  layer.SetScriptVar(kLeverCount, n + 1);
  layer.PlaySoundByName("IDR_OGG_STICKS_HITTING2");
  if (n + 1 != kLevers) return;
  if (std::equal(std::begin(order), std::end(order), std::begin(FRP_LeverSolution))) {
    for (size_t k = 0; k < std::size(FRP_GearAnimations); ++k) {
      layer.StopAnimation(FRP_GearAnimations[k]);
      layer.SetObjectState(FRP_GearPictures[k], 8);
    }
    for (size_t k = 0; k < std::size(FRP_DancerAnimations); ++k) {
      layer.StopAnimation(FRP_DancerAnimations[k]);
      layer.SetObjectState(FRP_DancerPictures[k], 8);
    }
    // The running lights have no paired pictures; the arrow and the green light are set by hand,
    // and the red light is simply stopped.
    StopAll(layer, FRP_LightAnimations);
    layer.SetObjectState("FRPP_ARROW1", 8);
    layer.SetObjectState("FRPP_GREENLIGHT", 8);
    layer.PlaySoundByName("IDR_OGG_MAGICAL_BLOOM");
    layer.PostCallback("CLOSE_CLOCK", kCloseDelayMs);
  } else {
    layer.PlaySoundByName("IDR_OGG_CLUNKCHUNK", kClunkDelayMs);
    // All five levers are down by now, so no further pull can come in before the callback raises
    // them.
    layer.PostCallback("RESET_ATTEMPT", kResetDelayMs);
  }
}

}  // namespace

void FRP_SetUp(CGameZandricLayer& layer) {
  layer.StartConversation("FRP1_CONVO_1", -1, false);
  VisitObjectsVisibleUnlessProbing(layer, false);
  PlayAll(layer, kClockAnimations);
}

void FRP_Start(CGameZandricLayer& layer) {
  // The levers stay hidden here, as the cover plate is still on; OPEN_CLOCK shows them for the
  // first time.
  FRP_ResetLevers(layer, false);
  layer.PlaySoundByName("IDR_OGG_TICKING_CLOCK");
}

// Order and count are cleared together, because the count says which slot the next pull fills. A
// probe keeps the recorded order, which is a plain variable outside the layer.
void FRP_ResetLevers(CGameZandricLayer& layer, bool show) {
  if (!layer.ProbeMode) std::fill(std::begin(FRP_LeverOrder), std::end(FRP_LeverOrder), -1);
  layer.SetScriptVar(kLeverCount, 0);
  if (!show) return;
  for (int i = 0; i < kLevers; ++i) {
    layer.SetObjectState(FRP_LeversUp[i], 0);
    layer.SetObjectState(FRP_LeversDown[i], 9);
  }
}

bool FRP_AllUnscrewed(CGameZandricLayer& layer) { return AllVarsOne(layer, kScrewVariables); }

bool FRP_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int, int) {
  const bool screwdriver = held_item == kScrewdriver;
  // Folly's sleeping picture reaches 8 only when FOLLY_SLEEP arrives, so the screwdriver does
  // nothing on the clock during the second after the potion.
  if (object == "FRP_GLOCKENSPIEL" && screwdriver && layer.GetObjectState("FRP_FOLLYSLEEPING") == 8) {
    // Keeps the screwdriver on the pointer through the zoom, ready for the screws.
    if (!layer.ProbeMode) layer.KeepHeldItem(true);
    layer.PlayZoomAnimation("FRPP_ANI_ZOOM_IN", true, true, true);
    // The parlour clock's animations give way to still pictures. The two lists differ in length,
    // six against four, and are therefore walked separately.
    StopAll(layer, kClockAnimations);
    for (const char* still : kClockStills) layer.SetObjectState(still, 8);
    return true;
  }
  if (IndexOf(kScrews, object) >= 0 && screwdriver) {
    if (!layer.ProbeMode) layer.KeepHeldItem(true);
    layer.SetStateAndAnimateObject(object, 9, kScrewFadeMs, false);
    CSMString unscrewed("UNSCREWED_");
    unscrewed += object;
    // Set before the test below, so the fourth screw counts itself.
    layer.SetScriptVar(unscrewed, 1);
    layer.PlaySoundByName("IDR_OGG_MAGIC_SIZZLE");
    if (FRP_AllUnscrewed(layer)) {
      layer.SetObjectState(kScrewdriver, 10);
      // Releases the hold begun at the glockenspiel. The levers answer only to empty hands, so the
      // screwdriver has to go before they can be pulled.
      if (!layer.ProbeMode) layer.KeepHeldItem(false);
      layer.PostCallback("OPEN_CLOCK", kOpenDelayMs);
    }
    return true;
  }
  // Only raised levers are looked up; one that is already down is not in this table and falls
  // through to false.
  if (const int lever = IndexOf(FRP_LeversUp, object); lever >= 0 && held_item.IsEmpty()) {
    PullLever(layer, lever);
    return true;
  }
  return false;
}

bool FRP_OnPotionUsed(CGameZandricLayer& layer, const CSMString& potion, const CSMString& target, int x, int y) {
  // A use that CheckPotionTarget turns down still counts as handled, so this function returns true
  // on every path.
  if (!layer.CheckPotionTarget("POTION_SWEET_DREAMS", "FRP_FOLLYWORKING", potion, target, x, y)) return true;
  layer.PlaySoundByName("IDR_OGG_MAGIC");
  // The screwdriver is given at once, while Folly's pictures change a second later in FOLLY_SLEEP.
  layer.SetObjectState(kScrewdriver, 5);
  layer.SetObjectState("FRP_SWEETDREAMS", 8);
  layer.PostCallback("FOLLY_SLEEP", kSleepDelayMs);
  return true;
}

void FRP_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event) {
  if (event.kind == "ANI_COMPLETE") {
    if (event.name != "FRPP_ANI_ZOOM_IN") return;
    ZoomUnlessProbing(layer, 1);
    // The dancers start only now that the zoom has ended; all ten run until OPEN_CLOCK stops two
    // of them.
    PlayAll(layer, FRP_DancerAnimations);
    layer.PlaySoundByName("IDR_OGG_GEARSTURN");
    layer.PlaySoundByName("IDR_OGG_GEARS");
    return;
  }
  if (event.kind == "DROPPED_ITEM") {
    // Letting go of the screwdriver inside the clockwork brings up a text instead of passing
    // silently.
    if (event.name == kScrewdriver && layer.ActiveZoom == 1) layer.ShowAdventureText("FRP_UNSCREW");
    return;
  }
  if (event.kind != "CALLBACK") return;
  if (event.name == "FOLLY_SLEEP") {
    layer.SetObjectState("FRP_SWEETDREAMS", 9);
    layer.SetObjectState("FRP_FOLLYWORKING", 9);
    layer.SetObjectState("FRP_FOLLYSLEEPING", 8);
  } else if (event.name == "OPEN_CLOCK") {
    layer.SetObjectState("FRPP_INSIDE", 8);
    layer.SetObjectState("FRPP_GEAR3_ANI", 8);
    layer.SetObjectState("FRPP_GEAR6_ANI", 8);
    // These two dancers stop as the clock opens; the other eight keep moving until the right lever
    // order stops them.
    layer.StopAnimation("FRPP_ANI_5DANCER1_ANI");
    layer.StopAnimation("FRPP_ANI_6DANCER1_ANI");
    PlayAll(layer, FRP_GearAnimations);
    PlayAll(layer, FRP_LightAnimations);
    for (const char* lever : FRP_LeversUp) layer.SetObjectState(lever, 0);
    layer.PlaySoundByName("IDR_OGG_GATE_CLOSING");
  } else if (event.name == "RESET_ATTEMPT") {
    // Passing true raises the levers again, as the clock is open and the player can try at once.
    FRP_ResetLevers(layer, true);
  } else if (event.name == "CLOSE_CLOCK") {
    // Takes back the three pictures that OPEN_CLOCK put up first, then shows the two dancers
    // stopped there as stills.
    layer.SetObjectState("FRPP_INSIDE", 9);
    layer.SetObjectState("FRPP_GEAR3_ANI", 9);
    layer.SetObjectState("FRPP_GEAR6_ANI", 9);
    layer.SetObjectState("FRPP_5DANCER", 8);
    layer.SetObjectState("FRPP_6DANCER", 8);
    NextActivity(layer);
    layer.PlaySoundByName("IDR_OGG_GATE_CLOSING");
  }
}
