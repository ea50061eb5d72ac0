// Chapter 14 of the story: the Rose-Colored Glasses brewed in lab visit 14;
// BFI's last visit leads straight on to RCG, and RCG straight to the lab.
#pragma once

#include <vector>

#include "frontend/map/scene_indexes.h"
#include "story_run.h"

namespace game_test {

inline const std::vector<StoryStep>& StoryChapter14() {
  using namespace scene;
  static const std::vector<StoryStep> steps = {
      {.what = StoryDo::ToLab, .visit = 13},
      {.what = StoryDo::Lab, .visit = 13, .potion = 12},
      {.what = StoryDo::Beat, .beat = 22, .open = {{kBFI, 3}}},
      {.what = StoryDo::Travel, .scene = "BFI", .visit = 3},
      {.what = StoryDo::Visit, .scene = "BFI", .visit = 3},
      {.what = StoryDo::Visit, .scene = "RCG", .visit = 0},
  };
  return steps;
}

}  // namespace game_test
