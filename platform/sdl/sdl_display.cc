#include "platform/sdl/sdl_display.h"

#include <SDL.h>

#include <algorithm>

#include "platform/sdl/x11_full_screen.h"

namespace platform {
namespace {

// Bits per pixel as the desktop counts them: 32 for XRGB, 16 for 555 and 565.
int32_t BitsOf(uint32_t format) {
  int bytes = SDL_BYTESPERPIXEL(format);
  return bytes > 1 ? bytes * 8 : static_cast<int32_t>(SDL_BITSPERPIXEL(format));
}

DisplayMode FromSdl(const SDL_DisplayMode& mode) {
  return {mode.w, mode.h, BitsOf(mode.format), mode.refresh_rate};
}

}  // namespace

SdlDisplay::SdlDisplay() { SDL_InitSubSystem(SDL_INIT_VIDEO); }

SdlDisplay::~SdlDisplay() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

DisplayMode SdlDisplay::DesktopMode() {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return {};
  return FromSdl(mode);
}

std::vector<DisplayMode> SdlDisplay::Modes() {
  std::vector<DisplayMode> modes;
  int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(0, i, &mode) == 0) modes.push_back(FromSdl(mode));
  }
  DisplayMode desktop = DesktopMode();
  if (desktop.width > 0 && std::find(modes.begin(), modes.end(), desktop) == modes.end()) {
    modes.insert(modes.begin(), desktop);
  }
  return modes;
}

Rect SdlDisplay::UsableBounds() {
  SDL_Rect area;
  if (SDL_GetDisplayUsableBounds(0, &area) != 0) {
    DisplayMode desktop = DesktopMode();
    return {0, 0, desktop.width, desktop.height};
  }
  return {area.x, area.y, area.x + area.w, area.y + area.h};
}

bool SdlDisplay::SetFullScreen(uint32_t window_id, bool full_screen) {
  SDL_Window* window = SDL_GetWindowFromID(window_id);
  if (window == nullptr) return false;
  // A window made full screen by its X11 mark is an ordinary one to SDL:
  // SDL takes it over as full screen first, so that leaving is SDL's own.
  if (IsMarkedX11FullScreen(window)) {
    if (full_screen) return true;
    UnmarkX11FullScreen(window);
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return false;
  }
  return SDL_SetWindowFullscreen(window, full_screen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

}  // namespace platform
