// The main menu's Play on the data set: where each player goes on (no
// player, a damaged player file, a new game, each resume place, with the
// progress since the last commit dropped), and a new player's whole road:
// the name asked for, the intro comic paged through, the first lab visit
// talked through with its recipe book, and out onto the map. Played by
// clicks at drawn pixels.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "front_door.h"
#include "frontend/comics/comic_screen.h"
#include "frontend/dialogs/confirm_dlg.h"
#include "frontend/menu/menu_screen.h"
#include "gamedata/dialogs/user_name_dlg.h"
#include "gamedata/players/story_counts.h"
#include "gamedata/tables/potion_tables.h"
#include "lab/book/book_layer.h"
#include "lab/layer/lab_layer.h"
#include "lab/screen/lab_screen.h"
#include "play/effects/effects_layer.h"
#include "play/hints/blink_highlight.h"
#include "play/stand_ins/next_screens.h"
#include "play_route.h"
#include "runtime/resources/resource_manager.h"
#include "story/comics.h"

namespace {

using game_test::FrontDoorGame;
using game_test::GameDriver;
using game_test::MakeCurrentPlayer;
using game_test::PointOn;
using game_test::Settle;

constexpr int32_t kScene = game_test::kBrambleby;
constexpr int32_t kPotionMadeLater = 5;
// On the lab's map, the way out.
constexpr POINT kMapPoint{940, 560};

template <class Screen>
bool IsOnTop(GameDriver& game) {
  return game.Top<Screen>() != nullptr;
}

TEST(PlayRouting, EachPlayerGoesOnWhereTheyLeft) {
  struct Case {
    const char* what;
    bool player;
    bool damaged;
    bool intro_seen;
    int32_t scene, visit, resume;
    std::function<bool(GameDriver&)> arrived;
    bool rolled_back;
  };
  const Case cases[] = {
      {"no player: a name is asked for", false, false, false, kLabSceneIndex, 0, story::kResumeLab,
       &IsOnTop<CUserNameDlg>, false},
      {"a new game: the intro comic", true, false, false, kLabSceneIndex, 0, story::kResumeLab,
       &IsOnTop<CComicScreen>, false},
      {"a damaged file is told once, then the game starts", true, true, false, kLabSceneIndex, 0,
       story::kResumeLab, &IsOnTop<CComicScreen>, false},
      {"intro seen, at the first lab visit: the lab", true, false, true, kLabSceneIndex, 0, story::kResumeLab,
       &IsOnTop<CGameLabScreen>, true},
      {"the interrupted lab visit", true, false, true, kLabSceneIndex, 2, story::kResumeLab,
       [](GameDriver& g) { return IsOnTop<CGameLabScreen>(g) && CurrentVisitIndex == 2; }, true},
      {"the interrupted scene", true, false, true, kScene, 0, story::kResumeScene,
       [](GameDriver& g) {
         return IsOnTop<CGameZandricScreen>(g) && !IsOnTop<CGameLabScreen>(g) &&
                CurrentSceneIndex == kScene;
       },
       true},
      {"the map", true, false, true, kScene, 1, story::kResumeMap,
       &IsOnTop<CMapScreen>, true},
      {"an unknown place: the map", true, false, true, kScene, 1, 7,
       &IsOnTop<CMapScreen>, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrontDoorGame game;
    ASSERT_TRUE(game.Start());
    if (c.player) {
      MakeCurrentPlayer("Ann");
      CurrentUser.IsCorrupt = c.damaged;
      CurrentUser.IntroComicSeen = c.intro_seen;
      CurrentUser.SceneIndex = c.scene;
      CurrentUser.VisitIndex = c.visit;
      CurrentUser.ResumePlace = c.resume;
      // Made since the last commit.
      CurrentUser.Progress.Working.PotionAcquired[kPotionMadeLater] = true;
    }
    if (c.damaged) {
      ASSERT_TRUE(game->Click("BTN_MAIN_PLAY"));
      ASSERT_TRUE(Settle(*game));
      auto* notice = game->Top<CNotifyDlg>();
      ASSERT_NE(notice, nullptr) << game->DescribeScreens();
      EXPECT_EQ(notice->layer_file_, "Data\\NotifyUserCorrupt.xml");
      ASSERT_TRUE(game->Click("BTN_OK"));
      ASSERT_TRUE(Settle(*game));
    }
    ASSERT_TRUE(game->Click("BTN_MAIN_PLAY"));
    if (c.player) {
      EXPECT_EQ(CurrentUser.Progress.Working.PotionAcquired[kPotionMadeLater], !c.rolled_back);
    }
    EXPECT_TRUE(game->RunUntil([&] { return c.arrived(*game); }, 10000)) << game->DescribeScreens();
  }
}

// A scene left through the menu keeps its interrupted-scene save; Play on a
// player whose resume place is the scene opens it restored from that save.
TEST(PlayRouting, TheInterruptedSceneResumesFromItsSave) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  MakeCurrentPlayer("Ann");
  CurrentUser.IntroComicSeen = true;
  ASSERT_NE(game_test::OpenVisit(*game, kScene, 0), nullptr) << game->DescribeScreens();
  game->Manager().ChangeScreen(NewMenuScreen());
  ASSERT_NE(game->WaitForScreen<CMenuScreen>(), nullptr) << game->DescribeScreens();
  ASSERT_TRUE(Settle(*game));
  CurrentUser.ResumePlace = story::kResumeScene;
  ASSERT_TRUE(game->Click("BTN_MAIN_PLAY"));
  auto* screen = game->WaitForScreen<CGameZandricScreen>();
  ASSERT_NE(screen, nullptr) << game->DescribeScreens();
  EXPECT_TRUE(screen->restore_) << "the save was read";
  EXPECT_EQ(CurrentSceneIndex, kScene);
}

// The first lab visit's objects, clicked where they take a click.
class FirstLabVisit {
 public:
  explicit FirstLabVisit(GameDriver& game) : game_(game) {}

  bool Arrive() {
    screen_ = game_.WaitForScreen<CGameLabScreen>();
    return screen_ != nullptr && Settle(game_);
  }
  CGameLabLayer& Lab() const { return *screen_->LabLayer(); }
  CGameLabScreen& Screen() const { return *screen_; }
  CGameEffectsLayer& Effects() const { return *Lab().effects_; }
  bool Blinking() const { return Lab().blink_ != nullptr && Lab().blink_->IsRunning(); }
  // Paused in the conversation, with something blinking.
  bool WaitsIn(const char* conversation) const {
    return Effects().IsConversationPaused() && Effects().conversation_id_ == conversation && Blinking();
  }
  int State(const char* name) const { return Lab().GetObjectState(name); }
  void ClickOn(const char* name) {
    const CGameBaseObject* object = Lab().scene()->FindObject(CSMResourceManager::GetResourceId(name));
    ASSERT_NE(object, nullptr) << name;
    std::optional<POINT> at = PointOn(Lab(), *object);
    ASSERT_TRUE(at.has_value()) << name << " takes no click";
    game_.Click(at->x, at->y);
    game_.Frame();
  }

 private:
  GameDriver& game_;
  CGameLabScreen* screen_ = nullptr;
};

TEST(NewGameRoute, FromANewPlayerThroughTheIntroComicAndTheFirstLabVisitOntoTheMap) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game->Click("BTN_MAIN_PLAY"));
  ASSERT_TRUE(Settle(*game));
  ASSERT_NE(game->Top<CUserNameDlg>(), nullptr) << game->DescribeScreens();
  game->Type("Ada");
  ASSERT_TRUE(game->Click("BTN_OK"));
  ASSERT_NE(game->WaitForScreen<CComicScreen>(), nullptr) << game->DescribeScreens();
  game_test::PageThroughTheIntroComic(*game);

  // The lab: the gnome talks, and the book blinks at the pause.
  FirstLabVisit visit(*game);
  ASSERT_TRUE(visit.Arrive()) << game->DescribeScreens();
  EXPECT_EQ(CurrentUser.Progress.Working.InProgressPotion, 0);
  EXPECT_EQ(visit.State("LAB_MAP"), kStateVisible);
  ASSERT_TRUE(game->RunUntil(
      [&] { return visit.Effects().IsShowingLine() && visit.Effects().FacePanelProgress() == 255; }, 5000));
  game->RunFor(1000);
  game->SavePicture("route_lab1_gnome_talks");
  game->Click(512, 300);
  ASSERT_TRUE(game->RunUntil([&] { return visit.WaitsIn("LAB1_CONVO_1"); }, 10000));
  game->RunFor(1200);
  game->SavePicture("route_lab1_book_blinks");
  // The way out does nothing yet.
  game->Click(kMapPoint.x, kMapPoint.y);
  game->Frame();
  EXPECT_EQ(game->TopScreen(), &visit.Screen());
  EXPECT_TRUE(visit.Blinking());

  // Opened, the book is only looked at while the gnome goes on over it.
  visit.ClickOn("LAB_BOOKCLOSED");
  CBookLayer& book = *visit.Screen().book_;
  ASSERT_TRUE(game->RunUntil([&] { return book.alpha_ >= 255; }, 3000));
  EXPECT_EQ(book.page_, 1);
  ASSERT_TRUE(game->RunUntil([&] { return !visit.Effects().IsConversationPaused(); }, 3000));
  game->RunFor(1500);
  game->SavePicture("route_lab1_book_open");
  // Each click moves the gnome on; at his last line the book closes by itself
  // and the second conversation starts, which pauses at its last.
  for (int click = 0; click < 8 && !visit.WaitsIn("LAB1_CONVO_2"); ++click) {
    game->Click(512, 300);
    game->RunFor(1500);
  }
  ASSERT_TRUE(visit.WaitsIn("LAB1_CONVO_2"))
      << visit.Effects().conversation_id_.c_str() << " paused " << visit.Effects().IsConversationPaused()
      << " blinking " << visit.Blinking() << " book " << book.IsVisible();
  EXPECT_FALSE(book.IsVisible());
  EXPECT_EQ(visit.Lab().GetScriptVar("BOOK_OPENED"), 1);
  // Completed: the map blinks and is the way out; the story waits there.
  EXPECT_EQ(visit.State("LAB_MAP"), kStateActive);
  EXPECT_EQ(visit.State("LAB_BOOKOPEN"), kStateVisible);
  EXPECT_EQ(CurrentUser.ResumePlace, story::kResumeMap);
  EXPECT_EQ(CurrentUser.Progress.Saved.InProgressPotion, 0);
  game->RunFor(500);
  game->SavePicture("route_lab1_map_blinks");
  visit.ClickOn("LAB_MAP");
  ASSERT_NE(game->WaitForScreen<CMapScreen>(), nullptr) << game->DescribeScreens();
  ASSERT_TRUE(Settle(*game));
  game->SavePicture("route_map");
}

}  // namespace
