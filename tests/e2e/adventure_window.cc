// One adventure in a real window: the game as it starts (the Linux
// services, the splash screens, this build's data set), except that after
// the splash a player of its own is placed on the adventure's visit and the
// play screen opens for it. ZANDRIC_ADVENTURE names the adventure (a
// scene's code; Troll Bridge's first visit when unset). The program watches
// the visit and prints, whenever the next thing to do changes, a line
// "step N X Y WHAT" (a click), "hover N X Y WHAT" (the pointer rests there:
// the shelf's tab) or "drag N X Y X2 Y2 WHAT" (a press dragged and let go:
// a potion from the shelf); a step that stays the same for two seconds is
// printed again under a new number, for a click that went astray. When the
// play screen closes it prints "closed ended=E saved=S" (the visit ended,
// and the player's file holds it done). Every press the play layer gets is
// printed as "press X Y found|missed". The script beside it does each step
// with xdotool.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "e2e/support/brambleby_window.h"
#include "gamedata/tables/potion_tables.h"
#include "gamedata/tables/scene_codes.h"
#include "support/adventure_hands.h"

CBaseApp TheApp;
CUserData CurrentUser;
CUserListData UserList;

namespace {

using e2e::Hands;
using e2e::Step;

constexpr int kLookEveryMs = 200;
constexpr int kRepeatAfterMs = 2000;

// ---- Each adventure's next thing to do, from what the scene shows ----------------------------

// Troll Bridge, the first visit: the key to the door, the carving to the troll.
bool TrollBridge(Hands& hands, Step& step) {
  return hands.Carry("TRB_KEY", "TRB_DOOR", step) ||
         hands.Carry("TRB_UNFINISHEDPROJECT", "TRB_ANGRYTROLL", step);
}

// Adalwyn Abbey, the second visit, a chain: the key opens the hut, the eggs
// go back to their nests, the fish food brings the fish, the net scoops
// them and the haul feeds the flamingo.
bool AdalwynDell(Hands& hands, Step& step) {
  if (hands.State("ADA_DOORLOCKED") != 9) return hands.Carry("ADA_KEY", "ADA_LOCK", step);
  if (hands.State("ADA_DOOROPEN") != 8) return false;
  for (const auto& [egg, nest] : {std::pair{"ADA_PINKEGG", "ADA_NESTPINK"}, std::pair{"ADA_GREENEGG", "ADA_NESTGREEN"},
                                  std::pair{"ADA_BLUEEGG", "ADA_NESTBLUE"}}) {
    if (hands.State(egg) != 10 && hands.Carry(egg, nest, step)) return true;
  }
  if (hands.State("ADA_FISHFOOD") != 10) return hands.Carry("ADA_FISHFOOD", "ADA_WATERMASK", step);
  if (hands.State("ADA_FISHINGNET") != 10)
    return hands.State("ADA_FISH02") == 0 && hands.Carry("ADA_FISHINGNET", "ADA_FISH02", step);
  return hands.Carry("ADA_FISHHAUL", "ADA_FLAMINGOFLUSTERED02", step);
}

// Swan Creek Lake, the fifth visit: the hatch of the risen submersible,
// the book behind it, and the card that comes.
bool SwanCreekHatch(Hands& hands, Step& step) {
  if (hands.State("SCL_HATCHCLOSED") == 0) return hands.Click("SCL_HATCHCLOSED", step);
  return hands.State("SCL_LITTLEGNOMEFACTS") == 0 && hands.Click("SCL_LITTLEGNOMEFACTS", step);
}

// Frog Rock Pond, the first visit: sweet dreams on Folly gives the
// screwdriver, which opens the glockenspiel's close-up and stays on the
// pointer for its four screws; the levers in the order 1, 3, 5, 2, 4 stop
// the clock.
bool FrogRockClock(Hands& hands, Step& step) {
  constexpr int32_t kSweetDreams = 5;
  if (hands.State("FRP_FOLLYSLEEPING") != 8) {
    if (hands.State("FRP_FOLLYWORKING") != 0 || hands.State("FRP_SWEETDREAMS") == 8) return false;
    return hands.PotionOn(kSweetDreams, "FRP_FOLLYWORKING", step);
  }
  if (hands.State("FRPP_INSIDE") != 8) {
    if (!hands.Holding("FRP_SCREWDRIVER")) return hands.Held() == -1 && hands.Take("FRP_SCREWDRIVER", step);
    if (hands.Zoom() != 1) return hands.Zoom() == -1 && hands.Click("FRP_GLOCKENSPIEL", step);
    for (const char* screw : {"FRPP_SCREW1", "FRPP_SCREW2", "FRPP_SCREW3", "FRPP_SCREW4"}) {
      if (hands.State(screw) != 9) return hands.ClickMiddle(screw, step);
    }
    return false;
  }
  for (const char* lever : {"FRPP_LEVER1UP", "FRPP_LEVER3UP", "FRPP_LEVER5UP", "FRPP_LEVER2UP", "FRPP_LEVER4UP"}) {
    if (hands.State(lever) == 0) return hands.Click(lever, step);
  }
  return false;
}

// Bramblethorn Gate, the second visit: the lucky bunny poured on the bare
// grass wakes the monk of lost things; his note unrolls the parchment,
// whose four pictures go back to their statues; then his note gives the
// lost kidu, for the bramble.
bool BrambleGateLostThings(Hands& hands, Step& step) {
  constexpr int32_t kLuckyBunny = 6;
  constexpr POINT kOnTheGrass{420, 520};
  if (hands.State("BTG_BUNNYDROP") != 8) return hands.PotionAt(kLuckyBunny, kOnTheGrass, "the grass", step);
  const std::pair<const char*, const char*> kGiven[] = {{"BTG_FLUTE", "BTG_FAWNSTART"},
                                                        {"BTG_DAMSEL", "BTG_KNIGHTSTART"},
                                                        {"BTG_SHIP", "BTG_CAPTAINSTART"},
                                                        {"BTG_WAND", "BTG_WIZARDSTART"}};
  bool all_given = true;
  bool any_received = false;
  for (const auto& [item, statue] : kGiven) {
    if (hands.Holding(item)) return hands.Click(statue, step);
    all_given = all_given && hands.State(item) == 10;
    any_received = any_received || hands.State(item) == 5 || hands.State(item) == 10;
  }
  if (hands.Holding("BTG_LOSTKIDU")) return hands.Click("BTG_BRAMBLEFACE", step);
  if (hands.Held() != -1) return false;
  for (const auto& [item, statue] : kGiven) {
    if (hands.Take(item, step)) return true;
  }
  if (!any_received && hands.State("BTG_PARCHMENT") == 0) return hands.Click("BTG_PARCHMENT", step);
  if (any_received && !all_given) return false;
  if (hands.Take("BTG_LOSTKIDU", step)) return true;
  const int kidu = hands.State("BTG_LOSTKIDU");
  return kidu != 5 && kidu != 10 && hands.State("BTG_MONKNOTE") == 0 && hands.Click("BTG_MONKNOTE", step);
}

struct Adventure {
  const char* code;
  int32_t visit;  // 0-based
  bool (*next)(Hands&, Step&);
  std::initializer_list<int32_t> potions;  // on the player's shelf
  const char* ingredient;  // the gathering's, for the potion in progress; or null
};

const Adventure kAdventures[] = {
    {"TRB", 0, &TrollBridge, {}, nullptr},
    {"ADA", 1, &AdalwynDell, {}, "INGREDIENT_MOCKINGBIRD_SONG"},
    {"SCL", 4, &SwanCreekHatch, {}, nullptr},
    {"FRP", 0, &FrogRockClock, {0, 5}, "INGREDIENT_GRAIN_OF_SAND"},
    {"BTG", 1, &BrambleGateLostThings, {0, 6}, nullptr},
};

const Adventure* TheAdventure() {
  const char* name = std::getenv("ZANDRIC_ADVENTURE");
  const std::string code = name != nullptr && *name != '\0' ? name : "TRB";
  for (const Adventure& adventure : kAdventures) {
    if (code == adventure.code) return &adventure;
  }
  return nullptr;
}

// A potion whose recipe asks for the ingredient: the one in progress.
int32_t PotionAskingFor(const char* ingredient) {
  const int32_t index = FindIngredientIndex(ingredient);
  for (int32_t potion = 0; potion < kPotionCount; ++potion) {
    if (IsRecipeIngredient(potion, index) && !IsSkippedIngredient(potion, index)) return potion;
  }
  return kNoPotion;
}

const Adventure* adventure = nullptr;
int32_t scene_index = -1;

// ---- The play screen that prints the steps ---------------------------------------------------

class AdventureWindowLayer : public CGameZandricLayer {
 public:
  using CGameZandricLayer::CGameZandricLayer;

  bool OnLButtonDown(uint32_t keys, int x, int y) override {
    const bool taken = CGameZandricLayer::OnLButtonDown(keys, x, y);
    std::printf("press %d %d %s\n", x, y, taken ? "found" : "missed");
    std::fflush(stdout);
    return taken;
  }

  // Every update of the game, also while a dialog is over the scene.
  bool Update(int game_time) override {
    // The wall clock: the layer's own stops while a dialog is over it.
    const int now = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now().time_since_epoch())
                                         .count());
    if (now - last_look_ >= kLookEveryMs) {
      last_look_ = now;
      Look(now);
    }
    return CGameZandricLayer::Update(game_time);
  }

 private:
  // What to do next, or nothing while the visit plays on by itself.
  bool Next(Step& step) {
    Hands hands(*this, *PlayScreen());
    bool waiting = false;
    if (hands.Common(step, waiting)) return true;
    return !waiting && adventure->next(hands, step);
  }
  void Look(int now) {
    Step step;
    if (!Next(step)) {
      last_what_.clear();
      return;
    }
    if (step.what == last_what_ && now - last_print_ < kRepeatAfterMs) return;
    last_what_ = step.what;
    last_print_ = now;
    ++steps_;
    switch (step.kind) {
      case Step::kClick:
        std::printf("step %d %d %d %s\n", steps_, step.at.x, step.at.y, step.what.c_str());
        break;
      case Step::kHover:
        std::printf("hover %d %d %d %s\n", steps_, step.at.x, step.at.y, step.what.c_str());
        break;
      case Step::kDrag:
        std::printf("drag %d %d %d %d %d %s\n", steps_, step.at.x, step.at.y, step.to.x, step.to.y,
                    step.what.c_str());
        break;
    }
    std::fflush(stdout);
  }

  int last_look_ = 0;
  int last_print_ = 0;
  int steps_ = 0;
  std::string last_what_;
};

class AdventureWindowScreen : public CGameZandricScreen {
 public:
  AdventureWindowScreen() : CGameZandricScreen(false) {}

  CGameZandricLayer* CreatePlayLayer() override {
    CSMString layer_file;
    CSMString scene_file;
    layer_file.Format("Data\\Adventures\\%s_Layer.xml", adventure->code);
    scene_file.Format("Data\\Adventures\\%s_Scene.xml", adventure->code);
    return new AdventureWindowLayer(layer_file, scene_file, scene_index);
  }
  void OnAppActivate(bool active) override {
    std::printf("active %d\n", active ? 1 : 0);
    std::fflush(stdout);
    CGameZandricScreen::OnAppActivate(active);
  }
  void OnClose() override {
    CUserData saved;
    const bool done = saved.Load(CurrentUser.PlayerId) &&
                      saved.Progress.Saved.CompletedVisits.count({scene_index, adventure->visit});
    std::printf("closed ended=%d saved=%d\n", no_save_ ? 1 : 0, done ? 1 : 0);
    std::fflush(stdout);
    CGameZandricScreen::OnClose();
  }
};

// After the splash: the player on the adventure's visit, with its potions
// on the shelf and the potion its gathering is for in progress.
CSMScreen* OpenTheAdventure() {
  e2e::StandOn(scene_index, adventure->visit);
  for (int32_t potion : adventure->potions) CurrentUser.Progress.Working.PotionAcquired[potion] = true;
  if (adventure->ingredient != nullptr)
    CurrentUser.Progress.Working.InProgressPotion = PotionAskingFor(adventure->ingredient);
  CurrentUser.Progress.Commit();
  return new AdventureWindowScreen();
}

}  // namespace

int main(int argc, char** argv) {
  adventure = TheAdventure();
  if (adventure == nullptr) {
    std::fprintf(stderr, "ZANDRIC_ADVENTURE names no adventure of this program\n");
    return 2;
  }
  scene_index = FindSceneIndex(adventure->code);
  return e2e::RunBramblebyWindow(argc, argv, &OpenTheAdventure);
}
