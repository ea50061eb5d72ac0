// The player's hands in a scene visit, for the walk-throughs of the scene
// scripts: conversations clicked through, clicks at an object's drawn
// pixels, potions dragged from the shelf, items taken from the bar, a card
// screen looked at and closed, and what the screen shows.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "gamedata/app/base_app.h"
#include "gamedata/players/user_data.h"
#include "gamedata/scene/scene_visits.h"
#include "gamedata/tables/potion_tables.h"
#include "gamedata/tables/scene_codes.h"
#include "lab/cards/potion_card_layer.h"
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
    const CGameBaseObject* found = Layer().scene()->FindObject(Id(object));
    ASSERT_NE(found, nullptr) << object;
    ASSERT_NO_FATAL_FAILURE(ClickObject(game_, Layer(), *found)) << object;
  }
  // The potion dragged from its slot on the shelf onto a drawn pixel of
  // the object.
  void UsePotion(int32_t potion, const char* object) {
    // The middle of the shelf's tab.
    constexpr POINT kOnTab{59, 714};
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
  // The object clicked into the bar, taken from there and used on the target.
  void Carry(const char* item, const char* target) {
    ASSERT_NO_FATAL_FAILURE(ClickOn(item));
    ASSERT_NO_FATAL_FAILURE(TakeFromBar(item));
    ASSERT_NO_FATAL_FAILURE(ClickOn(target));
  }
  // The potion card of the potion comes over the scene; it is looked at
  // (its picture written) and closed with a click.
  void CloseCard(int32_t potion, const std::string& picture) {
    auto* card = game_.WaitForScreen<CPotionCardScreen>(12000);
    ASSERT_NE(card, nullptr) << game_.DescribeScreens();
    EXPECT_EQ(card->potion_, potion);
    ASSERT_TRUE(game_.RunUntil([&] { return card->card_ != nullptr && card->card_->appeared_; }, 3000));
    game_.SavePicture(picture);
    game_.Click(512, 384);
    ASSERT_TRUE(game_.RunUntil([&] { return game_.TopScreen() == &screen_; }, 3000)) << game_.DescribeScreens();
  }
  // What the screen shows at the middle of the object's picture.
  uint32_t PixelOn(const char* object) {
    const CAdventureObject* found = Layer().scene()->FindAdventureObject(Id(object));
    EXPECT_NE(found, nullptr) << object;
    if (found == nullptr) return 0;
    return game_.PixelAt((found->rect_.left + found->rect_.right) / 2, (found->rect_.top + found->rect_.bottom) / 2);
  }
  void Picture(const std::string& name) { game_.SavePicture(name); }
  GameDriver& game() { return game_; }

 private:
  GameDriver& game_;
  CGameZandricScreen& screen_;
};

// One visit of a scene's walk-through table.
struct VisitRow {
  const char* scene;
  int32_t visit;                   // 0-based
  void (*adventure)(SceneWalk&);   // the adventure the visit begins with, else null
  const char* ingredient;          // the gathering's reward, or null
  int32_t card;                    // the potion card won, or kNoPotion
  int32_t next_scene;              // where the story goes on; -1: the map
  int32_t next_visit;
  bool opens_next = false;         // the next place is appended to the open locations
};

inline std::string VisitName(const ::testing::TestParamInfo<VisitRow>& info) {
  return std::string(info.param.scene) + std::to_string(info.param.visit + 1);
}

// The visit opened for a player who stands on it with a potion in progress
// that asks for its ingredient, its adventure played by the row, its
// gathering's pieces clicked; afterwards the visit is done in the saved
// progress with its ingredient and card, and the story's next screen is up.
inline void PlayVisitToItsEnd(GameDriver& game, const VisitRow& row) {
  const int32_t scene = FindSceneIndex(row.scene);
  const int32_t potion = row.ingredient != nullptr ? PotionAskingFor(FindIngredientIndex(row.ingredient)) : kNoPotion;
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
        [&] { return CurrentUser.GetCurrentActivity()->GetKind() == kIngredientCollectionActivity; }, 3000));
    game.RunFor(1200);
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
    // The next scene starts at its first activity, untouched by this one.
    EXPECT_EQ(CurrentActivityIndex, 0);
    EXPECT_EQ(CurrentUser.Progress.Working.CompletedVisits.count({row.next_scene, row.next_visit}), 0u);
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
  if (row.opens_next) {
    EXPECT_EQ(saved.Progress.Saved.OpenLocations.back(), (VisitPair{row.next_scene, row.next_visit}));
  }
}

// A probe on the adventure's first screen, or after the steps before it.
struct ProbeRow {
  const char* what;
  const char* scene;
  int32_t visit;
  const char* object;  // the object clicked or the potion's target (null: none)
  const char* held;    // the held item of a click, or null
  int32_t potion;      // a potion probe's potion, else kNoPotion
  bool acts;
  std::map<std::string, int> before;  // states set first (5: into the bar)
};

// Each probe on a freshly opened visit answers as the row says and changes
// no object's state, nor the activity.
inline void RunProbes(GameDriver& game, std::span<const ProbeRow> probes) {
  for (const ProbeRow& probe : probes) {
    SCOPED_TRACE(probe.what);
    CGameZandricScreen* screen = OpenVisit(game, FindSceneIndex(probe.scene), probe.visit);
    ASSERT_NE(screen, nullptr) << game.DescribeScreens();
    CGameZandricLayer& layer = *screen->main_layer_;
    for (const auto& [object, state] : probe.before) {
      if (state == 5) {
        layer.SetObjectState(object.c_str(), 5);
        game.RunFor(2500);
      } else {
        layer.scene()->FindAdventureObject(SceneWalk::Id(object.c_str()))->state_ = state;
      }
    }
    std::map<int32_t, int> states;
    SceneObjectWalk objects;
    for (CAdventureObject* object = layer.scene()->FirstAdventureObject(objects); object != nullptr;
         object = layer.scene()->NextAdventureObject(objects)) {
      states[object->id_] = object->state_;
    }
    const int32_t object = probe.object != nullptr ? SceneWalk::Id(probe.object) : 0;
    const bool acts =
        probe.potion != kNoPotion
            ? layer.TestPotionOnObject(object, probe.potion, 0, 0)
            : layer.TestObjectClick(object, probe.held != nullptr ? SceneWalk::Id(probe.held) : 0, 0, 0);
    EXPECT_EQ(acts, probe.acts);
    for (CAdventureObject* o = layer.scene()->FirstAdventureObject(objects); o != nullptr;
         o = layer.scene()->NextAdventureObject(objects)) {
      EXPECT_EQ(o->state_, states[o->id_]) << LookupResourceName(o->id_).str();
    }
    EXPECT_FALSE(layer.ProbeMode);
    EXPECT_EQ(CurrentActivityIndex, 0) << "a probe ended the adventure";
    EXPECT_TRUE(layer.ActivityRunning);
  }
}

}  // namespace game_test
