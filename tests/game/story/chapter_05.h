// Chapter 05 of the story: Hoi Polloi brewed in lab visit 5, which ends on
// the interlude comic; the raven of Rosestone Manor steals the potion and
// leaves the card of Giddy Greedy, which puts it in progress; the beat that
// follows opens the places of its ingredients: the mill's snake eyes, the
// dell's angelica, the hearth's spider webs, the meadow's pixie dust (hoi
// polloi cheers its mischief-maker up) and the lake's sprites.
#pragma once

#include <vector>

#include "frontend/map/scene_indexes.h"
#include "story_run.h"

namespace game_test {

inline const std::vector<StoryStep>& StoryChapter05() {
  using namespace scene;
  static const std::vector<StoryStep> steps = {
      {.what = StoryDo::ToLab, .visit = 4},
      {.what = StoryDo::Lab, .visit = 4, .potion = 3},
      {.what = StoryDo::InterludeComic},
      {.what = StoryDo::Beat, .beat = 7, .open = {{kRSM, 1}}},
      {.what = StoryDo::Travel, .scene = "RSM", .visit = 1},
      {.what = StoryDo::Visit, .scene = "RSM", .visit = 1, .card = 4},
      {.what = StoryDo::Beat, .beat = 8, .open = {{kBMB, 1}, {kGUH, 2}, {kDVI, 0}, {kSCL, 0}, {kMDD, 0}}},
      // Giddy Greedy: the mortar and pestle are the lab's own.
      {.what = StoryDo::Travel, .scene = "BMB", .visit = 1},
      {.what = StoryDo::Visit, .scene = "BMB", .visit = 1, .ingredient = "INGREDIENT_SNAKE_EYES"},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "DVI", .visit = 0},
      {.what = StoryDo::Visit, .scene = "DVI", .visit = 0, .ingredient = "INGREDIENT_ANGELICA"},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "GUH", .visit = 2},
      {.what = StoryDo::Visit, .scene = "GUH", .visit = 2, .ingredient = "INGREDIENT_SPIDER_WEBS"},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "MDD", .visit = 0},
      {.what = StoryDo::Visit, .scene = "MDD", .visit = 0, .ingredient = "INGREDIENT_PIXIE_DUST", .card = 5},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "SCL", .visit = 0},
      {.what = StoryDo::Visit, .scene = "SCL", .visit = 0, .ingredient = "INGREDIENT_SPRITES"},
      {.what = StoryDo::Flight},
  };
  return steps;
}

}  // namespace game_test
