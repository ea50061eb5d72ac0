// The front door's frames, each drawn only where it changed, give the
// pictures whole frames give, pixel for pixel, on both drawing paths: the
// splash chain with its fades, the main menu (with its embers on the
// accelerated path), a hover, and the options dialog fading in over the
// dimmed menu and out again. A screen with nothing moving draws no frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frame_pictures.h"
#include "game_driver.h"
#include "runtime/core/app_globals.h"
#include "runtime/draw/frame_damage.h"
#include "runtime/render/renderer.h"
#include "runtime/screen/screen_manager.h"
#include "ui/splash/splash_screen.h"

namespace {

using game_test::GameDriver;
using game_test::GameOptions;

// A game on one of the drawing paths.
struct Game {
  explicit Game(bool accelerated)
      : path(accelerated), driver(std::make_unique<GameDriver>(path.options())) {}
  game_test::DrawingPath path;
  std::unique_ptr<GameDriver> driver;
};

TEST(FrontDoorPictures, FramesDrawnInPartsAreTheWholeFramesPictures) {
  for (bool accelerated : {false, true}) {
    SCOPED_TRACE(accelerated ? "accelerated" : "software");
    Game game(accelerated);
    GameDriver& driver = *game.driver;
    ASSERT_TRUE(driver.Start());
    ASSERT_EQ(Renderer3D != 0, accelerated);
    game_test::WholeFrameCheck check(driver);
    driver.RunUntil(
        [&] {
          check();
          return driver.TopScreen() != nullptr && driver.Top<CSplashScreen>() == nullptr &&
                 driver.Manager().TransitionState() == kTransitionNone;
        },
        60000);
    check.Run(1000);
    driver.MoveMouse(770, 320);  // over Play
    check.Run(400);
    ASSERT_TRUE(driver.Click("BTN_OPTIONS"));
    check.Run(1200);
    ASSERT_TRUE(driver.Click("BTN_OK"));
    check.Run(1200);
    EXPECT_GT(check.checked(), 300);
  }
}

TEST(FrontDoorPictures, AScreenWithNothingMovingDrawsNoFrame) {
  Game game(false);
  GameDriver& driver = *game.driver;
  ASSERT_TRUE(driver.Start());
  ASSERT_TRUE(driver.PassSplashScreens());
  driver.RunFor(1000);
  const CSMRenderer& renderer = *driver.Manager().Renderer;
  const int32_t drawn = renderer.frames_drawn();
  driver.RunFor(3000);
  EXPECT_EQ(renderer.frames_drawn(), drawn) << "the menu at rest";
  // Something that asks for a frame while nothing on the picture changes
  // still draws none; a hover draws one, and only around the button.
  RedrawNeeded = 1;
  driver.Frame();
  EXPECT_EQ(renderer.frames_drawn(), drawn);
  driver.MoveMouse(770, 320);
  driver.RunFor(500);
  EXPECT_GT(renderer.frames_drawn(), drawn);
  ASSERT_FALSE(FrameDamage.damage().empty());
  int64_t area = 0;
  for (const RECT& part : FrameDamage.damage()) area += int64_t{part.Width()} * part.Height();
  EXPECT_LT(area, 1024 * 768 / 4) << "the hover changes a part of the picture";
}

}  // namespace
