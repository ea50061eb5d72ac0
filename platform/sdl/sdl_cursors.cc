// Cursors and the mouse on SDL2. A window's client coordinates are SDL's
// window coordinates (the game window is never scaled by the desktop).
#include "platform/sdl/sdl_cursors.h"

#include <SDL.h>

#include "platform/text_encoding.h"
#include "platform/window.h"

namespace platform {

namespace {

SDL_Window* SdlWindowOf(Window* window) {
  if (window == nullptr || window->Id() == 0) return nullptr;
  return SDL_GetWindowFromID(window->Id());
}

}  // namespace

SdlCursors::SdlCursors() { started_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }

SdlCursors::~SdlCursors() {
  SDL_SetCursor(SDL_GetDefaultCursor());
  for (void* cursor : cursors_) SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor));
  cursors_.clear();
  if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

CursorHandle SdlCursors::Keep(void* cursor) {
  if (cursor == nullptr) return 0;
  cursors_.insert(cursor);
  return reinterpret_cast<CursorHandle>(cursor);
}

CursorHandle SdlCursors::CreateImageCursor(const uint32_t* argb, int width, int height, int hot_x, int hot_y) {
  if (!started_ || argb == nullptr || width <= 0 || height <= 0) return 0;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return 0;
  SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hot_x, hot_y);
  SDL_FreeSurface(surface);
  return Keep(cursor);
}

CursorHandle SdlCursors::CreateSystemCursor(SystemCursor kind) {
  if (!started_) return 0;
  SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
  switch (kind) {
    case SystemCursor::kArrow: id = SDL_SYSTEM_CURSOR_ARROW; break;
    case SystemCursor::kIBeam: id = SDL_SYSTEM_CURSOR_IBEAM; break;
    case SystemCursor::kWait: id = SDL_SYSTEM_CURSOR_WAIT; break;
    case SystemCursor::kHand: id = SDL_SYSTEM_CURSOR_HAND; break;
  }
  return Keep(SDL_CreateSystemCursor(id));
}

void SdlCursors::FreeCursor(CursorHandle cursor) {
  void* pointer = reinterpret_cast<void*>(cursor);
  if (cursors_.erase(pointer) == 0) return;
  if (shown_ == cursor) SetCursor(0);
  SDL_FreeCursor(static_cast<SDL_Cursor*>(pointer));
}

void SdlCursors::SetCursor(CursorHandle cursor) {
  if (!started_) return;
  // The cursor shown already: SDL would define it on the window again.
  if (applied_ && cursor == shown_) return;
  shown_ = cursor;
  applied_ = true;
  if (cursor == 0 || cursors_.count(reinterpret_cast<void*>(cursor)) == 0) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  SDL_SetCursor(reinterpret_cast<SDL_Cursor*>(cursor));
  SDL_ShowCursor(SDL_ENABLE);
}

Point SdlCursors::MousePosition(Window* window, bool* over_window) {
  SDL_Window* sdl_window = SdlWindowOf(window);
  if (over_window != nullptr) *over_window = sdl_window != nullptr && SDL_GetMouseFocus() == sdl_window;
  if (!started_) return {9999, 9999};
  int x = 0;
  int y = 0;
  if (sdl_window != nullptr && SDL_GetMouseFocus() != sdl_window) {
    // Not over the window: the desktop position relative to its client area.
    int window_x = 0;
    int window_y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    SDL_GetWindowPosition(sdl_window, &window_x, &window_y);
    return {x - window_x, y - window_y};
  }
  SDL_GetMouseState(&x, &y);
  return {x, y};
}

void SdlCursors::WarpMouse(Window* window, int x, int y) {
  SDL_Window* sdl_window = SdlWindowOf(window);
  if (sdl_window != nullptr) SDL_WarpMouseInWindow(sdl_window, x, y);
}

void SdlCursors::CaptureMouse(bool capture) {
  if (started_) SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}

uint32_t SdlCursors::ButtonState() {
  if (!started_) return 0;
  uint32_t sdl = SDL_GetMouseState(nullptr, nullptr);
  uint32_t buttons = 0;
  if (sdl & SDL_BUTTON_LMASK) buttons |= kCursorButtonLeft;
  if (sdl & SDL_BUTTON_RMASK) buttons |= kCursorButtonRight;
  if (sdl & SDL_BUTTON_MMASK) buttons |= kCursorButtonMiddle;
  return buttons;
}

// ---- Clipboard --------------------------------------------------------------

SdlClipboard::SdlClipboard() { started_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }

SdlClipboard::~SdlClipboard() {
  if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlClipboard::GetText(std::string* text) {
  if (!started_ || !SDL_HasClipboardText()) return false;
  char* utf8 = SDL_GetClipboardText();
  if (utf8 == nullptr) return false;
  std::string contents(utf8);
  SDL_free(utf8);
  // SDL answers an empty text when there is none.
  if (contents.empty()) return false;
  *text = Utf8ToCp1252(contents);
  return true;
}

bool SdlClipboard::SetText(const std::string& text) {
  if (!started_) return false;
  return SDL_SetClipboardText(Cp1252ToUtf8(text).c_str()) == 0;
}

}  // namespace platform
