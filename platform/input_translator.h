// Turns the desktop's input and window events, already reduced to plain
// records, into the engine's window messages: virtual keys, CP1252
// characters including the control characters text entry needs (3 copy,
// 8 backspace, 9 tab, 13 enter, 22 paste, 24 cut, 26 undo, 27 escape),
// button messages with double clicks made here (down, up, double click, up),
// key-state bits, activation, minimise and restore, close.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window_messages.h"

namespace platform {

struct RawInput {
  enum class Kind {
    kKeyDown,
    kKeyUp,
    kText,  // typed text, UTF-8
    kMouseMove,
    kButtonDown,
    kButtonUp,
    kFocusGained,
    kFocusLost,
    kMinimized,
    kRestored,
    kMaximized,
    kMoved,
    kExposed,
    kCloseButton,  // the window's close box
    kQuitSignal,   // SIGINT, SIGTERM, a hang-up and the other close-request signals
    kDisplayChanged,
    kTimer,
  };
  Kind kind = Kind::kKeyDown;
  Window* window = nullptr;
  int virtual_key = 0;
  bool repeat = false;
  bool shift = false;
  bool control = false;
  bool alt = false;
  std::string text;
  int x = 0;       // mouse position in the client area; window position; display width
  int y = 0;       //   ...; display height
  int button = 0;  // 1 left, 2 middle, 3 right
  int bits_per_pixel = 0;
  uint32_t time_ms = 0;  // when it happened, by the platform clock
  uint32_t timer_id = 0;
};

class InputTranslator {
 public:
  // Double clicks: the second press of the same button within this time and
  // this distance of the first.
  static constexpr uint32_t kDoubleClickMs = 500;
  static constexpr int kDoubleClickDistance = 2;

  void Translate(const RawInput& input, std::vector<WindowMessage>* out);

 private:
  uint32_t KeyState(const RawInput& input) const;

  uint32_t held_buttons_ = 0;
  int last_button_ = 0;
  uint32_t last_press_ms_ = 0;
  int last_x_ = 0;
  int last_y_ = 0;
};

}  // namespace platform
