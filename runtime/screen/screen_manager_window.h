// The screen manager's few needs of the game window and the shell, kept in
// one place: the platform window behind the window object, the cursor the
// window shows, showing and minimising it, the frame timer, and quitting.
#pragma once

#include <cstdint>
#include <memory>

class CSMGameWnd;
class CSMHiddenWnd;
class CSMRendererWindow;
class CSMScreenManager;
namespace platform {
class Window;
}

platform::Window* GamePlatformWindow(CSMGameWnd* window);
void SetGameWindowCursor(CSMGameWnd* window, intptr_t cursor);
// ShowWindow(SW_SHOWNORMAL) and SetForegroundWindow.
void ShowGameWindow(CSMGameWnd* window);
void MinimizeGameWindow(CSMGameWnd* window);
void StartFrameTimer(CSMGameWnd* window, uint32_t id, uint32_t period_ms);
void StopFrameTimer(CSMGameWnd* window, uint32_t id);
// Windowed mode is possible on this desktop.
bool WindowedModeUsable();
// CSMGameApp::CanQuit.
bool GameCanQuit();
// The quit steps: CloseAllScreens, both windows destroyed, the quit message.
bool QuitGame(CSMHiddenWnd* hidden_window, CSMGameWnd* game_window);
// The game window as the renderer asks for it (null for no window).
std::unique_ptr<CSMRendererWindow> MakeRendererWindow(CSMGameWnd* window, CSMScreenManager* manager);
