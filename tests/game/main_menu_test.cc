// The main menu on the data set: what follows the splash screens, the
// hearth glow, the greeting, Quit, the logo button and Play's first step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front_door.h"
#include "frontend/dialogs/confirm_dlg.h"
#include "frontend/menu/menu_screen.h"
#include "frontend/menu/menu_user_button.h"
#include "gamedata/app/base_app.h"
#include "gamedata/dialogs/user_list_dlg.h"
#include "gamedata/dialogs/user_name_dlg.h"
#include "gamedata/players/user_data.h"
#include "gamedata/players/user_list_data.h"
#include "gamedata/resource_name_table.h"
#include "runtime/codec/png_writer.h"
#include "runtime/core/app_globals.h"
#include "runtime/render/renderer.h"
#include "runtime/sound/sound_controller.h"
#include "ui/content/layer_content.h"
#include "ui/particles/particle_engine.h"
#include "ui/splash/logo_button.h"

namespace {

using game_test::FrontDoorGame;
using game_test::GameDriver;
using game_test::GameOptions;
using game_test::MakeCurrentPlayer;
using game_test::Settle;

CMenuScreen* Menu(GameDriver& game) {
  return game.Top<CMenuScreen>();
}

TEST(MainMenu, FollowsTheSplashScreensWithItsMusic) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_EQ(game->Screens().size(), 1u) << game->DescribeScreens();
  CMenuScreen* menu = Menu(*game);
  ASSERT_NE(menu, nullptr) << game->DescribeScreens();
  game->SavePicture("main_menu");
  // The menu music goes on from the splash: started once, with its fade-in.
  platform::AudioHandle music = game->Manager().SoundController->slot_channel(kMusicSlot);
  ASSERT_NE(music, 0u);
  int starts = 0;
  for (const auto& play : game->audio().plays) starts += play.channel == music;
  EXPECT_EQ(starts, 1);
  // Its layers: the room, the buttons, and no logo without a logo file.
  ASSERT_EQ(menu->layers_.size(), 2u);
  EXPECT_EQ(menu->back_->content_->active_items_.size(), 1u) << "the hearth glow";
  for (const char* button : {"BTN_MAIN_PLAY", "BTN_OPTIONS", "BTN_QUIT", "BTN_MAIN_CHANGE_NAME"}) {
    EXPECT_NE(game->FindLayer(button), nullptr) << button;
  }
  EXPECT_NE(game->Manager().Renderer->GetImage(kMenuBadgeImageId), nullptr);
  // Nobody to greet on a first start.
  EXPECT_EQ(menu->front_->user_button_->welcome_text_, "Welcome ");
}

// The menu's first frame does not wait for its music: the music starts on
// the frame after, and not at all when Play leaves the menu before then.
TEST(MainMenu, ItsMusicStartsOnTheFrameAfterItsFirst) {
  for (bool play_at_once : {false, true}) {
    SCOPED_TRACE(play_at_once ? "Play at once" : "staying");
    FrontDoorGame game;
    ASSERT_TRUE(game.Start());
    if (play_at_once) MakeCurrentPlayer("Ann");
    CSMSoundController& sound = *game->Manager().SoundController;
    const platform::AudioHandle menu_music = sound.slot_channel(kMusicSlot);
    ASSERT_NE(menu_music, 0u);
    sound.StopMusicStream();
    auto* menu = new CMenuScreen;
    game->Manager().CrossFadeToScreen(menu, 0);
    game->Frame();  // the menu's first
    ASSERT_EQ(Menu(*game), menu) << game->DescribeScreens();
    EXPECT_EQ(sound.slot_channel(kMusicSlot), 0u) << "the first frame waited for the music";
    if (play_at_once) menu->Play();
    const size_t plays = game->audio().plays.size();
    game->Frames(3);
    int starts = 0;
    for (size_t i = plays; i < game->audio().plays.size(); ++i)
      starts += game->audio().plays[i].channel == menu_music;
    EXPECT_EQ(starts, play_at_once ? 0 : 1);
    if (!play_at_once) {
      EXPECT_EQ(sound.slot_channel(kMusicSlot), menu_music);
    }
  }
}

TEST(MainMenu, TheHearthGlowBurnsOnlyWith3D) {
  for (bool with_3d : {false, true}) {
    SCOPED_TRACE(with_3d ? "3D" : "software");
    GameOptions options;
    if (with_3d) {
      options.arguments = {};
      options.passed_3d_test = true;
    }
    FrontDoorGame game(options);
    ASSERT_TRUE(game.Start());
    ASSERT_EQ(Renderer3D != 0, with_3d);
    CSMParticleEngine* glow = FindParticleEngine(*Menu(*game)->back_, rid::PE_MENU_HEARTHGLOW);
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->running_, with_3d);
    game->RunFor(1500);
    EXPECT_EQ(glow->ParticleCount() > 0, with_3d);
  }
}

TEST(MainMenu, TheGreetingPutsTheNameInAsItStands) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  CMenuUserButton* button = Menu(*game)->front_->user_button_;
  struct Case {
    const char* format;
    const char* name;
    const char* greeting;
  };
  const Case cases[] = {
      {"Welcome %s", "Ann", "Welcome Ann"},
      {"Welcome %s", "50% %d %s", "Welcome 50% %d %s"},
      {"Hello %s, and %s!", "Ann", "Hello Ann, and %s!"},
      {"%d%% of %s", "Bo", "%d%% of Bo"},
      {"Hello", "Ann", "Hello"},
  };
  for (const Case& c : cases) {
    button->welcome_format_ = c.format;
    CurrentUser.Name = c.name;
    Menu(*game)->UpdateWelcome();
    EXPECT_EQ(button->welcome_text_, c.greeting) << c.format << " / " << c.name;
  }
  button->welcome_format_ = "Welcome %s";
  CurrentUser.Name = "Wilhelmina";
  Menu(*game)->UpdateWelcome();
  game->Frames(2);
  game->SavePicture("main_menu_greeting");
}

// A name longer than the name dialog allows (a list edited by hand): the
// greeting is cut with an ellipsis so that it stays inside its plaque.
TEST(MainMenu, ALongNameStaysInsideThePlaque) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  CMenuUserButton* button = Menu(*game)->front_->user_button_;
  ASSERT_GT(button->cell_width_, 0);
  CurrentUser.Name = std::string(2000, 'W').c_str();
  Menu(*game)->UpdateWelcome();
  const CSMString& greeting = button->welcome_text_;
  EXPECT_TRUE(greeting.view().starts_with("Welcome W")) << greeting.str();
  EXPECT_TRUE(greeting.view().ends_with("...")) << greeting.str();
  EXPECT_LE(button->font_->MeasureText(greeting), button->cell_width_ - 2 * kGreetingMargin);
  game->Frames(2);
  game->SavePicture("main_menu_long_name");
  // A name that fits stays whole.
  CurrentUser.Name = "Wilhelmina";
  Menu(*game)->UpdateWelcome();
  EXPECT_EQ(greeting, "Welcome Wilhelmina");
}

// A double click on the player list's OK: the first click chooses and closes
// the list, and the second, which comes before the list has faded, does not
// press the Quit button lying under OK.
TEST(MainMenu, ADoubleClickOnThePlayerListsOkDoesNotQuit) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  MakeCurrentPlayer("Ann");
  ASSERT_TRUE(game->Click("BTN_MAIN_CHANGE_NAME"));
  ASSERT_TRUE(Settle(*game));
  ASSERT_NE(game->Top<CUserListDlg>(), nullptr) << game->DescribeScreens();
  const RECT ok = game->DrawnBounds(game->FindLayer("BTN_OK"));
  const POINT at{(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2};
  ASSERT_TRUE(PtInRect(game->DrawnBounds(game->FindLayer("BTN_QUIT")), at)) << "Quit lies under OK";
  game->DoubleClick(at.x, at.y);
  ASSERT_TRUE(Settle(*game));
  EXPECT_FALSE(TheApp.IsQuitting());
  EXPECT_NE(Menu(*game), nullptr) << game->DescribeScreens();
  EXPECT_EQ(CurrentUser.Name, "Ann");
}

TEST(MainMenu, QuitLeavesAtOnce) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game->Click("BTN_QUIT"));
  EXPECT_TRUE(TheApp.IsQuitting());
  EXPECT_EQ(game->Top<CConfirmDlg>(), nullptr) << "no question";
}

// The logo button: a "MenuLogo" picture in the program folder with the
// machine's "PartnerURL"; only a web address makes it clickable.
TEST(MainMenu, LogoButtonOpensOnlyWebAddresses) {
  struct Case {
    const char* address;
    bool opens;
  };
  const Case cases[] = {
      {"https://marrowick.example/zandric", true},
      {"HTTP://marrowick.example/", true},
      {"", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"calc.exe", false},
      {"https://marrowick.example/a b", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    FrontDoorGame game;
    std::vector<uint32_t> logo(120 * 60, 0xFF2060C0);
    ASSERT_TRUE(WritePng((game.folder().path() / "MenuLogo.PNG").string(), logo.data(), 120, 60));
    if (*c.address != '\0') {
      game->settings()
          .tree(platform::SettingsRoot::kMachine)
          .Write(game_test::kSettingsKey, "PartnerURL", platform::SettingValue::Text(c.address));
    }
    ASSERT_TRUE(game.Start());
    CMenuScreen* menu = Menu(*game);
    ASSERT_EQ(menu->layers_.size(), 3u);
    auto* button = dynamic_cast<CLogoButton*>(menu->layers_[2]);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->x_, 10);
    EXPECT_EQ(button->y_, 750 - 60);
    // Drawn either way.
    EXPECT_EQ(game->PixelAt(70, 720) & 0xFFFFFF, 0x2060C0u);
    EXPECT_EQ(game->DrawnBounds(button).Empty(), !c.opens);
    game->Click(70, 720);
    EXPECT_EQ(game->shell().opened,
              c.opens ? std::vector<std::string>{c.address} : std::vector<std::string>{});
  }
}

TEST(MainMenu, PlayWithoutAPlayerAsksForANewOne) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game->Click("BTN_MAIN_PLAY"));
  ASSERT_TRUE(game->RunUntil([&] { return game->Top<CUserNameDlg>() != nullptr; }))
      << game->DescribeScreens();
}

TEST(MainMenu, ADamagedPlayerFileIsToldOnceThenPlayGoesOn) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  MakeCurrentPlayer("Ann");
  CurrentUser.IsCorrupt = true;
  ASSERT_TRUE(game->Click("BTN_MAIN_PLAY"));
  ASSERT_TRUE(Settle(*game));
  auto* notice = game->Top<CNotifyDlg>();
  ASSERT_NE(notice, nullptr) << game->DescribeScreens();
  EXPECT_EQ(notice->layer_file_, "Data\\NotifyUserCorrupt.xml");
  EXPECT_FALSE(CurrentUser.IsCorrupt);
  ASSERT_TRUE(game->Click("BTN_OK"));
  ASSERT_TRUE(Settle(*game));
  ASSERT_NE(Menu(*game), nullptr);
  // The second Play goes on: the progress since the last commit is dropped.
  CurrentUser.IntroComicSeen = true;
  CurrentUser.ResumePlace = 7;
  CurrentUser.Progress.Working.LabVisitIndex = 5;
  ASSERT_TRUE(game->Click("BTN_MAIN_PLAY"));
  EXPECT_EQ(game->Top<CNotifyDlg>(), nullptr);
  EXPECT_EQ(CurrentUser.Progress.Working.LabVisitIndex, CurrentUser.Progress.Saved.LabVisitIndex);
}

}  // namespace
