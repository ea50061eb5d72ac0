// The story's steps in the order a player meets them, from a new player's
// first Play: the intro comic, each lab visit and the beat the map tells
// after it, and the scene visits its places open, each ingredient flown to
// the map's list until the list is complete and the map leads to the lab.
// The table is the chapters' steps one after another.
#pragma once

#include <vector>

#include "chapters.h"
#include "story_run.h"

namespace game_test {

inline const std::vector<StoryStep>& StorySteps() {
  static const std::vector<StoryStep> steps = [] {
    std::vector<StoryStep> all;
    for (const StoryChapter& chapter : StoryChapters()) {
      const std::vector<StoryStep>& part = chapter.steps();
      all.insert(all.end(), part.begin(), part.end());
    }
    return all;
  }();
  return steps;
}

}  // namespace game_test
