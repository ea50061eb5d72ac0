// Routes through the front door, played by clicks, drags and typing on the
// data set: the first start (a new player asked for by Play), changing the
// player, the options and back, and quitting, with what they leave in the
// settings and the player files.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "front_door.h"
#include "frontend/comics/comic_screen.h"
#include "frontend/menu/menu_screen.h"
#include "frontend/menu/menu_user_button.h"
#include "frontend/options/options_dlg.h"
#include "gamedata/app/base_app.h"
#include "gamedata/dialogs/user_list_dlg.h"
#include "gamedata/dialogs/user_name_dlg.h"
#include "gamedata/players/user_data.h"
#include "gamedata/players/user_list_data.h"
#include "runtime/core/app_globals.h"
#include "support/temp_folder.h"
#include "ui/widgets/check_box.h"
#include "ui/widgets/list_box.h"
#include "ui/widgets/slider.h"

namespace {

using game_test::FrontDoorGame;
using game_test::GameDriver;
using game_test::GameOptions;
using game_test::Settle;

std::optional<uint32_t> StoredNumber(GameDriver& game, const char* name) {
  auto value = game.settings().Read(platform::SettingsRoot::kUser, game_test::kSettingsKey, name);
  if (!value) return std::nullopt;
  return value->number;
}

bool ClickAndSettle(GameDriver& game, const char* name) {
  return game.Click(name) && Settle(game);
}

CMenuScreen* Menu(GameDriver& game) {
  return game.Top<CMenuScreen>();
}

// Drags a slider's knob by `dx` pixels.
void DragKnob(GameDriver& game, const char* slider_name, int dx) {
  auto* slider = dynamic_cast<CSMSliderLayer*>(game.FindLayer(slider_name));
  ASSERT_NE(slider, nullptr) << slider_name;
  RECT knob = game.DrawnBounds(slider->knob_);
  int x = (knob.left + knob.right) / 2, y = (knob.top + knob.bottom) / 2;
  game.Drag(x, y, x + dx, y, 5);
}

// The greeting of the menu on top.
std::string Greeting(GameDriver& game) {
  auto* menu = game.Top<CMenuScreen>();
  return menu != nullptr ? menu->front_->user_button_->welcome_text_.str() : "(no menu)";
}

TEST(FrontDoorRoutes, FirstStartAsksPlayForANewPlayer) {
  TempFolder home;
  {
    GameOptions options;
    options.user_folder = home.path();
    FrontDoorGame game(options);
    ASSERT_TRUE(game.Start());
    ASSERT_EQ(Greeting(*game), "Welcome ");
    ASSERT_TRUE(ClickAndSettle(*game, "BTN_MAIN_PLAY"));
    ASSERT_NE(game->Top<CUserNameDlg>(), nullptr) << game->DescribeScreens();
    game->Type("Ada");
    game->SavePicture("route_new_player");
    ASSERT_TRUE(ClickAndSettle(*game, "BTN_OK"));
    // Play runs again for the new player, and no dialog asks again: her
    // new game begins with the intro comic.
    ASSERT_NE(game->WaitForScreen<CComicScreen>(), nullptr) << game->DescribeScreens();
    ASSERT_TRUE(Settle(*game));
    EXPECT_EQ(game->Screens().size(), 1u) << game->DescribeScreens();
    EXPECT_EQ(UserList.GetCurrentPlayerId(), CurrentUser.PlayerId);
    EXPECT_EQ(CurrentUser.Name, "Ada");
    game->SavePicture("route_new_player_starts_the_intro_comic");
    game->Quit();
    EXPECT_TRUE(std::filesystem::exists(game->players_folder() / "list.usr"));
  }
  // The next start greets her at once.
  GameOptions options;
  options.user_folder = home.path();
  FrontDoorGame game(options);
  ASSERT_TRUE(game.Start());
  EXPECT_EQ(Greeting(*game), "Welcome Ada");
}

TEST(FrontDoorRoutes, ThePlayerButtonChangesThePlayer) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  for (const char* name : {"Ann", "Bo"}) {
    const int32_t id = UserList.AddPlayer(name);
    CUserData player;
    player.Reset(id);
    player.Name = name;
    ASSERT_TRUE(player.Save());
  }
  UserList.CurrentPlayerId = 0;
  ASSERT_TRUE(UserList.Save());
  CurrentUser.LoadOrCreate(0, "Ann", 0);
  Menu(*game)->UpdateWelcome();
  ASSERT_EQ(Greeting(*game), "Welcome Ann");

  ASSERT_TRUE(ClickAndSettle(*game, "BTN_MAIN_CHANGE_NAME"));
  ASSERT_NE(game->Top<CUserListDlg>(), nullptr) << game->DescribeScreens();
  auto* list = dynamic_cast<CSMListBoxLayer*>(game->FindLayer("LISTBOX_USER"));
  ASSERT_NE(list, nullptr);
  const RECT rows = game->DrawnBounds(list);
  game->Click(rows.left + 120, rows.top + 1 + list->row_height_ + list->row_height_ / 2);
  ASSERT_EQ(list->selection_, 1);
  ASSERT_TRUE(ClickAndSettle(*game, "BTN_OK"));
  ASSERT_NE(game->Top<CMenuScreen>(), nullptr) << game->DescribeScreens();
  EXPECT_EQ(Greeting(*game), "Welcome Bo");
  EXPECT_EQ(CurrentUser.Name, "Bo");
}

TEST(FrontDoorRoutes, OptionsAndBackWithEveryBoxAndBothSliders) {
  GameOptions options;
  options.arguments = {};  // 3D, on a wide display: every box is offered
  options.passed_3d_test = true;
  options.desktop = {1920, 1080, 32, 60};
  FrontDoorGame game(options);
  ASSERT_TRUE(game.Start());
  ASSERT_NE(game->Top<CMenuScreen>(), nullptr);
  ASSERT_TRUE(Renderer3D);
  const uint8_t cursor = CustomCursor;

  ASSERT_TRUE(ClickAndSettle(*game, "BTN_OPTIONS"));
  ASSERT_NE(game->Top<COptionsDlg>(), nullptr) << game->DescribeScreens();
  auto box = [&](const char* name) { return dynamic_cast<CSMCheckBoxLayer*>(game->FindLayer(name)); };
  EXPECT_FALSE(box("CHECKBOX_WIDESCREEN")->IsVisible()) << "in a window";
  ASSERT_TRUE(game->Click("CHECKBOX_FULLSCREEN"));
  ASSERT_TRUE(box("CHECKBOX_WIDESCREEN")->IsVisible());
  ASSERT_TRUE(game->Click("CHECKBOX_WIDESCREEN"));
  ASSERT_TRUE(game->Click("CHECKBOX_CUSTOMCURSOR"));
  ASSERT_TRUE(game->Click("CHECKBOX_3DACCELERATION"));
  EXPECT_FALSE(box("CHECKBOX_WIDESCREEN")->IsVisible()) << "not offered without 3D";
  ASSERT_TRUE(game->Click("CHECKBOX_3DACCELERATION"));
  EXPECT_TRUE(box("CHECKBOX_WIDESCREEN")->checked_) << "kept while hidden";
  DragKnob(*game, "SLIDER_MUSIC", -60);
  DragKnob(*game, "SLIDER_SOUND", -100);
  const int music = MusicVolume, sounds = SoundsVolume;
  EXPECT_LT(music, 60);
  EXPECT_LT(sounds, 100);

  ASSERT_TRUE(ClickAndSettle(*game, "BTN_OK"));
  ASSERT_NE(game->Top<CMenuScreen>(), nullptr);
  EXPECT_EQ(FullScreenMode, 1);
  EXPECT_EQ(WideScreen, 1);
  EXPECT_EQ(HardwareAcceleration, 1);
  EXPECT_EQ(CustomCursor, cursor ? 0 : 1);

  // The menu still answers in full screen; then Quit, and the shell's end
  // stores what was chosen.
  ASSERT_TRUE(game->Click("BTN_QUIT"));
  ASSERT_TRUE(TheApp.IsQuitting());
  game->Quit();
  EXPECT_EQ(StoredNumber(*game, "FullScreen"), 1u);
  EXPECT_EQ(StoredNumber(*game, "WideScreen"), 1u);
  EXPECT_EQ(StoredNumber(*game, "HardwareAcceleration"), 1u);
  EXPECT_EQ(StoredNumber(*game, "MusicVolume"), static_cast<uint32_t>(music));
  EXPECT_EQ(StoredNumber(*game, "SoundsVolume"), static_cast<uint32_t>(sounds));
}

// Back from full screen to a window: the menu takes its clicks where they
// are (no letterbox left over).
TEST(FrontDoorRoutes, FromFullScreenToAWindowAndOn) {
  GameOptions options;
  options.full_screen = true;
  FrontDoorGame game(options);
  ASSERT_TRUE(game.Start());
  ASSERT_EQ(FullScreenMode, 1);
  ASSERT_TRUE(ClickAndSettle(*game, "BTN_OPTIONS"));
  ASSERT_TRUE(game->Click("CHECKBOX_FULLSCREEN"));
  ASSERT_TRUE(ClickAndSettle(*game, "BTN_OK"));
  ASSERT_EQ(FullScreenMode, 0);
  ASSERT_TRUE(ClickAndSettle(*game, "BTN_OPTIONS"));
  EXPECT_NE(game->Top<COptionsDlg>(), nullptr) << game->DescribeScreens();
}

}  // namespace
