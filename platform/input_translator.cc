/*
 * Turns one raw input record at a time into zero or more window messages, appended to the caller's
 * vector. A key press can give two messages, the key and then its control character; other typed
 * characters come from text records. Between calls the translator remembers the held mouse
 * buttons, which go into the key state of mouse messages, and the last single press, from which it
 * makes double clicks. Records must therefore come in the order they happened.
 */
#include "platform/input_translator.h"

#include <cstdlib>

#include "platform/text_encoding.h"

namespace platform {
namespace {

// Unknown buttons give 0, which leaves the held set unchanged and sends no message.
uint32_t ButtonBit(int button) {
  return button == 1 ? kMouseLeft : button == 3 ? kMouseRight : button == 2 ? kMouseMiddle : 0;
}

// The character a key gives by itself or with Ctrl, when it gives one that
// text input does not deliver.
int ControlCharacter(const RawInput& input) {
  switch (input.virtual_key) {
    case vk::kBack:
      return 8;
    case vk::kTab:
      return 9;
    case vk::kReturn:
      return 13;
    case vk::kEscape:
      return 27;
    default:
      break;
  }
  // Letter key codes equal the ASCII capitals. With Alt also down, a letter makes no control
  // character.
  if (input.control && !input.alt && input.virtual_key >= 'A' && input.virtual_key <= 'Z') {
    return input.virtual_key - 'A' + 1;  // Ctrl+C = 3, Ctrl+V = 22, Ctrl+X = 24, Ctrl+Z = 26
  }
  return 0;
}

}  // namespace

uint32_t InputTranslator::KeyState(const RawInput& input) const {
  uint32_t state = held_buttons_;
  if (input.shift) state |= kMouseShift;
  if (input.control) state |= kMouseControl;
  return state;
}

void InputTranslator::Translate(const RawInput& input, std::vector<WindowMessage>* out) {
  Window* w = input.window;
  auto emit = [&](uint32_t message, uintptr_t wparam, intptr_t lparam) {
    out->push_back({w, message, wparam, lparam, input.time_ms});
  };
  switch (input.kind) {
    case RawInput::Kind::kKeyDown: {
      uint32_t flags = (input.repeat ? kKeyFlagRepeat : 0) | (input.alt ? kKeyFlagAltDown : 0);
      intptr_t info = PackKeyInfo(1, flags);
      // F10 counts as a system key even without Alt.
      emit(input.alt || input.virtual_key == vk::kF10 ? msg::kSysKeyDown : msg::kKeyDown,
           static_cast<uintptr_t>(input.virtual_key), info);
      if (int ch = ControlCharacter(input)) {
        emit(input.alt ? msg::kSysChar : msg::kChar, static_cast<uintptr_t>(ch), info);
      }
      break;
    }
    case RawInput::Kind::kKeyUp:
      // A released key was down before, so the repeat flag is set on each release.
      emit(msg::kKeyUp, static_cast<uintptr_t>(input.virtual_key),
           PackKeyInfo(1, kKeyFlagRepeat | kKeyFlagUp | (input.alt ? kKeyFlagAltDown : 0)));
      break;
    case RawInput::Kind::kText:
      for (char ch : Utf8ToCp1252(input.text)) {
        // Unsigned first: where char is signed, é (0xE9) would be -23 and the test below would
        // drop it.
        uint8_t byte = static_cast<uint8_t>(ch);
        if (byte < 32) continue;  // control characters come from their keys
        emit(msg::kChar, byte, PackKeyInfo(1, 0));
      }
      break;
    case RawInput::Kind::kMouseMove:
      emit(msg::kMouseMove, KeyState(input), PackPoint(input.x, input.y));
      break;
    case RawInput::Kind::kButtonDown: {
      uint32_t bit = ButtonBit(input.button);
      if (bit == 0 || bit == kMouseMiddle) {
        held_buttons_ |= bit;
        if (bit) emit(msg::kMButtonDown, KeyState(input), PackPoint(input.x, input.y));
        break;
      }
      // The bit is set before the message is built, so a press reports its own button as held; a
      // release clears it first and does not.
      held_buttons_ |= bit;
      // Both limits are inclusive: after a left press at 1000 ms and (10, 10), one at 1500 ms and
      // (12, 8) is a double click, one at 1501 ms is not. The unsigned subtraction stays right
      // when the clock wraps past zero.
      bool is_double = last_button_ == input.button && input.time_ms - last_press_ms_ <= kDoubleClickMs &&
                       std::abs(input.x - last_x_) <= kDoubleClickDistance &&
                       std::abs(input.y - last_y_) <= kDoubleClickDistance;
      bool left = input.button == 1;
      if (is_double) {
        emit(left ? msg::kLButtonDblClk : msg::kRButtonDblClk, KeyState(input), PackPoint(input.x, input.y));
        last_button_ = 0;  // a third press starts over
      } else {
        emit(left ? msg::kLButtonDown : msg::kRButtonDown, KeyState(input), PackPoint(input.x, input.y));
        last_button_ = input.button;
        last_press_ms_ = input.time_ms;
        last_x_ = input.x;
        last_y_ = input.y;
      }
      break;
    }
    case RawInput::Kind::kButtonUp: {
      uint32_t bit = ButtonBit(input.button);
      held_buttons_ &= ~bit;
      if (bit == kMouseLeft) emit(msg::kLButtonUp, KeyState(input), PackPoint(input.x, input.y));
      if (bit == kMouseRight) emit(msg::kRButtonUp, KeyState(input), PackPoint(input.x, input.y));
      if (bit == kMouseMiddle) emit(msg::kMButtonUp, KeyState(input), PackPoint(input.x, input.y));
      break;
    }
    case RawInput::Kind::kFocusGained:
      emit(msg::kActivateApp, 1, 0);
      emit(msg::kActivate, 1, 0);
      emit(msg::kSetFocus, 0, 0);
      break;
    case RawInput::Kind::kFocusLost:
      // The release may never arrive once focus is gone, and a button left in the set would show
      // as held in later mouse messages.
      held_buttons_ = 0;
      emit(msg::kActivateApp, 0, 0);
      emit(msg::kActivate, 0, 0);
      emit(msg::kKillFocus, 0, 0);
      break;
    case RawInput::Kind::kMinimized:
      emit(msg::kSize, size_type::kMinimized, 0);
      break;
    case RawInput::Kind::kRestored:
      emit(msg::kSize, size_type::kRestored, PackPoint(input.x, input.y));
      break;
    case RawInput::Kind::kMaximized:
      // The game's maximise means full screen; the window itself never grows.
      emit(msg::kSysCommand, syscmd::kMaximize, 0);
      break;
    case RawInput::Kind::kMoved:
      emit(msg::kMove, 0, PackPoint(input.x, input.y));
      break;
    case RawInput::Kind::kExposed:
      emit(msg::kPaint, 0, 0);
      break;
    case RawInput::Kind::kCloseButton:
      emit(msg::kSysCommand, syscmd::kClose, 0);
      break;
    case RawInput::Kind::kQuitSignal:
      // Sends kClose directly, unlike the close box, which sends a system command.
      emit(msg::kClose, 0, 0);
      break;
    case RawInput::Kind::kDisplayChanged:
      // Height goes in the high 16 bits and width in the low: 1024 x 768 gives 0x03000400. The
      // mask keeps the width out of the height.
      emit(msg::kDisplayChange, static_cast<uintptr_t>(input.bits_per_pixel),
           static_cast<intptr_t>((static_cast<uint32_t>(input.y) << 16) |
                                 (static_cast<uint32_t>(input.x) & 0xFFFF)));
      break;
    case RawInput::Kind::kTimer:
      emit(msg::kTimer, input.timer_id, 0);
      break;
  }
}

}  // namespace platform
