// Memory over many openings: each dialog of the front door, and the main menu
// itself, opened and closed a hundred times by the player's clicks, leave
// the memory in use where ten openings left it (within 5 %).
#include <gtest/gtest.h>

#include "front_door.h"
#include "frontend/menu/menu_screen.h"
#include "game_driver.h"
#include "memory_flat.h"
#include "gamedata/app/base_app.h"
#include "gamedata/dialogs/user_list_dlg.h"
#include "gamedata/dialogs/user_name_dlg.h"

namespace {

using game_test::ExpectFlat;
using game_test::GameDriver;
using game_test::Settle;

TEST(FrontDoorMemory, StaysFlatOverAHundredOpeningsOfEachDialogAndTheMenu) {
#ifdef ZANDRIC_SANITIZED
  GTEST_SKIP() << "the sanitizers keep freed memory aside";
#endif
  game_test::FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  GameDriver& driver = *game;
  auto click = [&](const char* button) {
    ASSERT_TRUE(driver.Click(button)) << button << " on " << driver.DescribeScreens();
    ASSERT_TRUE(Settle(driver));
  };

  ExpectFlat(driver, "the options", [&] {
    click("BTN_OPTIONS");
    click("BTN_OK");
  });
  // The first player, made through the player list (the name dialog of a
  // first player cannot be cancelled).
  click("BTN_MAIN_CHANGE_NAME");
  click("BTN_NEW");
  driver.Type("Ada");
  click("BTN_OK");
  click("BTN_OK");
  ExpectFlat(driver, "the new player's name", [&] {
    click("BTN_MAIN_CHANGE_NAME");
    click("BTN_NEW");
    ASSERT_NE(driver.Top<CUserNameDlg>(), nullptr);
    click("BTN_CANCEL");
    click("BTN_OK");
  });
  ExpectFlat(driver, "the player list", [&] {
    click("BTN_MAIN_CHANGE_NAME");
    ASSERT_NE(driver.Top<CUserListDlg>(), nullptr);
    click("BTN_OK");
  });
  ExpectFlat(driver, "the delete question", [&] {
    click("BTN_MAIN_CHANGE_NAME");
    click("BTN_DELETE");
    click("BTN_NO");
    click("BTN_OK");
  });
  // The main menu made again, through black, as the game comes back to it.
  ExpectFlat(driver, "the main menu", [&] {
    TheApp.ShowMainScreen();
    ASSERT_TRUE(Settle(driver));
    ASSERT_NE(driver.Top<CMenuScreen>(), nullptr);
  });
}

}  // namespace
