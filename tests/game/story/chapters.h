// The chapters of the story, in order: chapter NN begins with lab visit NN
// (chapter 01 with the first Play) and runs up to the next chapter's arrival
// in the lab. A new chapter adds its include and its line here.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "chapter_01.h"
#include "chapter_02.h"
#include "chapter_03.h"
#include "chapter_04.h"

namespace game_test {

struct StoryChapter {
  int32_t number;  // the 1-based lab visit it begins with
  const std::vector<StoryStep>& (*steps)();
};

// A chapter as a test's name shows it: its two digits.
inline std::string ChapterNumber(const StoryChapter& chapter) {
  return std::string(chapter.number < 10 ? "0" : "") + std::to_string(chapter.number);
}
inline void PrintTo(const StoryChapter& chapter, std::ostream* out) { *out << ChapterNumber(chapter); }

inline const std::vector<StoryChapter>& StoryChapters() {
  static const std::vector<StoryChapter> chapters = {
      {1, &StoryChapter01},
      {2, &StoryChapter02},
      {3, &StoryChapter03},
      {4, &StoryChapter04},
  };
  return chapters;
}

}  // namespace game_test
