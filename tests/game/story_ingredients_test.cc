// Every potion's recipe can be gathered in the story as the data set tells
// it: the story walked from the first lab visit to the last on the game's own
// tables (the beats each lab and scene visit leads to, the places a beat
// opens, the visits of SceneVisits.xml with their activities' ingredients),
// every open visit played before the next lab visit, its ingredients
// credited to the potion in progress, and at each lab visit the recipe of the
// potion brewed there asked for what is still missing. A visit that gives
// nothing of use leaves a recipe that no player can finish, and the map then
// never leads on to the lab.
#include <gtest/gtest.h>

#include "game_driver.h"
#include "gamedata/scene/scene_visits.h"
#include "runtime/screen/screen_manager.h"
#include "story/story_walk.h"

namespace {

using game_test::GameDriver;
using game_test::StoryWalk;

TEST(StoryIngredients, EveryRecipeIsGatheredBeforeItsLabVisit) {
  GameDriver game;
  SceneVisitsCache = nullptr;
  ASSERT_TRUE(game.Start());
  CXMLSceneVisits* visits = LoadSceneVisits(*game.Manager().ResourceManager);
  ASSERT_NE(visits, nullptr);
  StoryWalk walk(*visits);
  EXPECT_EQ(walk.Walk(), "") << "recipes lacking ingredients that no visit before their lab visit gives; the story:\n"
                                     << walk.Trace();
}

}  // namespace
