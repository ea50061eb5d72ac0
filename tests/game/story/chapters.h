// The chapters of the story, in order: chapter NN begins with lab visit NN
// (chapter 01 with the first Play) and runs up to the next chapter's arrival
// in the lab. A new chapter adds its include and its line here.
#pragma once

#include <cstdint>
#include <vector>

#include "chapter_01.h"
#include "chapter_02.h"

namespace game_test {

struct StoryChapter {
  int32_t number;  // the 1-based lab visit it begins with
  const std::vector<StoryStep>& (*steps)();
};

inline const std::vector<StoryChapter>& StoryChapters() {
  static const std::vector<StoryChapter> chapters = {
      {1, &StoryChapter01},
      {2, &StoryChapter02},
  };
  return chapters;
}

}  // namespace game_test
