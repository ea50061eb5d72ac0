// Chapter 13 of the story: Sticky Fingers brewed in lab visit 13 and the
// treasure guide read; HSP's last visit gives the reading glasses and the card
// of the Rose-Colored Glasses, whose fairy laughter was gathered long ago.
#pragma once

#include <vector>

#include "frontend/map/scene_indexes.h"
#include "story_run.h"

namespace game_test {

inline const std::vector<StoryStep>& StoryChapter13() {
  using namespace scene;
  static const std::vector<StoryStep> steps = {
      {.what = StoryDo::ToLab, .visit = 12},
      {.what = StoryDo::Lab, .visit = 12, .potion = 11},
      {.what = StoryDo::Beat, .beat = 21, .open = {{kHSP, 3}}},
      {.what = StoryDo::Travel, .scene = "HSP", .visit = 3},
      {.what = StoryDo::Visit, .scene = "HSP", .visit = 3, .ingredient = "INGREDIENT_READING_GLASSES", .card = 12},
      {.what = StoryDo::Flight},
  };
  return steps;
}

}  // namespace game_test
