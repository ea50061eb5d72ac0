// The game reads its global documents at start, before the first screen:
// the shared constants, resources and texts of "Data\Global.xml" and the
// string tables, from the data set of this build.
#include "ui/content/global_documents.h"

#include <gtest/gtest.h>

#include <string_view>

#include "game_driver.h"
#include "runtime/render/renderer.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/sound/sound_controller.h"
#include "ui/content/layer_content.h"

namespace {

using game_test::GameDriver;

TEST(GameStart, ReadsTheGlobalDocumentsBeforeTheFirstScreen) {
  GameDriver game;
  ASSERT_TRUE(game.Start());
  ASSERT_NE(GlobalLayerContent, nullptr);
  const char* question = GetHardwareConfirmText();
  ASSERT_NE(question, nullptr);
  EXPECT_TRUE(std::string_view(question).starts_with("3D acceleration")) << question;
  CSMScreenManager& manager = game.Manager();
  EXPECT_NE(manager.Renderer->GetFont(CSMResourceManager::GetResourceId("FONT_MENU_REGULAR")), nullptr);
  EXPECT_TRUE(manager.SoundController->HasStream(CSMResourceManager::GetResourceId("MUSIC_MAINMENU")));
  EXPECT_NE(GlobalStringTable, nullptr);
  game.Frames(2);
}

}  // namespace
