/*
 * Turns a set of signals into one flag that the program polls. The handler only sets the flag;
 * TakeCloseSignal reads and clears it, so several signals between two calls count as one request.
 */
#include "platform/linux/close_signals.h"

#include <signal.h>

#include <atomic>

namespace platform {
namespace {

constexpr int kCloseSignals[] = {SIGHUP, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGXCPU, SIGPWR, SIGIO, SIGSTKFLT};
constexpr int kIgnoredSignals[] = {SIGPIPE, SIGXFSZ};
constexpr int kCloseCount = sizeof(kCloseSignals) / sizeof(kCloseSignals[0]);
constexpr int kIgnoredCount = sizeof(kIgnoredSignals) / sizeof(kIgnoredSignals[0]);

std::atomic<bool> g_close_requested{false};
struct sigaction g_previous_close[kCloseCount];
struct sigaction g_previous_ignored[kIgnoredCount];

void OnCloseSignal(int) { g_close_requested.store(true); }

}  // namespace

CloseSignals::CloseSignals() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  // Interrupted system calls that can be resumed go on instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  action.sa_handler = OnCloseSignal;
  for (int i = 0; i < kCloseCount; ++i) sigaction(kCloseSignals[i], &action, &g_previous_close[i]);
  action.sa_handler = SIG_IGN;
  for (int i = 0; i < kIgnoredCount; ++i) sigaction(kIgnoredSignals[i], &action, &g_previous_ignored[i]);
}

CloseSignals::~CloseSignals() {
  for (int i = 0; i < kCloseCount; ++i) sigaction(kCloseSignals[i], &g_previous_close[i], nullptr);
  for (int i = 0; i < kIgnoredCount; ++i) sigaction(kIgnoredSignals[i], &g_previous_ignored[i], nullptr);
  // A request not yet taken ends with the object.
  g_close_requested.store(false);
}

// One atomic step, so a signal arriving between the read and the clear is not lost.
bool TakeCloseSignal() { return g_close_requested.exchange(false); }

void EndOnCloseSignals() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = SIG_DFL;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // SIGPIPE and SIGXFSZ are left alone, so ignoring them stays in force.
  for (int signal : kCloseSignals) sigaction(signal, &action, nullptr);
}

}  // namespace platform
