// A visit played on its screen by the player's hands, for the scene scripts'
// walk-throughs: conversations clicked through, objects clicked where they
// are drawn, potions dragged from the shelf (or drunk from it), items taken
// from the bar and a gathering's pieces picked up.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game_driver.h"
#include "gamedata/players/user_data.h"
#include "gamedata/scene/scene_visits.h"
#include "gamedata/scene/zandric_scene.h"
#include "gamedata/tables/potion_tables.h"
#include "gamedata/tables/scene_codes.h"
#include "lab/potion_inventory/potion_inventory_layer.h"
#include "play/bar/adventure_ui_layer.h"
#include "play/effects/effects_layer.h"
#include "play/layer/zandric_layer.h"
#include "play/screens/zandric_screen.h"
#include "play/stand_ins/next_screens.h"
#include "play_route.h"
#include "runtime/resources/resource_manager.h"

namespace game_test {

// The middle of the shelf's tab.
inline constexpr POINT kShelfTab{59, 714};

inline int32_t IdOf(const char* name) {
  return CSMResourceManager::GetResourceId(name);
}

// One visit on its screen, and the player's hands.
class Walk {
 public:
  Walk(GameDriver& game, CGameZandricScreen& screen) : game_(game), screen_(screen) {}

  CGameZandricLayer& Layer() { return *screen_.main_layer_; }
  CGameZandricScreen& Screen() { return screen_; }
  int State(const char* object) { return Layer().GetObjectState(object); }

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
  void ClickOn(const char* object) {
    const CGameBaseObject* found = Layer().scene()->FindObject(IdOf(object));
    ASSERT_NE(found, nullptr) << object;
    ASSERT_NO_FATAL_FAILURE(ClickObject(game_, Layer(), *found)) << object;
  }
  // The shelf opened from its tab.
  CPotionInventoryLayer& OpenShelf() {
    CPotionInventoryLayer& shelf = *screen_.potion_inventory_;
    EXPECT_TRUE(game_.RunUntil([&] { return shelf.IsVisible() && shelf.alpha_ == 255; }, 3000));
    game_.MoveMouse(kShelfTab.x, kShelfTab.y);
    EXPECT_TRUE(game_.RunUntil([&] { return shelf.IsOpen() && !shelf.IsSliding(); }, 3000));
    return shelf;
  }
  // The potion dragged from its slot on the shelf to the point.
  void UsePotionAt(int32_t potion, POINT to) {
    CPotionInventoryLayer& shelf = OpenShelf();
    ASSERT_TRUE(shelf.IsOpen());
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
  // The potion dragged from its slot on the shelf onto a drawn pixel of
  // the object.
  void UsePotion(int32_t potion, const char* object) {
    const CGameBaseObject* target = Layer().scene()->FindObject(IdOf(object));
    ASSERT_NE(target, nullptr) << object;
    const std::optional<POINT> to = PointOn(Layer(), *target);
    ASSERT_TRUE(to.has_value()) << object << " takes no potion";
    UsePotionAt(potion, *to);
  }
  // The potion's slot clicked on the opened shelf: the potions that are
  // drunk (or used on nothing) there.
  void ClickPotion(int32_t potion) {
    CPotionInventoryLayer& shelf = OpenShelf();
    ASSERT_TRUE(shelf.IsOpen());
    const RECT& r = shelf.slots_[potion].rect;
    game_.MoveMouse((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    game_.Frame();
    game_.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    game_.Frame();
  }
  // The item that went into the bar, picked up from its slot once it has
  // landed there.
  void TakeFromBar(const char* item) {
    CGameAdventureUILayer& bar = *screen_.bar_;
    ASSERT_TRUE(game_.RunUntil(
        [&] {
          const InventorySlot* slot = bar.FindItemSlot(IdOf(item));
          return slot != nullptr && slot->shown;
        },
        4000))
        << item << " did not land in the bar";
    const InventorySlot* slot = bar.FindItemSlot(IdOf(item));
    const POINT origin = bar.GetScreenPosition();
    game_.Click((slot->bar_rect.left + slot->bar_rect.right) / 2 + origin.x,
                (slot->bar_rect.top + slot->bar_rect.bottom) / 2 + origin.y);
    game_.RunFor(400);
    ASSERT_EQ(bar.HeldItem(), IdOf(item));
  }
  // Every piece of the running gathering, clicked where it is drawn.
  void Gather() {
    std::vector<CCollectionObject*> pieces;
    SceneObjectWalk objects;
    for (CCollectionObject* piece = Layer().scene()->FirstCollectionObject(objects); piece != nullptr;
         piece = Layer().scene()->NextCollectionObject(objects)) {
      if (piece->IsClickable()) pieces.push_back(piece);
    }
    ASSERT_GE(pieces.size(), 3u);
    for (CCollectionObject* piece : pieces) {
      ASSERT_NO_FATAL_FAILURE(ClickObject(game_, Layer(), *piece));
      game_.RunFor(300);
    }
  }
  // What the screen shows at the middle of the object's picture.
  uint32_t PixelOn(const char* object) {
    const CAdventureObject* found = Layer().scene()->FindAdventureObject(IdOf(object));
    EXPECT_NE(found, nullptr) << object;
    if (found == nullptr) return 0;
    return game_.PixelAt((found->rect_.left + found->rect_.right) / 2,
                         (found->rect_.top + found->rect_.bottom) / 2);
  }
  void Picture(const std::string& name) { game_.SavePicture(name); }
  GameDriver& game() { return game_; }

 private:
  GameDriver& game_;
  CGameZandricScreen& screen_;
};

}  // namespace game_test

namespace game_test {

// The states of every adventure object of the scene, by id.
inline std::map<int32_t, int> AdventureStates(CGameZandricLayer& layer) {
  std::map<int32_t, int> states;
  SceneObjectWalk objects;
  for (CAdventureObject* object = layer.scene()->FirstAdventureObject(objects); object != nullptr;
       object = layer.scene()->NextAdventureObject(objects)) {
    states[object->id_] = object->state_;
  }
  return states;
}

// A row of a scene's walk-through: the visit (0-based), the adventure it
// begins with (null: none), the ingredient it yields (null: none) and where
// the story goes on: the map (next scene -1), or a scene's or the lab's visit.
struct VisitRow {
  int32_t visit;
  void (*adventure)(Walk&);
  const char* ingredient;
  int32_t next_scene;
  int32_t next_visit;
};

// The potion in progress that asks for the row's ingredient (none without).
inline int32_t PotionForRow(const VisitRow& row) {
  return row.ingredient != nullptr ? PotionAskingFor(FindIngredientIndex(row.ingredient)) : kNoPotion;
}

// The visit opened for a player whose potion in progress asks for its
// ingredient; its adventure played, then, unless the adventure ended the
// visit, its gathering picked up (its picture written as
// gathering_<CODE><visit from 1>). Null, with a failure, when it did not
// come up.
inline CGameZandricScreen* PlayVisit(GameDriver& game, const char* code, int32_t scene, const VisitRow& row) {
  const int32_t potion = PotionForRow(row);
  EXPECT_TRUE(row.ingredient == nullptr || potion != kNoPotion) << row.ingredient;
  CurrentUser.Progress.Working.InProgressPotion = potion;
  CurrentUser.Progress.Commit();
  CGameZandricScreen* screen = OpenVisit(game, scene, row.visit);
  EXPECT_NE(screen, nullptr) << game.DescribeScreens();
  if (screen == nullptr) return nullptr;
  Walk walk(game, *screen);
  if (row.adventure != nullptr) {
    EXPECT_EQ(CurrentUser.GetCurrentActivity()->GetKind(), kAdventureActivity);
    row.adventure(walk);
    if (::testing::Test::HasFatalFailure()) return nullptr;
  }
  // A visit that has not ended with its adventure gathers its ingredient.
  CGameZandricLayer& layer = *screen->main_layer_;
  if (row.ingredient != nullptr && !layer.IsVisitEnding()) {
    EXPECT_TRUE(game.RunUntil(
        [&] { return CurrentUser.GetCurrentActivity()->GetKind() == kIngredientCollectionActivity; }, 3000));
    game.RunFor(1200);
    game.SavePicture("gathering_" + std::string(code) + std::to_string(row.visit + 1));
    walk.Gather();
    if (::testing::Test::HasFatalFailure()) return nullptr;
  }
  return screen;
}

// Where a finished visit led and what it left in the saved player file:
// the visit done, its ingredient with the potion in progress, the next
// screen; a scene taken to this way is open on the map, last.
inline void ExpectVisitDone(GameDriver& game, CGameZandricScreen* screen, int32_t scene,
                            const VisitRow& row) {
  if (row.next_scene < 0) {
    ASSERT_NE(game.WaitForScreen<CMapScreen>(), nullptr) << game.DescribeScreens();
  } else {
    ASSERT_TRUE(game.RunUntil([&] {
      auto* next = dynamic_cast<CGameZandricScreen*>(game.TopScreen());
      return next != nullptr && next != screen;
    })) << game.DescribeScreens();
    EXPECT_EQ(CurrentSceneIndex, row.next_scene);
    EXPECT_EQ(CurrentVisitIndex, row.next_visit);
  }
  CUserData saved;
  ASSERT_TRUE(saved.Load(CurrentUser.PlayerId));
  EXPECT_EQ(saved.Progress.Saved.CompletedVisits.count({scene, row.visit}), 1u);
  if (row.ingredient != nullptr) {
    EXPECT_EQ(saved.Progress.Saved.CollectedIngredients[PotionForRow(row)].count(
                  FindIngredientIndex(row.ingredient)),
              1u)
        << row.ingredient;
  }
  if (row.next_scene >= 0 && row.next_scene < kSceneCount) {
    EXPECT_EQ(saved.Progress.Saved.OpenLocations.back(), (VisitPair{row.next_scene, row.next_visit}));
  }
}

// The answer of a probe, which must leave the scene's objects, the
// script's callbacks and the activity as they were.
template <class Probe>
bool ProbeChangesNothing(CGameZandricLayer& layer, Probe&& probe) {
  const std::map<int32_t, int> states = AdventureStates(layer);
  const bool acts = probe();
  EXPECT_EQ(AdventureStates(layer), states);
  EXPECT_TRUE(layer.pending_callbacks_.empty());
  EXPECT_FALSE(layer.ProbeMode);
  EXPECT_EQ(CurrentActivityIndex, 0) << "a probe ended the adventure";
  EXPECT_TRUE(layer.ActivityRunning);
  return acts;
}

}  // namespace game_test
