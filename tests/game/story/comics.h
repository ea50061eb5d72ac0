// The comics as a player reads them: paged through by clicks once each
// step has finished.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "frontend/comics/comic_interlude_screen.h"
#include "frontend/comics/comic_screen.h"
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

// Pages the interlude comic through: a click each time its step has
// finished, until it has gone on to the map.
inline void PageThroughTheInterludeComic(GameDriver& game) {
  auto* comic = game.WaitForScreen<CComicInterludeScreen>(20000);
  ASSERT_NE(comic, nullptr) << game.DescribeScreens();
  CComicInterludeLayer* layer = comic->layer_;
  auto showing = [&] { return game.Top<CComicInterludeScreen>() == comic && layer->running_; };
  ASSERT_TRUE(game.RunUntil(showing, 10000)) << "the interlude does not start";
  for (int clicks = 0; showing(); ++clicks) {
    ASSERT_LT(clicks, 20) << "the interlude does not end";
    ASSERT_TRUE(game.RunUntil([&] { return !showing() || layer->steps_.AllFinished(); }, 15000));
    if (!showing()) break;
    game.SavePicture("story_interlude_step" + std::to_string(layer->current_step_));
    game.Click(512, 400);
    game.RunFor(300);
  }
}

}  // namespace game_test
