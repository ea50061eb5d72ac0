// The story's steps in the order a player meets them, from a new player's
// first Play: the intro comic, each lab visit and the beat the map tells
// after it, and the scene visits its places open, each ingredient flown to
// the map's list until the list is complete and the map leads to the lab.
#pragma once

#include <vector>

#include "frontend/map/scene_indexes.h"
#include "story_run.h"
#include "trb_visits.h"

namespace game_test {

inline const std::vector<StoryStep>& StorySteps() {
  using namespace scene;
  static const std::vector<StoryStep> steps = {
      {.what = StoryDo::Play},
      {.what = StoryDo::NewPlayer},
      {.what = StoryDo::IntroComic, .visit = 0},
      {.what = StoryDo::Lab, .visit = 0},
      {.what = StoryDo::Beat, .beat = 1, .open = {{kSRO, 1}, {kBFI, 0}, {kBDD, 0}, {kTRB, 0}}},
      // Resolve Dissolve: the sugar bowl, the crystals, the forget-me-not.
      {.what = StoryDo::Travel, .scene = "TRB", .visit = 0},
      {.what = StoryDo::Visit, .scene = "TRB", .visit = 0, .adventure = &PlayTrbAdventure,
       .ingredient = "INGREDIENT_SUGAR_BOWL"},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "BDD", .visit = 0},
      {.what = StoryDo::Visit, .scene = "BDD", .visit = 0, .ingredient = "INGREDIENT_STALACTITE_CRYSTALS"},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "SRO", .visit = 1},
      {.what = StoryDo::Visit, .scene = "SRO", .visit = 1, .ingredient = "INGREDIENT_FORGET_ME_NOT"},
      {.what = StoryDo::Flight},
      // The eye dropper of Shrink Shrank Shrunk, gathered early: it counts
      // once Resolve Dissolve is made.
      {.what = StoryDo::Travel, .scene = "BFI", .visit = 0},
      {.what = StoryDo::Visit, .scene = "BFI", .visit = 0, .ingredient = "INGREDIENT_EYE_DROPPER"},
      {.what = StoryDo::Flight},
      // The teacup that Resolve Dissolve asks for is gathered in no visit of
      // the data set yet, so the map does not lead on to lab visit 2 here.
  };
  return steps;
}

}  // namespace game_test
