// The scene play screen's frames, each drawn only where it changed, give the
// pictures whole frames give, pixel for pixel, on both drawing paths: the
// fade in from the map's black, a hover, finds with their sparks and the
// find list striking them, the owl's hint, and the game menu over the
// paused scene. The scene, its menu and the potion lab draw no frame with
// nothing moving, and the play screen and its menu leave the memory flat
// over a hundred openings.
#include <gtest/gtest.h>

#include <string>

#include "frame_pictures.h"
#include "frontend/game_menu/game_menu_screen.h"
#include "frontend/menu/menu_screen.h"
#include "gamedata/app/base_app.h"
#include "lab/screen/lab_screen.h"
#include "memory_flat.h"
#include "play_route.h"
#include "runtime/render/renderer.h"

namespace {

using game_test::FrontDoorGame;
using game_test::GameDriver;
using game_test::kBrambleby;
using game_test::Settle;

// Brambleby Mill's first visit: its search.
void StandOnTheFirstVisit() {
  CurrentSceneIndex = kBrambleby;
  CurrentVisitIndex = 0;
  CurrentActivityIndex = 0;
}

TEST(PlayFrames, FramesDrawnInPartsAreTheWholeFramesPictures) {
  for (bool accelerated : {false, true}) {
    SCOPED_TRACE(accelerated ? "accelerated" : "software");
    game_test::DrawingPath path(accelerated);
    FrontDoorGame game(path.options());
    ASSERT_TRUE(game.Start());
    GameDriver& driver = *game;
    ASSERT_EQ(Renderer3D != 0, accelerated);
    game_test::MakeCurrentPlayer("Ada");
    // The menu greets the player made behind its back.
    RedrawNeeded = 1;
    driver.Frame();
    game_test::WholeFrameCheck check(driver);
    StandOnTheFirstVisit();
    auto* screen = new CGameZandricScreen(false);
    driver.Manager().ChangeScreen(screen);
    ASSERT_TRUE(driver.RunUntil([&] {
      driver.Frame();
      check();
      return driver.TopScreen() == screen && screen->main_layer_ != nullptr &&
             screen->main_layer_->ActivityRunning;
    }));
    check.Run(1500);
    CGameZandricLayer& layer = *screen->main_layer_;
    // Two finds, the pointer passing over the first before it is clicked.
    for (size_t row = 0; row < 2; ++row) {
      CGameBaseObject* find = game_test::PiecesOf(layer.FoundSet[row]).front();
      ASSERT_NE(find, nullptr);
      std::optional<POINT> at = game_test::PointOn(layer, *find);
      ASSERT_TRUE(at.has_value()) << find->display_name_.c_str();
      driver.MoveMouse(at->x, at->y);
      check.Run(300);
      driver.Click(at->x, at->y);
      check.Run(1200);
      EXPECT_FALSE(find->IsVisible()) << find->display_name_.c_str() << " was found";
    }
    // The owl's hint.
    SceneObjectWalk walk;
    CHintObject* owl = layer.scene()->FirstHintObject(walk);
    ASSERT_NE(owl, nullptr);
    std::optional<POINT> at = game_test::PointOn(layer, *owl);
    ASSERT_TRUE(at.has_value());
    driver.Click(at->x, at->y);
    check.Run(2000);
    // The game menu fades in over the paused scene and out again.
    ASSERT_TRUE(driver.Click("BTN_MENU_PAUSE"));
    check.Run(1200);
    ASSERT_NE(driver.Top<CGameMenuScreen>(), nullptr) << driver.DescribeScreens();
    ASSERT_TRUE(driver.Click("BTN_CONTINUE"));
    check.Run(1200);
    EXPECT_EQ(driver.TopScreen(), screen);
    EXPECT_GT(check.checked(), 150);
  }
}

// Frames until a second has passed without one drawn (what still moves once
// a screen is up comes to rest), at most ten seconds of game time.
bool ComesToRest(GameDriver& driver) {
  const CSMRenderer& renderer = *driver.Manager().Renderer;
  uint32_t quiet_since = driver.Now();
  int32_t drawn = renderer.frames_drawn();
  return driver.RunUntil(
      [&] {
        if (renderer.frames_drawn() != drawn) {
          drawn = renderer.frames_drawn();
          quiet_since = driver.Now();
        }
        return driver.Now() - quiet_since > 1000;
      },
      10000);
}

// Three seconds in which no frame is drawn, nor even asked for.
void ExpectNoFrame(GameDriver& driver, const char* what) {
  const CSMRenderer& renderer = *driver.Manager().Renderer;
  const int32_t drawn = renderer.frames_drawn();
  const uint32_t redraws = driver.Manager().RedrawCount();
  driver.RunFor(3000);
  EXPECT_EQ(renderer.frames_drawn(), drawn) << what << " at rest";
  EXPECT_EQ(driver.Manager().RedrawCount(), redraws) << what << ": nothing even asks for a frame";
}

TEST(PlayFrames, AScreenWithNothingMovingDrawsNoFrame) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  GameDriver& driver = *game;
  game_test::MakeCurrentPlayer("Ada");
  // The scene, once its hint gauge has filled.
  ASSERT_NE(game_test::OpenVisit(driver, kBrambleby, 0), nullptr) << driver.DescribeScreens();
  ASSERT_TRUE(ComesToRest(driver));
  ExpectNoFrame(driver, "the scene");
  // The game menu over it.
  ASSERT_TRUE(driver.Click("BTN_MENU_PAUSE"));
  ASSERT_NE(driver.WaitForScreen<CGameMenuScreen>(), nullptr) << driver.DescribeScreens();
  ASSERT_TRUE(Settle(driver));
  ExpectNoFrame(driver, "the game menu");
  // The potion lab, once the ingredients have flown to the shelf and the
  // recipe book has opened.
  CurrentUser.Progress.Working.InProgressPotion = 0;
  ASSERT_NE(game_test::OpenVisit(driver, kLabSceneIndex, 1, new CGameLabScreen(false)), nullptr)
      << driver.DescribeScreens();
  ASSERT_TRUE(ComesToRest(driver));
  ExpectNoFrame(driver, "the lab");
}

TEST(PlayFrames, MemoryStaysFlatOverAHundredOpeningsOfTheSceneAndItsMenu) {
#ifdef ZANDRIC_SANITIZED
  GTEST_SKIP() << "the sanitizers keep freed memory aside";
#endif
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  GameDriver& driver = *game;
  game_test::MakeCurrentPlayer("Ada");
  // Hints shown once are shown: none comes between the cycles.
  CurrentUser.ShownHintBits = ~0u;
  // The scene opened from the main menu and left for it again.
  game_test::ExpectFlat(driver, "the play screen", [&] {
    ASSERT_NE(game_test::OpenVisit(driver, kBrambleby, 0), nullptr) << driver.DescribeScreens();
    TheApp.ShowMainScreen();
    ASSERT_NE(driver.WaitForScreen<CMenuScreen>(), nullptr) << driver.DescribeScreens();
    ASSERT_TRUE(Settle(driver));
  });
  ASSERT_NE(game_test::OpenVisit(driver, kBrambleby, 0), nullptr) << driver.DescribeScreens();
  game_test::ExpectFlat(driver, "the game menu", [&] {
    ASSERT_TRUE(driver.Click("BTN_MENU_PAUSE")) << driver.DescribeScreens();
    ASSERT_NE(driver.WaitForScreen<CGameMenuScreen>(), nullptr) << driver.DescribeScreens();
    ASSERT_TRUE(Settle(driver));
    ASSERT_TRUE(driver.Click("BTN_CONTINUE"));
    ASSERT_TRUE(Settle(driver));
  });
}

}  // namespace
