// The game starts on the data set of this build.
#include <gtest/gtest.h>

#include "game_driver.h"
#include "platform/paths.h"
#include "runtime/core/app_globals.h"
#include "runtime/render/renderer.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/sound/sound_controller.h"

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
