// Chapter 15 of the story: lab visit 15 brews nothing; the dragons book read
// gives the card of the Twitterpated Dragon, and beat 23 takes the
// dandelions, the primrose and the rabbit's foot from every potion, so the
// three places it opens give them again: the passion fruit, the bunnies and
// the lovers (a primrose and a dandelion tied together).
#pragma once

#include <vector>

#include "frontend/map/scene_indexes.h"
#include "story_run.h"

namespace game_test {

inline const std::vector<StoryStep>& StoryChapter15() {
  using namespace scene;
  static const std::vector<StoryStep> steps = {
      {.what = StoryDo::ToLab, .visit = 14},
      {.what = StoryDo::Lab, .visit = 14, .card = 13},
      {.what = StoryDo::Beat, .beat = 23, .open = {{kTKS, 2}, {kWWS, 2}, {kSRO, 3}}},
      {.what = StoryDo::Travel, .scene = "TKS", .visit = 2},
      {.what = StoryDo::Visit, .scene = "TKS", .visit = 2, .ingredient = "INGREDIENT_PASSION_FRUIT"},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "WWS", .visit = 2},
      {.what = StoryDo::Visit, .scene = "WWS", .visit = 2, .ingredient = "INGREDIENT_RABBIT_FOOT"},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "SRO", .visit = 3},
      {.what = StoryDo::Visit, .scene = "SRO", .visit = 3, .ingredient = "INGREDIENT_LOVERS"},
      {.what = StoryDo::Flight},
  };
  return steps;
}

}  // namespace game_test
