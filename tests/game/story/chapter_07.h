// Chapter 07 of the story: Sweet Dreams brewed in lab visit 7, whose blank
// card is the Lucky Bunny, now in progress; the beat after it opens the
// places of its ingredients: the dark cave, lit again, leads on to the
// hermit's bird nest; the hut's witch hazel, the spring's tea leaves, the
// glade's hummingbird kisses, the stores' lilac nectar (sweet dreams for the
// quarter-master) and the bunnies' rabbit foot.
#pragma once

#include <vector>

#include "frontend/map/scene_indexes.h"
#include "story_run.h"

namespace game_test {

inline const std::vector<StoryStep>& StoryChapter07() {
  using namespace scene;
  static const std::vector<StoryStep> steps = {
      {.what = StoryDo::ToLab, .visit = 6},
      {.what = StoryDo::Lab, .visit = 6, .beat = 10, .potion = 5, .card = 6},
      {.what = StoryDo::Beat, .beat = 10, .open = {{kBDD, 2}, {kMMG, 2}, {kQMA, 0}, {kHSP, 1}, {kHTH, 1}, {kWWS, 1}}},
      // The dark cave's bright idea leads straight on to the lit cave.
      {.what = StoryDo::Travel, .scene = "BDD", .visit = 2},
      {.what = StoryDo::Visit, .scene = "BDD", .visit = 2},
      {.what = StoryDo::Visit, .scene = "BDL", .visit = 1, .ingredient = "INGREDIENT_BIRD_NEST"},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "HTH", .visit = 1},
      {.what = StoryDo::Visit, .scene = "HTH", .visit = 1, .ingredient = "INGREDIENT_WITCH_HAZEL"},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "HSP", .visit = 1},
      {.what = StoryDo::Visit, .scene = "HSP", .visit = 1, .ingredient = "INGREDIENT_TEA_LEAVES"},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "MMG", .visit = 2},
      {.what = StoryDo::Visit, .scene = "MMG", .visit = 2, .ingredient = "INGREDIENT_HUMMINGBIRD_KISS"},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "QMA", .visit = 0},
      {.what = StoryDo::Visit, .scene = "QMA", .visit = 0, .ingredient = "INGREDIENT_LILAC_NECTAR", .card = 6},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "WWS", .visit = 1},
      {.what = StoryDo::Visit, .scene = "WWS", .visit = 1, .ingredient = "INGREDIENT_RABBIT_FOOT"},
      {.what = StoryDo::Flight},
  };
  return steps;
}

}  // namespace game_test
