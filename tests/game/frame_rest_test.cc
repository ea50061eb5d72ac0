// The frame loop's rest: whenever the screen manager says nothing moves for
// a while, a loop ticking every frame draws nothing and changes no screen in
// that while, so the real loop may sleep it through. Played on the front
// door (the splash fades, the menu, a button's popup, a dialog fading in and
// out) and in a scene, on both drawing paths; and the play screens (a
// scene, the lab, the map) left alone rest as the menu does.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "frame_pictures.h"
#include "front_door.h"
#include "frontend/map/map_screen.h"
#include "game_driver.h"
#include "gamedata/players/user_data.h"
#include "lab/screen/lab_screen.h"
#include "play/effects/effects_layer.h"
#include "play_route.h"
#include "runtime/render/renderer.h"
#include "runtime/screen/screen_manager.h"

namespace {

using game_test::GameDriver;

// Runs the game frame by frame; at each frame outside a rest it asks for one
// and, inside it, checks that the frame drew nothing and left the screens as
// they were. Input ends a rest (the real loop wakes for it).
class RestCheck {
 public:
  explicit RestCheck(GameDriver& game) : game_(game) {}
  void Run(int ms) {
    const uint32_t start = game_.Now();
    while (game_.Now() - start < static_cast<uint32_t>(ms)) {
      Look();
      game_.Frame();
    }
  }
  // Input came: the rest is over, and the figures count afresh.
  void Input() {
    resting_ = false;
    last_ = 0;
    total_ = rested_ = 0;
    longest_ = 0;
  }
  // Since the last input: the longest rest asked for, and the share of the
  // time spent at rest.
  uint32_t longest() const { return longest_; }
  double rested_share() const { return total_ == 0 ? 0 : static_cast<double>(rested_) / total_; }

 private:
  void Look() {
    const uint32_t now = game_.Now();
    const int drawn = game_.Manager().Renderer->frames_drawn();
    const std::string screens = game_.DescribeScreens();
    if (last_ != 0) {
      total_ += now - last_;
      if (resting_) rested_ += now - last_;
    }
    last_ = now;
    if (resting_ && static_cast<int32_t>(until_ - now) > 0) {
      EXPECT_EQ(drawn, drawn_) << "a frame drawn " << now - since_ << " ms into a rest of " << until_ - since_
                               << " ms, screens " << screens;
      EXPECT_EQ(screens, screens_) << "the screens changed at rest";
      drawn_ = drawn;
      screens_ = screens;
      return;
    }
    const uint32_t rest = std::min<uint32_t>(game_.Manager().RestMs(), 60000);
    resting_ = rest > 0;
    longest_ = std::max(longest_, rest);
    since_ = now;
    until_ = now + rest;
    drawn_ = drawn;
    screens_ = screens;
  }

  GameDriver& game_;
  bool resting_ = false;
  uint32_t since_ = 0, until_ = 0, last_ = 0, longest_ = 0;
  uint64_t total_ = 0, rested_ = 0;
  int drawn_ = 0;
  std::string screens_;
};

TEST(FrameRest, NothingDrawsWhileTheLoopMayRest) {
  for (bool accelerated : {false, true}) {
    SCOPED_TRACE(accelerated ? "accelerated" : "software");
    game_test::DrawingPath path(accelerated);
    GameDriver driver(path.options());
    ASSERT_TRUE(driver.Start());
    RestCheck check(driver);
    check.Run(1500);
    EXPECT_EQ(check.longest(), 0u) << "the splash fades in";
    ASSERT_TRUE(driver.PassSplashScreens());
    check.Input();
    check.Run(3000);
    if (!accelerated) {
      // The menu at rest sleeps till the once-a-second showing of its picture.
      EXPECT_GT(check.longest(), 900u);
      EXPECT_GT(check.rested_share(), 0.5);
    }
    driver.MoveMouse(770, 320);  // over Play: its popup shows and goes
    check.Input();
    check.Run(3500);
    driver.MoveMouse(600, 600);
    check.Input();
    check.Run(500);
    ASSERT_TRUE(driver.Click("BTN_OPTIONS"));
    check.Input();
    check.Run(2000);
    ASSERT_TRUE(driver.Click("BTN_OK"));
    check.Input();
    check.Run(2000);
    ASSERT_TRUE(driver.Click("BTN_MAIN_PLAY"));
    check.Input();
    check.Run(4000);
  }
}

// Each play screen, opened for a visit and left alone once what starts it
// has played, sleeps as the menu does; a pointer move over it and away
// wakes it, and it goes back to sleep.
TEST(FrameRest, PlayScreensAtRestRestAsTheMenuDoes) {
  game_test::FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  GameDriver& driver = *game;
  game_test::MakeCurrentPlayer("Ada");
  // No first-time hint dialogs: the screens as a player who has seen them.
  CurrentUser.ShownHintBits = ~0u;
  CurrentUser.IntroComicSeen = true;
  struct Case {
    const char* name;
    std::function<CSMScreen*()> open;
  };
  const Case cases[] = {
      {"a scene", [&]() -> CSMScreen* { return game_test::OpenVisit(driver, game_test::kBrambleby, 0); }},
      {"the lab",
       [&]() -> CSMScreen* {
         CurrentUser.Progress.Working.InProgressPotion = 0;
         return game_test::OpenVisit(driver, kLabSceneIndex, 1, new CGameLabScreen(false));
       }},
      {"the map",
       [&]() -> CSMScreen* {
         auto* map = new CMapScreen(kNoIngredient, kNoIngredient, true);
         driver.Manager().ChangeScreen(map);
         if (!driver.RunUntil([&] { return driver.TopScreen() == map; }) || !game_test::Settle(driver)) return nullptr;
         return map;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.open(), nullptr) << driver.DescribeScreens();
    // What the screen starts with (a greeting, a first line) plays out.
    driver.RunFor(8000);
    RestCheck check(driver);
    check.Input();
    check.Run(5000);
    EXPECT_GT(check.longest(), 900u) << driver.DescribeScreens();
    EXPECT_GT(check.rested_share(), 0.5) << driver.DescribeScreens();
    driver.MoveMouse(512, 300);
    check.Input();
    check.Run(3000);
    driver.MoveMouse(1000, 20);
    check.Input();
    check.Run(5000);
    EXPECT_GT(check.longest(), 900u) << driver.DescribeScreens();
  }
}

// A scene waits on a conversation's line, and on the hint gauge, without
// drawing: the line's voice and the gnome's particles keep it awake, the
// line waiting for its click does not.
TEST(FrameRest, AScenesLineAndHintGaugeWakeItOnlyWhileTheyMove) {
  game_test::FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  GameDriver& driver = *game;
  game_test::MakeCurrentPlayer("Ada");
  CurrentUser.ShownHintBits = ~0u;
  CurrentUser.IntroComicSeen = true;
  auto* screen = game_test::OpenVisit(driver, game_test::kBrambleby, 0);
  ASSERT_NE(screen, nullptr) << driver.DescribeScreens();
  driver.RunFor(8000);
  CGameEffectsLayer& effects = *screen->effects_;
  effects.StartConversation("BMB1_CONVO_INTRO", -1, true);
  RestCheck check(driver);
  check.Input();
  check.Run(2500);
  ASSERT_TRUE(effects.IsShowingLine());
  // The first line waits for its click (its reminder comes much later).
  check.Input();
  check.Run(8000);
  EXPECT_GT(check.longest(), 900u);
  EXPECT_GT(check.rested_share(), 0.5);
  for (int i = 0; i < 3; ++i) {
    driver.Click(512, 300);
    check.Input();
    check.Run(3000);
  }
  EXPECT_FALSE(effects.IsShowingLine());
  // The hint: the gauge recharges under the sleeping gnome, then rests.
  screen->main_layer_->OnHintButton();
  check.Input();
  check.Run(CGameZandricLayer::kGaugeMs + 2000);
  check.Input();
  check.Run(5000);
  EXPECT_GT(check.longest(), 900u);
}

}  // namespace
