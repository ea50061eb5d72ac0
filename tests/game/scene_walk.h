// A scene visit played by hand on its play screen, as the scene scripts'
// walk-throughs do it: conversations clicked through, objects clicked at
// their drawn pixels, items picked up from the bar and carried to other
// objects, potions dragged from the shelf (or drunk from it), and the
// states and pictures of the scene read on the way.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "lab/potion_inventory/potion_inventory_layer.h"
#include "play/bar/adventure_ui_layer.h"
#include "play/effects/effects_layer.h"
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

inline void PlaySteps(SceneWalk& walk, const std::vector<WalkStep>& steps) {
  for (const WalkStep& step : steps) ASSERT_NO_FATAL_FAILURE(PlayStep(walk, step));
}

}  // namespace game_test
