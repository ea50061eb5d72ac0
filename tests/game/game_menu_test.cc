// The in-game menu and the pause screen on the data set, over a screen of
// the test's own in the place of the screen being played (which stands on
// the main menu): a click outside the menu's buttons closes the menu and
// nothing else, a double click's second press never reaches the screen
// below, Options and the two questions take the menu's place, and the
// questions answer the playing screen with 507 and their tags.
#include <gtest/gtest.h>

#include "front_door.h"
#include "frontend/dialogs/confirm_dlg.h"
#include "frontend/game_menu/game_menu_screen.h"
#include "frontend/options/options_dlg.h"
#include "gamedata/resource_name_table.h"
#include "play/screen_messages.h"
#include "playing_screen.h"
#include "ui/content/layer_content.h"
#include "ui/content/layer_items.h"

namespace {

using game_test::FrontDoorGame;
using game_test::GameDriver;
using game_test::OpenOver;
using game_test::PlayingScreen;
using game_test::Settle;
using Message = PlayingScreen::Message;

// A point of the picture outside the menu's panel, and one on its
// parchment between the title and the buttons.
constexpr POINT kOutside{120, 650};
constexpr POINT kOnThePanel{512, 250};

struct MenuGame {
  FrontDoorGame game;
  PlayingScreen* playing = nullptr;

  void Start() {
    ASSERT_TRUE(game.Start());
    playing = OpenOver(*game, new PlayingScreen);
  }
  template <class S>
  S* Open(S* screen) {
    return OpenOver(*game, screen);
  }
  // The menu has gone and the playing screen is active again, untouched.
  void ExpectBackToPlaying(const char* what) {
    ASSERT_TRUE(Settle(*game)) << what;
    EXPECT_EQ(game->TopScreen(), playing) << what << ": " << game->DescribeScreens();
    EXPECT_TRUE(playing->active_) << what;
    EXPECT_EQ(playing->presses, 0) << what << ": a press reached the screen below";
  }
};

std::string TextOf(CSMLayer* layer, int id) {
  for (const auto& item : layer->content_->static_items_) {
    // What the question's layer shows: its own texts in place of the file's.
    if (item->kind_ != kItemText || item->id_ != id) continue;
    return layer->ItemText(static_cast<CSMLayerItemText&>(*item)).str();
  }
  return "(none)";
}

TEST(GameMenu, AClickOutsideItsButtonsClosesOnlyTheMenu) {
  MenuGame m;
  m.Start();
  struct Case {
    const char* what;
    POINT at;
    bool double_click;
  };
  const Case cases[] = {
      {"a click outside the panel", kOutside, false},
      {"a click on the panel, off the buttons", kOnThePanel, false},
      {"a double click outside the panel", kOutside, true},
      {"a double click on the panel", kOnThePanel, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* menu = m.Open(new CGameMenuScreen(m.playing));
    if (&c == &cases[0]) m.game->SavePicture("game_menu");
    if (c.double_click) {
      m.game->DoubleClick(c.at.x, c.at.y);
    } else {
      m.game->Click(c.at.x, c.at.y);
    }
    EXPECT_EQ(menu->fade_kind_, kScreenFadeOut) << "the menu closes at the first press";
    // Presses while it fades out are the menu's too.
    m.game->Click(c.at.x, c.at.y);
    m.ExpectBackToPlaying(c.what);
  }
  EXPECT_TRUE(m.playing->messages.empty());
}

TEST(GameMenu, ContinueAndInstructions) {
  MenuGame m;
  m.Start();
  auto* menu = m.Open(new CGameMenuScreen(m.playing));
  ASSERT_TRUE(m.game->Click("BTN_INSTRUCTIONS"));
  ASSERT_TRUE(Settle(*m.game));
  EXPECT_EQ(m.game->TopScreen(), menu) << "Instructions does nothing";
  // A double click on Continue: its second press closes nothing else.
  RECT button = m.game->DrawnBounds(m.game->FindLayer("BTN_CONTINUE"));
  m.game->DoubleClick((button.left + button.right) / 2, (button.top + button.bottom) / 2);
  m.ExpectBackToPlaying("Continue");
}

TEST(GameMenu, OptionsTakeTheMenusPlaceAndCloseToThePlayingScreen) {
  MenuGame m;
  m.Start();
  m.Open(new CGameMenuScreen(m.playing));
  ASSERT_TRUE(m.game->Click("BTN_OPTIONS"));
  ASSERT_TRUE(Settle(*m.game));
  auto* options = m.game->Top<COptionsDlg>();
  ASSERT_NE(options, nullptr) << m.game->DescribeScreens();
  EXPECT_EQ(options->owner_, m.playing);
  EXPECT_EQ(m.game->Screens().size(), 3u) << "the menu has gone: " << m.game->DescribeScreens();
  ASSERT_TRUE(m.game->Click("BTN_OK"));
  m.ExpectBackToPlaying("options closed");
}

TEST(GameMenu, TheQuestionsAnswerThePlayingScreenWithTheirTags) {
  MenuGame m;
  m.Start();
  struct Case {
    const char* button;
    int tag;
    const char* title;
    const char* message;
    const char* answer;
    int answer_id;
  };
  const Case cases[] = {
      {"BTN_QUIT", msg::kTagQuit, "Leave the game?",
       "Do you want to stop playing now? Your progress is kept for next time.", "BTN_YES", rid::BTN_YES},
      {"BTN_MAINMENU", msg::kTagBackToMainMenu, "Back to the main menu?",
       "Do you want to leave this place for the main menu? Your progress is kept.", "BTN_NO", rid::BTN_NO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    m.Open(new CGameMenuScreen(m.playing));
    ASSERT_TRUE(m.game->Click(c.button));
    ASSERT_TRUE(Settle(*m.game));
    auto* question = m.game->Top<CConfirmDlg>();
    ASSERT_NE(question, nullptr) << m.game->DescribeScreens();
    EXPECT_EQ(m.game->Screens().size(), 3u) << "the question took the menu's place";
    EXPECT_EQ(question->tag_, c.tag);
    EXPECT_EQ(TextOf(question->layer_, rid::TEXT_TITLE), c.title);
    EXPECT_EQ(TextOf(question->layer_, rid::TEXT_MESSAGE), c.message);
    if (c.tag == msg::kTagQuit) m.game->SavePicture("game_menu_quit_question");
    m.playing->messages.clear();
    ASSERT_TRUE(m.game->Click(c.answer));
    EXPECT_EQ(m.playing->messages, (std::vector<Message>{{msg::kConfirmAnswer, 0, c.answer_id, c.tag}}));
    m.ExpectBackToPlaying(c.button);
  }
}

TEST(GamePause, AnyClickClosesThePauseScreen) {
  MenuGame m;
  m.Start();
  for (bool double_click : {false, true}) {
    SCOPED_TRACE(double_click ? "a double click" : "a click");
    auto* pause = m.Open(new CGamePauseScreen);
    if (!double_click) m.game->SavePicture("game_paused");
    // On the sign itself.
    if (double_click) {
      m.game->DoubleClick(512, 400);
    } else {
      m.game->Click(512, 400);
    }
    EXPECT_EQ(pause->fade_kind_, kScreenFadeOut);
    m.ExpectBackToPlaying("pause");
  }
}

}  // namespace
