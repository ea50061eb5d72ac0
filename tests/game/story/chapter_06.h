// Chapter 06 of the story: Giddy Greedy brewed in lab visit 6, whose blank
// card is Sweet Dreams, now in progress; the beat after it opens the places
// of its ingredients: the abbey's copper bowls, the frogs' toadstools, the
// gate's nightshade, the loft's wolf howl, the dell's lollipops, the
// fairies' laughter and the bridge's chameleon tails.
#pragma once

#include <vector>

#include "frontend/map/scene_indexes.h"
#include "story_run.h"

namespace game_test {

inline const std::vector<StoryStep>& StoryChapter06() {
  using namespace scene;
  static const std::vector<StoryStep> steps = {
      {.what = StoryDo::ToLab, .visit = 5},
      {.what = StoryDo::Lab, .visit = 5, .beat = 9, .potion = 4, .card = 5},
      {.what = StoryDo::Beat,
       .beat = 9,
       .open = {{kBFI, 2}, {kDVI, 1}, {kTKS, 0}, {kBTG, 0}, {kCCW, 0}, {kTRB, 1}, {kADA, 2}}},
      // Sweet Dreams: the forget-me-not of Resolve Dissolve is in the lab.
      {.what = StoryDo::Travel, .scene = "ADA", .visit = 2},
      {.what = StoryDo::Visit, .scene = "ADA", .visit = 2, .ingredient = "INGREDIENT_COPPER_BOWL"},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "BFI", .visit = 2},
      {.what = StoryDo::Visit, .scene = "BFI", .visit = 2, .ingredient = "INGREDIENT_TOADSTOOLS"},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "BTG", .visit = 0},
      {.what = StoryDo::Visit, .scene = "BTG", .visit = 0, .ingredient = "INGREDIENT_NIGHTSHADE"},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "CCW", .visit = 0},
      {.what = StoryDo::Visit, .scene = "CCW", .visit = 0, .ingredient = "INGREDIENT_WOLF_HOWL"},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "DVI", .visit = 1},
      {.what = StoryDo::Visit, .scene = "DVI", .visit = 1, .ingredient = "INGREDIENT_LOLLIPOPS"},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "TKS", .visit = 0},
      {.what = StoryDo::Visit, .scene = "TKS", .visit = 0, .ingredient = "INGREDIENT_FAIRY_LAUGHTER"},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "TRB", .visit = 1},
      {.what = StoryDo::Visit, .scene = "TRB", .visit = 1, .ingredient = "INGREDIENT_CHAMELEON_TAILS"},
      {.what = StoryDo::Flight},
  };
  return steps;
}

}  // namespace game_test
