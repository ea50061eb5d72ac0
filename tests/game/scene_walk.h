// A visit of a scripted scene played by hand on its play screen: lines
// clicked through, objects clicked where they are drawn, items taken from
// the bar, potions dragged from the shelf; and a whole visit run from its
// first activity to the screen that follows it, with the checks of the
// player's progress afterwards.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "gamedata/app/base_app.h"
#include "gamedata/players/user_data.h"
#include "gamedata/scene/scene_visits.h"
#include "gamedata/tables/potion_tables.h"
#include "gamedata/tables/scene_codes.h"
#include "lab/potion_inventory/potion_inventory_layer.h"
#include "play/bar/adventure_ui_layer.h"
#include "play/effects/effects_layer.h"
#include "play/stand_ins/next_screens.h"
#include "play_route.h"
#include "runtime/resources/resource_manager.h"

namespace game_test {

class SceneWalk {
 public:
  // The middle of the potion shelf's tab.
  static constexpr POINT kOnTab{59, 714};

  SceneWalk(GameDriver& game, CGameZandricScreen& screen) : game_(game), screen_(screen) {}

  static int32_t Id(const char* name) { return CSMResourceManager::GetResourceId(name); }
  CGameZandricLayer& Layer() { return *screen_.main_layer_; }
  CGameZandricScreen& Screen() { return screen_; }
  GameDriver& game() { return game_; }
  int State(const char* object) { return Layer().GetObjectState(object); }
  void Picture(const std::string& name) { game_.SavePicture(name); }

  // Every line of the conversation that comes is clicked on.
  void TalkThrough() {
    CGameEffectsLayer& effects = *screen_.effects_;
    ASSERT_TRUE(game_.RunUntil([&] { return effects.IsShowingLine(); }, 10000)) << "no conversation came";
    for (int clicks = 0; effects.IsShowingLine(); ++clicks) {
      ASSERT_LT(clicks, 20) << "the conversation does not end";
      game_.RunFor(300);
      game_.Click(512, 300);
      game_.Frame();
    }
  }
  // Whether a conversation is on, waiting for clicks.
  bool Talking() { return screen_.effects_->conversation_active_; }
  void ClickOn(const char* object) {
    const CGameBaseObject* found = Layer().scene()->FindObject(Id(object));
    ASSERT_NE(found, nullptr) << object;
    ASSERT_NO_FATAL_FAILURE(ClickObject(game_, Layer(), *found)) << object;
  }
  // The potion dragged from its slot on the shelf onto a drawn pixel of
  // the object.
  void UsePotion(int32_t potion, const char* object) {
    CPotionInventoryLayer& shelf = *screen_.potion_inventory_;
    ASSERT_TRUE(game_.RunUntil([&] { return shelf.IsVisible() && shelf.alpha_ == 255; }, 3000));
    game_.MoveMouse(kOnTab.x, kOnTab.y);
    ASSERT_TRUE(game_.RunUntil([&] { return shelf.IsOpen() && !shelf.IsSliding(); }, 3000));
    const RECT& r = shelf.slots_[potion].rect;
    const POINT from{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    const CGameBaseObject* target = Layer().scene()->FindObject(Id(object));
    ASSERT_NE(target, nullptr) << object;
    const std::optional<POINT> to = PointOn(Layer(), *target);
    ASSERT_TRUE(to.has_value()) << object << " takes no potion";
    game_.MoveMouse(from.x, from.y);
    game_.MouseDown(from.x, from.y);
    ASSERT_NE(shelf.dragged(), nullptr) << "potion " << potion << " is not on the shelf";
    for (int step = 1; step <= 10; ++step) {
      game_.MoveMouse(from.x + (to->x - from.x) * step / 10, from.y + (to->y - from.y) * step / 10);
      game_.RunFor(30);
    }
    game_.MouseUp(to->x, to->y);
    game_.Frame();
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
  // The item, taken from the bar unless it is held, used on the object.
  void Use(const char* item, const char* object) {
    if (screen_.bar_->HeldItem() != Id(item)) {
      ASSERT_NO_FATAL_FAILURE(TakeFromBar(item));
    }
    ASSERT_NO_FATAL_FAILURE(ClickOn(object));
  }
  // What the screen shows at the middle of the object's picture.
  uint32_t PixelOn(const char* object) {
    const CAdventureObject* found = Layer().scene()->FindAdventureObject(Id(object));
    EXPECT_NE(found, nullptr) << object;
    if (found == nullptr) return 0;
    return game_.PixelAt((found->rect_.left + found->rect_.right) / 2,
                         (found->rect_.top + found->rect_.bottom) / 2);
  }
  bool WaitForState(const char* object, int state, int max_ms = 6000) {
    return game_.RunUntil([&] { return State(object) == state; }, max_ms);
  }

 private:
  GameDriver& game_;
  CGameZandricScreen& screen_;
};

// A potion whose recipe asks for the ingredient, kNoPotion without one.
inline int32_t PotionFor(const char* ingredient) {
  return ingredient == nullptr ? kNoPotion : PotionAskingFor(FindIngredientIndex(ingredient));
}

// One visit of a scene, played from its first activity to the next screen.
struct SceneVisitRow {
  const char* name;  // the test's name
  const char* scene;
  int32_t visit;                   // 0-based
  void (*adventure)(SceneWalk&);   // the adventure the visit begins with, else null
  const char* ingredient;          // the gathering's reward, or null
  int32_t card;                    // the potion card won, or kNoPotion
  int32_t next_scene;              // where the story goes on; -1: the map
  int32_t next_visit;
};

// The visit played on the game: its adventure (when it has one), then its
// gathering piece by piece; then the next screen is the story's, the visit
// is done in the saved progress and its rewards are there.
inline void PlaySceneVisit(GameDriver& game, const SceneVisitRow& row) {
  const int32_t scene = FindSceneIndex(row.scene);
  const int32_t potion = PotionFor(row.ingredient);
  if (row.ingredient != nullptr) {
    ASSERT_NE(potion, kNoPotion) << row.ingredient;
  }
  CurrentUser.Progress.Working.InProgressPotion = potion;
  CurrentUser.Progress.Commit();
  bool cards[kPotionCount];
  std::copy(std::begin(CurrentUser.Progress.Saved.PotionCardAcquired),
            std::end(CurrentUser.Progress.Saved.PotionCardAcquired), cards);

  CGameZandricScreen* screen = OpenVisit(game, scene, row.visit);
  ASSERT_NE(screen, nullptr) << game.DescribeScreens();
  CGameZandricLayer& layer = *screen->main_layer_;
  SceneWalk walk(game, *screen);
  if (row.adventure != nullptr) {
    ASSERT_EQ(CurrentUser.GetCurrentActivity()->GetKind(), kAdventureActivity);
    ASSERT_NO_FATAL_FAILURE(row.adventure(walk));
  }
  if (row.ingredient != nullptr) {
    ASSERT_TRUE(game.RunUntil(
        [&] { return CurrentUser.GetCurrentActivity()->GetKind() == kIngredientCollectionActivity; }, 8000));
    game.RunFor(1200);
    // The adventure ended once: its gathering is still on.
    ASSERT_EQ(CurrentActivityIndex, row.adventure != nullptr ? 1 : 0);
    ASSERT_TRUE(layer.ActivityRunning);
    game.SavePicture(std::string("gathering_") + row.scene + std::to_string(row.visit + 1));
    std::vector<CCollectionObject*> pieces;
    SceneObjectWalk objects;
    for (CCollectionObject* piece = layer.scene()->FirstCollectionObject(objects); piece != nullptr;
         piece = layer.scene()->NextCollectionObject(objects)) {
      if (piece->IsClickable()) pieces.push_back(piece);
    }
    ASSERT_GE(pieces.size(), 3u);
    for (CCollectionObject* piece : pieces) {
      ASSERT_NO_FATAL_FAILURE(ClickObject(game, layer, *piece));
      game.RunFor(300);
    }
  }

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
    EXPECT_EQ(saved.Progress.Saved.CollectedIngredients[potion].count(FindIngredientIndex(row.ingredient)), 1u);
  }
  for (int32_t card = 0; card < kPotionCount; ++card) {
    EXPECT_EQ(saved.Progress.Saved.PotionCardAcquired[card], cards[card] || card == row.card) << "card " << card;
  }
  if (row.next_scene >= 0) {
    EXPECT_EQ(saved.Progress.Saved.OpenLocations.back(), (VisitPair{row.next_scene, row.next_visit}));
  }
}

// A probe on the adventure's first screen, after the states are set.
struct SceneProbeRow {
  const char* what;
  const char* scene;
  int32_t visit;
  const char* object;  // the object clicked or the potion's target (null: none)
  const char* held;    // the held item of a click, or null
  int32_t potion;      // a potion probe's potion, else kNoPotion
  bool acts;
  std::vector<std::pair<const char*, int>> before;  // states set first (5: into the bar)
  std::vector<std::pair<const char*, int>> vars;    // script variables set first
};

// The probe answers as the script would act, and nothing changes: no
// object's state, no activity, no callback.
inline void CheckProbe(GameDriver& game, const SceneProbeRow& probe) {
  SCOPED_TRACE(probe.what);
  CGameZandricScreen* screen = OpenVisit(game, FindSceneIndex(probe.scene), probe.visit);
  ASSERT_NE(screen, nullptr) << game.DescribeScreens();
  CGameZandricLayer& layer = *screen->main_layer_;
  for (const auto& [object, state] : probe.before) {
    if (state == 5) {
      layer.SetObjectState(object, 5);
      game.RunFor(2500);
    } else {
      layer.scene()->FindAdventureObject(SceneWalk::Id(object))->state_ = state;
    }
  }
  for (const auto& [name, value] : probe.vars) layer.SetScriptVar(name, value);
  std::map<int32_t, int> states;
  SceneObjectWalk objects;
  for (CAdventureObject* object = layer.scene()->FirstAdventureObject(objects); object != nullptr;
       object = layer.scene()->NextAdventureObject(objects)) {
    states[object->id_] = object->state_;
  }
  const size_t callbacks = layer.pending_callbacks_.size();
  const int32_t object = probe.object != nullptr ? SceneWalk::Id(probe.object) : 0;
  const bool acts = probe.potion != kNoPotion
                        ? layer.TestPotionOnObject(object, probe.potion, 0, 0)
                        : layer.TestObjectClick(object, probe.held != nullptr ? SceneWalk::Id(probe.held) : 0, 0, 0);
  EXPECT_EQ(acts, probe.acts);
  for (CAdventureObject* o = layer.scene()->FirstAdventureObject(objects); o != nullptr;
       o = layer.scene()->NextAdventureObject(objects)) {
    EXPECT_EQ(o->state_, states[o->id_]) << LookupResourceName(o->id_).str();
  }
  EXPECT_EQ(layer.pending_callbacks_.size(), callbacks);
  EXPECT_FALSE(layer.ProbeMode);
  EXPECT_EQ(CurrentActivityIndex, 0) << "a probe ended the adventure";
  EXPECT_TRUE(layer.ActivityRunning);
}

}  // namespace game_test
