// The program the cursor test (e2e/cursor_change.sh) runs on its display: a
// window with the game's cursors over it, read back from the X server
// (XFixes) as the pointer stays over the window, leaves it and comes back,
// and as the cursor is hidden and shown. Prints "ok" or what went wrong.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/sdl/sdl_cursors.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace {

Display* display = nullptr;

// SDL reads what the server sent for a while.
void Settle() {
  for (int i = 0; i < 20; ++i) {
    SDL_PumpEvents();
    SDL_Delay(10);
  }
  XSync(display, False);
}

// The pixel at the middle of the cursor shown now (0 when none is).
unsigned long ShownPixel(int* width) {
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (image == nullptr) return 0;
  *width = image->width;
  const unsigned long pixel = image->pixels[(image->height / 2) * image->width + image->width / 2];
  XFree(image);
  return pixel & 0xFFFFFFFFul;
}

void MovePointer(int x, int y) {
  XWarpPointer(display, 0, DefaultRootWindow(display), 0, 0, 0, 0, x, y);
  XSync(display, False);
  Settle();
}

int Fail(const char* what) {
  std::printf("%s\n", what);
  return 1;
}

}  // namespace

int main() {
  display = XOpenDisplay(nullptr);
  int event_base = 0, error_base = 0;
  if (display == nullptr || !XFixesQueryExtension(display, &event_base, &error_base)) {
    return Fail("no display with XFixes");
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("no SDL video");
  SDL_Window* window = SDL_CreateWindow("cursors", 100, 100, 200, 200, SDL_WINDOW_SHOWN);
  if (window == nullptr) return Fail("no window");
  Settle();
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(window, &wx, &wy);
  {
    platform::SdlCursors cursors;
    const std::vector<uint32_t> red(16 * 16, 0xFFFF0000u);
    const platform::CursorHandle image = cursors.CreateImageCursor(red.data(), 16, 16, 1, 1);
    const platform::CursorHandle hand = cursors.CreateSystemCursor(platform::SystemCursor::kHand);
    if (image == 0 || hand == 0) return Fail("the cursors were not made");
    MovePointer(wx + 100, wy + 100);
    int width = 0;
    cursors.SetCursor(image);
    Settle();
    if (ShownPixel(&width) != 0xFFFF0000ul || width != 16) return Fail("the image cursor is not shown");
    cursors.SetCursor(hand);
    Settle();
    if (ShownPixel(&width) == 0xFFFF0000ul && width == 16) return Fail("the hand is not shown");
    cursors.SetCursor(image);
    // Out of the window and back in: SDL puts its own cursor back as the
    // pointer enters; the game's stays.
    MovePointer(wx + 400, wy + 400);
    MovePointer(wx + 100, wy + 100);
    if (ShownPixel(&width) != 0xFFFF0000ul || width != 16) return Fail("the image cursor went as the pointer came back");
    cursors.SetCursor(0);
    Settle();
    if ((ShownPixel(&width) >> 24) != 0) return Fail("the hidden cursor is shown");
    cursors.SetCursor(image);
    Settle();
    if (ShownPixel(&width) != 0xFFFF0000ul) return Fail("the image cursor did not come back after hiding");
    cursors.FreeCursor(hand);
    cursors.FreeCursor(image);
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  XCloseDisplay(display);
  std::printf("ok\n");
  return 0;
}
