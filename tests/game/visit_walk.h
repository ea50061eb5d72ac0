// Walk-throughs written as tables of steps: the player's hands of
// scene_walk.h driven step by step (conversations, clicks, items carried
// from the bar, potions dragged or drunk, the potion card, a gathering,
// waits, probes, pictures), and a visit played to its end from such a
// table, with its rewards and its next screen (the map or the lab).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "lab/screen/lab_screen.h"
#include "scene_walk.h"

namespace game_test {

// The object reaches the state within the time.
inline void WaitState(Walk& walk, const char* object, int state, int max_ms = 8000) {
  ASSERT_TRUE(walk.WaitForState(object, state, max_ms))
      << object << " stays in state " << walk.State(object) << ", not " << state;
}
// The middle of the object's picture.
inline POINT MiddleOf(Walk& walk, const char* object) {
  const CGameBaseObject* found = walk.Layer().scene()->FindObject(Id(object));
  EXPECT_NE(found, nullptr) << object;
  if (found == nullptr) return POINT{0, 0};
  return POINT{(found->rect_.left + found->rect_.right) / 2, (found->rect_.top + found->rect_.bottom) / 2};
}
// Once the gathering has come: a picture of it, and a click on each of its
// pieces.
inline void Gather(Walk& walk, const std::string& picture) {
  ASSERT_TRUE(walk.game().RunUntil(
      [&] { return CurrentUser.GetCurrentActivity()->GetKind() == kIngredientCollectionActivity; }, 5000));
  walk.game().RunFor(1200);
  if (!picture.empty()) walk.Picture(picture);
  ASSERT_NO_FATAL_FAILURE(ClickEveryPiece(walk.game(), walk.Layer()));
}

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
  Card,       // the card of `potion` comes; a click closes it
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

inline void PlayStep(Walk& walk, const WalkStep& step) {
  SCOPED_TRACE(std::string("step on ") + step.object);
  switch (step.what) {
    case WalkDo::Talk:
      ASSERT_NO_FATAL_FAILURE(walk.TalkThrough());
      break;
    case WalkDo::Click:
      ASSERT_NO_FATAL_FAILURE(walk.ClickOn(step.object));
      break;
    case WalkDo::Carry:
      ASSERT_NO_FATAL_FAILURE(walk.TakeFromBar(step.held));
      ASSERT_NO_FATAL_FAILURE(walk.ClickOn(step.object));
      break;
    case WalkDo::Potion:
      ASSERT_NO_FATAL_FAILURE(walk.UsePotion(step.potion, step.object));
      break;
    case WalkDo::PotionAt:
      ASSERT_NO_FATAL_FAILURE(walk.UsePotionAt(step.potion, MiddleOf(walk, step.object)));
      break;
    case WalkDo::Drink:
      ASSERT_NO_FATAL_FAILURE(walk.ClickPotion(step.potion));
      break;
    case WalkDo::Wait:
      ASSERT_NO_FATAL_FAILURE(WaitState(walk, step.object, step.state));
      return;
    case WalkDo::Expect:
      EXPECT_EQ(walk.State(step.object), step.state) << step.object;
      return;
    case WalkDo::Run:
      walk.game().RunFor(step.ms);
      return;
    case WalkDo::Card:
      ASSERT_NO_FATAL_FAILURE(walk.CloseCard(step.potion));
      return;
    case WalkDo::Zoom:
      ASSERT_TRUE(walk.game().RunUntil([&] { return walk.Layer().ActiveZoom == step.state; }, 8000))
          << "the close-up is " << walk.Layer().ActiveZoom << ", not " << step.state;
      return;
    case WalkDo::InProgress:
      EXPECT_EQ(CurrentUser.Progress.Working.InProgressPotion, step.potion);
      return;
    case WalkDo::Gather:
      ASSERT_NO_FATAL_FAILURE(Gather(walk, step.object));
      return;
    case WalkDo::Probe: {
      CGameZandricLayer& layer = walk.Layer();
      const std::map<int32_t, int> before = AdventureStates(layer);
      const int32_t object = step.object[0] != 0 ? Id(step.object) : 0;
      const bool acts = step.potion != kNoPotion
                            ? layer.TestPotionOnObject(object, step.potion, 0, 0)
                            : layer.TestObjectClick(object, step.held[0] != 0 ? Id(step.held) : 0, 0, 0);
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

inline void PlaySteps(Walk& walk, const std::vector<WalkStep>& steps) {
  for (const WalkStep& step : steps) ASSERT_NO_FATAL_FAILURE(PlayStep(walk, step));
}

// One visit of a scene and its walk-through: the potion in progress when it
// starts (-1: the one whose recipe asks for the visit's ingredient),
// what the player has afterwards, and where the story goes on.
struct StepVisitRow {
  const char* scene;
  int32_t visit;  // 0-based
  std::vector<WalkStep> steps;
  const char* ingredient = nullptr;   // the visit's ingredient, if any
  int32_t card = kNoPotion;           // the potion card won, if any
  int32_t potion_before = -1;         // the potion in progress at the start
  int32_t potion_after = kNoPotion;   // the one afterwards (kNoPotion: unchanged)
  bool to_lab = false;                // the lab comes next, else the map
};
inline void PrintTo(const StepVisitRow& row, std::ostream* out) { *out << row.scene << " visit " << row.visit + 1; }

// A game on the data set with a player of its own, for a table of visits.
class StepVisitTest : public PlayerGameTest, public ::testing::WithParamInterface<StepVisitRow> {};

inline std::string StepRowName(const ::testing::TestParamInfo<StepVisitRow>& info) {
  return std::string(info.param.scene) + std::to_string(info.param.visit + 1);
}

// The visit opened, its steps played, and its end checked: the next screen,
// and in the player's file the visit done with its rewards.
inline void PlayStepsToTheEnd(GameDriver& game, const StepVisitRow& row, std::initializer_list<int32_t> potions) {
  for (int32_t potion : potions) CurrentUser.Progress.Working.PotionAcquired[potion] = true;
  const int32_t scene = FindSceneIndex(row.scene);
  const int32_t ingredient = row.ingredient != nullptr ? FindIngredientIndex(row.ingredient) : kNoIngredient;
  int32_t potion = row.potion_before;
  if (potion < 0 && row.ingredient == nullptr) potion = kNoPotion;
  if (potion < 0) {
    potion = PotionAskingFor(ingredient);
    ASSERT_NE(potion, kNoPotion) << row.ingredient;
  }
  bool cards[kPotionCount];
  CGameZandricScreen* screen = OpenVisitWithPotion(game, scene, row.visit, potion, cards);
  ASSERT_NE(screen, nullptr) << game.DescribeScreens();
  Walk walk(game, *screen);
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
