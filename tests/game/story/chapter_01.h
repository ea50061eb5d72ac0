// Chapter 01 of the story: from a new player's first Play, the intro comic,
// lab visit 1 and the beat after it, and the visits its places open, each
// ingredient flown to the map's list until the list is complete.
#pragma once

#include <vector>

#include "frontend/map/scene_indexes.h"
#include "story_run.h"

namespace game_test {

inline const std::vector<StoryStep>& StoryChapter01() {
  using namespace scene;
  static const std::vector<StoryStep> steps = {
      {.what = StoryDo::Play},
      {.what = StoryDo::NewPlayer},
      {.what = StoryDo::IntroComic, .visit = 0},
      {.what = StoryDo::Lab, .visit = 0},
      {.what = StoryDo::Beat, .beat = 1, .open = {{kSRO, 1}, {kBFI, 0}, {kBDD, 0}, {kTRB, 0}}},
      // Resolve Dissolve: the sugar bowl, the crystals, the forget-me-not.
      {.what = StoryDo::Travel, .scene = "TRB", .visit = 0},
      {.what = StoryDo::Visit, .scene = "TRB", .visit = 0, .ingredient = "INGREDIENT_SUGAR_BOWL"},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "BDD", .visit = 0},
      {.what = StoryDo::Visit, .scene = "BDD", .visit = 0, .ingredient = "INGREDIENT_STALACTITE_CRYSTALS"},
      {.what = StoryDo::Flight},
      // The inn gives an eye dropper the recipe does not ask for.
      {.what = StoryDo::Travel, .scene = "BFI", .visit = 0},
      {.what = StoryDo::Visit, .scene = "BFI", .visit = 0, .ingredient = "INGREDIENT_EYE_DROPPER"},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "SRO", .visit = 1},
      {.what = StoryDo::Visit, .scene = "SRO", .visit = 1, .ingredient = "INGREDIENT_FORGET_ME_NOT"},
      {.what = StoryDo::Flight},
  };
  return steps;
}

}  // namespace game_test
