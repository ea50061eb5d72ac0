// Lab visit 3 to lab visit 4: Shrink Shrank Shrunk brewed, then Bright Idea
// gathered. Shrunk at Round Oak Stream, the player wins the dew drops and
// the card; the beat after it opens Heathertop Hut, Moonmist Glade,
// Rosestone Manor and Hazelspring for the eye of newt, the bees wax, the
// matchsticks and the lightning ash. The crystals were gathered for
// Resolve Dissolve.
#pragma once

#include <vector>

#include "frontend/map/scene_indexes.h"
#include "story_run.h"

namespace game_test {

inline const std::vector<StoryStep>& StoryChapter03() {
  using namespace scene;
  static const std::vector<StoryStep> steps = {
      {.what = StoryDo::ToLab, .visit = 2},
      {.what = StoryDo::Lab, .visit = 2, .potion = 1},
      {.what = StoryDo::Beat, .beat = 4, .open = {{kSRO, 2}}},
      {.what = StoryDo::Travel, .scene = "SRO", .visit = 2},
      {.what = StoryDo::Visit, .scene = "SRO", .visit = 2, .ingredient = "INGREDIENT_DEW_DROPS", .card = 2},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Beat, .beat = 5, .open = {{kHTH, 0}, {kMMG, 1}, {kRSM, 0}, {kHSP, 0}}},
      {.what = StoryDo::Travel, .scene = "HTH", .visit = 0},
      {.what = StoryDo::Visit, .scene = "HTH", .visit = 0, .ingredient = "INGREDIENT_EYE_OF_NEWT"},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "MMG", .visit = 1},
      {.what = StoryDo::Visit, .scene = "MMG", .visit = 1, .ingredient = "INGREDIENT_BEES_WAX"},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "RSM", .visit = 0},
      {.what = StoryDo::Visit, .scene = "RSM", .visit = 0, .ingredient = "INGREDIENT_MATCHSTICKS"},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "HSP", .visit = 0},
      {.what = StoryDo::Visit, .scene = "HSP", .visit = 0, .ingredient = "INGREDIENT_LIGHTENING_ASH"},
      {.what = StoryDo::Flight},
  };
  return steps;
}

}  // namespace game_test
