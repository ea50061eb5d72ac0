// Chapter 02 of the story: the teacup was the lab's own from lab visit 1, so
// the list is complete and the map leads on to lab visit 2 (BFI left
// unplayed); Resolve Dissolve brewed, the beat after it, and the visits of
// Shrink Shrank Shrunk.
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
      // Shrink Shrank Shrunk: the giant's hill first.
      {.what = StoryDo::Travel, .scene = "GUH", .visit = 0},
  };
  return steps;
}

}  // namespace game_test
