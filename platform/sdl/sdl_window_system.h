// The window system on SDL2: windows, the event queue and its translation,
// timers, the keyboard state.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/input_translator.h"
#include "platform/window.h"

// SDL's event record, named here without SDL's headers.
union SDL_Event;

namespace platform {

class SdlWindowSystem : public WindowSystem {
 public:
  SdlWindowSystem();  // starts SDL's video, events and timer subsystems
  ~SdlWindowSystem() override;
  SdlWindowSystem(const SdlWindowSystem&) = delete;
  SdlWindowSystem& operator=(const SdlWindowSystem&) = delete;
  // False without a display: SDL could only offer a driver that shows
  // nothing, and no driver was asked for (SDL_VIDEODRIVER). The reason is
  // in start_error().
  bool started() const { return started_; }
  const std::string& start_error() const { return start_error_; }

  std::unique_ptr<Window> NewWindow() override;
  std::unique_ptr<Window> NewHiddenWindow() override;
  bool Poll(WindowMessage* message) override;
  bool Wait(WindowMessage* message, uint32_t timeout_ms) override;
  bool WaitForMessage(uint32_t timeout_ms) override;
  void PostQuit(int exit_code) override;
  void Post(const WindowMessage& message) override { pending_.push_back({message, {}}); }
  // Every key as it was when the event of the message being handled
  // happened: each message carries the keys its event found held.
  bool IsKeyDown(int virtual_key) override;
  KeyState TakenKeys() override { return message_keys_.TakenKeys(); }
  void HandleKeys(const KeyState* keys) override { message_keys_.Handle(keys); }
  void SetTextInput(bool on) override;
  void StartTimer(Window* window, uint32_t id, uint32_t period_ms) override;
  void StopTimer(Window* window, uint32_t id) override;
  void SetDisplayLostHandler(void (*save)()) override;

  // Windows register themselves by their SDL id while they exist.
  void Register(uint32_t sdl_id, Window* window) { windows_[sdl_id] = window; }
  void Unregister(uint32_t sdl_id);
  void StopTimersOf(Window* window);

 private:
  void Pump(bool wait, uint32_t timeout_ms);
  // One SDL event into the translator's raw input, then into messages.
  void TranslateSdlEvent(const void* sdl_event);
  // Keys, text and the mouse; the game window's own events (focus, size,
  // moves, exposure, the close button); the quit signal, display changes and
  // timers. Each fills the raw input and answers whether the game hears it.
  bool ReadInputEvent(const SDL_Event& event, RawInput* input) const;
  bool ReadWindowEvent(const SDL_Event& event, RawInput* input) const;
  bool ReadSystemEvent(const SDL_Event& event, RawInput* input) const;
  Window* WindowOf(uint32_t sdl_id) const;
  Window* MainWindow() const;

  bool started_ = false;
  std::string start_error_;
  bool text_input_ = false;
  uint32_t timer_event_ = 0;
  InputTranslator translator_;
  // The keys held as SDL's events came, in their order: the keys down (SDL
  // key codes) and the modifiers of the event translated last.
  KeyState EventKeys() const;
  void ReadHeldKeysNow();
  static constexpr int kNoModifiers = -1;
  std::vector<int32_t> held_keys_;
  int event_modifiers_ = kNoModifiers;
  // A message with the keys of its moment; posted messages know none.
  struct Queued {
    WindowMessage message;
    KeyState keys;
  };
  std::deque<Queued> pending_;
  MessageKeys message_keys_;
  std::map<uint32_t, Window*> windows_;
  struct Timer;
  std::vector<Timer*> timers_;
};

}  // namespace platform
