// Lab visit 2 to lab visit 3: Resolve Dissolve brewed, then Shrink Shrank
// Shrunk gathered. Gullible forgets his secret over a cup of tea and gives
// up its card and his eye dropper; his hearth again, Moonmist Glade and
// Adalwyn Abbey give the caterpillar fur, the bees knees and the chickweed.
// The library is left unplayed: the list is complete without it.
#pragma once

#include <vector>

#include "frontend/map/scene_indexes.h"
#include "story_run.h"

namespace game_test {

inline const std::vector<StoryStep>& StoryChapter02() {
  using namespace scene;
  static const std::vector<StoryStep> steps = {
      {.what = StoryDo::ToLab, .visit = 1},
      {.what = StoryDo::Lab, .visit = 1, .potion = 0},
      {.what = StoryDo::Beat, .beat = 2, .open = {{kGUH, 0}}},
      {.what = StoryDo::Travel, .scene = "GUH", .visit = 0},
      {.what = StoryDo::Visit, .scene = "GUH", .visit = 0, .ingredient = "INGREDIENT_EYE_DROPPER", .card = 1},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Beat, .beat = 3, .open = {{kGUH, 1}, {kCCL, 0}, {kMMG, 0}, {kADA, 0}}},
      {.what = StoryDo::Travel, .scene = "GUH", .visit = 1},
      {.what = StoryDo::Visit, .scene = "GUH", .visit = 1, .ingredient = "INGREDIENT_CATERPILLAR_FUR"},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "MMG", .visit = 0},
      {.what = StoryDo::Visit, .scene = "MMG", .visit = 0, .ingredient = "INGREDIENT_BEES_KNEES"},
      {.what = StoryDo::Flight},
      // The library's song comes two potions before Hoi Polloi asks for it.
      {.what = StoryDo::Travel, .scene = "CCL", .visit = 0},
      {.what = StoryDo::Visit, .scene = "CCL", .visit = 0, .ingredient = "INGREDIENT_MOCKINGBIRD_SONG"},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "ADA", .visit = 0},
      {.what = StoryDo::Visit, .scene = "ADA", .visit = 0, .ingredient = "INGREDIENT_CHICKWEED"},
      {.what = StoryDo::Flight},
  };
  return steps;
}

}  // namespace game_test
