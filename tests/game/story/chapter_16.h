// Chapter 16 of the story: the Twitterpated Dragon brewed in the last lab
// visit; the bugs open the dragons' hoard, where the two potions distract
// the dragons and open the walls, and the last visit ends the story: the
// finishing comic, its book, the main menu, and a player whose story starts
// again.
#pragma once

#include <vector>

#include "frontend/map/scene_indexes.h"
#include "story_run.h"

namespace game_test {

inline const std::vector<StoryStep>& StoryChapter16() {
  using namespace scene;
  static const std::vector<StoryStep> steps = {
      {.what = StoryDo::ToLab, .visit = 15},
      {.what = StoryDo::Lab, .visit = 15, .beat = 24, .potion = 13},
      {.what = StoryDo::Beat, .beat = 24, .open = {{kFKH, 1}}},
      {.what = StoryDo::Travel, .scene = "FKH", .visit = 1},
      {.what = StoryDo::Visit, .scene = "FKH", .visit = 1},
      {.what = StoryDo::Finish},
  };
  return steps;
}

}  // namespace game_test
