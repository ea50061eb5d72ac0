#include "platform/sdl/x11_connection.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstring>

namespace platform {
namespace {

// Xlib's types, named here without its headers: SDL loads the library
// itself, and the handler is set in that same copy.
using IOErrorHandler = int (*)(void* display);
using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler handler);

void (*g_save)() = nullptr;

void Say(const char* text) {
  ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
  (void)ignored;
}

int OnConnectionLost(void*) {
  static bool lost = false;
  // A second loss from inside the save: nothing more can be done.
  if (!lost) {
    lost = true;
    Say("The connection to the display was lost; the game ends.\n");
    if (g_save != nullptr) g_save();
  }
  _exit(kDisplayLostExitStatus);
}

}  // namespace

void WatchX11ConnectionLoss(void (*save)()) {
  g_save = save;
  void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (library == nullptr) return;  // not on X11
  auto set_handler = reinterpret_cast<SetIOErrorHandler>(dlsym(library, "XSetIOErrorHandler"));
  if (set_handler != nullptr) set_handler(OnConnectionLost);
  dlclose(library);  // the library stays: SDL holds it
}

}  // namespace platform
