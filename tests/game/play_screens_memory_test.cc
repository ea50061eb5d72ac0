// The play screens past the scene leave the memory flat over a hundred
// openings and closings each: the potion lab, the map and the intro comic,
// each opened from the main menu and left for it again.
#include <gtest/gtest.h>

#include "front_door.h"
#include "frontend/comics/comic_screen.h"
#include "frontend/map/map_screen.h"
#include "frontend/menu/menu_screen.h"
#include "gamedata/app/base_app.h"
#include "gamedata/players/user_data.h"
#include "gamedata/tables/potion_tables.h"
#include "lab/screen/lab_screen.h"
#include "memory_flat.h"
#include "play_route.h"

namespace {

using game_test::GameDriver;
using game_test::Settle;

// The screen made the only one, as its openers make it, shown, and the main
// menu made again.
void OpenAndLeave(GameDriver& driver, CSMScreen* screen) {
  driver.Manager().ChangeScreen(screen);
  ASSERT_TRUE(driver.RunUntil([&] { return driver.TopScreen() == screen; })) << driver.DescribeScreens();
  ASSERT_TRUE(Settle(driver));
  TheApp.ShowMainScreen();
  ASSERT_NE(driver.WaitForScreen<CMenuScreen>(), nullptr) << driver.DescribeScreens();
  ASSERT_TRUE(Settle(driver));
}

TEST(PlayScreensMemory, StaysFlatOverAHundredOpeningsOfTheLabTheMapAndAComic) {
#ifdef ZANDRIC_SANITIZED
  GTEST_SKIP() << "the sanitizers keep freed memory aside";
#endif
  game_test::FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  GameDriver& driver = *game;
  game_test::MakeCurrentPlayer("Ada");
  CurrentUser.ShownHintBits = ~0u;
  CurrentUser.IntroComicSeen = true;
  game_test::ExpectFlat(driver, "the lab", [&] {
    CurrentUser.Progress.Working.InProgressPotion = 0;
    ASSERT_NE(game_test::OpenVisit(driver, kLabSceneIndex, 1, new CGameLabScreen(false)), nullptr)
        << driver.DescribeScreens();
    TheApp.ShowMainScreen();
    ASSERT_NE(driver.WaitForScreen<CMenuScreen>(), nullptr) << driver.DescribeScreens();
    ASSERT_TRUE(Settle(driver));
  });
  game_test::ExpectFlat(driver, "the map",
                        [&] { OpenAndLeave(driver, new CMapScreen(kNoIngredient, kNoIngredient, true)); });
  game_test::ExpectFlat(driver, "the intro comic", [&] { OpenAndLeave(driver, new CComicScreen); });
}

}  // namespace
