// The generic books on the data set, over a screen of the test's own (as
// the finishing comic and the lab push them): each pages through its pages
// with its arrows; the first page has no way back and the last no way on;
// clicks while the book fades count for nothing; a click outside the book
// closes it, and the screen below hears 1361 only once the book has faded
// out.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "front_door.h"
#include "frontend/book/generic_book_screen.h"
#include "game_folder.h"
#include "play/screen_messages.h"
#include "playing_screen.h"

namespace {

using game_test::FrontDoorGame;
using game_test::GameDriver;
using game_test::PlayingScreen;
using game_test::Settle;
using Message = PlayingScreen::Message;

// The middles of the controls, and two points: inside the book off its
// controls, and outside it.
constexpr POINT kLeftArrow{123, 565};
constexpr POINT kRightArrow{876, 570};
constexpr POINT kClose{892, 56};
constexpr POINT kOnThePage{300, 300};
constexpr POINT kOutside{512, 720};

struct BookGame {
  // The data set, or a folder of the test's own.
  explicit BookGame(std::unique_ptr<game_test::GameFolder> own = nullptr)
      : folder(own != nullptr ? std::move(own) : std::make_unique<game_test::GameFolder>()),
        game(std::make_unique<GameDriver>(folder->Options())) {}
  std::unique_ptr<game_test::GameFolder> folder;
  std::unique_ptr<GameDriver> game;
  PlayingScreen* below = nullptr;
  CGenericBookScreen* book = nullptr;

  void Open(const char* file) {
    ASSERT_TRUE(game->Start());
    ASSERT_TRUE(game->PassSplashScreens());
    ASSERT_TRUE(Settle(*game));
    below = game_test::OpenOver(*game, new PlayingScreen);
    book = new CGenericBookScreen(file);
    // As its openers push it: no dimming, no fade of the screen.
    game->Manager().PushScreen(book, false, false);
    ASSERT_TRUE(game->RunUntil([&] { return layer()->alpha_ == 255; }));
    game->Frames(2);
  }
  CGenericBookLayer* layer() { return book->layer_; }
  // The picture's pixels in a rectangle, for telling what was drawn there.
  std::vector<uint32_t> Patch(POINT centre) {
    std::vector<uint32_t> pixels;
    const std::vector<uint32_t> picture = game->Picture();
    for (int y = centre.y - 12; y <= centre.y + 12; ++y)
      for (int x = centre.x - 30; x <= centre.x + 30; ++x)
        pixels.push_back(picture[static_cast<size_t>(y) * 1024 + x]);
    return pixels;
  }
};

TEST(GenericBook, PagesThroughWithItsArrowsAndHidesThoseThatLeadNowhere) {
  struct Case {
    const char* file;
    int pages;
  };
  for (const Case& c :
       {Case{"Data\\Final_Book.xml", 5}, Case{"Data\\LGF_Book.xml", 4}, Case{"Data\\TWD_Book.xml", 4}}) {
    SCOPED_TRACE(c.file);
    BookGame b;
    b.Open(c.file);
    CGenericBookLayer* layer = b.layer();
    ASSERT_EQ(layer->page_count_, c.pages);
    const std::string name = std::string(c.file).substr(5, std::string(c.file).size() - 9);
    b.game->SavePicture("book_" + name + "_page_0");
    // At rest the book draws nothing.
    const uint32_t redraws = b.game->Manager().RedrawCount();
    b.game->RunFor(500);
    EXPECT_EQ(b.game->Manager().RedrawCount(), redraws);
    // Page 0: no arrow back, and where it would be, a click does nothing.
    const std::vector<uint32_t> no_arrow = b.Patch(kLeftArrow);
    b.game->Click(kLeftArrow.x, kLeftArrow.y);
    EXPECT_EQ(layer->page_, 0);
    for (int page = 1; page < c.pages; ++page) {
      b.game->Click(kRightArrow.x, kRightArrow.y);
      ASSERT_EQ(layer->page_, page);
      b.game->SavePicture("book_" + name + "_page_" + std::to_string(page));
    }
    EXPECT_NE(b.Patch(kLeftArrow), no_arrow) << "the arrow back shows after page 0";
    // The last page: no arrow on, and a click there does nothing.
    b.game->Click(kRightArrow.x, kRightArrow.y);
    EXPECT_EQ(layer->page_, c.pages - 1);
    EXPECT_FALSE(layer->closing_);
    b.game->Click(kLeftArrow.x, kLeftArrow.y);
    EXPECT_EQ(layer->page_, c.pages - 2);
    EXPECT_TRUE(b.below->messages.empty());
    EXPECT_EQ(b.below->presses, 0);
  }
}

TEST(GenericBook, ClosesAndTellsTheScreenBelowAfterItsFadeOut) {
  struct Case {
    const char* what;
    POINT at;
  };
  for (const Case& c : {Case{"the close ribbon", kClose}, Case{"a click outside the book", kOutside}}) {
    SCOPED_TRACE(c.what);
    BookGame b;
    b.Open("Data\\Final_Book.xml");
    // Inside the book, off the controls: nothing.
    b.game->Click(kOnThePage.x, kOnThePage.y);
    EXPECT_FALSE(b.layer()->closing_);
    b.game->Click(c.at.x, c.at.y);
    ASSERT_TRUE(b.layer()->closing_);
    // Clicks while it fades count for nothing, and nothing reaches below.
    b.game->DoubleClick(kRightArrow.x, kRightArrow.y);
    EXPECT_EQ(b.layer()->page_, 0);
    // The fade takes 500 ms: not heard before it ends, heard right after.
    b.game->RunFor(400);
    EXPECT_TRUE(b.below->messages.empty());
    ASSERT_TRUE(b.game->RunUntil([&] { return !b.below->messages.empty(); }, 250));
    EXPECT_EQ(b.below->messages, (std::vector<Message>{{msg::kGenericBookClosed, 0, 0, 0}}));
    ASSERT_TRUE(Settle(*b.game));
    EXPECT_EQ(b.game->TopScreen(), b.below);
    EXPECT_EQ(b.below->presses, 0);
    EXPECT_EQ(b.game->Manager().GetCursorShape(), kCursorArrow);
    EXPECT_FALSE(b.game->Manager().IsCursorLocked());
  }
}

TEST(GenericBook, ABookLongerThanItsPagesStopsAtItsLastPage) {
  // A book that says it has nine pages but has two, in a data folder of
  // the test's own.
  auto folder = std::make_unique<game_test::GameFolder>(std::set<std::string>{});
  std::ofstream(folder->path() / "Data" / "Long_Book.xml") << R"(<?xml version="1.0"?>
<Layer>
  <Include Src="Data\BookFrame.inc"/>
  <Constant ID="INT_BOOK_PAGE_COUNT" Type="INT" Value="9"/>
  <Group ID="GRP_BOOK_PAGE_1" Visible="false"><Text FontID="FONT_BOOK_TEXT" x="746" y="200" Display="One"/></Group>
  <Group ID="GRP_BOOK_PAGE_2" Visible="false"><Text FontID="FONT_BOOK_TEXT" x="746" y="200" Display="Two"/></Group>
</Layer>
)";
  BookGame b(std::move(folder));
  b.Open("Data\\Long_Book.xml");
  EXPECT_EQ(b.layer()->page_count_, 2);
  b.game->Click(kRightArrow.x, kRightArrow.y);
  ASSERT_EQ(b.layer()->page_, 1);
  b.game->Click(kRightArrow.x, kRightArrow.y);
  EXPECT_EQ(b.layer()->page_, 1) << "no page beyond the last one with art";
  b.game->SavePicture("book_longer_than_its_pages");
}

TEST(GenericBook, ClicksWhileItFadesInCountForNothing) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  auto* below = game_test::OpenOver(*game, new PlayingScreen);
  auto* book = new CGenericBookScreen("Data\\TWD_Book.xml");
  game->Manager().PushScreen(book, false, false);
  game->Frames(3);
  ASSERT_LT(book->layer_->alpha_, 255);
  game->Click(kRightArrow.x, kRightArrow.y);
  game->Click(kOutside.x, kOutside.y);
  EXPECT_EQ(book->layer_->page_, 0);
  EXPECT_FALSE(book->layer_->closing_);
  EXPECT_EQ(below->presses, 0);
  // Once it is fully shown, the pointer resting on the arrow is enough.
  ASSERT_TRUE(game->RunUntil([&] { return book->layer_->alpha_ == 255; }));
  game->Click(kRightArrow.x, kRightArrow.y);
  EXPECT_EQ(book->layer_->page_, 1);
}

}  // namespace
