// What the scene scripts' walk-throughs share: a visit's screen and the
// player's hands on it (conversations clicked through, clicks at an object's
// drawn pixels, items taken from the bar, potions dragged from the shelf,
// the potion card closed), one visit of the story played to its end with
// its rewards and its next screen checked, and probes that must answer and
// change nothing.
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
#include "lab/cards/potion_card_layer.h"
#include "lab/potion_inventory/potion_inventory_layer.h"
#include "play/bar/adventure_ui_layer.h"
#include "play/effects/effects_layer.h"
#include "play/stand_ins/next_screens.h"
#include "play_route.h"
#include "runtime/resources/resource_manager.h"
#include "ui/animation/animation_effect.h"

namespace game_test {

inline int32_t Id(const char* name) { return CSMResourceManager::GetResourceId(name); }

// One visit on its screen, and the player's hands.
class Walk {
 public:
  // The middle of the shelf's tab.
  static constexpr POINT kOnTab{59, 714};

  Walk(GameDriver& game, CGameZandricScreen& screen) : game_(game), screen_(screen) {}

  CGameZandricLayer& Layer() { return *screen_.main_layer_; }
  CGameZandricScreen& Screen() { return screen_; }
  int State(const char* object) { return Layer().GetObjectState(object); }
  int Var(const char* variable) { return Layer().GetScriptVar(variable); }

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
  // The conversation that is showing, or empty.
  std::string Talking() {
    CGameEffectsLayer& effects = *screen_.effects_;
    return effects.conversation_active_ ? effects.conversation_id_.str() : std::string();
  }
  void ClickOn(const char* object) {
    const CGameBaseObject* found = Layer().scene()->FindObject(Id(object));
    ASSERT_NE(found, nullptr) << object;
    ASSERT_NO_FATAL_FAILURE(ClickObject(game_, Layer(), *found)) << object;
  }
  // The shelf opened from its tab.
  CPotionInventoryLayer& OpenShelf() {
    CPotionInventoryLayer& shelf = *screen_.potion_inventory_;
    EXPECT_TRUE(game_.RunUntil([&] { return shelf.IsVisible() && shelf.alpha_ == 255; }, 3000));
    game_.MoveMouse(kOnTab.x, kOnTab.y);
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
    const CGameBaseObject* target = Layer().scene()->FindObject(Id(object));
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
  // The middle of the object's picture on the screen.
  POINT CentreOf(const char* object) {
    const CGameBaseObject* found = Layer().scene()->FindObject(Id(object));
    EXPECT_NE(found, nullptr) << object;
    if (found == nullptr) return POINT{0, 0};
    return POINT{(found->rect_.left + found->rect_.right) / 2, (found->rect_.top + found->rect_.bottom) / 2};
  }
  // The held item let go with its middle on the middle of the object: a
  // point on the edge of a small object can leave a slender item's picture
  // touching nothing.
  void UseHeldOn(const char* object) {
    const POINT centre = CentreOf(object);
    game_.Click(centre.x, centre.y);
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
  // The item on the pointer (-1 while a refused one flies back to its place).
  int32_t Held() { return screen_.bar_->IsHeldItemReturning() ? -1 : screen_.bar_->HeldItem(); }
  // The potion card comes up for the potion and is clicked away once it
  // has appeared; the scene is on top again.
  void CloseCard(int32_t potion) {
    auto* card = game_.WaitForScreen<CPotionCardScreen>();
    ASSERT_NE(card, nullptr) << game_.DescribeScreens();
    EXPECT_EQ(card->potion_, potion);
    ASSERT_TRUE(game_.RunUntil([&] { return card->card_->appeared_; }, 5000));
    game_.SavePicture(std::string("card_") + std::to_string(potion));
    game_.Click(512, 384);
    ASSERT_TRUE(game_.RunUntil([&] { return game_.TopScreen() == &screen_; }, 5000)) << game_.DescribeScreens();
  }
  bool WaitForState(const char* object, int state, int ms = 5000) {
    return game_.RunUntil([&] { return State(object) == state; }, ms);
  }
  // What the screen shows at the middle of the object's picture.
  uint32_t PixelOn(const char* object) {
    const CAdventureObject* found = Layer().scene()->FindAdventureObject(Id(object));
    EXPECT_NE(found, nullptr) << object;
    if (found == nullptr) return 0;
    return game_.PixelAt((found->rect_.left + found->rect_.right) / 2, (found->rect_.top + found->rect_.bottom) / 2);
  }
  // Whether the layer's animation effect of that name is playing and drawn.
  bool Drawing(const char* animation) {
    auto* effect = dynamic_cast<CSMAnimationEffect*>(Layer().FindFrameProcessor(Id(animation)));
    EXPECT_NE(effect, nullptr) << animation;
    return effect != nullptr && effect->playing_ && !effect->hidden_ && effect->visible_ &&
           effect->alpha_ > 0;
  }
  void Picture(const std::string& name) { game_.SavePicture(name); }
  GameDriver& game() { return game_; }

 private:
  GameDriver& game_;
  CGameZandricScreen& screen_;
};

// A click on each piece of the gathering that takes one.
inline void ClickEveryPiece(GameDriver& game, CGameZandricLayer& layer) {
  const std::vector<CCollectionObject*> pieces = ClickablePieces(layer);
  ASSERT_GE(pieces.size(), 3u);
  for (CCollectionObject* piece : pieces) {
    ASSERT_NO_FATAL_FAILURE(ClickObject(game, layer, *piece))
        << "the piece at " << piece->rect_.left << ", " << piece->rect_.top;
    game.RunFor(300);
  }
}

// A visit of the story as a walk-through plays it.
struct VisitRow {
  const char* scene;
  int32_t visit;             // 0-based
  void (*adventure)(Walk&);  // the adventure the visit begins with, else null
  const char* ingredient;    // the gathering's reward, or null
  int32_t card;              // the potion card won, or kNoPotion
  int32_t next_scene;        // where the story goes on: a scene, kToTheMap or kToTheFinishingComic
  int32_t next_visit;
  bool opens_next = true;    // the next scene's visit is appended to the open locations
};
// A row as CTest names its case: the scene and the 1-based visit.
inline void PrintTo(const VisitRow& row, std::ostream* out) { *out << row.scene << " visit " << row.visit + 1; }
inline constexpr int32_t kToTheMap = -1;
inline constexpr int32_t kToTheFinishingComic = -2;

inline std::string VisitRowName(const ::testing::TestParamInfo<VisitRow>& info) {
  return std::string(info.param.scene) + std::to_string(info.param.visit + 1);
}

// The visit on its screen played as a player plays it: its adventure (if
// any), then every piece of its gathering (when it wins an ingredient) or
// every entry of its search. Pictures are named after `name`.
inline void PlayOpenedVisit(GameDriver& game, CGameZandricScreen& opened, void (*adventure)(Walk&),
                            bool ingredient, const std::string& name) {
  CGameZandricScreen* screen = &opened;
  CGameZandricLayer& layer = *screen->main_layer_;
  Walk walk(game, *screen);
  if (adventure != nullptr) {
    ASSERT_EQ(CurrentUser.GetCurrentActivity()->GetKind(), kAdventureActivity);
    ASSERT_NO_FATAL_FAILURE(adventure(walk));
  }
  // An ingredient comes from a gathering after the adventure, or from the
  // adventure itself, which then ends the visit.
  const auto gathering = [] {
    const CActivityBase* activity = CurrentUser.GetCurrentActivity();
    return activity != nullptr && activity->GetKind() == kIngredientCollectionActivity;
  };
  const auto left = [&] { return game.TopScreen() != screen; };
  if (ingredient && adventure != nullptr) {
    ASSERT_TRUE(game.RunUntil([&] { return gathering() || left(); }, 3000));
  }
  // A search ends the visit when every entry of its list is found.
  const auto searching = [] {
    const CActivityBase* activity = CurrentUser.GetCurrentActivity();
    return activity != nullptr && activity->GetKind() == kHiddenObjectActivity;
  };
  if (adventure == nullptr && !left() && searching()) {
    game.RunFor(1200);
    game.SavePicture("search_" + name);
    std::vector<CGameBaseObject*> targets;
    for (CGameBaseObject* entry : layer.FoundSet) {
      ASSERT_NE(entry, nullptr) << "the search has fewer than twelve entries";
      for (CGameBaseObject* piece : PiecesOf(entry)) targets.push_back(piece);
    }
    for (CGameBaseObject* piece : targets) {
      ASSERT_NO_FATAL_FAILURE(ClickObject(game, layer, *piece));
      game.RunFor(300);
    }
  } else if (ingredient && !left()) {
    ASSERT_TRUE(game.RunUntil(gathering, 3000));
    game.RunFor(1200);
    game.SavePicture("gathering_" + name);
    ASSERT_NO_FATAL_FAILURE(ClickEveryPiece(game, layer));
  }
}

// The visit opened from the player's progress, committed with `potion` in
// progress; `cards` keeps the potion cards the player held before it.
inline CGameZandricScreen* OpenVisitWithPotion(GameDriver& game, int32_t scene, int32_t visit, int32_t potion,
                                               bool (&cards)[kPotionCount]) {
  CurrentUser.Progress.Working.InProgressPotion = potion;
  CurrentUser.Progress.Commit();
  std::copy(std::begin(CurrentUser.Progress.Saved.PotionCardAcquired),
            std::end(CurrentUser.Progress.Saved.PotionCardAcquired), cards);
  return OpenVisit(game, scene, visit);
}

// The visit opened from the player's progress, its adventure played by the
// row, every piece of its gathering clicked; afterwards the next screen is
// the story's and the saved progress holds the visit with its rewards.
inline void PlayVisitToItsEnd(GameDriver& game, const VisitRow& row) {
  const int32_t scene = FindSceneIndex(row.scene);
  const int32_t potion = row.ingredient != nullptr ? PotionAskingFor(FindIngredientIndex(row.ingredient)) : kNoPotion;
  if (row.ingredient != nullptr) {
    ASSERT_NE(potion, kNoPotion) << row.ingredient;
  }
  bool cards[kPotionCount];
  CGameZandricScreen* screen = OpenVisitWithPotion(game, scene, row.visit, potion, cards);
  ASSERT_NE(screen, nullptr) << game.DescribeScreens();
  ASSERT_NO_FATAL_FAILURE(PlayOpenedVisit(game, *screen, row.adventure, row.ingredient != nullptr,
                                          std::string(row.scene) + std::to_string(row.visit + 1)));

  if (row.next_scene == kToTheFinishingComic) {
    ASSERT_NE(game.WaitForScreen<CComicFinishScreen>(), nullptr) << game.DescribeScreens();
  } else if (row.next_scene < 0) {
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
  // A scene (not the lab) the story goes on to is open on the map, last,
  // when the way there opens it.
  if (row.next_scene >= 0 && row.next_scene < kSceneCount && row.opens_next) {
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
  // Set first: object states, and script variables written "var:NAME".
  std::map<std::string, int> before;
  // What else the probe starts from (a close-up in front, levers pulled), or null.
  void (*prepare)(CGameZandricLayer&) = nullptr;
};

// Each probe on a fresh screen of its visit: it answers as the script would
// act, and no object's state, no variable and no activity changes.
inline void RunProbes(GameDriver& game, std::span<const ProbeRow> probes) {
  for (const ProbeRow& probe : probes) {
    SCOPED_TRACE(probe.what);
    CGameZandricScreen* screen = OpenVisit(game, FindSceneIndex(probe.scene), probe.visit);
    ASSERT_NE(screen, nullptr) << game.DescribeScreens();
    CGameZandricLayer& layer = *screen->main_layer_;
    for (const auto& [object, state] : probe.before) {
      if (object.starts_with("var:")) {
        layer.SetScriptVar(object.substr(4).c_str(), state);
      } else if (state == 5) {
        layer.SetObjectState(object.c_str(), 5);
        game.RunFor(2500);
      } else {
        layer.scene()->FindAdventureObject(Id(object.c_str()))->state_ = state;
      }
    }
    if (probe.prepare != nullptr) probe.prepare(layer);
    std::map<int32_t, int> states;
    SceneObjectWalk objects;
    for (CAdventureObject* object = layer.scene()->FirstAdventureObject(objects); object != nullptr;
         object = layer.scene()->NextAdventureObject(objects)) {
      states[object->id_] = object->state_;
    }
    const auto variables = layer.script_variables_;
    const int zoom = layer.ActiveZoom;
    const int32_t object = probe.object != nullptr ? Id(probe.object) : 0;
    const bool acts = probe.potion != kNoPotion
                          ? layer.TestPotionOnObject(object, probe.potion, 0, 0)
                          : layer.TestObjectClick(object, probe.held != nullptr ? Id(probe.held) : 0, 0, 0);
    EXPECT_EQ(acts, probe.acts);
    for (CAdventureObject* o = layer.scene()->FirstAdventureObject(objects); o != nullptr;
         o = layer.scene()->NextAdventureObject(objects)) {
      EXPECT_EQ(o->state_, states[o->id_]) << LookupResourceName(o->id_).str();
    }
    EXPECT_EQ(layer.script_variables_, variables);
    EXPECT_EQ(layer.ActiveZoom, zoom);
    EXPECT_FALSE(layer.ProbeMode);
    EXPECT_EQ(CurrentActivityIndex, 0) << "a probe ended the adventure";
    EXPECT_TRUE(layer.ActivityRunning);
  }
}

}  // namespace game_test
