// The map on the data set: what it draws for a player's progress, the story
// beats it tells, hover and travel, the ingredient list.
#include <gtest/gtest.h>

#include "map_game.h"

namespace {

using game_test::MapGame;

TEST(MapScreen, Look) {
  MapGame game;
  ASSERT_TRUE(game.Start());
  game.SetProgress({{3, 1}, {12, 0}, {24, 1}, {7, 0}, {8, 0}}, 3);
  CurrentUser.Progress.Working.CollectedIngredients[3].insert(5);
  game.OpenMap();
  game->SavePicture("map_look");
  game->MoveMouse(200, 330);
  game->RunFor(600);
  game->SavePicture("map_look_hover");
  game->RunFor(6000);
  game->SavePicture("map_look_after");
}

}  // namespace
