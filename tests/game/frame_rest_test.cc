// The frame loop's rest: whenever the screen manager says nothing moves for
// a while, a loop ticking every frame draws nothing and changes no screen in
// that while, so the real loop may sleep it through. Played on the front
// door (the splash fades, the menu, a button's popup, a dialog fading in and
// out) and in a scene, on both drawing paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "frame_pictures.h"
#include "game_driver.h"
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

}  // namespace
