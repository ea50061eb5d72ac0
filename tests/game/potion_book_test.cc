// The potion book on a screen of its own, over the screen the player plays
// (as the map opens it): it opens at the page of the potion being brewed,
// the arrow back turns to an earned potion's page, which shows its recipe
// card, and the close ribbon takes the player back to the screen below.
// Played by clicks at drawn pixels.
#include <gtest/gtest.h>

#include <string>

#include "front_door.h"
#include "gamedata/players/user_data.h"
#include "gamedata/resource_name_table.h"
#include "gamedata/tables/potion_tables.h"
#include "lab/book/book_layer.h"
#include "lab/cards/potion_card_layer.h"
#include "lab/common/layer_texts.h"
#include "play_route.h"
#include "playing_screen.h"
#include "runtime/render/renderer.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/text/image_text.h"

namespace {

using game_test::FrontDoorGame;
using game_test::PlayingScreen;

// The middles of the book's controls.
constexpr POINT kLeftArrow{123, 565};
constexpr POINT kRightArrow{876, 570};
constexpr POINT kClose{892, 56};

// Pushes the potion book over the screen on top and waits until it has
// faded in; null (with a failure) when it does not.
CBookScreen* OpenBook(FrontDoorGame& game) {
  auto* screen = new CBookScreen;
  game->Manager().PushScreen(screen, false, false);
  const bool open =
      game->RunUntil([&] { return screen->book_ != nullptr && screen->book_->alpha_ >= 255; }, 3000);
  EXPECT_TRUE(open) << game->DescribeScreens();
  return open ? screen : nullptr;
}

TEST(PotionBookScreen, OpensAtThePotionBrewedTurnsBackToAnEarnedCardAndCloses) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  game_test::MakeCurrentPlayer("Ada");
  ProgressRecord& progress = CurrentUser.Progress.Working;
  progress.PotionAcquired[0] = true;
  progress.PotionCardAcquired[0] = true;
  progress.InProgressPotion = 1;
  PlayingScreen* below = game_test::OpenOver(*game, new PlayingScreen);
  CBookScreen* screen = OpenBook(game);
  ASSERT_NE(screen, nullptr);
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

// Every card earned: the arrow forward turns through all fourteen pages from
// the title page, each page showing its potion's card; each description is
// no wider than the recipe box, and every line of each recipe fits the box,
// across and down.
TEST(PotionBookScreen, EveryRecipeFitsItsCard) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  game_test::MakeCurrentPlayer("Ada");
  ProgressRecord& progress = CurrentUser.Progress.Working;
  for (int potion = 0; potion < kPotionCount; ++potion) progress.PotionCardAcquired[potion] = true;
  progress.InProgressPotion = kNoPotion;
  game_test::OpenOver(*game, new PlayingScreen);
  CBookScreen* screen = OpenBook(game);
  ASSERT_NE(screen, nullptr);
  CBookLayer& book = *screen->book_;
  CPotionCardLayer& card = *screen->card_;
  ASSERT_EQ(book.page_, 0) << "no potion is brewed: the title page";
  game->Frames(2);
  game->SavePicture("potion_book_title");
  CSMImageText* font = game->Manager().Renderer->GetFont(rid::FONT_WRITING01_YELLOW);
  CSMImageText* description_font = game->Manager().Renderer->GetFont(rid::FONT_WRITING01);
  ASSERT_NE(font, nullptr);
  ASSERT_NE(description_font, nullptr);
  const RECT box = card.recipe_;
  for (int potion = 0; potion < kPotionCount; ++potion) {
    SCOPED_TRACE("potion " + std::to_string(potion));
    game->Click(kRightArrow.x, kRightArrow.y);
    ASSERT_EQ(book.page_, potion + 1);
    game->Frames(2);
    game->SavePicture("potion_book_page_" + std::to_string(potion + 1));

    const char* description = GetStringArrayEntry(card.descriptions_, potion);
    ASSERT_NE(description, nullptr);
    EXPECT_LE(description_font->MeasureText(description), box.right - box.left)
        << "too wide: " << description;

    const CSMLayerConstantValue* recipe = card.recipes_[potion];
    const int lines = GetStringArrayCount(recipe);
    ASSERT_GT(lines, 0) << "the page has a recipe";
    ASSERT_LE(lines, CPotionCardLayer::kMaxRecipeLines);
    int y = box.top;
    for (int line = 0; line < lines; ++line) {
      const char* text = GetStringArrayEntry(recipe, line);
      if (text == nullptr || *text == '\0') {
        y += card.blank_line_height_;
        continue;
      }
      EXPECT_LE(box.left + font->MeasureText(text), box.right) << "too wide: " << text;
      EXPECT_LE(y + font->line_height(), box.bottom) << "below the card: " << text;
      y += card.line_height_;
    }
  }
  EXPECT_EQ(book.page_, CBookLayer::kLastPage);
}

}  // namespace
