// Foxkettle Hut. Three dragons guard twelve treasures. Twitterpated dragon
// on one of five ledges puts a lovestruck bunny there, and each dragon takes
// the bunny's ledge in its own way: some turn lovesick, the others keep
// watch, breathing smoke. The bunny can be picked up and set on another
// ledge; only on the fifth are all three lovesick, and the treasure hunt
// begins with the twelve treasures in the large panel. Six lie in the open,
// six behind three cracked walls that sticky fingers break open once the
// dragons look away. The twelfth treasure taken ends the adventure (and the
// story).
#include "play/scenes/fkh.h"

#include <iterator>

#include "gamedata/players/user_data.h"
#include "gamedata/scene/zandric_scene.h"
#include "play/layer/zandric_layer.h"
#include "play/panels/inventory_panels.h"
#include "play/scripts/script_helpers.h"
#include "runtime/resources/resource_manager.h"

namespace {

// Plays the scene from tables indexed by ledge position, 0 to 4, and then runs the treasure hunt.
// Clicks and potions pick a position and hand it to FKH_UpdateDragons, which clears what the last
// position showed before it sets the new one. Position 4 also sets the FKH_DRAGONS_DISTRACTED
// variable and starts the hunt; from then on sticky fingers work on the cracks, and
// FKH_OnScriptEvent releases a wall's treasures when its animation ends. FKH_CollectTreasure posts
// FKH_FINISHED once every treasure is in state 9, and that callback moves on to the next activity.
constexpr int kPositions = 5;
constexpr int kDragons = 3;
constexpr int kHuntPosition = 4;
constexpr const char* kDistracted = "FKH_DRAGONS_DISTRACTED";
constexpr int kTwitterpatedDragon = 13;
constexpr int kFinishDelayMs = 2000;

constexpr const char* FKH_Ledges[kPositions] = {"FKH_LEDGE01", "FKH_LEDGE02", "FKH_LEDGE03", "FKH_LEDGE04",
                                                "FKH_LEDGE05"};
// Ordered by ledge position, not by the number in the name: position 1 (FKH_LEDGE02) shows
// FKH_TWITTERPATED04. FKH_BunnyBreath follows the same order, so the two must change together.
constexpr const char* FKH_Twitterpated[kPositions] = {"FKH_TWITTERPATED01", "FKH_TWITTERPATED04",
                                                      "FKH_TWITTERPATED05", "FKH_TWITTERPATED03",
                                                      "FKH_TWITTERPATED02"};
constexpr const char* FKH_BunnyBreath[kPositions] = {"FKH_PE_BUNNYBREATH01", "FKH_PE_BUNNYBREATH04",
                                                     "FKH_PE_BUNNYBREATH05", "FKH_PE_BUNNYBREATH03",
                                                     "FKH_PE_BUNNYBREATH02"};
// One pose may serve several positions: the first dragon's FKH_01DRAGON01 stands for positions 2
// and 3 and is also its rest pose.
constexpr const char* FKH_DragonPoses[kDragons][kPositions] = {
    {"FKH_01DRAGON03", "FKH_01DRAGON02", "FKH_01DRAGON01", "FKH_01DRAGON01", "FKH_01DRAGONWIN"},
    {"FKH_02DRAGON01", "FKH_02DRAGON01", "FKH_02DRAGON02", "FKH_02DRAGON02", "FKH_02DRAGONWIN"},
    {"FKH_03DRAGON01", "FKH_03DRAGON01", "FKH_03DRAGON01", "FKH_03DRAGON02", "FKH_03DRAGONWIN"}};
constexpr const char* FKH_DragonRest[kDragons] = {"FKH_01DRAGON01", "FKH_02DRAGON01", "FKH_03DRAGON01"};
constexpr const char* FKH_Treasures[] = {"FKH_SPHINX",          "FKH_MERLINSMASK",     "FKH_BOOKOFENCHANTMENTS",
                                         "FKH_EMPERORROBES",    "FKH_COPPERHORSE",     "FKH_RUBYHELM",
                                         "FKH_SAPPHIRECHALICE", "FKH_SILVERHAMMER",    "FKH_CRYSTALPEGASUS",
                                         "FKH_DRAGONMACE",      "FKH_GARGOYLESHIELD",  "FKH_GOLDENCLAW"};
// The treasures of the cracked walls, shown but not yet to be taken.
constexpr const char* kWalledTreasures[] = {"FKH_SAPPHIRECHALICE", "FKH_SILVERHAMMER",   "FKH_CRYSTALPEGASUS",
                                            "FKH_DRAGONMACE",      "FKH_GARGOYLESHIELD", "FKH_RUBYHELM"};

// The names are written out in full because they follow no common numbering, so they cannot be
// built from the wall's index.
struct CrackedWall {
  const char* crack;
  const char* hole_shadow;
  const char* fingers_animation;
  const char* crack_animation;
};
constexpr CrackedWall kCrackedWalls[] = {
    {"FKH_CRACKS01", "FKH_HOLESHADOW01", "FKH_ANI_STICKFINGERS01", "FKH_ANI_CRACKS01"},
    {"FKH_CRACKS02", "FKH_HOLESHADOW02", "FKH_ANI_STICKYFINGERS02", "FKH_ANI_CRACKS02"},
    {"FKH_CRACKS03", "FKH_HOLESHADOW", "FKH_ANI_STICKYFINGERS03", "FKH_ANI_CRACKS03"}};

// The lovesick emitter of each dragon for each position (empty: none) and
// the dragons' breath: texts made once for the program's life.
const CSMString FKH_LovesickEmitters[kDragons][kPositions] = {
    {"FKH_PE_01LOVESICK03", "FKH_PE_01LOVESICK02", "", "", "FKH_PE_01LOVESICKWIN"},
    {"", "", "FKH_PE_02LOVESICK02", "FKH_PE_02LOVESICK02", "FKH_PE_02LOVESICKWIN"},
    {"", "", "", "FKH_PE_03LOVESICK02", "FKH_PE_03LOVESICKWIN"}};
const CSMString FKH_DragonBreath[kDragons] = {"FKH_PE_DRAGONBREATH01", "FKH_PE_DRAGONBREATH02",
                                              "FKH_PE_DRAGONBREATH03"};

// The twelve treasures' scene objects, in table order, as a find list.
FindList TreasureObjects(CGameZandricLayer& layer) {
  // Value-initialised, so slots beyond the last treasure stay empty if the find list is longer
  // than the table; the loop's second bound covers a shorter one.
  FindList objects{};
  for (size_t t = 0; t < std::size(FKH_Treasures) && t < objects.size(); ++t)
    objects[t] = layer.scene()->FindObject(CSMResourceManager::GetResourceId(FKH_Treasures[t]));
  return objects;
}

// Gives the row in kCrackedWalls, so FKH_CRACKS02 yields 1, or -1 when the name is no crack.
int CrackIndex(const CSMString& name) {
  for (size_t c = 0; c < std::size(kCrackedWalls); ++c) {
    if (name == kCrackedWalls[c].crack) return static_cast<int>(c);
  }
  return -1;
}

// True once FKH_UpdateDragons has been given position 4; no function here sets the variable back.
bool Distracted(CGameZandricLayer& layer) { return layer.GetScriptVar(kDistracted) == 1; }

}  // namespace

void FKH_SetUp(CGameZandricLayer& layer) {
  FKH_UpdateDragons(layer, -1);
  layer.StartConversation("FKH2_CONVO_1", -1, false);
  // The treasures are on view from the start, but stay at 8 until FKH_StartTreasureHunt raises the
  // open ones to 3.
  for (const char* treasure : FKH_Treasures) layer.SetObjectState(treasure, 8);
}

// Works in two passes, first everything off, then position p on. They cannot be merged, because
// positions share pictures: for p = 2, switching off position 3 afterwards would also hide
// FKH_01DRAGON01, the pose just shown.
void FKH_UpdateDragons(CGameZandricLayer& layer, int p) {
  for (int i = 0; i < kPositions; ++i) {
    // A bunny just picked up is in state 5 and must be spared, or this reset would take it out of
    // the player's hand.
    if (layer.GetObjectState(FKH_Twitterpated[i]) != 5) layer.SetObjectState(FKH_Twitterpated[i], 9);
    for (int d = 0; d < kDragons; ++d) layer.SetObjectState(FKH_DragonPoses[d][i], 9);
    layer.StopEmitter(FKH_BunnyBreath[i], 0);
  }
  // Any position outside 0 to 4 counts as no bunny on a ledge: the dragons rest, breathe smoke,
  // and no sound is played.
  if (p < 0 || p >= kPositions) {
    for (const char* rest : FKH_DragonRest) layer.SetObjectState(rest, 8);
    for (int d = 0; d < kDragons; ++d) {
      for (const CSMString& emitter : FKH_LovesickEmitters[d]) {
        if (!emitter.IsEmpty()) layer.StopEmitter(emitter, 0);
      }
      layer.StartEmitter(FKH_DragonBreath[d], 0, 0);
    }
    return;
  }
  layer.SetObjectState(FKH_Twitterpated[p], 0);
  layer.StartEmitter(FKH_BunnyBreath[p], 0, 0);
  for (int d = 0; d < kDragons; ++d) {
    layer.SetObjectState(FKH_DragonPoses[d][p], 8);
    for (int j = 0; j < kPositions; ++j) {
      // Stopping the other positions comes before starting this one, since an emitter can be
      // shared: FKH_PE_02LOVESICK02 serves positions 2 and 3, and a later stop for 3 would end the
      // one started for 2.
      if (j != p && !FKH_LovesickEmitters[d][j].IsEmpty()) layer.StopEmitter(FKH_LovesickEmitters[d][j], 0);
    }
    // A dragon shows either its lovesick emitter or its smoke, so a position without a lovesick
    // entry leaves it breathing smoke.
    if (!FKH_LovesickEmitters[d][p].IsEmpty()) {
      layer.StopEmitter(FKH_DragonBreath[d], 0);
      layer.StartEmitter(FKH_LovesickEmitters[d][p], 0, 0);
    } else {
      layer.StartEmitter(FKH_DragonBreath[d], 0, 0);
    }
  }
  if (p == kHuntPosition) {
    // This is the bunny of position 4, put at 0 a few lines above; the winning ledge replaces that
    // with 8.
    layer.SetObjectState("FKH_TWITTERPATED02", 8);
    layer.SetScriptVar(kDistracted, 1);
    for (const char* ledge : FKH_Ledges) layer.SetObjectState(ledge, 8);
    FKH_StartTreasureHunt(layer);
    layer.PlaySoundByName("IDR_OGG_MAGICAL_BLOOM");
  } else {
    layer.PlaySoundByName("IDR_OGG_MAGIC");
  }
}

void FKH_StartTreasureHunt(CGameZandricLayer& layer) {
  // A probe stops here, so it leaves the treasure states and the large panel alone.
  if (layer.ProbeMode) return;
  const FindList treasures = TreasureObjects(layer);
  for (const char* treasure : FKH_Treasures) layer.SetObjectState(treasure, 3);
  // Must follow the loop that sets all twelve to 3, as it takes six of them back to 8.
  // FKH_RUBYHELM goes 3, then 8, and returns to 3 only when FKH_ANI_CRACKS01 completes.
  for (const char* walled : kWalledTreasures) layer.SetObjectState(walled, 8);
  PanelSlideUnlessProbing(layer, 0);
  // The list is shown as a search shows it, then filled.
  if (layer.large_panel_ != nullptr) {
    layer.large_panel_->SetVisible(true);
    layer.large_panel_->SetFindList(treasures);
  }
  HideGoalIfAdventure(layer);
}

// Expects t to be a valid index into FKH_Treasures, 0 to 11; the click handler gets it from
// IndexOf and passes it on only when it is not negative.
void FKH_CollectTreasure(CGameZandricLayer& layer, int t, bool probing) {
  const FindList treasures = TreasureObjects(layer);
  layer.SetObjectState(FKH_Treasures[t], 9);
  layer.PlayFoundEffect(FKH_Treasures[t]);
  layer.PlaySoundByName("IDR_OGG_FOUND_OBJECT");
  if (!probing && layer.large_panel_ != nullptr) layer.large_panel_->UpdateFindList(treasures);
  // Tested after this treasure has gone to 9, so the twelfth one counts itself and posts the
  // finish.
  if (AllInState(layer, FKH_Treasures, 9)) layer.PostCallback("FKH_FINISHED", kFinishDelayMs);
}

bool FKH_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int, int) {
  const bool probing = layer.ProbeMode;
  if (IndexOf(FKH_Twitterpated, object) >= 0 && held_item.IsEmpty()) {
    // State 5 has to be set before the update, which hides every bunny not in that state.
    layer.SetObjectState(object, 5);
    FKH_UpdateDragons(layer, -1);
    return true;
  }
  const int ledge = IndexOf(FKH_Ledges, object);
  // A probe accepts only position 4, the ledge that starts the hunt, while a player may try all
  // five.
  if (ledge >= 0 && IndexOf(FKH_Twitterpated, held_item) >= 0 && (!probing || ledge == kHuntPosition)) {
    // Leaving state 5 first lets the update clear the held picture. The bunny may land as another
    // one: FKH_TWITTERPATED01 set on FKH_LEDGE04 reappears as FKH_TWITTERPATED03.
    layer.SetObjectState(held_item, 10);
    FKH_UpdateDragons(layer, ledge);
    return true;
  }
  if (const int t = IndexOf(FKH_Treasures, object); t >= 0 && held_item.IsEmpty()) {
    FKH_CollectTreasure(layer, t, probing);
    return true;
  }
  return false;
}

bool FKH_OnPotionUsed(CGameZandricLayer& layer, const CSMString& potion, const CSMString& target, int x, int y) {
  const bool probing = layer.ProbeMode;
  if (potion == "POTION_TWITTERPATED_DRAGON") {
    const int ledge = IndexOf(FKH_Ledges, target);
    if (ledge >= 0 && (!probing || ledge == kHuntPosition)) {
      FKH_UpdateDragons(layer, ledge);
      layer.PlaySoundByName("IDR_OGG_MAGIC");
      // Sent only when the potion has landed on an accepted ledge.
      layer.OnGameCommand(GameCommand{"REMOVE_POTION_FROM_INVENTORY", CSMString(), kTwitterpatedDragon, 0});
      return true;
    }
    if (Distracted(layer)) return false;
    FizzleWithText(layer, x, y, potion, "INCORRECT_POTION_TARGET");
    return true;
  }
  if (potion == "POTION_STICKY_FINGERS") {
    // Until the dragons are distracted the potion fizzles on whatever it is used on, cracks
    // included; afterwards a target that is no crack is left unhandled.
    if (!Distracted(layer)) {
      FizzleWithText(layer, x, y, potion, "FKH_STICKY_FINGERS");
      return true;
    }
    const int c = CrackIndex(target);
    if (c < 0) return false;
    const CrackedWall& wall = kCrackedWalls[c];
    layer.PlaySoundByName("IDR_OGG_STICKY_CRUMBLE");
    layer.SetObjectState(wall.crack, 9);
    layer.SetObjectState(wall.hole_shadow, 8);
    layer.PlayAnimation(wall.fingers_animation, false, false);
    // Only this animation asks to report its end, and that ANI_COMPLETE is what frees the
    // treasures behind the wall.
    layer.PlayAnimation(wall.crack_animation, true, false);
    return true;
  }
  return false;
}

void FKH_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event) {
  if (event.kind == "ANI_COMPLETE") {
    // Each wall frees its own share of kWalledTreasures, one, two and three in turn, which makes
    // up the six.
    if (event.name == "FKH_ANI_CRACKS01") {
      layer.SetObjectState("FKH_PLASTER01", 8);
      layer.SetObjectState("FKH_RUBYHELM", 3);
    } else if (event.name == "FKH_ANI_CRACKS02") {
      layer.SetObjectState("FKH_PLASTER02", 8);
      layer.SetObjectState("FKH_SAPPHIRECHALICE", 3);
      layer.SetObjectState("FKH_SILVERHAMMER", 3);
    } else if (event.name == "FKH_ANI_CRACKS03") {
      layer.SetObjectState("FKH_GARGOYLESHIELD", 3);
      layer.SetObjectState("FKH_CRYSTALPEGASUS", 3);
      layer.SetObjectState("FKH_DRAGONMACE", 3);
    }
    return;
  }
  if (event.kind == "CALLBACK" && event.name == "FKH_FINISHED") NextActivity(layer);
}
