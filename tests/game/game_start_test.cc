// The game starts on the data set of this build.
#include <gtest/gtest.h>

#include <cstdio>

#include "game_driver.h"
#include "platform/paths.h"
#include "runtime/core/app_globals.h"
#include "runtime/render/renderer.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/sound/sound_controller.h"
#include "ui/splash/splash_screen.h"

namespace {

using game_test::GameDriver;

TEST(GameStart, StartsOnTheDataSet) {
  GameDriver game;
  ASSERT_TRUE(game.Start());
  game.Frames(3);
  CSMScreenManager& manager = game.Manager();
  EXPECT_TRUE(manager.ResourceManager->HasArchive());
  EXPECT_EQ(AppFolder, CSMString((platform::ToEnginePath(ZANDRIC_GAME_FOLDER) + "\\").c_str()));
  EXPECT_FALSE(Renderer3D);
  EXPECT_FALSE(FullScreenMode);
  EXPECT_GT(manager.PresentCount(), 0u);
  EXPECT_EQ(game.Picture().size(), 1024u * 768u);
}

}  // namespace

namespace {

// The first splash is on screen within 300 ms of the start: the processor
// time the game needs to get there (the manual clock makes the fades cost
// no waiting). The sanitizers slow everything down too much to hold them to
// it.
TEST(GameStart, ReachesTheFirstSplashQuickly) {
  GameDriver game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(
      game.RunUntil([&] { return game.Top<CSplashScreen>() != nullptr && game.first_picture_ms() >= 0; }));
  std::printf("start %.1f ms; first splash on screen after %.1f ms (%.1f ms of processor time)\n",
              game.start_ms(), game.first_picture_ms(), game.first_picture_cpu_ms());
#ifndef ZANDRIC_SANITIZED
  EXPECT_LT(game.first_picture_cpu_ms(), 300.0);
#endif
}

}  // namespace
