/*
 * Reaches past SDL to Xlib so that a window can be full screen from its first map. Marking writes
 * the state property and leaves a note in the SDL window's data; asking, once the window is
 * mapped, acts only on a window that bears the note. The calls that talk to the server take their
 * functions from one shared table and their window and display from X11WindowOf, and do nothing
 * when either is missing. Unmarking removes the note alone and leaves the property as it is.
 */
#include "platform/sdl/x11_full_screen.h"

#include <SDL.h>

#include "platform/sdl/x11_loaded.h"

namespace platform {
namespace {

// Xlib's calls, named here without its headers: SDL loads the library
// itself, and these are taken from that same copy.
struct XFunctions {
  unsigned long (*intern_atom)(void* display, const char* name, int only_if_exists) = nullptr;
  int (*change_property)(void* display, unsigned long window, unsigned long property, unsigned long type,
                         int format, int mode, const unsigned char* data, int count) = nullptr;
  int (*map_raised)(void* display, unsigned long window) = nullptr;
  int (*flush)(void* display) = nullptr;
  unsigned long (*default_root)(void* display) = nullptr;
  int (*send_event)(void* display, unsigned long window, int propagate, long mask, void* event) = nullptr;
  bool Found() const {
    return intern_atom != nullptr && change_property != nullptr && map_raised != nullptr && flush != nullptr &&
           default_root != nullptr && send_event != nullptr;
  }
};

constexpr long kStateAdd = 1;  // _NET_WM_STATE_ADD

constexpr unsigned long kAtomType = 4;  // XA_ATOM
constexpr int kReplace = 0;             // PropModeReplace
constexpr const char* kMarkKey = "zandric.x11-full-screen";

// The library stays loaded: SDL holds it.
const XFunctions* LoadXFunctions() {
  // The lookup runs once, at the first call, and its result is kept even when it failed, so the
  // first call must come after SDL has loaded Xlib.
  static const XFunctions functions = [] {
    XFunctions f;
    // RTLD_NOLOAD only finds a copy already in the process; without one, f goes back with null
    // pointers and Found() is false.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (xlib == nullptr) return f;
    BindLoaded(xlib, "XInternAtom", &f.intern_atom);
    BindLoaded(xlib, "XChangeProperty", &f.change_property);
    BindLoaded(xlib, "XMapRaised", &f.map_raised);
    BindLoaded(xlib, "XFlush", &f.flush);
    BindLoaded(xlib, "XDefaultRootWindow", &f.default_root);
    BindLoaded(xlib, "XSendEvent", &f.send_event);
    return f;
  }();
  // One missing symbol withholds the whole table, so callers check a single pointer and not each
  // function.
  return functions.Found() ? &functions : nullptr;
}

}  // namespace

bool OnX11() {
  // The driver name is null until SDL's video is initialised, which counts as not X11.
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && SDL_strcmp(driver, "x11") == 0;
}

bool MarkX11FullScreen(SDL_Window* window) {
  const XFunctions* x = LoadXFunctions();
  void* display = nullptr;
  const unsigned long xwindow = X11WindowOf(window, &display);
  if (x == nullptr || xwindow == 0) return false;
  const unsigned long state = x->intern_atom(display, "_NET_WM_STATE", 0);
  // For format 32 Xlib reads an array of longs, even where a long has 64 bits, so the address of
  // this variable serves as a list of one atom.
  const unsigned long full_screen = x->intern_atom(display, "_NET_WM_STATE_FULLSCREEN", 0);
  if (state == 0 || full_screen == 0) return false;
  // What SDL itself writes for a full-screen window it has not mapped yet.
  x->change_property(display, xwindow, state, kAtomType, 32, kReplace,
                     reinterpret_cast<const unsigned char*>(&full_screen), 1);
  // Xlib buffers requests; the flush sends the property now.
  x->flush(display);
  // Only whether the pointer is null matters later. It is set last, so a window that failed above
  // stays unmarked.
  SDL_SetWindowData(window, kMarkKey, window);
  return true;
}

bool IsMarkedX11FullScreen(SDL_Window* window) {
  return window != nullptr && SDL_GetWindowData(window, kMarkKey) != nullptr;
}

void AskX11FullScreen(SDL_Window* window) {
  const XFunctions* x = LoadXFunctions();
  void* display = nullptr;
  const unsigned long xwindow = IsMarkedX11FullScreen(window) ? X11WindowOf(window, &display) : 0;
  if (x == nullptr || xwindow == 0) return;
  // SDL's system header brings Xlib's event record (its calls are taken
  // from the library SDL loaded).
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = xwindow;
  event.xclient.message_type = x->intern_atom(display, "_NET_WM_STATE", 0);
  event.xclient.format = 32;
  event.xclient.data.l[0] = kStateAdd;
  event.xclient.data.l[1] = static_cast<long>(x->intern_atom(display, "_NET_WM_STATE_FULLSCREEN", 0));
  // The message goes to the root window with both substructure masks, which is where a window
  // manager listens for it; the window meant is named inside the event.
  x->send_event(display, x->default_root(display), False, SubstructureNotifyMask | SubstructureRedirectMask, &event);
  x->flush(display);
}

void UnmarkX11FullScreen(SDL_Window* window) {
  if (window != nullptr) SDL_SetWindowData(window, kMarkKey, nullptr);
}

bool MapX11Window(SDL_Window* window) {
  const XFunctions* x = LoadXFunctions();
  void* display = nullptr;
  const unsigned long xwindow = X11WindowOf(window, &display);
  if (x == nullptr || xwindow == 0) return false;
  x->map_raised(display, xwindow);
  x->flush(display);
  SDL_RaiseWindow(window);
  // True says that the requests were sent, not that the window is already mapped.
  return true;
}

}  // namespace platform
