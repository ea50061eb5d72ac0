// Windows and events that a test scripts.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"

namespace platform {

class HeadlessWindowSystem;

class HeadlessWindow : public Window {
 public:
  explicit HeadlessWindow(HeadlessWindowSystem* system = nullptr) : system_(system) {}
  ~HeadlessWindow() override;
  bool Create(const WindowParams& params) override {
    if (fail_create) return false;
    params_ = params;
    created_ = true;
    ++create_count;
    return true;
  }
  void Destroy() override;
  bool IsCreated() const override { return created_; }
  void Show() override { shown = true; }
  void Raise() override {
    minimized = false;
    ++raise_count;
  }
  void Minimize() override { minimized = true; }
  bool IsMinimized() const override { return minimized; }
  void SetTitle(const std::string& title) override { params_.title = title; }
  RECT ClientRect() const override {
    return {params_.x, params_.y, params_.x + params_.width, params_.y + params_.height};
  }
  uint32_t Id() const override { return created_ ? id : 0; }
  const WindowParams& params() const { return params_; }

  bool fail_create = false;
  bool shown = false;
  bool minimized = false;
  int create_count = 0;
  int raise_count = 0;
  uint32_t id = 1;

 private:
  HeadlessWindowSystem* system_;
  WindowParams params_;
  bool created_ = false;
};

// Messages come from what the test posts; windows are HeadlessWindow.
class HeadlessWindowSystem : public WindowSystem {
 public:
  std::unique_ptr<Window> NewWindow() override;
  std::unique_ptr<Window> NewHiddenWindow() override;
  bool Poll(WindowMessage* message) override;
  bool Wait(WindowMessage* message, uint32_t timeout_ms) override;
  bool WaitForMessage(uint32_t timeout_ms) override;
  void PostQuit(int exit_code) override {
    queue.push_back({nullptr, msg::kQuit, static_cast<uintptr_t>(exit_code), 0});
  }
  // A message posted without its time happened now, by the installed clock.
  void Post(const WindowMessage& message) override;
  // The keys in held_keys, or those a test handed back through HandleKeys.
  bool IsKeyDown(int virtual_key) override;
  KeyState TakenKeys() override { return taken_keys; }
  void HandleKeys(const KeyState* keys) override { message_keys_.Handle(keys); }
  void SetTextInput(bool on) override { text_input = on; }
  void StartTimer(Window* window, uint32_t id, uint32_t period_ms) override;
  void StopTimer(Window* window, uint32_t id) override;
  // Drops what is queued for a window that goes away.
  void Forget(Window* window);
  // The save that runs when the display goes away; a test runs it as the
  // real platform would, without ending the process.
  void SetDisplayLostHandler(void (*save)()) override { display_lost_save = save; }
  void (*display_lost_save)() = nullptr;
  // What a wait with nothing queued does instead of sleeping (a test's clock
  // may pass the time); without it the wait returns at once.
  std::function<void(uint32_t timeout_ms)> on_wait;

  std::deque<WindowMessage> queue;
  std::vector<int> held_keys;
  KeyState taken_keys;  // what TakenKeys answers, for the message a test hands on
  bool text_input = false;
  std::vector<HeadlessWindow*> windows;  // the windows that exist, in order made
  struct Timer {
    Window* window;
    uint32_t id;
    uint32_t period_ms;
  };
  std::vector<Timer> timers;

 private:
  uint32_t next_id_ = 1;
  MessageKeys message_keys_;
};

}  // namespace platform
