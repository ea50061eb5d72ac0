// A scene visit played by hand on its play screen, as the scene scripts'
// walk-throughs do it: conversations clicked through, objects clicked at
// their drawn pixels, items picked up from the bar and carried to other
// objects, potions dragged from the shelf (or drunk from it), and the
// states and pictures of the scene read on the way.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "gamedata/scene/scene_visits.h"
#include "gamedata/tables/scene_codes.h"
#include "lab/cards/potion_card_layer.h"
#include "lab/screen/lab_screen.h"
#include "lab/potion_inventory/potion_inventory_layer.h"
#include "play/bar/adventure_ui_layer.h"
#include "play/effects/effects_layer.h"
#include "play/stand_ins/next_screens.h"
#include "play_route.h"
#include "runtime/resources/resource_manager.h"

namespace game_test {

class SceneWalk {
 public:
  SceneWalk(GameDriver& game, CGameZandricScreen& screen) : game_(game), screen_(screen) {}

  static int32_t Id(const char* name) { return CSMResourceManager::GetResourceId(name); }
  CGameZandricLayer& Layer() { return *screen_.main_layer_; }
  int State(const char* object) { return Layer().GetObjectState(object); }
  GameDriver& game() { return game_; }
  void Picture(const std::string& name) { game_.SavePicture(name); }

  // Every line of the conversation that comes is clicked on.
  void TalkThrough() {
    CGameEffectsLayer& effects = *screen_.effects_;
    ASSERT_TRUE(game_.RunUntil([&] { return effects.IsShowingLine(); }, 5000)) << "no conversation came";
    for (int clicks = 0; effects.IsShowingLine(); ++clicks) {
      ASSERT_LT(clicks, 20) << "the conversation does not end";
      game_.RunFor(300);
      game_.Click(512, 300);
      game_.Frame();
    }
  }
  // The object reaches the state within the time.
  void WaitState(const char* object, int state, int max_ms = 8000) {
    ASSERT_TRUE(game_.RunUntil([&] { return State(object) == state; }, max_ms))
        << object << " stays in state " << State(object) << ", not " << state;
  }
  void ClickOn(const char* object) {
    const CGameBaseObject* found = Layer().scene()->FindObject(Id(object));
    ASSERT_NE(found, nullptr) << object;
    ASSERT_NO_FATAL_FAILURE(ClickObject(game_, Layer(), *found)) << object;
  }
  // The item that went into the bar, picked up from its slot once it has
  // landed there.
  void TakeFromBar(const char* item) {
    CGameAdventureUILayer& bar = *screen_.bar_;
    ASSERT_TRUE(game_.RunUntil(
        [&] {
          const InventorySlot* slot = bar.FindItemSlot(Id(item));
          return slot != nullptr && slot->shown;
        },
        4000))
        << item << " did not land in the bar";
    const InventorySlot* slot = bar.FindItemSlot(Id(item));
    const POINT origin = bar.GetScreenPosition();
    game_.Click((slot->bar_rect.left + slot->bar_rect.right) / 2 + origin.x,
                (slot->bar_rect.top + slot->bar_rect.bottom) / 2 + origin.y);
    game_.RunFor(400);
    ASSERT_EQ(bar.HeldItem(), Id(item));
  }
  // The item taken from the bar and clicked on the object.
  void Carry(const char* item, const char* object) {
    ASSERT_NO_FATAL_FAILURE(TakeFromBar(item));
    ASSERT_NO_FATAL_FAILURE(ClickOn(object));
  }
  // The potion dragged from its slot on the shelf onto a drawn pixel of
  // the object.
  void UsePotion(int32_t potion, const char* object) {
    const CGameBaseObject* target = Layer().scene()->FindObject(Id(object));
    ASSERT_NE(target, nullptr) << object;
    const std::optional<POINT> to = PointOn(Layer(), *target);
    ASSERT_TRUE(to.has_value()) << object << " takes no potion";
    ASSERT_NO_FATAL_FAILURE(UsePotionAt(potion, *to));
  }
  // The potion dragged from the shelf and dropped at the point.
  void UsePotionAt(int32_t potion, POINT to) {
    CPotionInventoryLayer& shelf = OpenShelf();
    const RECT& r = shelf.slots_[potion].rect;
    const POINT from{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    game_.MoveMouse(from.x, from.y);
    game_.MouseDown(from.x, from.y);
    ASSERT_NE(shelf.dragged(), nullptr) << "potion " << potion << " is not on the shelf";
    for (int step = 1; step <= 10; ++step) {
      game_.MoveMouse(from.x + (to.x - from.x) * step / 10, from.y + (to.y - from.y) * step / 10);
      game_.RunFor(30);
    }
    game_.MouseUp(to.x, to.y);
    game_.Frame();
  }
  // A click on the potion's slot of the open shelf: where the scene lets
  // it, the potion is drunk.
  void ClickPotion(int32_t potion) {
    CPotionInventoryLayer& shelf = OpenShelf();
    const RECT& r = shelf.slots_[potion].rect;
    game_.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    game_.Frame();
  }
  // Once the gathering has come: a picture of it, and a click on each of
  // its pieces that takes one.
  void Gather(const std::string& picture) {
    ASSERT_TRUE(game_.RunUntil(
        [&] { return CurrentUser.GetCurrentActivity()->GetKind() == kIngredientCollectionActivity; }, 5000));
    game_.RunFor(1200);
    if (!picture.empty()) Picture(picture);
    std::vector<CCollectionObject*> pieces;
    SceneObjectWalk objects;
    CXMLZandricScene& scene = *Layer().scene();
    for (CCollectionObject* piece = scene.FirstCollectionObject(objects); piece != nullptr;
         piece = scene.NextCollectionObject(objects)) {
      if (piece->IsClickable()) pieces.push_back(piece);
    }
    ASSERT_GE(pieces.size(), 3u);
    for (CCollectionObject* piece : pieces) {
      ASSERT_NO_FATAL_FAILURE(ClickObject(game_, Layer(), *piece))
          << "the piece at " << piece->rect_.left << ", " << piece->rect_.top;
      game_.RunFor(300);
    }
  }
  // The middle of the object's picture.
  POINT MiddleOf(const char* object) {
    const CGameBaseObject* found = Layer().scene()->FindObject(Id(object));
    EXPECT_NE(found, nullptr) << object;
    if (found == nullptr) return POINT{0, 0};
    return POINT{(found->rect_.left + found->rect_.right) / 2, (found->rect_.top + found->rect_.bottom) / 2};
  }
  // What the screen shows at the middle of the object's picture.
  uint32_t PixelOn(const char* object) {
    const POINT middle = MiddleOf(object);
    return game_.PixelAt(middle.x, middle.y);
  }

 private:
  // The shelf, slid out by the pointer on its tab.
  CPotionInventoryLayer& OpenShelf() {
    constexpr POINT kOnTab{59, 714};
    CPotionInventoryLayer& shelf = *screen_.potion_inventory_;
    EXPECT_TRUE(game_.RunUntil([&] { return shelf.IsVisible() && shelf.alpha_ == 255; }, 3000));
    game_.MoveMouse(kOnTab.x, kOnTab.y);
    EXPECT_TRUE(game_.RunUntil([&] { return shelf.IsOpen() && !shelf.IsSliding(); }, 3000));
    return shelf;
  }

  GameDriver& game_;
  CGameZandricScreen& screen_;
};

// One step of a walk-through.
enum class WalkDo {
  Talk,       // the conversation that comes is clicked through
  Click,      // a click at the object's drawn pixels, nothing held
  Carry,      // `held` is picked up from the bar and clicked on the object
  Potion,     // `potion` dragged from the shelf onto the object's pixels
  PotionAt,   // `potion` dropped on the middle of the object's picture
  Drink,      // a click on `potion`'s slot of the shelf
  Wait,       // the object reaches `state`
  Expect,     // the object is in `state` now
  Run,        // `ms` of game time pass
  Card,       // the potion card's screen comes; a click closes it
  Zoom,       // the close-up `state` (-1: none) comes to the front
  Gather,     // the gathering comes; each of its pieces is clicked
  InProgress, // the potion in progress is `potion` now
  Probe,      // the layer probes a click of the object with `held`, or
              // `potion` on it: it answers `acts` and changes no state
  Picture,    // a picture of the screen, named `object`
};

struct WalkStep {
  WalkDo what;
  const char* object = "";
  const char* held = "";
  int32_t potion = kNoPotion;
  int state = -1;  // Click, Carry, Potion: the object's state after, -1: any
  bool acts = true;
  int ms = 0;
};

// The adventure objects' states, by id.
inline std::map<int32_t, int> AdventureStates(CGameZandricLayer& layer) {
  std::map<int32_t, int> states;
  SceneObjectWalk objects;
  for (CAdventureObject* object = layer.scene()->FirstAdventureObject(objects); object != nullptr;
       object = layer.scene()->NextAdventureObject(objects)) {
    states[object->id_] = object->state_;
  }
  return states;
}

inline void PlayStep(SceneWalk& walk, const WalkStep& step) {
  SCOPED_TRACE(std::string("step on ") + step.object);
  switch (step.what) {
    case WalkDo::Talk:
      ASSERT_NO_FATAL_FAILURE(walk.TalkThrough());
      break;
    case WalkDo::Click:
      ASSERT_NO_FATAL_FAILURE(walk.ClickOn(step.object));
      break;
    case WalkDo::Carry:
      ASSERT_NO_FATAL_FAILURE(walk.Carry(step.held, step.object));
      break;
    case WalkDo::Potion:
      ASSERT_NO_FATAL_FAILURE(walk.UsePotion(step.potion, step.object));
      break;
    case WalkDo::PotionAt:
      ASSERT_NO_FATAL_FAILURE(walk.UsePotionAt(step.potion, walk.MiddleOf(step.object)));
      break;
    case WalkDo::Drink:
      ASSERT_NO_FATAL_FAILURE(walk.ClickPotion(step.potion));
      break;
    case WalkDo::Wait:
      ASSERT_NO_FATAL_FAILURE(walk.WaitState(step.object, step.state));
      return;
    case WalkDo::Expect:
      EXPECT_EQ(walk.State(step.object), step.state) << step.object;
      return;
    case WalkDo::Run:
      walk.game().RunFor(step.ms);
      return;
    case WalkDo::Card: {
      GameDriver& game = walk.game();
      CSMScreen* scene_screen = game.TopScreen();
      auto* card = game.WaitForScreen<CPotionCardScreen>(8000);
      ASSERT_NE(card, nullptr) << game.DescribeScreens();
      ASSERT_TRUE(game.RunUntil([&] { return card->card_->appeared_; }, 3000));
      walk.Picture(step.object);
      game.Click(512, 384);
      ASSERT_TRUE(game.RunUntil([&] { return game.TopScreen() == scene_screen; }, 3000)) << game.DescribeScreens();
      return;
    }
    case WalkDo::Zoom:
      ASSERT_TRUE(walk.game().RunUntil([&] { return walk.Layer().ActiveZoom == step.state; }, 8000))
          << "the close-up is " << walk.Layer().ActiveZoom << ", not " << step.state;
      return;
    case WalkDo::InProgress:
      EXPECT_EQ(CurrentUser.Progress.Working.InProgressPotion, step.potion);
      return;
    case WalkDo::Gather:
      ASSERT_NO_FATAL_FAILURE(walk.Gather(step.object));
      return;
    case WalkDo::Probe: {
      CGameZandricLayer& layer = walk.Layer();
      const std::map<int32_t, int> before = AdventureStates(layer);
      const int32_t object = step.object[0] != 0 ? SceneWalk::Id(step.object) : 0;
      const bool acts = step.potion != kNoPotion
                            ? layer.TestPotionOnObject(object, step.potion, 0, 0)
                            : layer.TestObjectClick(object, step.held[0] != 0 ? SceneWalk::Id(step.held) : 0, 0, 0);
      EXPECT_EQ(acts, step.acts) << "probe of " << step.object << " with " << step.held << step.potion;
      EXPECT_EQ(AdventureStates(layer), before) << "a probe changed a state";
      EXPECT_FALSE(layer.ProbeMode);
      return;
    }
    case WalkDo::Picture:
      walk.Picture(step.object);
      return;
  }
  if (step.state >= 0) {
    EXPECT_EQ(walk.State(step.object), step.state) << step.object;
  }
}

// A visit that is one gathering, with a picture of it.
inline std::vector<WalkStep> Gathering(const char* picture) { return {{WalkDo::Gather, picture}}; }

inline void PlaySteps(SceneWalk& walk, const std::vector<WalkStep>& steps) {
  for (const WalkStep& step : steps) ASSERT_NO_FATAL_FAILURE(PlayStep(walk, step));
}

// One visit of a scene and its walk-through: the potion in progress when it
// starts (-1: the one whose recipe asks for the visit's ingredient),
// what the player has afterwards, and where the story goes on.
struct SceneVisitRow {
  const char* scene;
  int32_t visit;  // 0-based
  std::vector<WalkStep> steps;
  const char* ingredient = nullptr;   // the visit's ingredient, if any
  int32_t card = kNoPotion;           // the potion card won, if any
  int32_t potion_before = -1;         // the potion in progress at the start
  int32_t potion_after = kNoPotion;   // the one afterwards (kNoPotion: unchanged)
  bool to_lab = false;                // the lab comes next, else the map
};

// A game on the data set with a player of its own, for a table of visits.
class SceneVisitTest : public ::testing::TestWithParam<SceneVisitRow> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    MakeCurrentPlayer("Ada");
  }
  FrontDoorGame game_;
};

inline std::string VisitRowName(const ::testing::TestParamInfo<SceneVisitRow>& info) {
  return std::string(info.param.scene) + std::to_string(info.param.visit + 1);
}

// The visit opened, its steps played, and its end checked: the next screen,
// and in the player's file the visit done with its rewards.
inline void PlayVisitToItsEnd(GameDriver& game, const SceneVisitRow& row, std::initializer_list<int32_t> potions) {
  for (int32_t potion : potions) CurrentUser.Progress.Working.PotionAcquired[potion] = true;
  const int32_t scene = FindSceneIndex(row.scene);
  const int32_t ingredient = row.ingredient != nullptr ? FindIngredientIndex(row.ingredient) : kNoIngredient;
  int32_t potion = row.potion_before;
  if (potion < 0 && row.ingredient == nullptr) potion = kNoPotion;
  if (potion < 0) {
    potion = PotionAskingFor(ingredient);
    ASSERT_NE(potion, kNoPotion) << row.ingredient;
  }
  CurrentUser.Progress.Working.InProgressPotion = potion;
  CurrentUser.Progress.Commit();
  bool cards[kPotionCount];
  std::copy(std::begin(CurrentUser.Progress.Saved.PotionCardAcquired),
            std::end(CurrentUser.Progress.Saved.PotionCardAcquired), cards);
  CGameZandricScreen* screen = OpenVisit(game, scene, row.visit);
  ASSERT_NE(screen, nullptr) << game.DescribeScreens();
  SceneWalk walk(game, *screen);
  ASSERT_NO_FATAL_FAILURE(PlaySteps(walk, row.steps));
  if (row.to_lab) {
    ASSERT_NE(game.WaitForScreen<CGameLabScreen>(), nullptr) << game.DescribeScreens();
  } else {
    ASSERT_NE(game.WaitForScreen<CMapScreen>(), nullptr) << game.DescribeScreens();
  }
  CUserData saved;
  ASSERT_TRUE(saved.Load(CurrentUser.PlayerId));
  const ProgressRecord& progress = saved.Progress.Saved;
  EXPECT_EQ(progress.CompletedVisits.count({scene, row.visit}), 1u);
  const int32_t after = row.potion_after != kNoPotion ? row.potion_after : potion;
  EXPECT_EQ(progress.InProgressPotion, after);
  if (row.ingredient != nullptr) {
    ASSERT_LT(after, kPotionCount);
    EXPECT_EQ(progress.CollectedIngredients[after].count(ingredient), 1u) << row.ingredient;
  }
  for (int32_t card = 0; card < kPotionCount; ++card) {
    EXPECT_EQ(progress.PotionCardAcquired[card], cards[card] || card == row.card) << "card " << card;
  }
}

}  // namespace game_test
