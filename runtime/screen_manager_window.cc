/*
 * Answers the window and shell calls without any window: actions do nothing, quitting is allowed
 * but never carried out, and only WindowedModeUsable computes its answer.
 */
#include "runtime/screen_manager_window.h"

#include "runtime/app_globals.h"

platform::Window* GamePlatformWindow(CSMGameWnd*) { return nullptr; }
void SetGameWindowCursor(CSMGameWnd*, intptr_t) {}
void ShowGameWindow(CSMGameWnd*) {}
void MinimizeGameWindow(CSMGameWnd*) {}
void StartFrameTimer(CSMGameWnd*, uint32_t, uint32_t) {}
void StopFrameTimer(CSMGameWnd*, uint32_t) {}
bool WindowedModeUsable() { return DesktopBitsPerPixel > 15 && WindowedPossible; }
bool GameCanQuit() { return true; }
bool QuitGame(CSMHiddenWnd*, CSMGameWnd*) { return false; }
