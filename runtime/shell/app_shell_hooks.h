// The application's hooks for the screen manager: its game window object
// and its decisions on quitting, handed to the manager at start.
#pragma once

#include <memory>

#include "runtime/screen/shell_hooks.h"

class CSMGameApp;
class CSMRendererWindow;

class CSMAppShellHooks : public CSMShellHooks {
 public:
  explicit CSMAppShellHooks(CSMGameApp& app);
  ~CSMAppShellHooks() override;

  platform::Window* GameWindow() override;
  void SetGameWindowCursor(intptr_t cursor) override;
  void ShowGameWindow() override;
  void MinimizeGameWindow() override;
  void StartFrameTimer(uint32_t id, uint32_t period_ms) override;
  void StopFrameTimer(uint32_t id) override;
  CSMRendererWindow* RendererWindow() override;
  bool CanQuit() override;
  bool Quit() override;

 private:
  CSMGameApp& app_;
  std::unique_ptr<CSMRendererWindow> renderer_window_;
};
