// The three comics on the data set, played by clicks: a click moves on only
// once the step has finished animating; the intro's second page holds its
// background at the lady's key frame 3 and then at its last; the interlude
// leads to the map and the intro to the lab (each the main menu while that
// screen's maker is missing); the finishing comic waits for the final book,
// plays its double steps and ends with its button to the main menu.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "front_door.h"
#include "frontend/book/generic_book_screen.h"
#include "frontend/comics/comic_finish_screen.h"
#include "frontend/comics/comic_interlude_screen.h"
#include "frontend/comics/comic_screen.h"
#include "frontend/destinations.h"
#include "frontend/map/map_screen.h"
#include "frontend/menu/menu_screen.h"
#include "game_folder.h"
#include "gamedata/players/user_data.h"
#include "gamedata/resource_name_table.h"
#include "playing_screen.h"
#include "ui/animation/animation_effect.h"

namespace {

using game_test::FrontDoorGame;
using game_test::GameDriver;
using game_test::PlayingScreen;
using game_test::Settle;

constexpr POINT kAnywhere{512, 400};

// The comic becomes the only screen, as its openers make it, and shows.
template <class Comic>
Comic* ShowComic(GameDriver& game) {
  auto* comic = new Comic;
  game.Manager().ChangeScreen(comic);
  EXPECT_TRUE(game.RunUntil([&] { return game.TopScreen() == comic; }));
  EXPECT_TRUE(Settle(game));
  return comic;
}

// A place's screen, in the place of the one later work makes.
CSMScreen* NewPlayingScreen() {
  return new PlayingScreen;
}

// Gives a destination a maker for the test's life.
class DestinationFor {
 public:
  DestinationFor(Destination where, DestinationMaker maker)
      : where_(where), before_(SetDestinationMaker(where, maker)) {}
  ~DestinationFor() { SetDestinationMaker(where_, before_); }

 private:
  Destination where_;
  DestinationMaker before_;
};

// Frames until the comic's step may move on, then the click that moves it.
template <class Done>
void ClickWhenDone(GameDriver& game, Done done) {
  ASSERT_TRUE(game.RunUntil(done, 15000));
  game.Click(kAnywhere.x, kAnywhere.y);
}

TEST(IntroComic, PagesThroughBothPagesToTheFirstLabVisit) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  DestinationFor lab(Destination::kFirstLabVisit, &NewPlayingScreen);
  CurrentUser.IntroComicSeen = false;
  auto* comic = ShowComic<CComicScreen>(*game);
  EXPECT_TRUE(CurrentUser.IntroComicSeen) << "seen as soon as it starts";
  CComicLayer* page1 = comic->pages_[0];
  CComicLayer* page2 = comic->pages_[1];
  ASSERT_EQ(page1->steps_.Count(), 4);
  ASSERT_EQ(page2->steps_.Count(), 3);
  ASSERT_EQ(page2->background_.size(), 10u);
  ASSERT_NE(page2->lady_zoom_, nullptr);

  // Page 1: a click while the step animates does nothing.
  EXPECT_TRUE(page1->running_);
  game->Click(kAnywhere.x, kAnywhere.y);
  EXPECT_EQ(page1->current_step_, 1);
  for (int step = 1; step <= 4; ++step) {
    ASSERT_TRUE(game->RunUntil([&] { return page1->steps_.AllFinished(); }));
    game->SavePicture("comic_intro_page1_step" + std::to_string(step));
    game->Click(kAnywhere.x, kAnywhere.y);
    if (step < 4) {
      EXPECT_EQ(page1->current_step_, step + 1);
    }
  }
  // The cross-fade to page 2, whose first pair comes with it.
  EXPECT_EQ(comic->page_, 1);
  EXPECT_FALSE(page1->running_);
  ASSERT_TRUE(game->RunUntil([&] { return !page1->IsVisible() && page2->alpha_ == 255; }));
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("background run " + std::to_string(run));
    ASSERT_TRUE(game->RunUntil([&] { return page2->steps_.AllFinished(); }));
    game->SavePicture("comic_intro_page2_step" + std::to_string(run));
    game->Click(kAnywhere.x, kAnywhere.y);
    EXPECT_TRUE(page2->background_running_);
    // Clicks while the background runs are ignored.
    game->RunFor(600);
    game->Click(kAnywhere.x, kAnywhere.y);
    EXPECT_EQ(page2->current_step_, run + 1);
    ASSERT_TRUE(game->RunUntil([&] { return !page2->background_running_; }, 10000));
    if (run == 1) {
      // Held at the lady's key frame 3: every background animation stands.
      EXPECT_EQ(page2->lady_zoom_->CurrentKeyFrame(), 4);
      for (CSMAnimationEffect* effect : page2->background_) EXPECT_TRUE(effect->paused_);
    } else {
      EXPECT_TRUE(IsAnimationFinished(page2->lady_zoom_));
    }
  }
  ASSERT_TRUE(game->RunUntil([&] { return page2->steps_.AllFinished(); }));
  game->SavePicture("comic_intro_page2_step3");
  game->Click(kAnywhere.x, kAnywhere.y);
  EXPECT_NE(game->WaitForScreen<PlayingScreen>(), nullptr) << game->DescribeScreens();
}

TEST(IntroComic, WithoutTheLabTheComicLeadsToTheMainMenu) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  DestinationFor no_lab(Destination::kFirstLabVisit, nullptr);
  ASSERT_FALSE(HasDestination(Destination::kFirstLabVisit));
  auto* comic = ShowComic<CComicScreen>(*game);
  comic->page_ = 1;
  comic->NextPage();
  EXPECT_NE(game->WaitForScreen<CMenuScreen>(), nullptr) << game->DescribeScreens();
}

TEST(InterludeComic, StepsThroughToTheMap) {
  for (bool map_made : {true, false}) {
    SCOPED_TRACE(map_made ? "with the map's maker" : "without the map");
    FrontDoorGame game;
    ASSERT_TRUE(game.Start());
    DestinationFor map(Destination::kMapAfterComic, map_made ? &NewPlayingScreen : nullptr);
    auto* comic = ShowComic<CComicInterludeScreen>(*game);
    CComicInterludeLayer* layer = comic->layer_;
    ASSERT_EQ(layer->steps_.Count(), 4);
    game->Click(kAnywhere.x, kAnywhere.y);
    EXPECT_EQ(layer->current_step_, 1) << "the first step still animates";
    for (int step = 1; step <= 4; ++step) {
      ASSERT_TRUE(game->RunUntil([&] { return layer->steps_.AllFinished(); }));
      if (map_made) game->SavePicture("comic_interlude_step" + std::to_string(step));
      game->Click(kAnywhere.x, kAnywhere.y);
    }
    EXPECT_FALSE(layer->running_);
    if (map_made) {
      EXPECT_NE(game->WaitForScreen<PlayingScreen>(), nullptr) << game->DescribeScreens();
    } else {
      EXPECT_NE(game->WaitForScreen<CMenuScreen>(), nullptr) << game->DescribeScreens();
    }
  }
}

TEST(InterludeComic, AStepWhoseAnimationIsMissingGoesOn) {
  // The data set's interlude with one of its names spelt wrong.
  auto folder = std::make_unique<game_test::GameFolder>(std::set<std::string>{"Data/ComicInterlude1.xml"});
  {
    std::ifstream in(std::string(ZANDRIC_GAME_FOLDER) + "/Data/ComicInterlude1.xml");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string name = "<StringItem Display=\"ANI_INTERLUDE_PANEL2\"/>";
    ASSERT_NE(text.find(name), std::string::npos);
    text.replace(text.find(name), name.size(), "<StringItem Display=\"ANI_INTERLUDE_PANEL_TWO\"/>");
    std::ofstream(folder->path() / "Data" / "ComicInterlude1.xml") << text;
  }
  GameDriver game(folder->Options());
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.PassSplashScreens());
  testing::internal::CaptureStderr();
  auto* comic = ShowComic<CComicInterludeScreen>(game);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "zandric: Data\\ComicInterlude1.xml has no item ANI_INTERLUDE_PANEL_TWO\n");
  CComicInterludeLayer* layer = comic->layer_;
  ASSERT_EQ(layer->steps_.Count(), 4);
  EXPECT_EQ(layer->steps_.Step(1).size(), 1u);
  for (int step = 1; step <= 4; ++step) ClickWhenDone(game, [&] { return layer->steps_.AllFinished(); });
  EXPECT_NE(game.WaitForScreen<CMapScreen>(), nullptr) << game.DescribeScreens();
}

TEST(FinishComic, PlaysItsScriptThroughTheFinalBookToTheMainMenu) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  auto* comic = ShowComic<CComicFinishScreen>(*game);
  CComicFinishLayer* layer = comic->layer_;
  ASSERT_EQ(layer->steps_.Count(), 13);
  CSMLayer* quit = layer->FindChild(rid::BTN_QUIT);
  ASSERT_NE(quit, nullptr);
  EXPECT_FALSE(quit->IsVisible());
  auto done = [&] { return layer->IsStepDone(); };

  // Step 1: the backgrounds change over; no click counts until the comic is
  // back at full strength, at the earliest 1500 ms later.
  ASSERT_TRUE(game->RunUntil(done));
  game->SavePicture("comic_finish_step0");
  ClickWhenDone(*game, done);
  const uint32_t swapped_at = game->Now();
  ASSERT_EQ(layer->current_step_, 2);
  ASSERT_TRUE(game->RunUntil(done, 5000));
  EXPECT_GE(game->Now() - swapped_at, 1450u);
  EXPECT_TRUE(comic->backgrounds_[1]->IsVisible());
  EXPECT_FALSE(comic->backgrounds_[0]->IsVisible());
  game->SavePicture("comic_finish_step1");
  ClickWhenDone(*game, done);  // step 2, the journal
  ASSERT_TRUE(game->RunUntil(done));
  game->SavePicture("comic_finish_step2");
  // Step 3: the final book opens, once, even for a double click; the comic
  // waits for it.
  ASSERT_TRUE(game->RunUntil(done));
  game->DoubleClick(kAnywhere.x, kAnywhere.y);
  EXPECT_EQ(layer->current_step_, 3);
  EXPECT_FALSE(layer->steps_.Step(2)[0]->IsPlaying()) << "the journal stopped";
  auto* book = game->WaitForScreen<CGenericBookScreen>();
  ASSERT_NE(book, nullptr) << game->DescribeScreens();
  game->Frames(3);
  EXPECT_EQ(game->Screens().size(), 2u) << game->DescribeScreens();
  ASSERT_TRUE(game->RunUntil([&] { return book->layer_->alpha_ == 255; }));
  game->SavePicture("comic_finish_final_book");
  game->RunFor(2000);
  EXPECT_EQ(layer->current_step_, 3) << "nothing moves while the book is open";
  game->Click(512, 720);  // outside the book
  ASSERT_TRUE(game->RunUntil([&] { return game->TopScreen() == comic; }));
  EXPECT_EQ(layer->current_step_, 4) << "the book's close started step 3";
  ASSERT_TRUE(game->RunUntil(done));
  game->SavePicture("comic_finish_step3");
  // Steps 4 to 12: each postcard zooms, then lands together with its words.
  struct Click {
    int next;
    int playing_with_it;  // a second step started by the same click, or -1
  };
  for (const Click& c :
       {Click{5, -1}, Click{7, 6}, Click{8, -1}, Click{10, 9}, Click{11, -1}, Click{13, 12}}) {
    ClickWhenDone(*game, done);
    ASSERT_EQ(layer->current_step_, c.next);
    if (c.playing_with_it != -1) {
      EXPECT_TRUE(layer->steps_.Step(c.playing_with_it - 1)[0]->IsPlaying());
      EXPECT_TRUE(layer->steps_.Step(c.playing_with_it)[0]->IsPlaying());
      // The zoom before the landing is stopped.
      EXPECT_FALSE(layer->steps_.Step(c.playing_with_it - 2)[0]->IsPlaying());
    }
    ASSERT_TRUE(game->RunUntil(done));
    game->SavePicture("comic_finish_step" + std::to_string(c.next - 1));
  }
  EXPECT_FALSE(layer->running_);
  // The quit button comes in after 3 s and leads to the main menu.
  ASSERT_TRUE(game->RunUntil([&] { return quit->IsVisible() && quit->alpha_ == 255; }, 5000));
  game->SavePicture("comic_finish_the_end");
  // At rest the comic draws nothing.
  const uint32_t redraws = game->Manager().RedrawCount();
  game->RunFor(500);
  EXPECT_EQ(game->Manager().RedrawCount(), redraws);
  ASSERT_TRUE(game->Click("BTN_QUIT"));
  EXPECT_NE(game->WaitForScreen<CMenuScreen>(), nullptr) << game->DescribeScreens();
}

}  // namespace
