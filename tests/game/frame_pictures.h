// What the tests of frames drawn in parts share: a game on either drawing
// path, and the picture a frame left against the same moment drawn whole.
#pragma once

#include <memory>
#include <vector>

#include "game_driver.h"
#include "runtime/core/app_globals.h"
#include "runtime/draw/frame_damage.h"
#include "runtime/screen/screen_manager.h"
#include "support/dummy_window_device.h"

namespace game_test {

// The options of a game on the software path (headless), or on the
// accelerated one with SDL's software renderer drawing into a hidden window.
class DrawingPath {
 public:
  explicit DrawingPath(bool accelerated) {
    if (!accelerated) return;
    sdl_ = std::make_unique<DummyWindowRenderDevice>();
    options_.render_device = sdl_.get();
    options_.arguments = {};
    options_.passed_3d_test = true;
  }
  GameOptions options() const { return options_; }

 private:
  std::unique_ptr<DummyWindowRenderDevice> sdl_;  // outlives the game
  GameOptions options_;
};

// The picture as the frame left it against the same moment drawn whole;
// answers the number of pixels that differ.
inline size_t DifferFromWhole(GameDriver& game) {
  const std::vector<uint32_t> drawn = game.Picture();
  FrameDamage.Forget();
  RedrawNeeded = 1;
  game.Manager().RenderFrame(false);
  const std::vector<uint32_t> whole = game.Picture();
  if (drawn.size() != whole.size()) return whole.size();
  size_t differ = 0;
  for (size_t i = 0; i < whole.size(); ++i) differ += drawn[i] != whole[i];
  return differ;
}

// Checks every third frame the game draws against the whole frame (the
// others still draw in parts); the first difference fails the test.
class WholeFrameCheck {
 public:
  explicit WholeFrameCheck(GameDriver& game) : game_(game) {}
  void operator()() {
    if (failed_ || frame_++ % 3 != 0) return;
    ++checked_;
    const size_t differ = DifferFromWhole(game_);
    if (differ != 0) {
      ADD_FAILURE() << differ << " pixels differ at frame " << frame_ << ", screens " << game_.DescribeScreens();
      failed_ = true;
    }
  }
  // Frames for `ms` of game time, each checked.
  void Run(int ms) {
    const uint32_t start = game_.Now();
    while (game_.Now() - start < static_cast<uint32_t>(ms)) {
      game_.Frame();
      (*this)();
    }
  }
  int checked() const { return checked_; }

 private:
  GameDriver& game_;
  int frame_ = 0;
  int checked_ = 0;
  bool failed_ = false;
};

}  // namespace game_test
