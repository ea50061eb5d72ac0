// The signals of a desktop program beside SIGINT and SIGTERM (which SDL
// turns into its quit event). A hang-up (the terminal that started the game
// closed) and the signals the game has no use for ask it to close, as its
// window's close box does, so that it saves; a write to a closed pipe or past
// the file-size limit fails and says so instead of ending the game in the
// middle of a save.
#pragma once

namespace platform {

// While it lives: SIGPIPE and SIGXFSZ are ignored, and SIGHUP, SIGUSR1,
// SIGUSR2, SIGALRM, SIGVTALRM, SIGXCPU, SIGPWR, SIGIO and SIGSTKFLT become
// close requests. The previous handling comes back with its end.
class CloseSignals {
 public:
  CloseSignals();
  ~CloseSignals();
  CloseSignals(const CloseSignals&) = delete;
  CloseSignals& operator=(const CloseSignals&) = delete;
};

// True once for the close requests that arrived by signal since it was last
// asked.
bool TakeCloseSignal();

// In a crashed process: SIGINT, SIGTERM and the close-request signals end
// it at once again, since nothing of a crashed game may be saved. Safe in a
// signal handler.
void EndOnCloseSignals();

}  // namespace platform
