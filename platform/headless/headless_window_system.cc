/*
 * Plays the part of the window system with a message queue, a list of timers and a list of windows
 * that a test can read and change. Messages enter through Post or PostQuit and leave in order
 * through Poll. The system lists windows by plain pointer while the caller of NewWindow owns them,
 * so it must outlive them.
 */
#include <algorithm>

#include "platform/headless/headless_window_system.h"
#include "platform/clock.h"
#include "platform/service.h"
#include "platform/window.h"

namespace platform {

HeadlessWindow::~HeadlessWindow() {
  if (system_ != nullptr) {
    system_->Forget(this);
    std::erase(system_->windows, this);
  }
}

// The window stays in the system's list and can be created again; only its queued messages and
// timers go. Until then Id answers 0.
void HeadlessWindow::Destroy() {
  created_ = false;
  shown = false;
  if (system_ != nullptr) system_->Forget(this);
}

void HeadlessWindowSystem::Forget(Window* window) {
  // Messages for no window, such as the one from PostQuit, stay queued.
  std::erase_if(queue, [&](const WindowMessage& m) { return m.window == window; });
  std::erase_if(timers, [&](const Timer& t) { return t.window == window; });
}

std::unique_ptr<Window> HeadlessWindowSystem::NewWindow() {
  auto window = std::make_unique<HeadlessWindow>(this);
  window->id = next_id_++;
  windows.push_back(window.get());
  return window;
}

std::unique_ptr<Window> HeadlessWindowSystem::NewHiddenWindow() {
  return NewWindow();
}

void HeadlessWindowSystem::Post(const WindowMessage& message) {
  queue.push_back(message);
  Clock* clock = Find<Clock>();
  // Without an installed clock the time stays zero.
  if (queue.back().time == 0 && clock != nullptr) queue.back().time = clock->NowMs();
}

bool HeadlessWindowSystem::Poll(WindowMessage* message) {
  if (queue.empty()) return false;
  *message = queue.front();
  queue.pop_front();
  return true;
}

bool HeadlessWindowSystem::Wait(WindowMessage* message, uint32_t timeout_ms) {
  WaitForMessage(timeout_ms);
  return Poll(message);
}

bool HeadlessWindowSystem::WaitForMessage(uint32_t timeout_ms) {
  // The hook runs at most once, and may post the message being waited for. If it posts nothing,
  // the wait ends with false.
  if (queue.empty() && on_wait) on_wait(timeout_ms);
  return !queue.empty();
}

bool HeadlessWindowSystem::IsKeyDown(int virtual_key) {
  // While a message's key state is in force it decides alone, and held_keys is not consulted.
  if (const KeyState* keys = message_keys_.Current()) return keys->IsDown(virtual_key);
  return std::find(held_keys.begin(), held_keys.end(), virtual_key) != held_keys.end();
}

void HeadlessWindowSystem::StartTimer(Window* window, uint32_t id, uint32_t period_ms) {
  // Starting a timer again with the same window and id replaces it, so there is one entry per
  // pair.
  StopTimer(window, id);
  timers.push_back({window, id, period_ms});
}

void HeadlessWindowSystem::StopTimer(Window* window, uint32_t id) {
  std::erase_if(timers, [&](const Timer& t) { return t.window == window && t.id == id; });
}

}  // namespace platform
