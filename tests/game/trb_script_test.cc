// Troll Bridge's script on the data set. Each visit is played to its end by
// clicks at drawn pixels: the first by its script (conversations clicked
// through, the key and the carving taken into the bar and carried to the
// door and the troll), the second by gathering its chameleon tails.
// Afterwards the visit is done in the player's file with its ingredient and
// the map comes. Probes and the clicks the script does not handle run in
// the same table and change nothing; the hint about adventures comes only
// after the opening conversation, once in the player's life.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/scene/scene_visits.h"
#include "gamedata/tables/potion_tables.h"
#include "gamedata/tables/scene_codes.h"
#include "play/bar/adventure_ui_layer.h"
#include "play/effects/effects_layer.h"
#include "play/hints/hint_dlg.h"
#include "play/hints/hint_once.h"
#include "play/stand_ins/next_screens.h"
#include "play_route.h"
#include "runtime/resources/resource_manager.h"

namespace {

using game_test::FrontDoorGame;
using game_test::OpenVisit;
using game_test::PointOn;

int32_t Id(const char* name) { return name[0] != 0 ? CSMResourceManager::GetResourceId(name) : 0; }

constexpr const char* kObjects[] = {"TRB_KEY",        "TRB_DOOR",       "TRB_KEYLOCKOL", "TRB_UNFINISHEDPROJECT",
                                    "TRB_ANGRYTROLL", "TRB_HAPPYTROLL"};

// One step of a walk-through.
enum class Do {
  Talk,    // the conversation `object` shows; its lines are clicked through
  Hint,    // the hint dialog about adventures shows; OK closes it
  Click,   // a click at the object's drawn pixels, nothing held
  Carry,   // the bar's `held` is picked up and used on the object
  Probe,   // the layer probes a click of the object with `held`
  WaitState,  // the object reaches the state
};

struct Step {
  Do what;
  const char* object = "";
  const char* held = "";
  bool handled = true;  // Click, Carry, Probe: whether the script acts
  int state = -1;       // WaitState, and Click or Carry: the object's state after
  const char* picture = nullptr;  // a picture of the scene a moment later
};

struct VisitRow {
  int32_t visit;  // 0-based
  ActivityKind kind;
  const char* ingredient;
  std::vector<Step> steps;  // the adventure's; a gathering clicks its pieces
};

const std::vector<VisitRow>& Visits() {
  static const std::vector<VisitRow> visits = {
      {0,
       kAdventureActivity,
       "INGREDIENT_SUGAR_BOWL",
       {
           {Do::Talk, "TRB1_CONVO_1"},
           {Do::Hint},
           // The door with nothing held, and the troll, are not the script's.
           {Do::Click, "TRB_DOOR", "", false, 0},
           {Do::Probe, "TRB_DOOR", "", false},
           {Do::Probe, "TRB_KEY", "", true},
           {Do::Click, "TRB_KEY", "", true, 5},
           {Do::Talk, "TRB1_CONVO_KEY", "", true, -1, "key"},
           {Do::Probe, "TRB_ANGRYTROLL", "TRB_KEY", false},
           {Do::Carry, "TRB_ANGRYTROLL", "TRB_KEY", false, 5},
           {Do::Probe, "TRB_DOOR", "TRB_KEY", true},
           {Do::Carry, "TRB_DOOR", "TRB_KEY", true, 10},
           // The carving shows only once the key has turned.
           {Do::WaitState, "TRB_UNFINISHEDPROJECT", "", true, 9},
           {Do::WaitState, "TRB_DOOR", "", true, 9},
           {Do::WaitState, "TRB_UNFINISHEDPROJECT", "", true, 0, "open"},
           {Do::Click, "TRB_UNFINISHEDPROJECT", "", true, 5},
           {Do::Probe, "TRB_ANGRYTROLL", "TRB_UNFINISHEDPROJECT", true},
           {Do::Probe, "TRB_ANGRYTROLL", "", false},
           {Do::Carry, "TRB_ANGRYTROLL", "TRB_UNFINISHEDPROJECT", true, 10},
           {Do::WaitState, "TRB_HAPPYTROLL", "", true, 8},
           {Do::WaitState, "TRB_ANGRYTROLL", "", true, 9, "happy"},
           {Do::Talk, "TRB1_CONVO_2"},
       }},
      {1, kIngredientCollectionActivity, "INGREDIENT_CHAMELEON_TAILS", {}},
  };
  return visits;
}

class TrbScriptTest : public ::testing::TestWithParam<VisitRow> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    game_test::MakeCurrentPlayer("Ada");
  }
  CGameZandricLayer& Layer() { return *screen_->main_layer_; }
  CGameAdventureUILayer& Bar() { return *screen_->bar_; }
  CGameEffectsLayer& Effects() { return *screen_->effects_; }
  CAdventureObject& Object(const char* name) { return *Layer().scene()->FindAdventureObject(Id(name)); }

  void Open(int32_t visit) {
    screen_ = OpenVisit(*game_, kTrollBridge, visit);
    ASSERT_NE(screen_, nullptr) << game_->DescribeScreens();
    ASSERT_TRUE(Layer().ActivityRunning);
  }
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
    for (const char* name : kObjects) states.push_back(Layer().GetObjectState(name));
    return states;
  }

  void Play(const Step& step) {
    SCOPED_TRACE(std::string(step.object) + " / " + step.held);
    const std::vector<int> before = States();
    const int items = Bar().CountItems();
    const size_t callbacks = Layer().pending_callbacks_.size();
    switch (step.what) {
      case Do::Talk:
        return Talk(step.object);
      case Do::Hint:
        return Hint();
      case Do::WaitState:
        EXPECT_TRUE(game_->RunUntil([&] { return Layer().GetObjectState(step.object) == step.state; }, 5000))
            << "state " << Layer().GetObjectState(step.object);
        return;
      case Do::Probe:
        EXPECT_EQ(Layer().TestObjectClick(Id(step.object), Id(step.held), 0, 0), step.handled);
        EXPECT_FALSE(Layer().ProbeMode);
        EXPECT_EQ(States(), before);
        EXPECT_EQ(Bar().CountItems(), items);
        EXPECT_EQ(Layer().pending_callbacks_.size(), callbacks);
        EXPECT_TRUE(Conversation().IsEmpty());
        return;
      case Do::Click:
        ClickOn(Object(step.object));
        break;
      case Do::Carry:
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
    const char* changed = step.what == Do::Carry ? step.held : step.object;
    EXPECT_EQ(Layer().GetObjectState(changed), step.state) << changed;
    EXPECT_EQ(Bar().FindItemSlot(Id(changed)) != nullptr, step.state == 5) << changed;
    EXPECT_EQ(Bar().HeldItem(), -1);
  }

  FrontDoorGame game_;
  CGameZandricScreen* screen_ = nullptr;
  static constexpr int32_t kTrollBridge = 26;
};

TEST_P(TrbScriptTest, TheVisitIsPlayedToItsEnd) {
  const VisitRow& row = GetParam();
  const int32_t ingredient = FindIngredientIndex(row.ingredient);
  const int32_t potion = game_test::PotionAskingFor(ingredient);
  ASSERT_NE(potion, kNoPotion) << row.ingredient;
  CurrentUser.Progress.Working.InProgressPotion = potion;
  CurrentUser.Progress.Commit();

  ASSERT_NO_FATAL_FAILURE(Open(row.visit));
  ASSERT_EQ(CurrentUser.GetCurrentActivity()->GetKind(), row.kind);
  const std::string name = "scene_TRB_play" + std::to_string(row.visit + 1);
  if (row.kind == kAdventureActivity) {
    EXPECT_EQ(States(), (std::vector<int>{0, 0, 9, 9, 0, 9}));
    for (const Step& step : row.steps) {
      ASSERT_NO_FATAL_FAILURE(Play(step));
      if (step.picture != nullptr) {
        game_->RunFor(600);
        game_->SavePicture(name + "_" + step.picture);
      }
    }
  } else {
    game_->RunFor(1200);
    game_->SavePicture(name);
    std::vector<CGameBaseObject*> pieces;
    SceneObjectWalk walk;
    for (CCollectionObject* piece = Layer().scene()->FirstCollectionObject(walk); piece != nullptr;
         piece = Layer().scene()->NextCollectionObject(walk)) {
      if (piece->IsClickable()) pieces.push_back(piece);
    }
    ASSERT_GE(pieces.size(), 5u);
    for (size_t i = 0; i < pieces.size(); ++i) {
      ASSERT_NO_FATAL_FAILURE(ClickOn(*pieces[i]));
      // Nothing above the scene covers it.
      if (i + 1 < pieces.size()) {
        ASSERT_FALSE(pieces[i]->IsVisible()) << "piece " << i << " was not found";
      }
      game_->RunFor(300);
    }
  }

  ASSERT_NE(game_->WaitForScreen<CMapScreen>(), nullptr) << game_->DescribeScreens();
  CUserData saved;
  ASSERT_TRUE(saved.Load(CurrentUser.PlayerId));
  EXPECT_EQ(saved.Progress.Saved.CompletedVisits.count({kTrollBridge, row.visit}), 1u);
  EXPECT_EQ(saved.Progress.Saved.CollectedIngredients[potion].count(ingredient), 1u);
  EXPECT_EQ(saved.ResumePlace, story::kResumeMap);
}

INSTANTIATE_TEST_SUITE_P(Visits, TrbScriptTest, ::testing::ValuesIn(Visits()),
                         [](const ::testing::TestParamInfo<VisitRow>& info) {
                           return "TRB" + std::to_string(info.param.visit + 1);
                         });

// The hint about adventures waits for the opening conversation to end, then
// 750 ms; a second visit of the adventure shows it no more.
TEST_F(TrbScriptTest, TheHintFollowsTheOpeningConversationOnce) {
  ASSERT_EQ(CurrentUser.ShownHintBits & hint_bits::kAdventureFirst, 0u);
  ASSERT_NO_FATAL_FAILURE(Open(0));
  game_->RunFor(4000);
  EXPECT_EQ(Conversation(), "TRB1_CONVO_1");
  EXPECT_EQ(game_->Top<CHintDlg>(), nullptr);
  EXPECT_EQ(CurrentUser.ShownHintBits & hint_bits::kAdventureFirst, 0u);
  ASSERT_NO_FATAL_FAILURE(Talk("TRB1_CONVO_1"));
  EXPECT_EQ(game_->Top<CHintDlg>(), nullptr);
  ASSERT_NO_FATAL_FAILURE(Hint());

  ASSERT_NO_FATAL_FAILURE(Open(0));
  ASSERT_NO_FATAL_FAILURE(Talk("TRB1_CONVO_1"));
  game_->RunFor(2000);
  EXPECT_EQ(game_->Top<CHintDlg>(), nullptr);
  EXPECT_TRUE(Layer().pending_callbacks_.empty());
}

}  // namespace
