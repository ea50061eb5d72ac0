// Chapter 08 of the story: Lucky Bunny brewed and the card of Cry Uncle won;
// the beat after it, and the visits that gather Cry Uncle's bad blood,
// grugach hammer, boar bristle and barnacle beards; then the statues of
// Bramblethorn Gate, whose lost-things visit puts Pleasant Delusions in
// progress and leads straight on to the lab.
#pragma once

#include <vector>

#include "frontend/map/scene_indexes.h"
#include "story_run.h"

namespace game_test {

inline const std::vector<StoryStep>& StoryChapter08() {
  using namespace scene;
  static const std::vector<StoryStep> steps = {
      {.what = StoryDo::ToLab, .visit = 7},
      {.what = StoryDo::Lab, .visit = 7, .beat = 11, .potion = 6, .card = 7},
      {.what = StoryDo::Beat, .beat = 11, .open = {{kRSM, 2}, {kBDD, 3}, {kQMA, 1}, {kSCL, 1}, {kBTG, 1}}},
      {.what = StoryDo::Travel, .scene = "BDD", .visit = 3},
      {.what = StoryDo::Visit, .scene = "BDD", .visit = 3, .ingredient = "INGREDIENT_BAD_BLOOD"},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "QMA", .visit = 1},
      {.what = StoryDo::Visit, .scene = "QMA", .visit = 1, .ingredient = "INGREDIENT_GRUGACH_HAMMER"},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "RSM", .visit = 2},
      {.what = StoryDo::Visit, .scene = "RSM", .visit = 2, .ingredient = "INGREDIENT_SILVER_BOAR_BRISTLE"},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "SCL", .visit = 1},
      {.what = StoryDo::Visit, .scene = "SCL", .visit = 1, .ingredient = "INGREDIENT_BARNACLE_BEARDS"},
      {.what = StoryDo::Flight},
      // The statues' lost things: the lab at once, for Pleasant Delusions.
      {.what = StoryDo::Travel, .scene = "BTG", .visit = 1},
      {.what = StoryDo::Visit, .scene = "BTG", .visit = 1},
  };
  return steps;
}

}  // namespace game_test
