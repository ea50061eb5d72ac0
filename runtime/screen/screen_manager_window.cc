// What the screen manager needs of the game window and the shell.
#include "runtime/screen/screen_manager_window.h"

#include "platform/service.h"
#include "platform/window.h"
#include "runtime/shell/app.h"

// Null when there is no window object.
platform::Window* GamePlatformWindow(CSMGameWnd* window) {
  return window ? window->GetWindow() : nullptr;
}

void SetGameWindowCursor(CSMGameWnd* window, intptr_t cursor) {
  if (window) window->SetCursor(cursor);
}

void ShowGameWindow(CSMGameWnd* window) {
  // The object can exist before its platform window does, since the renderer creates that later,
  // so both are checked.
  if (window && window->HasWindow()) {
    window->GetWindow()->Show();
    window->GetWindow()->Raise();
  }
}

void MinimizeGameWindow(CSMGameWnd* window) {
  if (window && window->HasWindow()) window->GetWindow()->Minimize();
}

void StartFrameTimer(CSMGameWnd* window, uint32_t id, uint32_t period_ms) {
  if (window && window->HasWindow())
    platform::Use<platform::WindowSystem>().StartTimer(window->GetWindow(), id, period_ms);
}

void StopFrameTimer(CSMGameWnd* window, uint32_t id) {
  if (window && window->HasWindow())
    platform::Use<platform::WindowSystem>().StopTimer(window->GetWindow(), id);
}

bool WindowedModeUsable() {
  return CanUseWindowedMode();
}

// With no app nothing objects to quitting, so this is true, while QuitGame then returns false
// because nobody can carry it out.
bool GameCanQuit() {
  CSMGameApp* app = GetGameApp();
  return app == nullptr || app->CanQuit();
}

// Both window arguments are ignored: the app destroys its own windows. A repeated call returns
// false once quitting has begun.
bool QuitGame(CSMHiddenWnd*, CSMGameWnd*) {
  CSMGameApp* app = GetGameApp();
  return app != nullptr && app->Quit();
}
