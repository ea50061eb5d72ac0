// A screen of the tests' own in the place of the screen the player plays
// (a scene, the lab, the map), for the screens that come over it: it counts
// every press that reaches it anywhere on the picture and keeps the
// messages it is sent.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/layers/layer.h"
#include "ui/layers/screen.h"

namespace game_test {

class PlayingScreen : public CSMScreen {
 public:
  struct Message {
    int source, event, value1;
    intptr_t value2;
    bool operator==(const Message&) const = default;
  };

  void CreateLayers() override {
    auto* catcher = new PressCatcher(presses);
    catcher->AttachTo(manager_, 0, 0, this, nullptr);
    layers_.push_back(catcher);
  }
  void OnNotify(int source, int event, int value1, intptr_t value2, int) override {
    messages.push_back({source, event, value1, value2});
  }

  int presses = 0;
  std::vector<Message> messages;

 private:
  // Covers the picture and takes every press (double clicks too).
  class PressCatcher : public CSMLayer {
   public:
    explicit PressCatcher(int& presses) : presses_(presses) { accepts_double_clicks_ = true; }
    void OnStart() override { RegisterMouse(); }
    void OnDraw() override { drawn_bounds_ = RECT{0, 0, 1024, 768}; }
    bool OnLButtonDown(uint32_t, int, int) override { return ++presses_, true; }
    bool OnLButtonDblClk(uint32_t, int, int) override { return ++presses_, true; }

   private:
    int& presses_;
  };
};

}  // namespace game_test
