// Chapter 09 of the story: the blank card of Pleasant Delusions and the
// potion, all of whose ingredients stand in the lab; Cry Uncle is the
// potion in progress again. The beat after it keeps the open places and
// opens the crescent library's second visit; then the bramble cave, which
// leads on to the gremlins' larder and Cry Uncle's last ingredient.
#pragma once

#include <vector>

#include "frontend/map/scene_indexes.h"
#include "story_run.h"

namespace game_test {

inline const std::vector<StoryStep>& StoryChapter09() {
  using namespace scene;
  static const std::vector<StoryStep> steps = {
      {.what = StoryDo::ToLab, .visit = 8},
      {.what = StoryDo::Lab, .visit = 8, .potion = 8, .card = 8},
      {.what = StoryDo::Beat,
       .beat = 12,
       .open = {{kRSM, 2}, {kBDD, 3}, {kQMA, 1}, {kSCL, 1}, {kBTG, 2}, {kCCL, 1}}},
      // The library first: once the gremlins' teeth are in, the map leads
      // on to the lab.
      {.what = StoryDo::Travel, .scene = "CCL", .visit = 1},
      {.what = StoryDo::Visit, .scene = "CCL", .visit = 1, .beat = 13},
      {.what = StoryDo::Beat,
       .beat = 13,
       .open = {{kRSM, 2}, {kBDD, 3}, {kQMA, 1}, {kSCL, 1}, {kBTG, 2}, {kCCL, 1}}},
      {.what = StoryDo::Travel, .scene = "BTG", .visit = 2},
      {.what = StoryDo::Visit, .scene = "BTG", .visit = 2},
      {.what = StoryDo::Visit, .scene = "BOB", .visit = 0, .ingredient = "INGREDIENT_GREMLIN_TEETH"},
      {.what = StoryDo::Flight},
  };
  return steps;
}

}  // namespace game_test
