// Lab visit 4 to lab visit 5: Bright Idea brewed, Hoi Polloi's card won
// there, then Hoi Polloi gathered: the miller's dandelions, the unicorn
// flakes, the sunflower seeds, the beaker of the hermit's home (the dark
// cave lit by Bright Idea leads straight there) and the mockingbird song of
// the abbey's calmed birds. The dew drops were gathered for Bright Idea.
#pragma once

#include <vector>

#include "frontend/map/scene_indexes.h"
#include "story_run.h"

namespace game_test {

inline const std::vector<StoryStep>& StoryChapter04() {
  using namespace scene;
  static const std::vector<StoryStep> steps = {
      {.what = StoryDo::ToLab, .visit = 3},
      {.what = StoryDo::Lab, .visit = 3, .potion = 2, .card = 3},
      {.what = StoryDo::Beat, .beat = 6, .open = {{kBMB, 0}, {kNBF, 0}, {kWWS, 0}, {kBDD, 1}, {kADA, 1}}},
      {.what = StoryDo::Travel, .scene = "BMB", .visit = 0},
      {.what = StoryDo::Visit, .scene = "BMB", .visit = 0, .ingredient = "INGREDIENT_DANDELIONS"},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "NBF", .visit = 0},
      {.what = StoryDo::Visit, .scene = "NBF", .visit = 0, .ingredient = "INGREDIENT_UNICORN_FLAKES"},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "WWS", .visit = 0},
      {.what = StoryDo::Visit, .scene = "WWS", .visit = 0, .ingredient = "INGREDIENT_SUNFLOWER_SEEDS"},
      {.what = StoryDo::Flight},
      // The song came already from the library; the parrots sing it again.
      {.what = StoryDo::Travel, .scene = "ADA", .visit = 1},
      {.what = StoryDo::Visit, .scene = "ADA", .visit = 1, .ingredient = "INGREDIENT_MOCKINGBIRD_SONG"},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "BDD", .visit = 1},
      {.what = StoryDo::Visit, .scene = "BDD", .visit = 1},
      {.what = StoryDo::Visit, .scene = "BDL", .visit = 0, .ingredient = "INGREDIENT_BEAKER"},
      {.what = StoryDo::Flight},
  };
  return steps;
}

}  // namespace game_test
