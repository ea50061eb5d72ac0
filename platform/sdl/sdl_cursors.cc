// Cursors and the mouse on SDL2. A window's client coordinates are SDL's
// window coordinates (the game window is never scaled by the desktop).
#include "platform/sdl/sdl_cursors.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/sdl/x11_loaded.h"
#include "platform/text_encoding.h"
#include "platform/window.h"

namespace platform {

namespace {

SDL_Window* SdlWindowOf(Window* window) {
  if (window == nullptr || window->Id() == 0) return nullptr;
  return SDL_GetWindowFromID(window->Id());
}

// Xlib and Xcursor as SDL loaded them, named here without their headers
// (whose macros would rename the engine's names).
struct XcursorImageData {
  unsigned int version, size, width, height, xhot, yhot, delay;
  unsigned int* pixels;
};
struct XFunctions {
  int (*define_cursor)(void* display, unsigned long window, unsigned long cursor) = nullptr;
  int (*free_cursor)(void* display, unsigned long cursor) = nullptr;
  unsigned long (*create_font_cursor)(void* display, unsigned int shape) = nullptr;
  XcursorImageData* (*image_create)(int width, int height) = nullptr;
  void (*image_destroy)(XcursorImageData* image) = nullptr;
  unsigned long (*image_load_cursor)(void* display, const XcursorImageData* image) = nullptr;

  bool Found() const {
    return define_cursor != nullptr && free_cursor != nullptr && create_font_cursor != nullptr &&
           image_create != nullptr && image_destroy != nullptr && image_load_cursor != nullptr;
  }
};

// The libraries stay loaded: SDL holds them.
const XFunctions* LoadXFunctions() {
  static const XFunctions functions = [] {
    XFunctions f;
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    void* xcursor = dlopen("libXcursor.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (xlib == nullptr || xcursor == nullptr) return f;
    BindLoaded(xlib, "XDefineCursor", &f.define_cursor);
    BindLoaded(xlib, "XFreeCursor", &f.free_cursor);
    BindLoaded(xlib, "XCreateFontCursor", &f.create_font_cursor);
    BindLoaded(xcursor, "XcursorImageCreate", &f.image_create);
    BindLoaded(xcursor, "XcursorImageDestroy", &f.image_destroy);
    BindLoaded(xcursor, "XcursorImageLoadCursor", &f.image_load_cursor);
    return f;
  }();
  return functions.Found() ? &functions : nullptr;
}

// The font cursors SDL takes for its system cursors.
unsigned int FontShape(SystemCursor kind) {
  switch (kind) {
    case SystemCursor::kArrow: return 68;   // left_ptr
    case SystemCursor::kIBeam: return 152;  // xterm
    case SystemCursor::kWait: return 150;   // watch
    case SystemCursor::kHand: return 60;    // hand2
  }
  return 68;
}

}  // namespace

// A cursor made by SDL, or on X11 an X cursor of SDL's display. One made
// before SDL had a window on X11 keeps what it was made from, to become an
// X cursor when first shown.
struct SdlCursors::Made {
  SDL_Cursor* sdl = nullptr;
  unsigned long x_cursor = 0;
  std::vector<uint32_t> argb;
  int width = 0, height = 0, hot_x = 0, hot_y = 0;
  bool system = false;
  SystemCursor kind = SystemCursor::kArrow;
};

void SdlCursors::MakeXCursor(Made* made) {
  void* display = XDisplay();
  const XFunctions* x = LoadXFunctions();
  if (display == nullptr || x == nullptr || made->x_cursor != 0) return;
  if (made->system) {
    made->x_cursor = x->create_font_cursor(display, FontShape(made->kind));
  } else if (XcursorImageData* image = x->image_create(made->width, made->height)) {
    image->xhot = static_cast<unsigned int>(std::clamp(made->hot_x, 0, made->width - 1));
    image->yhot = static_cast<unsigned int>(std::clamp(made->hot_y, 0, made->height - 1));
    // Premultiplied, as Xcursor takes its pixels.
    for (size_t i = 0; i < made->argb.size(); ++i) {
      const uint32_t p = made->argb[i], a = p >> 24;
      image->pixels[i] = a << 24 | ((p >> 16 & 0xFF) * a + 127) / 255 << 16 |
                         ((p >> 8 & 0xFF) * a + 127) / 255 << 8 | ((p & 0xFF) * a + 127) / 255;
    }
    made->x_cursor = x->image_load_cursor(display, image);
    x->image_destroy(image);
  }
  if (made->x_cursor == 0) return;
  made->argb = {};
  if (made->sdl != nullptr) SDL_FreeCursor(made->sdl);
  made->sdl = nullptr;
}

SdlCursors::SdlCursors() {
  started_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (started_) SDL_AddEventWatch(&SdlCursors::WatchEvents, this);
}

SdlCursors::~SdlCursors() {
  if (started_) SDL_DelEventWatch(&SdlCursors::WatchEvents, this);
  SDL_SetCursor(SDL_GetDefaultCursor());
  for (void* cursor : cursors_) Release(static_cast<Made*>(cursor));
  cursors_.clear();
  if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlCursors::Release(Made* made) {
  if (made->sdl != nullptr) SDL_FreeCursor(made->sdl);
  if (made->x_cursor != 0 && x_display_ != nullptr) LoadXFunctions()->free_cursor(x_display_, made->x_cursor);
  delete made;
}

int SdlCursors::WatchEvents(void* user_data, SDL_Event* event) {
  auto* self = static_cast<SdlCursors*>(user_data);
  if (event->type == SDL_WINDOWEVENT) {
    self->windows_.insert(event->window.windowID);
    // SDL puts its own cursor back on a window the pointer enters, just
    // before the motion that follows: the X cursor shown goes back after it.
    if (event->window.event == SDL_WINDOWEVENT_ENTER) self->entered_ = true;
  } else if (event->type == SDL_MOUSEMOTION && self->entered_) {
    self->entered_ = false;
    self->DefineXCursor();
  }
  return 0;
}

void* SdlCursors::XDisplay() {
  if (x_display_ != nullptr || x_tried_) return x_display_;
  if (LoadXFunctions() == nullptr) {
    x_tried_ = true;
    return nullptr;
  }
  SDL_Window* window = SDL_GetMouseFocus();
  if (window == nullptr) window = SDL_GetKeyboardFocus();
  // SDL numbers its windows from 1: the first ones made, before any event
  // of theirs came.
  for (uint32_t id = 1; id <= 8 && window == nullptr; ++id) {
    window = SDL_GetWindowFromID(id);
    if (window != nullptr) windows_.insert(id);
  }
  if (window == nullptr) return nullptr;  // none yet: asked again later
  x_tried_ = true;
  void* display = nullptr;
  if (X11WindowOf(window, &display) != 0) x_display_ = display;
  return x_display_;
}

void SdlCursors::DefineXCursor() {
  const XFunctions* x = LoadXFunctions();
  auto* made = shown_ != 0 && cursors_.count(reinterpret_cast<void*>(shown_)) != 0
                   ? reinterpret_cast<Made*>(shown_)
                   : nullptr;
  if (x == nullptr || x_display_ == nullptr || made == nullptr || made->x_cursor == 0) return;
  // Every window of the game, as SDL does; the request goes out with the
  // next one that is sent (the next present or read of the display).
  std::vector<SDL_Window*> windows;
  if (SDL_Window* focus = SDL_GetMouseFocus()) windows.push_back(focus);
  for (uint32_t id : windows_) {
    SDL_Window* window = SDL_GetWindowFromID(id);
    if (window != nullptr && (windows.empty() || window != windows[0])) windows.push_back(window);
  }
  for (SDL_Window* window : windows) {
    void* display = nullptr;
    const unsigned long xwindow = X11WindowOf(window, &display);
    if (xwindow != 0 && display == x_display_) x->define_cursor(x_display_, xwindow, made->x_cursor);
  }
}

CursorHandle SdlCursors::Keep(Made* made) {
  if (made->sdl == nullptr && made->x_cursor == 0) {
    delete made;
    return 0;
  }
  cursors_.insert(made);
  return reinterpret_cast<CursorHandle>(made);
}

CursorHandle SdlCursors::CreateImageCursor(const uint32_t* argb, int width, int height, int hot_x, int hot_y) {
  if (!started_ || argb == nullptr || width <= 0 || height <= 0) return 0;
  auto* made = new Made;
  made->argb.assign(argb, argb + static_cast<size_t>(width) * static_cast<size_t>(height));
  made->width = width, made->height = height, made->hot_x = hot_x, made->hot_y = hot_y;
  // On X11 an X cursor of its own, defined straight on the windows: SDL
  // would send each change to the server by itself.
  MakeXCursor(made);
  if (made->x_cursor == 0) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface != nullptr) {
      made->sdl = SDL_CreateColorCursor(surface, hot_x, hot_y);
      SDL_FreeSurface(surface);
    }
  }
  return Keep(made);
}

CursorHandle SdlCursors::CreateSystemCursor(SystemCursor kind) {
  if (!started_) return 0;
  auto* made = new Made;
  made->system = true;
  made->kind = kind;
  MakeXCursor(made);
  if (made->x_cursor == 0) {
    SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
    switch (kind) {
      case SystemCursor::kArrow: id = SDL_SYSTEM_CURSOR_ARROW; break;
      case SystemCursor::kIBeam: id = SDL_SYSTEM_CURSOR_IBEAM; break;
      case SystemCursor::kWait: id = SDL_SYSTEM_CURSOR_WAIT; break;
      case SystemCursor::kHand: id = SDL_SYSTEM_CURSOR_HAND; break;
    }
    made->sdl = SDL_CreateSystemCursor(id);
  }
  return Keep(made);
}

void SdlCursors::FreeCursor(CursorHandle cursor) {
  void* pointer = reinterpret_cast<void*>(cursor);
  if (cursors_.count(pointer) == 0) return;
  if (shown_ == cursor) SetCursor(0);
  cursors_.erase(pointer);
  Release(static_cast<Made*>(pointer));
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
  auto* made = reinterpret_cast<Made*>(cursor);
  if (made->sdl != nullptr) MakeXCursor(made);
  if (made->sdl != nullptr) {
    SDL_SetCursor(made->sdl);
    SDL_ShowCursor(SDL_ENABLE);
    return;
  }
  // SDL shows its own cursor again as the hidden one comes back; this one
  // goes over it.
  SDL_ShowCursor(SDL_ENABLE);
  DefineXCursor();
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
