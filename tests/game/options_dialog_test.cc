// The options dialog on the data set: the knobs from the volumes, the
// sliders changing them at once, the boxes with their refusals, and the one
// display change of OK.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "front_door.h"
#include "frontend/dialogs/confirm_dlg.h"
#include "frontend/options/options_dlg.h"
#include "gamedata/resource_name_table.h"
#include "gamedata/app/base_app.h"
#include "runtime/core/app_globals.h"
#include "runtime/render/renderer.h"
#include "runtime/sound/sound_controller.h"
#include "ui/content/layer_content.h"
#include "ui/content/layer_items.h"
#include "ui/widgets/check_box.h"
#include "ui/widgets/slider.h"

namespace {

using game_test::FrontDoorGame;
using game_test::GameDriver;
using game_test::GameOptions;
using game_test::OpenOver;
using game_test::ScriptedDisplay;
using game_test::Settle;

// The knobs run over 274 pixels of their tracks.
constexpr int kTrack = 274;

CSMSliderLayer* Slider(GameDriver& game, const char* name) {
  return dynamic_cast<CSMSliderLayer*>(game.FindLayer(name));
}
CSMCheckBoxLayer* Box(GameDriver& game, const char* name) {
  return dynamic_cast<CSMCheckBoxLayer*>(game.FindLayer(name));
}
POINT Centre(const RECT& r) {
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The layer file of the notice on top, or empty.
std::string NoticeOnTop(GameDriver& game) {
  auto* notice = game.Top<CNotifyDlg>();
  return notice != nullptr ? notice->layer_file_.str() : std::string();
}

// The message the notice on top shows.
std::string NoticeMessage(GameDriver& game) {
  auto* notice = game.Top<CNotifyDlg>();
  if (notice == nullptr || notice->layer_ == nullptr || notice->layer_->content_ == nullptr) return "";
  for (const auto& item : notice->layer_->content_->static_items_) {
    if (item->kind_ == kItemText && item->id_ == rid::TEXT_MESSAGE) {
      return notice->layer_->ItemText(static_cast<CSMLayerItemText&>(*item)).str();
    }
  }
  return "";
}

TEST(OptionsDialog, KnobsStandForTheVolumes) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  struct Case {
    int music, sound;
    int music_x, sound_x;
  };
  // Integer division of the track by the volume; out of range clamps.
  const Case cases[] = {{0, 100, 0, kTrack}, {33, 60, 90, 164}, {60, 1, 164, 2}, {150, -20, kTrack, 0}};
  for (const Case& c : cases) {
    MusicVolume = c.music;
    SoundsVolume = c.sound;
    auto* dialog = OpenOver(*game, new COptionsDlg());
    EXPECT_EQ(Slider(*game, "SLIDER_MUSIC")->knob_->x_, c.music_x) << c.music;
    EXPECT_EQ(Slider(*game, "SLIDER_SOUND")->knob_->x_, c.sound_x) << c.sound;
    EXPECT_TRUE(Slider(*game, "SLIDER_MUSIC")->notify_screen_);
    if (c.music == 33) game->SavePicture("options_dialog");
    ASSERT_TRUE(game->Click("BTN_OK"));
    ASSERT_TRUE(Settle(*game));
    EXPECT_NE(game->TopScreen(), dialog);
  }
}

TEST(OptionsDialog, SlidersChangeTheVolumesAtOnce) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  OpenOver(*game, new COptionsDlg());
  platform::AudioHandle music = game->Manager().SoundController->slot_channel(kMusicSlot);

  // The sound knob from the end of its track to a quarter: the volume
  // follows every step, and the click sounds when it is taken and let go.
  CSMSliderLayer* sound = Slider(*game, "SLIDER_SOUND");
  POINT from = Centre(game->DrawnBounds(sound->knob_));
  size_t plays = game->audio().plays.size();
  game->MoveMouse(from.x, from.y);
  game->Drag(from.x, from.y, from.x - kTrack * 3 / 4, from.y, 6);
  EXPECT_EQ(SoundsVolume, 25);
  EXPECT_EQ(sound->value_, 25);
  ASSERT_EQ(game->audio().plays.size(), plays + 2) << "the click on press and on release only";
  // Playbacks of the click sample, each on a channel of its own.
  EXPECT_NE(game->audio().plays[plays].channel, music);
  EXPECT_NE(game->audio().plays[plays + 1].channel, music);

  // The music knob to the start: silent, and the playing music with it.
  CSMSliderLayer* slider = Slider(*game, "SLIDER_MUSIC");
  from = Centre(game->DrawnBounds(slider->knob_));
  plays = game->audio().plays.size();
  game->Drag(from.x, from.y, from.x - kTrack, from.y, 4);
  EXPECT_EQ(MusicVolume, 0);
  EXPECT_EQ(game->audio().plays.size(), plays) << "no click for the music";
  int volume = -1, pan = 0;
  ASSERT_TRUE(game->audio().ChannelGetAttributes(music, &volume, &pan));
  EXPECT_EQ(volume, 0);
}

TEST(OptionsDialog, OkMakesOneDisplayChangeCarryingTheOthers) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_EQ(FullScreenMode, 0);
  const uint8_t cursor = CustomCursor;
  OpenOver(*game, new COptionsDlg());
  ScriptedDisplay display(*game);
  ASSERT_TRUE(game->Click("CHECKBOX_FULLSCREEN"));
  ASSERT_TRUE(game->Click("CHECKBOX_CUSTOMCURSOR"));
  EXPECT_TRUE(Box(*game, "CHECKBOX_FULLSCREEN")->checked_);
  EXPECT_EQ(display.mode_sets, 0) << "nothing changes before OK";
  ASSERT_TRUE(game->Click("BTN_OK"));
  EXPECT_EQ(display.mode_sets, 1);
  EXPECT_EQ(FullScreenMode, 1);
  EXPECT_EQ(CustomCursor, cursor ? 0 : 1);
  ASSERT_TRUE(Settle(*game));
  EXPECT_EQ(game->Top<COptionsDlg>(), nullptr);

  // Back, and OK with nothing changed resets nothing.
  OpenOver(*game, new COptionsDlg());
  EXPECT_TRUE(Box(*game, "CHECKBOX_FULLSCREEN")->checked_);
  ASSERT_TRUE(game->Click("BTN_OK"));
  EXPECT_EQ(display.mode_sets, 1);
}

TEST(OptionsDialog, WideScreenOnlyInFullScreenWith3D) {
  GameOptions options;
  options.arguments = {};  // 3D
  options.passed_3d_test = true;
  options.full_screen = true;
  options.desktop = {1920, 1080, 32, 60};
  FrontDoorGame game(options);
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(Renderer3D) << "3D test: " << Init3DError.c_str() << " / " << Init3DWarning.c_str() << " hw "
                          << int(HardwareAcceleration) << " passed "
                          << ScreenManager->Renderer->passed_3d_test();
  ASSERT_TRUE(WideScreenPossible);
  OpenOver(*game, new COptionsDlg());
  CSMCheckBoxLayer* wide = Box(*game, "CHECKBOX_WIDESCREEN");
  EXPECT_TRUE(wide->visible_);
  ASSERT_TRUE(game->Click("CHECKBOX_3DACCELERATION"));
  EXPECT_FALSE(wide->visible_);
  ASSERT_TRUE(game->Click("CHECKBOX_3DACCELERATION"));
  EXPECT_TRUE(wide->visible_);
  ASSERT_TRUE(game->Click("CHECKBOX_FULLSCREEN"));
  EXPECT_FALSE(wide->visible_);
}

TEST(OptionsDialog, BoxesThisComputerCannotUseAreRefused) {
  struct Case {
    const char* what;
    bool full_screen;
    std::vector<std::string> arguments;
    void (*computer)();
    const char* box;
    bool checked_after;
    const char* notice;
    const char* says = "";  // a part of its message
  };
  const Case cases[] = {
      // The rule as the game applies it, not a desktop size the player may
      // well have: the work area holds the window with its frame.
      {"a window where none fits",
       true,
       {"-no3d"},
       [] { WindowedPossible = 0; },
       "CHECKBOX_FULLSCREEN",
       true,
       "Data\\NotifyFullScreenError.xml",
       "holds 1024 by 768 pixels with the window's title bar and frame"},
      {"a window on a 15-bit desktop",
       true,
       {"-no3d"},
       [] { DesktopBitsPerPixel = 15; },
       "CHECKBOX_FULLSCREEN",
       true,
       "Data\\NotifyFullScreenError.xml"},
      {"full screen upright without 3D",
       false,
       {"-no3d"},
       [] {
         ScreenWidth = 768;
         ScreenHeight = 1024;
         ScreenManager->Renderer->set_passed_3d_test(false);
       },
       "CHECKBOX_FULLSCREEN",
       false,
       "Data\\Notify3DPortraitError.xml"},
      {"3D where the test failed",
       false,
       {"-no3d"},
       [] { ScreenManager->Renderer->set_passed_3d_test(false); },
       "CHECKBOX_3DACCELERATION",
       false,
       "Data\\Notify3DAccelError.xml"},
      {"3D after a warning",
       false,
       {"-no3d"},
       [] {
         ScreenManager->Renderer->set_passed_3d_test(true);
         Init3DWarning = "Low video memory";
       },
       "CHECKBOX_3DACCELERATION",
       true,
       "Data\\Notify3DAccelWarning.xml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameOptions options;
    options.full_screen = c.full_screen;
    options.arguments = c.arguments;
    FrontDoorGame game(options);
    ASSERT_TRUE(game.Start());
    c.computer();
    OpenOver(*game, new COptionsDlg());
    ASSERT_TRUE(game->Click(c.box));
    EXPECT_EQ(Box(*game, c.box)->checked_, c.checked_after);
    ASSERT_TRUE(Settle(*game));
    EXPECT_EQ(NoticeOnTop(*game), c.notice) << game->DescribeScreens();
    EXPECT_NE(NoticeMessage(*game).find(c.says), std::string::npos) << NoticeMessage(*game);
    game->SavePicture(std::string("options_notice_") + (std::strrchr(c.notice, '\\') + 1));
    // Its OK goes back to the options.
    ASSERT_TRUE(game->Click("BTN_OK"));
    ASSERT_TRUE(Settle(*game));
    EXPECT_NE(game->Top<COptionsDlg>(), nullptr);
  }
}

// A display change the display will not take: the old mode stays, so do
// the settings, and the player is told, instead of the game ending.
TEST(OptionsDialog, AChangeTheDisplayRefusesKeepsTheOldMode) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  const uint8_t cursor = CustomCursor;
  OpenOver(*game, new COptionsDlg());
  ScriptedDisplay display(*game);
  display.refuse_next = 1;
  ASSERT_TRUE(game->Click("CHECKBOX_FULLSCREEN"));
  ASSERT_TRUE(game->Click("CHECKBOX_CUSTOMCURSOR"));
  ASSERT_TRUE(game->Click("BTN_OK"));
  EXPECT_EQ(display.mode_sets, 2) << "the new mode, then the old one again";
  EXPECT_EQ(display.errors, 0);
  EXPECT_EQ(FullScreenMode, 0);
  EXPECT_EQ(CustomCursor, cursor) << "the carried setting is not changed either";
  EXPECT_FALSE(TheApp.IsQuitting());
  ASSERT_TRUE(Settle(*game));
  EXPECT_EQ(NoticeOnTop(*game), "Data\\NotifyFullScreenError.xml");
  game->Frames(10);
  EXPECT_NE(game->TopScreen(), nullptr) << "the game goes on";
}

}  // namespace
