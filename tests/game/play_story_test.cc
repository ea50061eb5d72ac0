// The play layer on a copy of the data set with a story of the test's own:
// Brambleby Mill's first visit is an adventure with the mill wheel to
// click (what reaches the scene script, recorded by a layer of the test;
// the rollover glow and its events; clicks on nothing; the text of a click
// that does nothing), and its second visit a search that asks for the
// snake eyes alone, so that its find list has a single row.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game_folder.h"
#include "gamedata/resource_name_table.h"
#include "play/panels/inventory_panels.h"
#include "play/stand_ins/next_screens.h"
#include "play_route.h"
#include "runtime/resources/resource_manager.h"
#include "ui/animation/animation_effect.h"

namespace {

using game_test::GameDriver;
using game_test::GameFolder;
using game_test::kBrambleby;

constexpr const char* kStory = R"(<?xml version="1.0" encoding="utf-8"?>
<SceneVisits DefaultConversationDelay="1000">
  <SceneVisit Scene="BMB" Index="1">
    <Adventure ShowPotionsInventory="false"><Goal Display="Look about the mill."/></Adventure>
  </SceneVisit>
  <SceneVisit Scene="BMB" Index="2">
    <HiddenObject/>
  </SceneVisit>
</SceneVisits>
)";

// A scene script of the test: its set-up sets the mill wheel going, and it
// keeps every click and event it is told of.
class RecordingLayer : public CGameZandricLayer {
 public:
  using CGameZandricLayer::CGameZandricLayer;
  void SetUpAdventure() override { scene()->SetAdventureObjectState(Wheel(), kStateActive); }
  bool OnObjectClick(const CSMString& object, const CSMString& held, int x, int y) override {
    if (!ProbeMode) clicks.push_back(object.str());
    return CGameZandricLayer::OnObjectClick(object, held, x, y);
  }
  void OnScriptEvent(const ScriptEvent& event) override {
    events.push_back(event);
    CGameZandricLayer::OnScriptEvent(event);
  }
  static int32_t Wheel() { return CSMResourceManager::GetResourceId("BMB_MILLWHEEL"); }
  int Rollovers() const {
    int count = 0;
    for (const ScriptEvent& event : events) count += event.kind.Compare("ROLLOVER") == 0;
    return count;
  }

  std::vector<std::string> clicks;
  std::vector<ScriptEvent> events;
};

class RecordingScreen : public CGameZandricScreen {
 public:
  RecordingScreen() : CGameZandricScreen(false) {}
  CGameZandricLayer* CreatePlayLayer() override {
    return new RecordingLayer("Data\\Adventures\\BMB_Layer.xml", "Data\\Adventures\\BMB_Scene.xml",
                              kBrambleby);
  }
};

class PlayStoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(folder_.path() / "Data" / "SceneVisits.xml") << kStory;
    game_ = std::make_unique<GameDriver>(folder_.Options());
    ASSERT_TRUE(game_->Start());
    ASSERT_TRUE(game_->PassSplashScreens());
    game_test::MakeCurrentPlayer("Ada");
  }

  GameFolder folder_{{"Data/SceneVisits.xml"}};
  std::unique_ptr<GameDriver> game_;
};

TEST_F(PlayStoryTest, AShortFindListLeavesItsOtherRowsEmpty) {
  CGameZandricScreen* screen = game_test::OpenVisit(*game_, kBrambleby, 1);
  ASSERT_NE(screen, nullptr) << game_->DescribeScreens();
  CGameZandricLayer& layer = *screen->main_layer_;
  ASSERT_NE(layer.FoundSet[0], nullptr);
  CInventoryLargeLayer& list = *screen->large_panel_;
  for (size_t row = 1; row < kFindListSize; ++row) {
    EXPECT_EQ(layer.FoundSet[row], nullptr);
    EXPECT_TRUE(list.RowText(row).IsEmpty());
  }
  std::vector<CGameBaseObject*> pieces = game_test::PiecesOf(layer.FoundSet[0]);
  ASSERT_EQ(pieces.size(), 5u);
  EXPECT_EQ(list.RowText(0).str(), "Snake Eyes (5)");
  for (CGameBaseObject* piece : pieces) {
    std::optional<POINT> at = game_test::PointOn(layer, *piece);
    ASSERT_TRUE(at.has_value());
    game_->Click(at->x, at->y);
    game_->Frame();
  }
  EXPECT_EQ(list.RowText(0).str(), "Snake Eyes (5)");
  EXPECT_TRUE(list.IsRowStruck(0));
  EXPECT_NE(game_->WaitForScreen<CMapScreen>(), nullptr) << game_->DescribeScreens();
}

TEST_F(PlayStoryTest, AVisitTheStoryNoLongerHoldsFallsBackToTheFirst) {
  testing::internal::CaptureStderr();
  CGameZandricScreen* screen = game_test::OpenVisit(*game_, kBrambleby, 6);
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_NE(screen, nullptr) << game_->DescribeScreens();
  EXPECT_EQ(CurrentVisitIndex, 0);
  EXPECT_NE(said.find("no visit 7 of scene 3"), std::string::npos) << said;
  EXPECT_TRUE(screen->main_layer_->ActivityRunning);
}

class PlayAdventureTest : public PlayStoryTest {
 protected:
  void SetUp() override {
    PlayStoryTest::SetUp();
    screen_ = game_test::OpenVisit(*game_, kBrambleby, 0, new RecordingScreen());
    ASSERT_NE(screen_, nullptr) << game_->DescribeScreens();
    layer_ = static_cast<RecordingLayer*>(screen_->main_layer_);
    wheel_ = layer_->scene()->FindAdventureObject(RecordingLayer::Wheel());
    ASSERT_NE(wheel_, nullptr);
  }

  RecordingScreen* screen_ = nullptr;
  RecordingLayer* layer_ = nullptr;
  CAdventureObject* wheel_ = nullptr;
};

TEST_F(PlayAdventureTest, TheRolloverGlowsAndTellsTheScriptOnlyWhenItChanges) {
  const int before = layer_->Rollovers();
  const POINT hub{(wheel_->rect_.left + wheel_->rect_.right) / 2,
                  (wheel_->rect_.top + wheel_->rect_.bottom) / 2};
  game_->MoveMouse(hub.x, hub.y);
  game_->Frame();
  EXPECT_EQ(layer_->rollover_object_, wheel_);
  EXPECT_NE(layer_->rollover_picture_, nullptr);
  EXPECT_EQ(layer_->cursor_shape_, kCursorMagnifier);
  ASSERT_EQ(layer_->Rollovers(), before + 1);
  EXPECT_EQ(layer_->events.back().extra.str(), "BMB_MILLWHEEL");
  EXPECT_EQ(layer_->events.back().name.str(), "");
  game_->SavePicture("play_bmb_rollover");
  // Moving over the wheel changes nothing; leaving it does.
  game_->MoveMouse(hub.x + 3, hub.y + 2);
  game_->Frame();
  EXPECT_EQ(layer_->Rollovers(), before + 1);
  game_->MoveMouse(600, 40);
  game_->Frame();
  EXPECT_EQ(layer_->rollover_object_, nullptr);
  EXPECT_EQ(layer_->rollover_picture_, nullptr);
  ASSERT_EQ(layer_->Rollovers(), before + 2);
  EXPECT_EQ(layer_->events.back().extra.str(), "");
  EXPECT_EQ(layer_->cursor_shape_, kCursorArrow);
}

TEST_F(PlayAdventureTest, ClicksReachTheScriptAndAnUnhandledOneSaysSomething) {
  // Empty scenery: the script hears a click on nothing; wild clicks bring
  // no penalty in an adventure.
  for (int i = 0; i < 4; ++i) game_->Click(600 + 5 * i, 40);
  game_->Frame();
  ASSERT_EQ(layer_->clicks.size(), 4u);
  EXPECT_EQ(layer_->clicks[0], "");
  EXPECT_FALSE(layer_->penalty_cursor_active_);
  EXPECT_EQ(layer_->text_popup_shown_, false);
  // The wheel: the script does not take the click, so the wheel's text shows.
  const POINT hub{(wheel_->rect_.left + wheel_->rect_.right) / 2,
                  (wheel_->rect_.top + wheel_->rect_.bottom) / 2};
  game_->Click(hub.x, hub.y);
  game_->Frame();
  EXPECT_EQ(layer_->clicks.back(), "BMB_MILLWHEEL");
  ASSERT_NE(wheel_->attached_effect_, nullptr);
  EXPECT_EQ(wheel_->attached_effect_->text_.str(), "The wheel turns slowly in the brook.");
  game_->RunFor(500);
  game_->SavePicture("play_bmb_wheel_text");
}

TEST_F(PlayAdventureTest, CallbacksTakeIdsOfTheirOwnAndComeBackInTime) {
  // More callbacks than the fixed timers leave room for below them: none
  // runs a timer's row, each comes back by its name.
  for (int i = 0; i < 20; ++i) layer_->PostCallback(CSMString(std::to_string(i)), 100 + 40 * i);
  EXPECT_EQ(layer_->pending_callbacks_.begin()->first, play_timer::kFirstCallback);
  EXPECT_EQ(layer_->pending_callbacks_.rbegin()->first, play_timer::kFirstCallback + 19);
  const size_t before = layer_->events.size();
  game_->RunFor(1000);
  std::vector<std::string> names;
  for (size_t i = before; i < layer_->events.size(); ++i) {
    if (layer_->events[i].kind.Compare("CALLBACK") == 0) names.push_back(layer_->events[i].name.str());
  }
  ASSERT_EQ(names.size(), 20u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(names[static_cast<size_t>(i)], std::to_string(i));
  EXPECT_TRUE(layer_->pending_callbacks_.empty());
  // With none pending the next starts the range again.
  layer_->PostCallback("AGAIN", 50);
  EXPECT_EQ(layer_->pending_callbacks_.begin()->first, play_timer::kFirstCallback);
}

TEST_F(PlayAdventureTest, TheGlintWaitsWhenNothingIsThereToVisit) {
  EXPECT_TRUE(layer_->NextGlintTarget());
  EXPECT_EQ(layer_->glint_counter_, 1);
  EXPECT_TRUE(layer_->NextGlintTarget());
  EXPECT_EQ(layer_->glint_counter_, 1) << "one object: the glint wraps to it";
  layer_->scene()->SetAdventureObjectState(RecordingLayer::Wheel(), kStateVisible);
  EXPECT_TRUE(layer_->NextGlintTarget());
  EXPECT_EQ(layer_->glint_counter_, 1);
  // A probe runs the script dry and leaves the idle clock be.
  const int idle = layer_->idle_a_;
  game_->RunFor(500);
  EXPECT_FALSE(layer_->TestObjectClick(RecordingLayer::Wheel(), 0, 0, 0));
  EXPECT_EQ(layer_->idle_a_, idle);
}

}  // namespace
