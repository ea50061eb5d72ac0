// Windows and the event queue. The window system turns the desktop's events
// into WindowMessage records (see window_messages.h) addressed to the
// Window objects it made; the engine's window code takes it from there.
#pragma once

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
  // Queues the quit message (wparam = exit code) behind what is waiting.
  virtual void PostQuit(int exit_code) = 0;
  // Queues a message as if the desktop had sent it.
  virtual void Post(const WindowMessage& message) = 0;
  // Whether the key (virtual-key code) is held now.
  virtual bool IsKeyDown(int virtual_key) = 0;
  // A timer that sends kTimer (wparam = id) to the window every period.
  virtual void StartTimer(Window* window, uint32_t id, uint32_t period_ms) = 0;
  virtual void StopTimer(Window* window, uint32_t id) = 0;
};

// ---- Headless twin -------------------------------------------------------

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
  void PostQuit(int exit_code) override {
    queue.push_back({nullptr, msg::kQuit, static_cast<uintptr_t>(exit_code), 0});
  }
  void Post(const WindowMessage& message) override { queue.push_back(message); }
  bool IsKeyDown(int virtual_key) override;
  void StartTimer(Window* window, uint32_t id, uint32_t period_ms) override;
  void StopTimer(Window* window, uint32_t id) override;
  // Drops what is queued for a window that goes away.
  void Forget(Window* window);

  std::deque<WindowMessage> queue;
  std::vector<int> held_keys;
  std::vector<HeadlessWindow*> windows;  // the windows that exist, in order made
  struct Timer {
    Window* window;
    uint32_t id;
    uint32_t period_ms;
  };
  std::vector<Timer> timers;

 private:
  uint32_t next_id_ = 1;
};

}  // namespace platform
