// Troll Bridge's walk-throughs, played by clicks at drawn pixels: each
// visit's steps (conversations clicked through, the hint about adventures,
// the key and the carving taken into the bar and carried to the door and the
// troll, probes and clicks the script does not handle), and the hands that
// play them on the visit's screen.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "game/front_door.h"
#include "gamedata/scene/scene_visits.h"
#include "play/bar/adventure_ui_layer.h"
#include "play/effects/effects_layer.h"
#include "play/hints/hint_dlg.h"
#include "play/hints/hint_once.h"
#include "game/play_route.h"
#include "runtime/resources/resource_manager.h"
#include "game/scene_walk.h"

namespace game_test {

inline constexpr const char* kTrbObjects[] = {"TRB_KEY",        "TRB_DOOR",       "TRB_KEYLOCKOL",
                                              "TRB_UNFINISHEDPROJECT", "TRB_ANGRYTROLL", "TRB_HAPPYTROLL"};

// One step of a walk-through.
enum class TrbDo {
  Talk,    // the conversation `object` shows; its lines are clicked through
  Hint,    // the hint dialog about adventures shows; OK closes it
  Click,   // a click at the object's drawn pixels, nothing held
  Carry,   // the bar's `held` is picked up and used on the object
  Probe,   // the layer probes a click of the object with `held`
  WaitState,  // the object reaches the state
};

struct TrbStep {
  TrbDo what;
  const char* object = "";
  const char* held = "";
  bool handled = true;  // Click, Carry, Probe: whether the script acts
  int state = -1;       // WaitState, and Click or Carry: the object's state after
  const char* picture = nullptr;  // a picture of the scene a moment later
};

struct TrbVisitRow {
  int32_t visit;  // 0-based
  ActivityKind kind;
  const char* ingredient;
  std::vector<TrbStep> steps;  // the adventure's; a gathering clicks its pieces
};
inline void PrintTo(const TrbVisitRow& row, std::ostream* out) { *out << "TRB visit " << row.visit + 1; }

inline const std::vector<TrbVisitRow>& TrbVisits() {
  static const std::vector<TrbVisitRow> visits = {
      {0,
       kAdventureActivity,
       "INGREDIENT_SUGAR_BOWL",
       {
           {TrbDo::Talk, "TRB1_CONVO_1"},
           {TrbDo::Hint},
           // The door with nothing held, and the troll, are not the script's.
           {TrbDo::Click, "TRB_DOOR", "", false, 0},
           {TrbDo::Probe, "TRB_DOOR", "", false},
           {TrbDo::Probe, "TRB_KEY", "", true},
           {TrbDo::Click, "TRB_KEY", "", true, 5},
           {TrbDo::Talk, "TRB1_CONVO_KEY", "", true, -1, "key"},
           {TrbDo::Probe, "TRB_ANGRYTROLL", "TRB_KEY", false},
           {TrbDo::Carry, "TRB_ANGRYTROLL", "TRB_KEY", false, 5},
           {TrbDo::Probe, "TRB_DOOR", "TRB_KEY", true},
           {TrbDo::Carry, "TRB_DOOR", "TRB_KEY", true, 10},
           // The carving shows only once the key has turned.
           {TrbDo::WaitState, "TRB_UNFINISHEDPROJECT", "", true, 9},
           {TrbDo::WaitState, "TRB_DOOR", "", true, 9},
           {TrbDo::WaitState, "TRB_UNFINISHEDPROJECT", "", true, 0, "open"},
           {TrbDo::Click, "TRB_UNFINISHEDPROJECT", "", true, 5},
           {TrbDo::Probe, "TRB_ANGRYTROLL", "TRB_UNFINISHEDPROJECT", true},
           {TrbDo::Probe, "TRB_ANGRYTROLL", "", false},
           {TrbDo::Carry, "TRB_ANGRYTROLL", "TRB_UNFINISHEDPROJECT", true, 10},
           {TrbDo::WaitState, "TRB_HAPPYTROLL", "", true, 8},
           {TrbDo::WaitState, "TRB_ANGRYTROLL", "", true, 9, "happy"},
           {TrbDo::Talk, "TRB1_CONVO_2"},
       }},
      {1, kIngredientCollectionActivity, "INGREDIENT_CHAMELEON_TAILS", {}},
  };
  return visits;
}

// The player's hands on a Troll Bridge visit.
class TrbWalk {
 public:
  TrbWalk(GameDriver& game, CGameZandricScreen& screen) : game_(&game), screen_(&screen) {}

  static int32_t Id(const char* name) { return name[0] != 0 ? CSMResourceManager::GetResourceId(name) : 0; }
  CGameZandricLayer& Layer() { return *screen_->main_layer_; }
  CGameAdventureUILayer& Bar() { return *screen_->bar_; }
  CGameEffectsLayer& Effects() { return *screen_->effects_; }
  CAdventureObject& Object(const char* name) { return *Layer().scene()->FindAdventureObject(Id(name)); }

  void ClickOn(const CGameBaseObject& object) {
    std::optional<POINT> at = PointOn(Layer(), object);
    ASSERT_TRUE(at.has_value()) << object.display_name_.c_str() << " takes no click";
    game_->Click(at->x, at->y);
    game_->Frame();
  }
  CSMString Conversation() {
    CSMString id;
    Effects().GetConversationState(&id, nullptr);
    return id;
  }
  // The conversation comes; a click at the sky takes each of its lines.
  void Talk(const char* id) {
    ASSERT_TRUE(game_->RunUntil([&] { return Conversation() == id && Effects().IsShowingLine(); }))
        << id << " did not start; running: " << Conversation().c_str();
    for (int clicks = 0; clicks < 40 && Conversation() == id; ++clicks) {
      game_->RunFor(400);
      game_->Click(512, 60);
      game_->Frame();
    }
    EXPECT_NE(Conversation(), id) << id << " does not end";
  }
  void Hint() {
    ASSERT_TRUE(game_->RunUntil([&] { return game_->Top<CHintDlg>() != nullptr; }, 3000))
        << game_->DescribeScreens();
    ASSERT_TRUE(Settle(*game_));
    EXPECT_NE(CurrentUser.ShownHintBits & hint_bits::kAdventureFirst, 0u);
    ASSERT_TRUE(game_->Click("BTN_OK"));
    ASSERT_TRUE(Settle(*game_));
    EXPECT_EQ(game_->Top<CHintDlg>(), nullptr);
  }
  // The item's place in the bar, once it has landed there.
  POINT SlotPoint(const char* item) {
    EXPECT_TRUE(game_->RunUntil([&] {
      const InventorySlot* slot = Bar().FindItemSlot(Id(item));
      return slot != nullptr && slot->shown;
    })) << item << " never lands in the bar";
    const InventorySlot* slot = Bar().FindItemSlot(Id(item));
    const POINT origin = Bar().GetScreenPosition();
    return POINT{(slot->bar_rect.left + slot->bar_rect.right) / 2 + origin.x,
                 (slot->bar_rect.top + slot->bar_rect.bottom) / 2 + origin.y};
  }
  void Carry(const char* item, const char* target) {
    const POINT slot = SlotPoint(item);
    game_->Click(slot.x, slot.y);
    game_->RunFor(400);
    ASSERT_EQ(Bar().HeldItem(), Id(item));
    std::optional<POINT> at = PointOn(Layer(), Object(target));
    ASSERT_TRUE(at.has_value()) << target << " takes no click";
    game_->MoveMouse(at->x, at->y);
    game_->RunFor(100);
    game_->Click(at->x, at->y);
    game_->Frame();
  }
  std::vector<int> States() {
    std::vector<int> states;
    for (const char* name : kTrbObjects) states.push_back(Layer().GetObjectState(name));
    return states;
  }

  void Play(const TrbStep& step) {
    SCOPED_TRACE(std::string(step.object) + " / " + step.held);
    const std::vector<int> before = States();
    const int items = Bar().CountItems();
    const size_t callbacks = Layer().pending_callbacks_.size();
    switch (step.what) {
      case TrbDo::Talk:
        return Talk(step.object);
      case TrbDo::Hint:
        return Hint();
      case TrbDo::WaitState:
        EXPECT_TRUE(game_->RunUntil([&] { return Layer().GetObjectState(step.object) == step.state; }, 5000))
            << "state " << Layer().GetObjectState(step.object);
        return;
      case TrbDo::Probe:
        EXPECT_EQ(Layer().TestObjectClick(Id(step.object), Id(step.held), 0, 0), step.handled);
        EXPECT_FALSE(Layer().ProbeMode);
        EXPECT_EQ(States(), before);
        EXPECT_EQ(Bar().CountItems(), items);
        EXPECT_EQ(Layer().pending_callbacks_.size(), callbacks);
        EXPECT_TRUE(Conversation().IsEmpty());
        return;
      case TrbDo::Click:
        ClickOn(Object(step.object));
        break;
      case TrbDo::Carry:
        Carry(step.held, step.object);
        break;
    }
    if (!step.handled) {
      // The play layer answers with its no-action text; a carried item flies
      // back to its place.
      EXPECT_EQ(States(), before);
      EXPECT_NE(Object(step.object).attached_effect_, nullptr);
      game_->RunFor(1000);
      EXPECT_EQ(Bar().HeldItem(), -1);
      EXPECT_EQ(Bar().CountItems(), items);
      return;
    }
    const char* changed = step.what == TrbDo::Carry ? step.held : step.object;
    EXPECT_EQ(Layer().GetObjectState(changed), step.state) << changed;
    EXPECT_EQ(Bar().FindItemSlot(Id(changed)) != nullptr, step.state == 5) << changed;
    EXPECT_EQ(Bar().HeldItem(), -1);
  }

 private:
  GameDriver* game_;
  CGameZandricScreen* screen_;
};

// Steps [from, to) of the first visit's adventure, on its screen.
inline void PlayTrbAdventureSteps(Walk& walk, size_t from, size_t to) {
  TrbWalk trb(walk.game(), walk.Screen());
  const std::vector<TrbStep>& steps = TrbVisits()[0].steps;
  for (size_t i = from; i < std::min(to, steps.size()); ++i) ASSERT_NO_FATAL_FAILURE(trb.Play(steps[i])) << "step " << i;
}
// The first visit's adventure, played to its end on its screen.
inline void PlayTrbAdventure(Walk& walk) { PlayTrbAdventureSteps(walk, 0, TrbVisits()[0].steps.size()); }

}  // namespace game_test
