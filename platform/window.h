// Windows and the event queue. The window system turns the desktop's events
// into WindowMessage records (see window_messages.h) addressed to the
// Window objects it made; the engine's window code takes it from there.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/rect.h"
#include "platform/window_messages.h"

namespace platform {

struct WindowParams {
  bool full_screen = false;  // desktop full screen; otherwise a window
  int x = 0;                 // client area position on the desktop
  int y = 0;
  int width = 1024;  // client area size in a window
  int height = 768;
  std::string title;  // CP1252
};

// Sizes of the window manager's decorations, as the engine's window-size
// rules count them (the window manager draws the real ones).
constexpr int kDialogFrameSize = 3;
constexpr int kCaptionHeight = 26;

class Window {
 public:
  virtual ~Window() = default;
  virtual bool Create(const WindowParams& params) = 0;
  virtual void Destroy() = 0;
  virtual bool IsCreated() const = 0;
  virtual void Show() = 0;
  // Restores a minimised window and brings it to the front.
  virtual void Raise() = 0;
  virtual void Minimize() = 0;
  virtual bool IsMinimized() const = 0;
  virtual void SetTitle(const std::string& title) = 0;
  // The client area's position and size on the desktop.
  virtual RECT ClientRect() const = 0;
  // The platform's id of the window (0 when not created), for the display
  // and the render device.
  virtual uint32_t Id() const = 0;
  // The engine object this window belongs to.
  void SetUserData(intptr_t data) { user_data_ = data; }
  intptr_t UserData() const { return user_data_; }

 private:
  intptr_t user_data_ = 0;
};

// The keys held at the moment of one message's event, by virtual-key code
// (Shift, Ctrl and Alt among them); not known before the first input event.
struct KeyState {
  bool known = false;
  std::array<uint64_t, 4> down{};

  bool IsDown(int virtual_key) const {
    return virtual_key >= 0 && virtual_key < 256 && ((down[virtual_key >> 6] >> (virtual_key & 63)) & 1) != 0;
  }
  void Set(int virtual_key, bool held) {
    if (virtual_key < 0 || virtual_key >= 256) return;
    uint64_t bit = uint64_t{1} << (virtual_key & 63);
    down[virtual_key >> 6] = held ? down[virtual_key >> 6] | bit : down[virtual_key >> 6] & ~bit;
  }
};

// Whose keys IsKeyDown answers for, kept by a window system: the message
// handed out last (messages that come from no event of the desktop leave
// them as they were), or the one the engine hands on meanwhile.
class MessageKeys {
 public:
  void Taken(const KeyState& keys) {
    if (keys.known) taken_ = keys;
    handled_.known = false;
  }
  void Handle(const KeyState* keys) {
    if (keys == nullptr) {
      handled_.known = false;
    } else if (keys->known) {
      handled_ = *keys;
    }
  }
  const KeyState& TakenKeys() const { return taken_; }
  // Null while no message has known its keys.
  const KeyState* Current() const {
    const KeyState& keys = handled_.known ? handled_ : taken_;
    return keys.known ? &keys : nullptr;
  }

 private:
  KeyState taken_;
  KeyState handled_;
};

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  // A window object, not yet created on the desktop.
  virtual std::unique_ptr<Window> NewWindow() = 0;
  // A window that never shows: an owner for services that ask for one.
  virtual std::unique_ptr<Window> NewHiddenWindow() = 0;
  // Takes the next message without waiting; false when there is none.
  virtual bool Poll(WindowMessage* message) = 0;
  // Waits up to `timeout_ms` for the next message.
  virtual bool Wait(WindowMessage* message, uint32_t timeout_ms) = 0;
  // Waits up to `timeout_ms` until a message is waiting, and leaves it
  // queued; true when one is. Other threads' wake-ups end the wait early.
  virtual bool WaitForMessage(uint32_t timeout_ms) = 0;
  // Queues the quit message (wparam = exit code) behind what is waiting.
  virtual void PostQuit(int exit_code) = 0;
  // Queues a message as if the desktop had sent it.
  virtual void Post(const WindowMessage& message) = 0;
  // Whether the key (virtual-key code) was held at the moment of the
  // message being handled: the one taken last, or the one the engine hands
  // on (HandleKeys), as a desktop's key state follows its message queue.
  // Before any message that knows its keys: whether it is held now.
  virtual bool IsKeyDown(int virtual_key) = 0;
  // The keys held at the moment of the message taken last.
  virtual KeyState TakenKeys() { return {}; }
  // The engine hands on a message it took earlier and queued, with what
  // TakenKeys said for it: IsKeyDown answers from those keys until the next
  // call; null goes back to the message taken last.
  virtual void HandleKeys(const KeyState* keys) { (void)keys; }
  // Typed text (and the desktop's input methods) only while a text field
  // has the keyboard focus; off, a key gives its character only when it is
  // the space bar or one of the control characters.
  virtual void SetTextInput(bool on) { (void)on; }
  // A timer that sends kTimer (wparam = id) to the window every period.
  virtual void StartTimer(Window* window, uint32_t id, uint32_t period_ms) = 0;
  virtual void StopTimer(Window* window, uint32_t id) = 0;
  // When the connection to the display is lost for good, `save` runs (it
  // must not touch the display) and the process ends with a failure status.
  virtual void SetDisplayLostHandler(void (*save)()) { (void)save; }
};

}  // namespace platform
