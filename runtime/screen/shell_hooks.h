// What the screen manager asks of the application shell: the game window
// (the platform window behind it, its cursor, showing and minimising it, the
// frame timer, the window the renderer creates), whether windowed mode is
// possible, and quitting. The shell hands its hooks to the manager at start;
// the defaults are those of a shell without a window, which tests run on.
#pragma once

#include <cstdint>

class CSMRendererWindow;
namespace platform {
class Window;
}

class CSMShellHooks {
 public:
  virtual ~CSMShellHooks() = default;
  // The hooks of a shell without a window.
  static CSMShellHooks& None();

  // The platform window of the game window object, or null.
  virtual platform::Window* GameWindow() { return nullptr; }
  virtual void SetGameWindowCursor(intptr_t) {}
  // ShowWindow(SW_SHOWNORMAL) and SetForegroundWindow.
  virtual void ShowGameWindow() {}
  virtual void MinimizeGameWindow() {}
  virtual void StartFrameTimer(uint32_t /*id*/, uint32_t /*period_ms*/) {}
  virtual void StopFrameTimer(uint32_t /*id*/) {}
  // The game window as the renderer creates and recreates it (null: none).
  virtual CSMRendererWindow* RendererWindow() { return nullptr; }
  // Windowed mode is possible on this desktop.
  virtual bool WindowedModeUsable();
  // CSMGameApp::CanQuit.
  virtual bool CanQuit() { return true; }
  // The quit steps: every screen closed, both windows destroyed, the quit
  // message; false when the game refuses or nobody can quit.
  virtual bool Quit() { return false; }
};

// A desktop of at least 16 bits per pixel whose work area holds the window.
bool CanUseWindowedMode();
