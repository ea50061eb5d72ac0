// The program's two windows as objects that receive window messages through
// virtual operations: the game window, which shows the picture and takes the
// player's input, and a hidden window that owns services asking for one.
//
// One window procedure serves both. It handles most messages at once, but
// input, close requests, display changes and the system commands and
// characters a window chooses to defer are queued and handed on, oldest
// first, right before each frame, so input never arrives in the middle of a
// frame.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/window.h"
#include "runtime/core/string.h"

class CSMScreenManager;

// The sizes a window may take (the game window's are fixed).
struct MinMaxInfo {
  POINT max_size;
  POINT max_position;
  POINT min_track_size;
  POINT max_track_size;
};

// The cursor a window shows: the system arrow unless the screen manager sets
// one (0 while the renderer draws the cursor itself).
constexpr intptr_t kSystemArrowCursor = -1;

class CSMWnd {
 public:
  CSMWnd();
  virtual ~CSMWnd();
  CSMWnd(const CSMWnd&) = delete;
  CSMWnd& operator=(const CSMWnd&) = delete;

  virtual CSMString GetClassName();
  virtual void OnActivateApp(bool active, uint32_t thread_id);
  virtual bool ShouldDeferSysCommand(uint32_t command, int x, int y);
  virtual bool OnSysCommand(uint32_t command, int x, int y);
  virtual void OnClose();
  virtual void OnDestroy();
  virtual bool OnPaint();
  virtual bool OnEraseBackground(intptr_t device_context);
  virtual void OnKeyDown(uint32_t virtual_key, uint32_t repeat_count, uint32_t key_flags);
  virtual bool ShouldDeferSysChar(uint32_t ch, uint32_t repeat_count, uint32_t key_flags);
  virtual bool OnSysChar(uint32_t ch, uint32_t repeat_count, uint32_t key_flags);
  virtual void OnChar(uint32_t ch, uint32_t repeat_count, uint32_t key_flags);
  virtual void OnMouseMove(uint32_t key_state, int x, int y);
  virtual void OnLButtonDown(uint32_t key_state, int x, int y);
  virtual void OnLButtonDblClk(uint32_t key_state, int x, int y);
  virtual void OnLButtonUp(uint32_t key_state, int x, int y);
  virtual void OnRButtonDown(uint32_t key_state, int x, int y);
  virtual void OnRButtonDblClk(uint32_t key_state, int x, int y);
  virtual void OnRButtonUp(uint32_t key_state, int x, int y);
  virtual void OnFocus(bool gained, intptr_t other_window);
  virtual void OnTimer();
  virtual void OnMove(int x, int y);
  virtual void OnSize(uint32_t size_type, int width, int height);
  virtual void OnGetMinMaxInfo(MinMaxInfo* info);
  virtual void OnActivate(uint32_t state, intptr_t other_window, bool minimized);
  virtual void OnCommand(uint32_t id, uint32_t notification, intptr_t control);
  virtual void OnEnterMenuLoop(bool is_popup);
  virtual void OnExitMenuLoop(bool is_popup);
  virtual void OnEnterSizeMove();
  virtual void OnExitSizeMove();
  virtual void OnHScroll(uint32_t code, uint32_t position, intptr_t control);
  virtual void OnVScroll(uint32_t code, uint32_t position, intptr_t control);
  virtual void OnDisplayChange(uint32_t bits_per_pixel, uint32_t width, uint32_t height);
  // -2 means not handled.
  virtual int OnNcHitTest(int x, int y);
  virtual void OnPowerSuspend(intptr_t data);
  virtual void OnPowerResume(intptr_t data);
  virtual bool OnUserMessage(uint32_t message, uintptr_t wparam, intptr_t lparam);

  // Creates the game window (the renderer calls these): windowed with a
  // 1024 x 768 client area at (x, y) clamped into the work area, 0xFFFF
  // meaning centred; or covering the display. False while the object still
  // has a window that has been activated, or when the desktop refuses.
  bool CreateWindowed(int x, int y);
  bool CreateFullScreen();
  // Detaches the object and destroys its window; false when it had none.
  bool Destroy();

  platform::Window* GetWindow() const { return window_.get(); }
  bool HasWindow() const { return window_ != nullptr && window_->IsCreated(); }
  bool IsActivated() const { return activated_ != 0; }
  bool IsActive() const { return active_ != 0; }
  intptr_t GetCursor() const { return cursor_; }
  void SetCursor(intptr_t cursor) { cursor_ = cursor; }

  // The window procedure's bookkeeping, for WindowProc.
  void MarkActivateApp(bool active) {
    activated_ = 1;
    active_ = active ? 1 : 0;
  }
  void ForgetWindow() { window_.reset(); }

  // The outer size of the windowed game window.
  static int WindowedWidth() { return 1024 + 2 * platform::kDialogFrameSize; }
  static int WindowedHeight() { return 768 + 2 * platform::kDialogFrameSize + platform::kCaptionHeight; }

 protected:
  bool CreateWith(const platform::WindowParams& params, bool hidden);

 private:
  std::unique_ptr<platform::Window> window_;
  int activated_ = 0;
  int active_ = 0;
  intptr_t cursor_ = kSystemArrowCursor;
};

class CSMHiddenWnd : public CSMWnd {
 public:
  bool Create();
};

class CSMGameWnd : public CSMWnd {
 public:
  CSMGameWnd() = default;

  bool ShouldDeferSysCommand(uint32_t command, int x, int y) override;
  bool OnSysCommand(uint32_t command, int x, int y) override;
  void OnClose() override;
  bool OnPaint() override;
  bool OnEraseBackground(intptr_t device_context) override;
  void OnKeyDown(uint32_t virtual_key, uint32_t repeat_count, uint32_t key_flags) override;
  bool ShouldDeferSysChar(uint32_t ch, uint32_t repeat_count, uint32_t key_flags) override;
  bool OnSysChar(uint32_t ch, uint32_t repeat_count, uint32_t key_flags) override;
  void OnChar(uint32_t ch, uint32_t repeat_count, uint32_t key_flags) override;
  void OnMouseMove(uint32_t key_state, int x, int y) override;
  void OnLButtonDown(uint32_t key_state, int x, int y) override;
  void OnLButtonDblClk(uint32_t key_state, int x, int y) override;
  void OnLButtonUp(uint32_t key_state, int x, int y) override;
  void OnRButtonDown(uint32_t key_state, int x, int y) override;
  void OnRButtonDblClk(uint32_t key_state, int x, int y) override;
  void OnRButtonUp(uint32_t key_state, int x, int y) override;
  void OnFocus(bool gained, intptr_t other_window) override;
  void OnTimer() override;
  void OnSize(uint32_t size_type, int width, int height) override;
  void OnGetMinMaxInfo(MinMaxInfo* info) override;
  void OnDisplayChange(uint32_t bits_per_pixel, uint32_t width, uint32_t height) override;
  int OnNcHitTest(int x, int y) override;
  void OnPowerSuspend(intptr_t data) override;
  void OnPowerResume(intptr_t data) override;
  bool OnUserMessage(uint32_t message, uintptr_t wparam, intptr_t lparam) override;

  // Set by the renderer when it creates the window.
  void SetScreenManager(CSMScreenManager* manager) { screen_manager_ = manager; }
  CSMScreenManager* GetScreenManager() const { return screen_manager_; }
  void SetEraseOnce() { erase_once_ = true; }

 private:
  CSMScreenManager* screen_manager_ = nullptr;
  bool erase_once_ = true;
};

// The window procedure of both windows: handles or queues one message.
intptr_t WindowProc(const platform::WindowMessage& message);

// The deferred queue.
void PostDeferredMessage(CSMWnd* window, uint32_t message, uintptr_t wparam, intptr_t lparam,
                         const platform::KeyState& keys = {}, uint32_t time = 0);
// Hands every queued message on, oldest first, including those queued
// meanwhile; while one is handled, the window system's IsKeyDown answers
// for the keys of its moment.
void ProcessDeferredMessages();
// The time of the input message being handled, by the platform clock: when
// its event happened, however late the game reads it. Outside a message
// (or for one posted without its time), the clock's now.
uint32_t InputMessageTime();
void DispatchDeferredMessage(const platform::WindowMessage& record, CSMWnd* window);
void ClearDeferredMessages();
size_t DeferredMessageCount();
// Drops the queued messages of one window object (before it goes away).
void ForgetDeferredMessages(CSMWnd* window);
