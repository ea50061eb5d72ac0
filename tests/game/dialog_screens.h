// The screen the player dialogs' routes push them over: it records what
// they tell it, as the main menu hears them.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/layers/screen.h"

namespace game_test {

// A message a screen heard.
struct Heard {
  int source;
  int event;
  int value1;
  bool operator==(const Heard&) const = default;
};

class ListeningScreen : public CSMScreen {
 public:
  void CreateLayers() override {}
  void OnNotify(int source, int event, int value1, intptr_t, int) override { heard.push_back({source, event, value1}); }
  std::vector<Heard> heard;
};

}  // namespace game_test
