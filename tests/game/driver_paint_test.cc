// A game whose frames paint only for the pictures a test looks at shows,
// whenever it is looked at, the picture that painting every frame gives:
// through the splash chain's fades, on the main menu with a hover, and with
// the options dialog fading in over the dimmed menu and out again.
#include <gtest/gtest.h>

#include <vector>

#include "game_driver.h"
#include "runtime/render/renderer.h"
#include "runtime/screen/screen_manager.h"

namespace {

using game_test::GameDriver;
using game_test::GameOptions;

// The pictures looked at along the same way through the front door.
std::vector<std::vector<uint32_t>> LookAlongTheFrontDoor(bool paint_only_looked_at) {
  GameOptions options;
  options.paint_only_looked_at = paint_only_looked_at;
  GameDriver game(options);
  std::vector<std::vector<uint32_t>> seen;
  EXPECT_TRUE(game.Start());
  const auto look = [&] { seen.push_back(game.Picture()); };
  game.RunFor(1500);
  look();
  EXPECT_TRUE(game.PassSplashScreens());
  game.RunFor(500);
  look();
  game.MoveMouse(770, 320);  // over Play
  game.RunFor(400);
  look();
  EXPECT_TRUE(game.Click("BTN_OPTIONS"));
  game.RunFor(300);
  look();
  game.RunFor(900);
  look();
  EXPECT_TRUE(game.Click("BTN_OK"));
  game.RunFor(200);
  look();
  game.RunFor(1000);
  look();
  // While no one looks, the picture falls behind.
  if (paint_only_looked_at) {
    game.Click("BTN_OPTIONS");
    game.RunFor(300);
    EXPECT_TRUE(game.Manager().Renderer->picture_behind());
  }
  return seen;
}

TEST(GameDriver, FramesPaintedOnlyWhenLookedAtShowWhatEveryFramePaintedShows) {
  const std::vector<std::vector<uint32_t>> every = LookAlongTheFrontDoor(false);
  const std::vector<std::vector<uint32_t>> looked = LookAlongTheFrontDoor(true);
  ASSERT_EQ(every.size(), looked.size());
  for (size_t i = 0; i < every.size(); ++i) {
    ASSERT_EQ(every[i].size(), 1024u * 768u) << "look " << i;
    ASSERT_EQ(looked[i].size(), every[i].size()) << "look " << i;
    size_t differ = 0;
    for (size_t p = 0; p < every[i].size(); ++p) differ += every[i][p] != looked[i][p];
    EXPECT_EQ(differ, 0u) << "look " << i;
  }
}

}  // namespace
