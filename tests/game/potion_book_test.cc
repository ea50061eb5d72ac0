// The potion book on a screen of its own, over the screen the player plays
// (as the map opens it): it opens at the page of the potion being brewed,
// the arrow back turns to an earned potion's page, which shows its recipe
// card, and the close ribbon takes the player back to the screen below.
// Played by clicks at drawn pixels.
#include <gtest/gtest.h>

#include "front_door.h"
#include "gamedata/players/user_data.h"
#include "lab/book/book_layer.h"
#include "playing_screen.h"
#include "play_route.h"

namespace {

using game_test::FrontDoorGame;
using game_test::PlayingScreen;

// The middles of the book's controls.
constexpr POINT kLeftArrow{123, 565};
constexpr POINT kClose{892, 56};

TEST(PotionBookScreen, OpensAtThePotionBrewedTurnsBackToAnEarnedCardAndCloses) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  game_test::MakeCurrentPlayer("Ada");
  ProgressRecord& progress = CurrentUser.Progress.Working;
  progress.PotionAcquired[0] = true;
  progress.PotionCardAcquired[0] = true;
  progress.InProgressPotion = 1;
  PlayingScreen* below = game_test::OpenOver(*game, new PlayingScreen);
  auto* screen = new CBookScreen;
  game->Manager().PushScreen(screen, false, false);
  ASSERT_TRUE(game->RunUntil([&] { return screen->book_ != nullptr && screen->book_->alpha_ >= 255; }, 3000))
      << game->DescribeScreens();
  CBookLayer& book = *screen->book_;
  EXPECT_EQ(book.page_count_, CBookLayer::kLastPage + 1);
  EXPECT_EQ(book.page_, 2) << "the page of the potion being brewed";
  game->Frames(2);
  game->SavePicture("potion_book_brewing");
  const std::vector<uint32_t> brewing = game->Picture();

  game->Click(kLeftArrow.x, kLeftArrow.y);
  ASSERT_EQ(book.page_, 1);
  game->Frames(2);
  game->SavePicture("potion_book_earned_card");
  EXPECT_NE(game->Picture(), brewing);

  game->Click(kClose.x, kClose.y);
  ASSERT_TRUE(game->RunUntil([&] { return game->TopScreen() == below; }, 3000)) << game->DescribeScreens();
  EXPECT_EQ(below->presses, 0) << "the book's clicks stay in the book";
}

}  // namespace
