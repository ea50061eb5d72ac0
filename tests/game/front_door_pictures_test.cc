// The front door's frames, each drawn only where it changed, give the
// pictures whole frames give, pixel for pixel, on both drawing paths: the
// splash chain with its fades, the main menu (with its embers on the
// accelerated path), a hover, and the options dialog fading in over the
// dimmed menu and out again. A screen with nothing moving draws no frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game_driver.h"
#include "runtime/core/app_globals.h"
#include "runtime/draw/frame_damage.h"
#include "runtime/render/renderer.h"
#include "runtime/screen/screen_manager.h"
#include "support/dummy_window_device.h"
#include "ui/splash/splash_screen.h"

namespace {

using game_test::GameDriver;
using game_test::GameOptions;

// The game on the software path (headless), or on the accelerated one with
// SDL's software renderer drawing.
struct Game {
  explicit Game(bool accelerated) {
    GameOptions options;
    if (accelerated) {
      sdl = std::make_unique<DummyWindowRenderDevice>();
      options.render_device = sdl.get();
      options.arguments = {};
      options.passed_3d_test = true;
    }
    driver = std::make_unique<GameDriver>(options);
  }
  std::unique_ptr<DummyWindowRenderDevice> sdl;  // outlives the game
  std::unique_ptr<GameDriver> driver;
};

// The picture as the frame left it against the same moment drawn whole;
// answers the number of pixels that differ.
size_t DifferFromWhole(GameDriver& game) {
  const std::vector<uint32_t> drawn = game.Picture();
  FrameDamage.Forget();
  RedrawNeeded = 1;
  game.Manager().RenderFrame(false);
  const std::vector<uint32_t> whole = game.Picture();
  if (drawn.size() != whole.size()) return whole.size();
  size_t differ = 0;
  for (size_t i = 0; i < whole.size(); ++i) differ += drawn[i] != whole[i];
  return differ;
}

TEST(FrontDoorPictures, FramesDrawnInPartsAreTheWholeFramesPictures) {
  for (bool accelerated : {false, true}) {
    SCOPED_TRACE(accelerated ? "accelerated" : "software");
    Game game(accelerated);
    GameDriver& driver = *game.driver;
    ASSERT_TRUE(driver.Start());
    ASSERT_EQ(Renderer3D != 0, accelerated);
    int frame = 0, checked = 0;
    bool failed = false;
    // Every third frame is compared (the others still draw in parts).
    auto check = [&] {
      if (failed || frame++ % 3 != 0) return;
      ++checked;
      const size_t differ = DifferFromWhole(driver);
      if (differ != 0) {
        ADD_FAILURE() << differ << " pixels differ at frame " << frame << ", screens "
                      << driver.DescribeScreens();
        failed = true;
      }
    };
    auto run = [&](int ms) {
      const uint32_t start = driver.Now();
      while (driver.Now() - start < static_cast<uint32_t>(ms)) {
        driver.Frame();
        check();
      }
    };
    driver.RunUntil(
        [&] {
          check();
          return driver.TopScreen() != nullptr && driver.Top<CSplashScreen>() == nullptr &&
                 driver.Manager().TransitionState() == kTransitionNone;
        },
        60000);
    run(1000);
    driver.MoveMouse(770, 320);  // over Play
    run(400);
    ASSERT_TRUE(driver.Click("BTN_OPTIONS"));
    run(1200);
    ASSERT_TRUE(driver.Click("BTN_OK"));
    run(1200);
    EXPECT_GT(checked, 300);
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
