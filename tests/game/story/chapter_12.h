// Chapter 12 of the story: Narcissus brewed in lab visit 12, which puts
// Sticky Fingers in progress; SCN's second visit leads straight on to Swan
// Creek Lake, where the submersible surfaces with the potion's card, and the
// five places the beat after it opens give its hat, lace, fox gloves,
// whiskers and clothes pins.
#pragma once

#include <vector>

#include "frontend/map/scene_indexes.h"
#include "story_run.h"

namespace game_test {

inline const std::vector<StoryStep>& StoryChapter12() {
  using namespace scene;
  static const std::vector<StoryStep> steps = {
      {.what = StoryDo::ToLab, .visit = 11},
      // Sticky Fingers is in progress, its card won, as the visit ends.
      {.what = StoryDo::Lab, .visit = 11, .beat = 19, .potion = 9, .card = 11},
      {.what = StoryDo::Beat, .beat = 19, .open = {{kSCN, 1}}},
      {.what = StoryDo::Travel, .scene = "SCN", .visit = 1},
      {.what = StoryDo::Visit, .scene = "SCN", .visit = 1},
      {.what = StoryDo::Visit, .scene = "SCL", .visit = 4, .card = 11},
      {.what = StoryDo::Beat, .beat = 20, .open = {{kMDD, 2}, {kCCL, 2}, {kHTH, 2}, {kHSP, 2}, {kQMA, 2}}},
      // Sticky Fingers: the fox gloves, the whiskers, the lace, the hat and
      // the clothes pins.
      {.what = StoryDo::Travel, .scene = "MDD", .visit = 2},
      {.what = StoryDo::Visit, .scene = "MDD", .visit = 2, .ingredient = "INGREDIENT_FOX_GLOVES"},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "CCL", .visit = 2},
      {.what = StoryDo::Visit, .scene = "CCL", .visit = 2, .ingredient = "INGREDIENT_CAT_WHISKERS"},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "HTH", .visit = 2},
      {.what = StoryDo::Visit, .scene = "HTH", .visit = 2, .ingredient = "INGREDIENT_SUGGESTIBLE_LACE"},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "HSP", .visit = 2},
      {.what = StoryDo::Visit, .scene = "HSP", .visit = 2, .ingredient = "INGREDIENT_WIZARDS_HAT"},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "QMA", .visit = 2},
      {.what = StoryDo::Visit, .scene = "QMA", .visit = 2, .ingredient = "INGREDIENT_CLOTHES_PINS"},
      {.what = StoryDo::Flight},
  };
  return steps;
}

}  // namespace game_test
