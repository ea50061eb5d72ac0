// Chapter 10 of the story: Cry Uncle brewed, the garden-party invitation, and
// the card of O2U, now in progress. The garden party in the dell gives the
// card of the Narcissus and opens the primrose manor, the spinney and Folly's
// home; the three done, the lake's quartet, and after it the visits of O2U's
// sand, bellows, dragon breath, gryphon feathers and snail trails. On the way
// the Narcissus gathers what it needs from these: the primrose, the
// spinney's hand mirror, the bells of Folly's clock.
#pragma once

#include <vector>

#include "frontend/map/scene_indexes.h"
#include "frontend/map/story_beats.h"
#include "story_run.h"

namespace game_test {

inline const std::vector<StoryStep>& StoryChapter10() {
  using namespace scene;
  static const std::vector<StoryStep> steps = {
      {.what = StoryDo::ToLab, .visit = 9},
      {.what = StoryDo::Lab, .visit = 9, .beat = 14, .potion = 7, .card = 10},
      {.what = StoryDo::Beat, .beat = 14, .open = {{kDVI, 2}}},
      {.what = StoryDo::Travel, .scene = "DVI", .visit = 2},
      {.what = StoryDo::Visit, .scene = "DVI", .visit = 2, .beat = 15, .card = 9},
      {.what = StoryDo::Beat, .beat = 15, .open = {{kPRS, 0}, {kTKS, 1}, {kFRP, 0}}},
      {.what = StoryDo::Travel, .scene = "FRP", .visit = 0},
      {.what = StoryDo::Visit, .scene = "FRP", .visit = 0, .ingredient = "INGREDIENT_GRAIN_OF_SAND"},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "PRS", .visit = 0},
      {.what = StoryDo::Visit, .scene = "PRS", .visit = 0, .ingredient = "INGREDIENT_PRIMROSE"},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "TKS", .visit = 1},
      {.what = StoryDo::Visit, .scene = "TKS", .visit = 1, .ingredient = "INGREDIENT_HAND_MIRROR"},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Beat,
       .beat = 16,
       .open = {{kPRS, 0}, {kTKS, 1}, {kFRP, 0}, {kSCN, story::kScnSpecialVisitFirst}}},
      // The nook's place on the map leads to the lake first.
      {.what = StoryDo::Travel, .scene = "SCL", .visit = 2, .place = "SCN"},
      {.what = StoryDo::Visit, .scene = "SCL", .visit = 2},
      {.what = StoryDo::Beat, .beat = 17, .open = {{kMDD, 1}, {kFRP, 1}, {kNBF, 1}, {kPRS, 1}, {kCCW, 1}}},
      {.what = StoryDo::Travel, .scene = "CCW", .visit = 1},
      {.what = StoryDo::Visit, .scene = "CCW", .visit = 1, .ingredient = "INGREDIENT_BELLOWS"},
      {.what = StoryDo::Flight},
      // Folly's bells again: O2U does not ask for them, so this one comes
      // before the list is complete.
      {.what = StoryDo::Travel, .scene = "FRP", .visit = 1},
      {.what = StoryDo::Visit, .scene = "FRP", .visit = 1, .ingredient = "INGREDIENT_BELLS"},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "MDD", .visit = 1},
      {.what = StoryDo::Visit, .scene = "MDD", .visit = 1},
      {.what = StoryDo::Visit, .scene = "FKH", .visit = 0, .ingredient = "INGREDIENT_DRAGON_BREATH"},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "NBF", .visit = 1},
      {.what = StoryDo::Visit, .scene = "NBF", .visit = 1, .ingredient = "INGREDIENT_GRYPHON_FEATHERS"},
      {.what = StoryDo::Flight},
      {.what = StoryDo::Travel, .scene = "PRS", .visit = 1},
      {.what = StoryDo::Visit, .scene = "PRS", .visit = 1, .ingredient = "INGREDIENT_SNAIL_TRAILS"},
      {.what = StoryDo::Flight},
  };
  return steps;
}

}  // namespace game_test
