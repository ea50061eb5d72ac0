// The comics as a player reads them: paged through by clicks once each
// step has finished.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "frontend/book/generic_book_screen.h"
#include "frontend/comics/comic_finish_screen.h"
#include "frontend/comics/comic_screen.h"
#include "gamedata/resource_name_table.h"
#include "game/game_driver.h"

namespace game_test {

// Pages the intro comic through: a click each time its step has finished.
inline void PageThroughTheIntroComic(GameDriver& game) {
  int clicks = 0;
  while (auto* comic = game.Top<CComicScreen>()) {
    // Past its last page the comic is on its way to the lab.
    if (comic->page_ > 1) {
      game.RunFor(100);
      continue;
    }
    CComicLayer* page = comic->pages_[comic->page_];
    const int page_index = comic->page_;
    const int step = page->current_step_;
    ASSERT_TRUE(game.RunUntil(
        [&] {
          CComicScreen* top = game.Top<CComicScreen>();
          return top == nullptr || (page->steps_.AllFinished() && !page->background_running_);
        },
        15000));
    if (game.Top<CComicScreen>() == nullptr) break;
    if (step == 1) game.SavePicture("route_intro_comic_page" + std::to_string(page_index + 1));
    game.Click(512, 400);
    game.RunFor(300);
    ASSERT_LT(++clicks, 40) << "the comic does not end";
  }
}

// A book read page by page with its right arrow, then closed with its close
// button; the screen below is on top again.
inline void ReadTheBook(GameDriver& game, CGenericBookScreen& book, const std::string& picture) {
  CGenericBookLayer* layer = book.layer_;
  ASSERT_TRUE(game.RunUntil([&] { return layer->alpha_ == 255; }, 3000)) << "the book does not open";
  // A button takes the click where the pointer shows its hand over it.
  const auto point_at = [&](POINT from, bool CGenericBookLayer::*hovered) -> bool {
    for (int dy = 4; dy < 80; dy += 4) {
      for (int dx = 4; dx < 80; dx += 4) {
        game.MoveMouse(from.x + dx, from.y + dy);
        game.Frames(1);
        if (layer->*hovered) {
          game.Click(from.x + dx, from.y + dy);
          return true;
        }
      }
    }
    return false;
  };
  game.SavePicture(picture + "_page1");
  while (layer->page_ < layer->page_count_ - 1) {
    const int page = layer->page_;
    ASSERT_TRUE(point_at(layer->right_arrow_, &CGenericBookLayer::right_hovered_)) << "no right arrow to click";
    ASSERT_EQ(layer->page_, page + 1);
    game.RunFor(300);
    game.SavePicture(picture + "_page" + std::to_string(layer->page_ + 1));
  }
  ASSERT_TRUE(point_at(layer->close_button_, &CGenericBookLayer::close_hovered_)) << "no close button to click";
  ASSERT_TRUE(game.RunUntil([&] { return game.Top<CGenericBookScreen>() == nullptr; }, 3000))
      << "the book does not close";
}

// Pages the finishing comic through: a click each time its step has
// finished, its final book read on the way, until its quit button has come
// in and is pressed.
inline void PageThroughTheFinishingComic(GameDriver& game) {
  auto* comic = game.WaitForScreen<CComicFinishScreen>(10000);
  ASSERT_NE(comic, nullptr) << game.DescribeScreens();
  CComicFinishLayer* layer = comic->layer_;
  // It runs once it has faded in.
  ASSERT_TRUE(game.RunUntil([&] { return layer->running_; }, 5000)) << "the comic does not start";
  int clicks = 0;
  while (layer->running_) {
    ASSERT_LT(++clicks, 40) << "the comic does not end";
    ASSERT_TRUE(game.RunUntil([&] { return game.Top<CGenericBookScreen>() != nullptr || layer->IsStepDone(); }, 15000))
        << "step " << layer->current_step_ << " does not end";
    if (auto* book = game.Top<CGenericBookScreen>()) {
      ASSERT_NO_FATAL_FAILURE(ReadTheBook(game, *book, "story_final_book"));
      continue;
    }
    if (clicks == 1) game.SavePicture("story_finishing_comic");
    game.Click(512, 400);
    game.RunFor(300);
  }
  CSMLayer* quit = layer->FindChild(rid::BTN_QUIT);
  ASSERT_NE(quit, nullptr);
  ASSERT_TRUE(game.RunUntil([&] { return quit->IsVisible() && quit->alpha_ == 255; }, 6000)) << "no quit button";
  game.SavePicture("story_finishing_comic_the_end");
  ASSERT_TRUE(game.Click("BTN_QUIT"));
}

}  // namespace game_test
