// Xlib calls taken from the copy SDL loaded, for the few things the game
// asks of X11 directly (cursors, the full-screen mark). Xlib's headers are
// not included: their macros would rename the engine's names.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

namespace platform {

// `function` set to the library's symbol `name` (null when it has none).
template <class F>
void BindLoaded(void* library, const char* name, F* function) {
  *function = reinterpret_cast<F>(dlsym(library, name));
}

// The X window of an SDL window on X11 (0 otherwise), with its display.
inline unsigned long X11WindowOf(SDL_Window* window, void** display) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  *display = info.info.x11.display;
  return info.info.x11.window;
}

}  // namespace platform
