// Chapter 11 of the story: O2U brewed, and the Narcissus (whose card the
// ladybugs' race gave) in progress; its primrose, hand mirror and bells came
// with O2U, so only the mermaid hair is left: the nook's place leads to the
// neugle's dive in the lake, which goes straight on to the nook's gathering.
#pragma once

#include <vector>

#include "frontend/map/scene_indexes.h"
#include "frontend/map/story_beats.h"
#include "story_run.h"

namespace game_test {

inline const std::vector<StoryStep>& StoryChapter11() {
  using namespace scene;
  static const std::vector<StoryStep> steps = {
      {.what = StoryDo::ToLab, .visit = 10},
      {.what = StoryDo::Lab, .visit = 10, .beat = 18, .potion = 10},
      {.what = StoryDo::Beat, .beat = 18, .open = {{kSCN, story::kScnSpecialVisitSecond}}},
      {.what = StoryDo::Travel, .scene = "SCL", .visit = 3, .place = "SCN"},
      {.what = StoryDo::Visit, .scene = "SCL", .visit = 3},
      {.what = StoryDo::Visit, .scene = "SCN", .visit = 0, .ingredient = "INGREDIENT_MERMAID_HAIR"},
      {.what = StoryDo::Flight},
  };
  return steps;
}

}  // namespace game_test
