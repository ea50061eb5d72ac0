// The game window as the renderer creates and recreates it.
#include "runtime/render/renderer.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/screen/screen_manager_window.h"
#include "runtime/shell/wnd.h"

namespace {

// Lets the renderer create, destroy and query the game window through the CSMRendererWindow
// interface, passing each call to the CSMGameWnd and tying a newly created window to its screen
// manager.
class GameWindowForRenderer : public CSMRendererWindow {
 public:
  GameWindowForRenderer(CSMGameWnd* window, CSMScreenManager* manager) : window_(window), manager_(manager) {}

  bool CreateWindowed(int32_t x, int32_t y) override { return Created(window_->CreateWindowed(x, y)); }
  bool CreateFullScreen() override { return Created(window_->CreateFullScreen()); }
  void Destroy() override { window_->Destroy(); }
  platform::Window* PlatformWindow() override { return window_->HasWindow() ? window_->GetWindow() : nullptr; }
  bool IsActive() override { return window_->IsActive(); }

 private:
  // A new window belongs to the manager and is erased once.
  bool Created(bool created) {
    // Runs after both kinds of creation, so a recreated window is tied to the manager again; a
    // failed creation changes nothing here.
    if (created) {
      window_->SetScreenManager(manager_);
      window_->SetEraseOnce();
    }
    return created;
  }

  CSMGameWnd* window_;
  CSMScreenManager* manager_;
};

}  // namespace

// The caller owns the adapter, which keeps plain pointers: window and manager must outlive it.
// Without a window there is no adapter.
std::unique_ptr<CSMRendererWindow> MakeRendererWindow(CSMGameWnd* window, CSMScreenManager* manager) {
  if (window == nullptr) return nullptr;
  return std::make_unique<GameWindowForRenderer>(window, manager);
}
