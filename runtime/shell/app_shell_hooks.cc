/*
 * Forwards the screen manager's requests to the application's game window and quit decisions, and
 * adapts that window to the interface the renderer uses. The window object is fetched again on
 * each request, so window requests made before it exists have no effect or answer null. The
 * renderer's adapter works differently: it is built once, on demand, and keeps the pointers it was
 * given.
 */
#include "runtime/shell/app_shell_hooks.h"

#include "platform/service.h"
#include "platform/window.h"
#include "runtime/render/renderer.h"
#include "runtime/shell/app.h"

namespace {

// The game window as the renderer creates and recreates it.
class GameWindowForRenderer : public CSMRendererWindow {
 public:
  GameWindowForRenderer(CSMGameWnd* window, CSMScreenManager* manager) : window_(window), manager_(manager) {}

  bool CreateWindowed(int32_t x, int32_t y) override { return Created(window_->CreateWindowed(x, y)); }
  bool CreateFullScreen() override { return Created(window_->CreateFullScreen()); }
  void Destroy() override { window_->Destroy(); }
  // HasWindow is asked first, so a window object without a platform window answers null.
  platform::Window* PlatformWindow() override { return window_->HasWindow() ? window_->GetWindow() : nullptr; }
  bool IsActive() override { return window_->IsActive(); }

 private:
  // A new window belongs to the manager and is erased once.
  bool Created(bool created) {
    // A failed creation touches neither the manager link nor the erase flag; the result goes back
    // to the renderer unchanged.
    if (created) {
      window_->SetScreenManager(manager_);
      window_->SetEraseOnce();
    }
    return created;
  }

  // Both pointers are borrowed, so the adapter must not be used after either object is gone.
  CSMGameWnd* window_;
  CSMScreenManager* manager_;
};

}  // namespace

CSMAppShellHooks::CSMAppShellHooks(CSMGameApp& app) : app_(app) {}
// Defined here because destroying the unique_ptr needs the full CSMRendererWindow type, which the
// header only forward-declares.
CSMAppShellHooks::~CSMAppShellHooks() = default;

platform::Window* CSMAppShellHooks::GameWindow() {
  CSMGameWnd* window = app_.GetGameWnd();
  return window ? window->GetWindow() : nullptr;
}

void CSMAppShellHooks::SetGameWindowCursor(intptr_t cursor) {
  if (CSMGameWnd* window = app_.GetGameWnd()) window->SetCursor(cursor);
}

void CSMAppShellHooks::ShowGameWindow() {
  CSMGameWnd* window = app_.GetGameWnd();
  if (window && window->HasWindow()) {
    window->GetWindow()->Show();
    window->GetWindow()->Raise();
  }
}

void CSMAppShellHooks::MinimizeGameWindow() {
  CSMGameWnd* window = app_.GetGameWnd();
  if (window && window->HasWindow()) window->GetWindow()->Minimize();
}

void CSMAppShellHooks::StartFrameTimer(uint32_t id, uint32_t period_ms) {
  CSMGameWnd* window = app_.GetGameWnd();
  if (window && window->HasWindow())
    platform::Use<platform::WindowSystem>().StartTimer(window->GetWindow(), id, period_ms);
}

void CSMAppShellHooks::StopFrameTimer(uint32_t id) {
  CSMGameWnd* window = app_.GetGameWnd();
  if (window && window->HasWindow()) platform::Use<platform::WindowSystem>().StopTimer(window->GetWindow(), id);
}

CSMRendererWindow* CSMAppShellHooks::RendererWindow() {
  CSMGameWnd* window = app_.GetGameWnd();
  // Before the window object exists the answer is null and nothing is stored, so a later call can
  // still build the adapter.
  if (renderer_window_ == nullptr && window != nullptr)
    renderer_window_ = std::make_unique<GameWindowForRenderer>(window, &app_.GetScreenManager());
  return renderer_window_.get();
}

bool CSMAppShellHooks::CanQuit() { return app_.CanQuit(); }

bool CSMAppShellHooks::Quit() { return app_.Quit(); }
