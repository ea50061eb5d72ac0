// The X server going away (a logout, a crash of the server). Xlib's own
// answer ends the process with exit(), whose static destructors then talk to
// the dead connection and hang; the handler installed here saves what must
// not be lost and ends the process at once instead.
#pragma once

namespace platform {

// Once the display library is X11 (nothing otherwise): on the loss of the
// connection, `save` runs (it must not touch the display), a line on stderr
// says what happened, and the process ends with kDisplayLostExitStatus.
void WatchX11ConnectionLoss(void (*save)());

constexpr int kDisplayLostExitStatus = 3;

}  // namespace platform
