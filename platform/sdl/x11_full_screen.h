// The game's full-screen window on X11, shown without SDL's wait. SDL's own
// full-screen flag, on a window it maps, asks the window manager once more for
// the state the window was mapped with and then polls up to 100 ms for a change
// that need not come. A window that SDL keeps as an ordinary one, marked
// full screen before it is mapped, is mapped full screen with nothing to wait
// for: the window manager takes the state from the property, as it did from
// SDL's.
#pragma once

struct SDL_Window;

namespace platform {

// Whether SDL's video driver is X11's.
bool OnX11();

// Sets the window's _NET_WM_STATE to full screen alone; it must not be mapped
// yet. False, with nothing changed, when the window is not an X11 one or the
// display library cannot be reached.
bool MarkX11FullScreen(SDL_Window* window);

// Once a marked window is mapped: the same request made as a message, for a
// window manager that reads no state at the map. It is not waited for; one
// that took the mark already holds the state and does nothing.
void AskX11FullScreen(SDL_Window* window);

// Whether the window was marked by MarkX11FullScreen (and not unmarked since).
bool IsMarkedX11FullScreen(SDL_Window* window);
void UnmarkX11FullScreen(SDL_Window* window);

// Maps the window and raises it: a minimised one comes back as the window
// manager left it (full screen), without the rewrite of its state that SDL's
// restore makes for a window it thinks ordinary. False when not on X11.
bool MapX11Window(SDL_Window* window);

}  // namespace platform
