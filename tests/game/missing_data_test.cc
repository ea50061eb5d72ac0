// A data folder that lacks files the data set has: the game goes on as the
// engine's rules for missing files say, and each missing file is named once.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "frontend/menu/menu_screen.h"
#include "game_driver.h"
#include "game_folder.h"
#include "gamedata/resource_name_table.h"
#include "runtime/core/app_globals.h"
#include "runtime/render/renderer.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/sound/sound_controller.h"
#include "ui/splash/splash_screen.h"

namespace {

using game_test::GameDriver;
using game_test::GameFolder;

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

TEST(MissingData, TheGameGoesOnAndNamesEachMissingFileOnce) {
  GameFolder folder({"Data/Music/MainMenu.ogg", "Data/Sounds/Click.wav", "Data/Fonts/EBGaramond-Italic.ttf"});
  testing::internal::CaptureStderr();
  {
    GameDriver game(folder.Options());
    ASSERT_TRUE(game.Start());
    // The whole chain: this folder has no logos, so the title picture, then
    // the main screen.
    ASSERT_TRUE(
        game.RunUntil([&] { return game.TopScreen() != nullptr && game.Top<CSplashScreen>() == nullptr; }));
    CSMScreenManager& manager = game.Manager();
    // No music plays; the click comes from the program's own sound; the
    // italic book face is drawn from the regular one.
    EXPECT_EQ(manager.SoundController->slot_channel(kMusicSlot), 0u);
    EXPECT_TRUE(manager.SoundController->HasSample(200));
    EXPECT_NE(manager.Renderer->GetFont(rid::FONT_CLUE), nullptr);
    // At the end the player is told that music is missing.
    EXPECT_EQ(MusicProblemFlag, 1);
    game.Quit();
    ASSERT_EQ(game.message_box().shown.size(), 1u);
    EXPECT_NE(game.message_box().shown[0].text.find("music"), std::string::npos);
  }
  const std::string said = testing::internal::GetCapturedStderr();
  for (const char* file :
       {"Data\\Music\\MainMenu.ogg", "Data\\Sounds\\Click.wav", "Data\\Fonts\\EBGaramond-Italic.ttf"}) {
    EXPECT_EQ(Count(said, std::string("zandric: missing data file ") + file + "\n"), 1) << file << " in:\n"
                                                                                        << said;
  }
  EXPECT_EQ(Count(said, "zandric: missing data file"), 3) << said;
}

TEST(MissingData, AnEmptyGameFolderStillShowsTheTitlePicture) {
  GameFolder folder{GameFolder::Empty{}};
  testing::internal::CaptureStderr();
  {
    GameDriver game(folder.Options());
    ASSERT_TRUE(game.Start());
    CSplashScreen* splash = game.WaitForScreen<CSplashScreen>();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->final_);
    ASSERT_TRUE(
        game.RunUntil([&] { return game.TopScreen() != nullptr && game.Top<CSplashScreen>() == nullptr; }));
  }
  const std::string said = testing::internal::GetCapturedStderr();
  for (const char* file : {"Data\\Global.xml", "Data\\GlobalStrings.xml", "Data\\GlobalItems.xml"}) {
    EXPECT_EQ(Count(said, std::string("zandric: missing data file ") + file + "\n"), 1) << file << " in:\n"
                                                                                        << said;
  }
}

// A data file that is there but broken is named with the line where the
// reader gave up, once, and the game goes on without what it held: the main
// menu comes up without its painted room.
TEST(MissingData, ABrokenDataFileIsNamedWithItsLineAndTheGameGoesOn) {
  GameFolder folder(std::set<std::string>{"Data/MainMenuBack.xml"});
  {
    std::ofstream broken(folder.path() / "Data" / "MainMenuBack.xml", std::ios::binary);
    broken << "<?xml version=\"1.0\"?>\n<Layer>\n  <Image ID=\"IMG_MENU_BACK\" Src=\"a.png\" <\n</Layer>\n";
  }
  testing::internal::CaptureStderr();
  {
    GameDriver game(folder.Options());
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.RunUntil([&] { return game.Top<CMenuScreen>() != nullptr; }, 60000))
        << game.DescribeScreens();
    game.RunFor(500);
    EXPECT_NE(game.Top<CMenuScreen>(), nullptr) << game.DescribeScreens();
    game.Quit();
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Count(said, "zandric: Data\\MainMenuBack.xml:3: not a well-formed XML file"), 1) << said;
}

}  // namespace
