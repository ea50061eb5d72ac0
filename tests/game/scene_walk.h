// A visit played on its play screen by the player's hands: conversations
// clicked through, clicks at an object's drawn pixels, potions dragged from
// the shelf onto an object, items taken from the bar, pixels looked at and
// pictures written. The scene scripts' walk-throughs share it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "frontend/comics/comic_finish_screen.h"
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

// The middle of the shelf's tab.
inline constexpr POINT kOnTab{59, 714};

// One visit on its screen, and the player's hands.
class Walk {
 public:
  Walk(GameDriver& game, CGameZandricScreen& screen) : game_(game), screen_(screen) {}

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
    const CGameBaseObject* found = Layer().scene()->FindObject(CSMResourceManager::GetResourceId(object));
    ASSERT_NE(found, nullptr) << object;
    ASSERT_NO_FATAL_FAILURE(game_test::ClickObject(game_, Layer(), *found)) << object;
  }
  // The held item let go with its middle on the middle of the object: a
  // point on the edge of a small object can leave a slender item's picture
  // touching nothing.
  void UseHeldOn(const char* object) {
    const POINT centre = CentreOf(object);
    game_.Click(centre.x, centre.y);
    game_.Frame();
  }
  // The potion dragged from its slot on the shelf onto a drawn pixel of
  // the object.
  void UsePotion(int32_t potion, const char* object) {
    const CGameBaseObject* target = Layer().scene()->FindObject(CSMResourceManager::GetResourceId(object));
    ASSERT_NE(target, nullptr) << object;
    const std::optional<POINT> to = PointOn(Layer(), *target);
    ASSERT_TRUE(to.has_value()) << object << " takes no potion";
    ASSERT_NO_FATAL_FAILURE(DragPotionTo(potion, *to));
  }
  // The potion dragged from its slot on the shelf and let go at the point.
  void DragPotionTo(int32_t potion, POINT to) {
    CPotionInventoryLayer& shelf = *screen_.potion_inventory_;
    ASSERT_TRUE(game_.RunUntil([&] { return shelf.IsVisible() && shelf.alpha_ == 255; }, 3000));
    game_.MoveMouse(kOnTab.x, kOnTab.y);
    ASSERT_TRUE(game_.RunUntil([&] { return shelf.IsOpen() && !shelf.IsSliding(); }, 3000));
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
  // The middle of the object's picture on the screen.
  POINT CentreOf(const char* object) {
    const CGameBaseObject* found = Layer().scene()->FindObject(CSMResourceManager::GetResourceId(object));
    EXPECT_NE(found, nullptr) << object;
    if (found == nullptr) return POINT{0, 0};
    return POINT{(found->rect_.left + found->rect_.right) / 2, (found->rect_.top + found->rect_.bottom) / 2};
  }
  // The item that went into the bar, picked up from its slot once it has
  // landed there.
  void TakeFromBar(const char* item) {
    CGameAdventureUILayer& bar = *screen_.bar_;
    ASSERT_TRUE(game_.RunUntil(
        [&] {
          const InventorySlot* slot = bar.FindItemSlot(CSMResourceManager::GetResourceId(item));
          return slot != nullptr && slot->shown;
        },
        4000))
        << item << " did not land in the bar";
    const InventorySlot* slot = bar.FindItemSlot(CSMResourceManager::GetResourceId(item));
    const POINT origin = bar.GetScreenPosition();
    game_.Click((slot->bar_rect.left + slot->bar_rect.right) / 2 + origin.x,
                (slot->bar_rect.top + slot->bar_rect.bottom) / 2 + origin.y);
    game_.RunFor(400);
    ASSERT_EQ(bar.HeldItem(), CSMResourceManager::GetResourceId(item));
  }
  // What the screen shows at the middle of the object's picture.
  uint32_t PixelOn(const char* object) {
    const CAdventureObject* found = Layer().scene()->FindAdventureObject(CSMResourceManager::GetResourceId(object));
    EXPECT_NE(found, nullptr) << object;
    if (found == nullptr) return 0;
    return game_.PixelAt((found->rect_.left + found->rect_.right) / 2, (found->rect_.top + found->rect_.bottom) / 2);
  }
  void Picture(const std::string& name) { game_.SavePicture(name); }
  GameDriver& game() { return game_; }
  CGameZandricScreen& Screen() { return screen_; }

 private:
  GameDriver& game_;
  CGameZandricScreen& screen_;
};


// A visit of a scene as a row of a walk-through: its adventure, played by
// the row's steps, and what the visit gathers or wins.
inline constexpr int32_t kToTheMap = -1;
inline constexpr int32_t kToTheFinishingComic = -2;
struct VisitRow {
  const char* scene;
  int32_t visit;             // 0-based
  void (*adventure)(Walk&);  // the adventure the visit begins with, else null
  const char* ingredient;    // the visit's ingredient, or null
  int32_t card;              // the potion card won, or kNoPotion
  int32_t next_scene;        // where the story goes on: a scene, kToTheMap or kToTheFinishingComic
  int32_t next_visit;
  // The adventure itself yields the ingredient: no search or gathering follows.
  bool ingredient_from_adventure = false;
};

// A potion whose recipe asks for the ingredient, kNoPotion without one.
inline int32_t PotionFor(const char* ingredient) {
  if (ingredient == nullptr) return kNoPotion;
  const int32_t wanted = FindIngredientIndex(ingredient);
  for (int32_t p = 0; p < kPotionCount; ++p) {
    if (IsRecipeIngredient(p, wanted) && !IsSkippedIngredient(p, wanted)) return p;
  }
  return kNoPotion;
}

// The visit opened for the current player and played to its end: the row's
// adventure, then a search or a gathering clicked through piece by piece.
// Afterwards the next screen is the story's and the saved progress holds
// the visit with its rewards (or, after the last visit, starts again).
inline void PlayVisitToItsEnd(GameDriver& game, const VisitRow& row) {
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
  Walk walk(game, *screen);
  if (row.adventure != nullptr) {
    ASSERT_EQ(CurrentUser.GetCurrentActivity()->GetKind(), kAdventureActivity);
    ASSERT_NO_FATAL_FAILURE(row.adventure(walk));
  }
  // The ingredient comes from a search or a gathering after the adventure.
  if (row.ingredient != nullptr && !row.ingredient_from_adventure) {
    ASSERT_TRUE(game.RunUntil(
        [&] {
          const CActivityBase* activity = CurrentUser.GetCurrentActivity();
          return game.TopScreen() == screen && activity != nullptr &&
                 (activity->GetKind() == kIngredientCollectionActivity ||
                  activity->GetKind() == kHiddenObjectActivity);
        },
        3000))
        << row.scene << " " << row.visit << " has no search or gathering";
    game.RunFor(1200);
    game.SavePicture(std::string("gathering_") + row.scene + std::to_string(row.visit + 1));
    std::vector<CGameBaseObject*> pieces;
    if (CurrentUser.GetCurrentActivity()->GetKind() == kHiddenObjectActivity) {
      for (CGameBaseObject* entry : layer.FoundSet) {
        for (CGameBaseObject* piece : PiecesOf(entry)) pieces.push_back(piece);
      }
    } else {
      SceneObjectWalk objects;
      for (CCollectionObject* piece = layer.scene()->FirstCollectionObject(objects); piece != nullptr;
           piece = layer.scene()->NextCollectionObject(objects)) {
        if (piece->IsClickable()) pieces.push_back(piece);
      }
    }
    ASSERT_GE(pieces.size(), 3u);
    for (CGameBaseObject* piece : pieces) {
      ASSERT_NO_FATAL_FAILURE(ClickObject(game, layer, *piece));
      game.RunFor(300);
    }
  }

  if (row.next_scene == kToTheMap) {
    ASSERT_NE(game.WaitForScreen<CMapScreen>(), nullptr) << game.DescribeScreens();
  } else if (row.next_scene == kToTheFinishingComic) {
    ASSERT_NE(game.WaitForScreen<CComicFinishScreen>(), nullptr) << game.DescribeScreens();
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
  if (row.next_scene == kToTheFinishingComic) {
    // The story is over and starts again.
    EXPECT_TRUE(saved.Progress.Saved.CompletedVisits.empty());
    return;
  }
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

// A probe on the adventure's first screen, or after the steps before it.
struct ProbeRow {
  const char* what;
  const char* scene;
  int32_t visit;
  const char* object;  // the object clicked or the potion's target (null: none)
  const char* held;    // the held item of a click, or null
  int32_t potion;      // a potion probe's potion, else kNoPotion
  bool acts;
  std::map<std::string, int> before;  // states set first
  // What else the probe starts from (a close-up in front, a variable), or null.
  void (*prepare)(CGameZandricLayer&) = nullptr;
};

// Each probe on a newly opened visit: it answers as the script would act,
// and no object, no activity and no probe flag is left changed.
inline void ExpectProbesChangeNothing(GameDriver& game, std::span<const ProbeRow> probes) {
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
        layer.scene()->FindAdventureObject(CSMResourceManager::GetResourceId(object.c_str()))->state_ = state;
      }
    }
    if (probe.prepare != nullptr) probe.prepare(layer);
    std::map<int32_t, int> states;
    SceneObjectWalk objects;
    for (CAdventureObject* object = layer.scene()->FirstAdventureObject(objects); object != nullptr;
         object = layer.scene()->NextAdventureObject(objects)) {
      states[object->id_] = object->state_;
    }
    const int zoom = layer.ActiveZoom;
    const int32_t object = probe.object != nullptr ? CSMResourceManager::GetResourceId(probe.object) : 0;
    const int32_t held = probe.held != nullptr ? CSMResourceManager::GetResourceId(probe.held) : 0;
    const bool acts = probe.potion != kNoPotion ? layer.TestPotionOnObject(object, probe.potion, 0, 0)
                                                : layer.TestObjectClick(object, held, 0, 0);
    EXPECT_EQ(acts, probe.acts);
    for (CAdventureObject* o = layer.scene()->FirstAdventureObject(objects); o != nullptr;
         o = layer.scene()->NextAdventureObject(objects)) {
      EXPECT_EQ(o->state_, states[o->id_]) << LookupResourceName(o->id_).str();
    }
    EXPECT_EQ(layer.ActiveZoom, zoom);
    EXPECT_FALSE(layer.ProbeMode);
    EXPECT_EQ(CurrentActivityIndex, 0) << "a probe ended the adventure";
    EXPECT_TRUE(layer.ActivityRunning);
  }
}

}  // namespace game_test
