/*
 * Owns the life of the window objects and turns platform messages into calls of their virtual
 * handlers. WindowProc finds the object through the user data that CreateWith stores and Destroy
 * clears, then calls a handler at once or puts the message, with its keys and time, into one
 * shared queue. ProcessDeferredMessages later empties that queue, and DispatchDeferredMessage
 * decodes each record into a handler call. Many base handlers are empty; many of the game window's
 * pass the event to its screen manager, if set. The queue holds bare object pointers, so an object
 * must be forgotten there before it goes.
 */
#include "runtime/shell/wnd.h"

#include <algorithm>
#include <deque>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/service.h"
#include "runtime/shell/app.h"
#include "runtime/core/app_globals.h"
#include "runtime/shell/crash_report.h"
#include "runtime/screen/screen_manager.h"

namespace {

// One queued message, with wparam and lparam still packed as they came. The window pointer is not
// owned; null marks a record whose object has gone, and it is skipped when its turn comes.
struct DeferredMessage {
  CSMWnd* window;
  uint32_t message;
  uintptr_t wparam;
  intptr_t lparam;
  platform::KeyState keys;  // of the moment it happened, for IsKeyDown while it is handled
  uint32_t time;             // when it happened
};

// The time of the message being handled; 0 outside one.
uint32_t handled_message_time = 0;

// The time of a message for its handling; a handler may run a message loop
// of its own, so the outer one's comes back after.
struct MessageTimeScope {
  // Example: while a message of time 500 is handled, its handler runs a loop that handles one of
  // time 800; InputMessageTime gives 800 inside that loop and 500 again after it.
  explicit MessageTimeScope(uint32_t time) : outer(handled_message_time) { handled_message_time = time; }
  ~MessageTimeScope() { handled_message_time = outer; }
  uint32_t outer;
};

std::deque<DeferredMessage>& DeferredQueue() {
  static std::deque<DeferredMessage> queue;
  return queue;
}

// The keys of the message being queued, for its handling later.
platform::KeyState TakenKeys() {
  platform::WindowSystem* windows = platform::Find<platform::WindowSystem>();
  return windows != nullptr ? windows->TakenKeys() : platform::KeyState{};
}

// Null when the message names no window or the user data is 0, as Destroy leaves it; WindowProc
// then answers 0.
CSMWnd* WindowObject(const platform::WindowMessage& message) {
  if (message.window == nullptr) return nullptr;
  return reinterpret_cast<CSMWnd*>(message.window->UserData());
}

using platform::HighWord;
using platform::HighWordSigned;
using platform::LowWord;
using platform::LowWordSigned;
namespace msg = platform::msg;
namespace syscmd = platform::syscmd;

}  // namespace

// ---- CSMWnd ----------------------------------------------------------------

CSMWnd::CSMWnd() = default;

// The derived part is already gone here, so the OnDestroy that Destroy calls is the empty one of
// this class. A derived class that must react to the end of its window has to call Destroy in its
// own destructor.
CSMWnd::~CSMWnd() {
  Destroy();
  // Records may still be queued for this object, and dispatching one would call through a dead
  // pointer.
  ForgetDeferredMessages(this);
}

CSMString CSMWnd::GetClassName() {
  CSMGameApp* app = GetGameApp();
  return app ? app->GetMainClassName() : CSMString();
}

void CSMWnd::OnActivateApp(bool, uint32_t) {}
bool CSMWnd::ShouldDeferSysCommand(uint32_t, int, int) {
  return false;
}
bool CSMWnd::OnSysCommand(uint32_t, int, int) {
  return false;
}
void CSMWnd::OnClose() {
  Destroy();
}
void CSMWnd::OnDestroy() {}
bool CSMWnd::OnPaint() {
  return false;
}
bool CSMWnd::OnEraseBackground(intptr_t) {
  return false;
}
void CSMWnd::OnKeyDown(uint32_t, uint32_t, uint32_t) {}
bool CSMWnd::ShouldDeferSysChar(uint32_t, uint32_t, uint32_t) {
  return false;
}
bool CSMWnd::OnSysChar(uint32_t, uint32_t, uint32_t) {
  return false;
}
void CSMWnd::OnChar(uint32_t, uint32_t, uint32_t) {}
void CSMWnd::OnMouseMove(uint32_t, int, int) {}
void CSMWnd::OnLButtonDown(uint32_t, int, int) {}
void CSMWnd::OnLButtonDblClk(uint32_t, int, int) {}
void CSMWnd::OnLButtonUp(uint32_t, int, int) {}
void CSMWnd::OnRButtonDown(uint32_t, int, int) {}
void CSMWnd::OnRButtonDblClk(uint32_t, int, int) {}
void CSMWnd::OnRButtonUp(uint32_t, int, int) {}
void CSMWnd::OnFocus(bool, intptr_t) {}
void CSMWnd::OnTimer() {}
void CSMWnd::OnMove(int, int) {}
void CSMWnd::OnSize(uint32_t, int, int) {}
void CSMWnd::OnGetMinMaxInfo(MinMaxInfo*) {}
void CSMWnd::OnActivate(uint32_t, intptr_t, bool) {}
void CSMWnd::OnCommand(uint32_t, uint32_t, intptr_t) {}
void CSMWnd::OnEnterMenuLoop(bool) {}
void CSMWnd::OnExitMenuLoop(bool) {}
void CSMWnd::OnEnterSizeMove() {}
void CSMWnd::OnExitSizeMove() {}
void CSMWnd::OnHScroll(uint32_t, uint32_t, intptr_t) {}
void CSMWnd::OnVScroll(uint32_t, uint32_t, intptr_t) {}
void CSMWnd::OnDisplayChange(uint32_t, uint32_t, uint32_t) {}
int CSMWnd::OnNcHitTest(int, int) {
  return -2;
}
void CSMWnd::OnPowerSuspend(intptr_t) {}
void CSMWnd::OnPowerResume(intptr_t) {}
bool CSMWnd::OnUserMessage(uint32_t, uintptr_t, intptr_t) {
  return true;
}

// Makes the platform window and ties it to this object. window_ changes only once creation has
// succeeded, so a refusal leaves the object as it was.
bool CSMWnd::CreateWith(const platform::WindowParams& params, bool hidden) {
  // activated_ is set by the first kActivateApp message and cleared by Destroy, so an activated
  // window must be destroyed before another is made.
  if (activated_) return false;
  platform::WindowSystem& system = platform::Use<platform::WindowSystem>();
  std::unique_ptr<platform::Window> window = hidden ? system.NewHiddenWindow() : system.NewWindow();
  if (!window->Create(params)) return false;
  window->SetUserData(reinterpret_cast<intptr_t>(this));
  window_ = std::move(window);
  return true;
}

bool CSMWnd::CreateWindowed(int x, int y) {
  platform::WindowParams params;
  params.title = AppTitle.str();
  int width = WindowedWidth();
  int height = WindowedHeight();
  platform::Display* display = platform::Find<platform::Display>();
  RECT area{0, 0, 1024, 768};
  platform::DisplayMode desktop{1024, 768, 32, 60};
  if (display != nullptr) {
    desktop = display->DesktopMode();
    area = display->UsableBounds();
    if (area.Empty()) area = {0, 0, desktop.width, desktop.height};
  }
  if (x == 0xFFFF) {
    // Centres the outer frame on the whole desktop, not on the work area. On a desktop 1920 wide
    // with a frame of f, x is 448 - f; adding the frame back below puts the client area at 448.
    x = (desktop.width - width) / 2;
  } else {
    // The right edge is limited first and the left one last, so when the window is wider than the
    // area its left edge stays inside and the right side hangs over.
    x = std::max(area.left, std::min(x, area.right - width));
  }
  if (y == 0xFFFF) {
    y = (desktop.height - height) / 2;
  } else {
    y = std::max(area.top, std::min(y, area.bottom - height));
  }
  // The desktop places the client area; the frame sits around it.
  params.x = x + platform::kDialogFrameSize;
  params.y = y + platform::kDialogFrameSize + platform::kCaptionHeight;
  params.width = 1024;
  params.height = 768;
  return CreateWith(params, false);
}

bool CSMWnd::CreateFullScreen() {
  platform::WindowParams params;
  params.title = AppTitle.str();
  params.full_screen = true;
  if (platform::Display* display = platform::Find<platform::Display>()) {
    platform::DisplayMode desktop = display->DesktopMode();
    params.width = desktop.width;
    params.height = desktop.height;
  }
  return CreateWith(params, false);
}

bool CSMWnd::Destroy() {
  if (window_ == nullptr) return false;
  bool had_window = window_->IsCreated();
  // Must come before the platform window is destroyed: messages sent by that then find no object,
  // so WindowProc does not run its kDestroy case and OnDestroy is called once, from here.
  window_->SetUserData(0);
  window_->Destroy();
  window_.reset();
  activated_ = 0;
  active_ = 0;
  cursor_ = kSystemArrowCursor;
  // Called last, so the handler sees an object that has no window and could be given a new one.
  OnDestroy();
  return had_window;
}

bool CSMHiddenWnd::Create() {
  platform::WindowParams params;
  params.title = AppTitle.str();
  params.width = 0;
  params.height = 0;
  return CreateWith(params, true);
}

// ---- CSMGameWnd ----------------------------------------------------------

bool CSMGameWnd::ShouldDeferSysCommand(uint32_t command, int, int) {
  // Both lead to a large change, quitting or switching the screen mode, so they wait for
  // ProcessDeferredMessages instead of running inside the window procedure.
  return command == syscmd::kClose || command == syscmd::kMaximize;
}

bool CSMGameWnd::OnSysCommand(uint32_t command, int, int) {
  switch (command) {
    case syscmd::kSize:
    case syscmd::kMove:
    case syscmd::kMonitorPower:
      return FullScreenMode != 0;
    case syscmd::kMaximize:
      if (!FullScreenMode && screen_manager_ != nullptr) screen_manager_->SetFullScreen(true);
      return true;
    case syscmd::kClose:
      if (CSMGameApp* app = GetGameApp()) app->Quit();
      return true;
    case syscmd::kKeyMenu:
      // Alt and F10 open no menu; the desktop has no window menu to open.
      return true;
    default:
      return false;
  }
}

void CSMGameWnd::OnClose() {
  if (CSMGameApp* app = GetGameApp()) app->Quit();
}

bool CSMGameWnd::OnPaint() {
  if (screen_manager_ != nullptr && screen_manager_->IsRunning() && !screen_manager_->IsSuspended()) {
    if (FullScreenMode) {
      screen_manager_->RenderFrame(true);
    } else {
      screen_manager_->Present();
    }
  }
  return false;
}

bool CSMGameWnd::OnEraseBackground(intptr_t) {
  // While the screen manager runs unsuspended, the erase is declined. erase_once_ overrides that
  // for one message: it starts true, so the first erase answers true and clears it, the next
  // answers false, and SetEraseOnce arms it again.
  if (!erase_once_ && screen_manager_ != nullptr && screen_manager_->IsRunning() &&
      !screen_manager_->IsSuspended()) {
    return false;
  }
  // The renderer clears the window to black when it opens on it.
  erase_once_ = false;
  return true;
}

void CSMGameWnd::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
  // Messages can come before SetScreenManager has been called, so the forwarding handlers check
  // the pointer and drop the event.
  if (screen_manager_) screen_manager_->OnKeyDown(key, repeat, flags);
}
bool CSMGameWnd::ShouldDeferSysChar(uint32_t ch, uint32_t, uint32_t flags) {
  // 13 is the carriage return character, so this is Alt+Enter. Other system characters reach
  // OnSysChar at once.
  return ch == 13 && (flags & platform::kKeyFlagAltDown) != 0;
}
bool CSMGameWnd::OnSysChar(uint32_t ch, uint32_t, uint32_t flags) {
  if (ch == 13 && (flags & platform::kKeyFlagAltDown) != 0) {
    if (screen_manager_) screen_manager_->SetFullScreen(!FullScreenMode);
    return true;
  }
  return false;
}
void CSMGameWnd::OnChar(uint32_t ch, uint32_t repeat, uint32_t flags) {
  if (screen_manager_) screen_manager_->OnChar(ch, repeat, flags);
}
void CSMGameWnd::OnMouseMove(uint32_t keys, int x, int y) {
  if (screen_manager_) screen_manager_->OnMouseMove(keys, x, y);
}
void CSMGameWnd::OnLButtonDown(uint32_t keys, int x, int y) {
  if (screen_manager_) screen_manager_->OnLButtonDown(keys, x, y);
}
void CSMGameWnd::OnLButtonDblClk(uint32_t keys, int x, int y) {
  if (screen_manager_) screen_manager_->OnLButtonDblClk(keys, x, y);
}
void CSMGameWnd::OnLButtonUp(uint32_t keys, int x, int y) {
  if (screen_manager_) screen_manager_->OnLButtonUp(keys, x, y);
}
void CSMGameWnd::OnRButtonDown(uint32_t keys, int x, int y) {
  if (screen_manager_) screen_manager_->OnRButtonDown(keys, x, y);
}
void CSMGameWnd::OnRButtonDblClk(uint32_t keys, int x, int y) {
  if (screen_manager_) screen_manager_->OnRButtonDblClk(keys, x, y);
}
void CSMGameWnd::OnRButtonUp(uint32_t keys, int x, int y) {
  if (screen_manager_) screen_manager_->OnRButtonUp(keys, x, y);
}
void CSMGameWnd::OnFocus(bool gained, intptr_t) {
  // Focus changes are not queued, so this can reach the screen manager ahead of input that
  // happened earlier but still waits in the queue.
  if (screen_manager_) screen_manager_->SetActive(gained);
}
void CSMGameWnd::OnTimer() {
  if (screen_manager_) screen_manager_->RunFrame();
}
void CSMGameWnd::OnSize(uint32_t size_type, int, int) {
  if (screen_manager_) screen_manager_->OnSize(size_type);
}
void CSMGameWnd::OnGetMinMaxInfo(MinMaxInfo* info) {
  info->min_track_size = info->max_track_size = {WindowedWidth(), WindowedHeight()};
  info->max_size = {WindowedWidth(), WindowedHeight()};
  info->max_position = {0, 0};
}
void CSMGameWnd::OnDisplayChange(uint32_t bits, uint32_t width, uint32_t height) {
  if (screen_manager_) screen_manager_->OnDisplayChange(bits, width, height);
}
int CSMGameWnd::OnNcHitTest(int, int) {
  return FullScreenMode ? 1 : -2;
}
void CSMGameWnd::OnPowerSuspend(intptr_t) {
  if (screen_manager_) screen_manager_->SetRenderEnabled(false);
}
void CSMGameWnd::OnPowerResume(intptr_t) {
  if (screen_manager_) screen_manager_->SetRenderEnabled(true);
}
bool CSMGameWnd::OnUserMessage(uint32_t, uintptr_t, intptr_t) {
  return false;
}

// ---- The window procedure and the deferred queue ---------------------------

intptr_t WindowProc(const platform::WindowMessage& message) {
  CSMWnd* window = WindowObject(message);
  // While CrashFilterActive is set no handler is called from here and nothing more is queued;
  // records already waiting are not affected.
  if (window == nullptr || CrashFilterActive) return 0;
  const uintptr_t wp = message.wparam;
  const intptr_t lp = message.lparam;
  switch (message.message) {
    case msg::kDestroy:
      // The platform window was destroyed by something other than Destroy. This deletes the
      // wrapper object, so message.window must not be touched after it, and GetWindow already
      // gives null in OnDestroy.
      window->ForgetWindow();
      window->OnDestroy();
      return 0;
    case msg::kMove:
      // The halves are read as signed, since a window may lie left of or above the origin: 0xFFF6
      // is -10.
      window->OnMove(LowWordSigned(lp), HighWordSigned(lp));
      return 0;
    case msg::kSize:
      window->OnSize(static_cast<uint32_t>(wp), static_cast<int>(LowWord(static_cast<uintptr_t>(lp))),
                     static_cast<int>(HighWord(static_cast<uintptr_t>(lp))));
      return 0;
    case msg::kActivate:
      window->OnActivate(LowWord(wp), lp, HighWord(wp) != 0);
      return 0;
    case msg::kSetFocus:
    case msg::kKillFocus:
      window->OnFocus(message.message == msg::kSetFocus, static_cast<intptr_t>(wp));
      return 0;
    case msg::kPaint:
      window->OnPaint();
      return 0;
    case msg::kEraseBackground:
      return window->OnEraseBackground(static_cast<intptr_t>(wp)) ? 1 : 0;
    case msg::kActivateApp:
      // Done before the handler, so IsActive already gives the new state inside it. Losing
      // activation also marks the window as activated.
      window->MarkActivateApp(wp != 0);
      window->OnActivateApp(wp != 0, static_cast<uint32_t>(lp));
      return 0;
    case msg::kGetMinMaxInfo:
      if (lp != 0) window->OnGetMinMaxInfo(reinterpret_cast<MinMaxInfo*>(lp));
      return 0;
    case msg::kNcHitTest: {
      int answer = window->OnNcHitTest(LowWordSigned(lp), HighWordSigned(lp));
      return answer == -2 ? 0 : answer;
    }
    case msg::kSysChar: {
      uint32_t repeat = LowWord(static_cast<uintptr_t>(lp));
      uint32_t flags = HighWord(static_cast<uintptr_t>(lp));
      if (window->ShouldDeferSysChar(static_cast<uint32_t>(wp), repeat, flags)) {
        PostDeferredMessage(window, message.message, wp, lp, TakenKeys(), message.time);
        return 0;
      }
      window->OnSysChar(static_cast<uint32_t>(wp), repeat, flags);
      return 0;
    }
    case msg::kClose:
    case msg::kDisplayChange:
    case msg::kKeyDown:
    case msg::kChar:
    case msg::kMouseMove:
    case msg::kLButtonDown:
    case msg::kLButtonUp:
    case msg::kLButtonDblClk:
    case msg::kRButtonDown:
    case msg::kRButtonUp:
    case msg::kRButtonDblClk:
      // No handler has run when this returns. A message added to this group also needs a case in
      // DispatchDeferredMessage, or it would be dropped there.
      PostDeferredMessage(window, message.message, wp, lp, TakenKeys(), message.time);
      return 0;
    case msg::kCommand:
      window->OnCommand(LowWord(wp), HighWord(wp), lp);
      return 0;
    case msg::kSysCommand: {
      // The low four bits are not part of the command, so they are cleared before comparing:
      // 0xF063 becomes 0xF060. The queue receives the unmasked wparam, and so the mask is applied
      // again on dispatch.
      uint32_t command = static_cast<uint32_t>(wp) & 0xFFF0;
      int x = LowWordSigned(lp);
      int y = HighWordSigned(lp);
      if (window->ShouldDeferSysCommand(command, x, y)) {
        PostDeferredMessage(window, message.message, wp, lp, TakenKeys(), message.time);
        return 0;
      }
      window->OnSysCommand(command, x, y);
      return 0;
    }
    case msg::kTimer:
      window->OnTimer();
      return 0;
    case msg::kHScroll:
      window->OnHScroll(LowWord(wp), HighWord(wp), lp);
      return 0;
    case msg::kVScroll:
      window->OnVScroll(LowWord(wp), HighWord(wp), lp);
      return 0;
    case msg::kEnterMenuLoop:
      window->OnEnterMenuLoop(wp != 0);
      return 0;
    case msg::kExitMenuLoop:
      window->OnExitMenuLoop(wp != 0);
      return 0;
    case msg::kPowerBroadcast:
      if (wp == platform::kPowerSuspend) {
        window->OnPowerSuspend(lp);
        return 1;
      }
      if (wp == platform::kPowerResume) {
        window->OnPowerResume(lp);
        return 1;
      }
      return 0;
    case msg::kEnterSizeMove:
      window->OnEnterSizeMove();
      return 0;
    case msg::kExitSizeMove:
      window->OnExitSizeMove();
      return 0;
    default:
      // Both ranges include their ends: kUser + 32 reaches OnUserMessage, while kUser + 33 is
      // answered with 0.
      if ((message.message >= msg::kUser && message.message <= msg::kUser + 32) ||
          (message.message >= 0xC000 && message.message <= 0xFFFF)) {
        return window->OnUserMessage(message.message, wp, lp) ? 1 : 0;
      }
      return 0;
  }
}

void PostDeferredMessage(CSMWnd* window, uint32_t message, uintptr_t wparam, intptr_t lparam,
                         const platform::KeyState& keys, uint32_t time) {
  std::deque<DeferredMessage>& queue = DeferredQueue();
  // A pointer move with no button held after another not yet handled: only
  // where the pointer is now counts (drags keep every step).
  constexpr uintptr_t kButtons = platform::kMouseLeft | platform::kMouseRight | platform::kMouseMiddle;
  // Only the newest record is a candidate, so a click between two moves keeps both and the order
  // stays true.
  if (message == platform::msg::kMouseMove && (wparam & kButtons) == 0 && !queue.empty()) {
    DeferredMessage& last = queue.back();
    // wparam and the key snapshot must match as well, otherwise the merged move would be handled
    // with the wrong keys.
    if (last.window == window && last.message == message && last.wparam == wparam && last.keys.known == keys.known &&
        last.keys.down == keys.down) {
      // The waiting record takes the newer position and time: moves to (10, 10) at 100 and (20,
      // 12) at 108 become one move to (20, 12) at 108.
      last.lparam = lparam;
      last.time = time;
      return;
    }
  }
  queue.push_back({window, message, wparam, lparam, keys, time});
}

uint32_t InputMessageTime() {
  if (handled_message_time != 0) return handled_message_time;
  platform::Clock* clock = platform::Find<platform::Clock>();
  return clock != nullptr ? clock->NowMs() : platform::MonotonicMs();
}

// Unpacks one record and calls its handler on the given object. record.window is not used, so it
// may be null when an earlier handler has closed the window.
void DispatchDeferredMessage(const platform::WindowMessage& record, CSMWnd* window) {
  const MessageTimeScope handled(record.time);
  const uintptr_t wp = record.wparam;
  const uintptr_t lp = static_cast<uintptr_t>(record.lparam);
  switch (record.message) {
    case msg::kClose:
      window->OnClose();
      break;
    case msg::kDisplayChange:
      // wparam is the colour depth and lparam holds the size: 0x04380780 gives a width of 1920
      // from the low word and a height of 1080 from the high one.
      window->OnDisplayChange(static_cast<uint32_t>(wp), LowWord(lp), HighWord(lp));
      break;
    case msg::kKeyDown:
      window->OnKeyDown(static_cast<uint32_t>(wp), LowWord(lp), HighWord(lp));
      break;
    case msg::kChar:
      window->OnChar(static_cast<uint32_t>(wp), LowWord(lp), HighWord(lp));
      break;
    case msg::kSysChar:
      window->OnSysChar(static_cast<uint32_t>(wp), LowWord(lp), HighWord(lp));
      break;
    case msg::kSysCommand:
      window->OnSysCommand(static_cast<uint32_t>(wp) & 0xFFF0, LowWordSigned(record.lparam),
                           HighWordSigned(record.lparam));
      break;
    case msg::kMouseMove:
      window->OnMouseMove(static_cast<uint32_t>(wp), LowWordSigned(record.lparam),
                          HighWordSigned(record.lparam));
      break;
    case msg::kLButtonDown:
      window->OnLButtonDown(static_cast<uint32_t>(wp), LowWordSigned(record.lparam),
                            HighWordSigned(record.lparam));
      break;
    case msg::kLButtonUp:
      window->OnLButtonUp(static_cast<uint32_t>(wp), LowWordSigned(record.lparam),
                          HighWordSigned(record.lparam));
      break;
    case msg::kLButtonDblClk:
      window->OnLButtonDblClk(static_cast<uint32_t>(wp), LowWordSigned(record.lparam),
                              HighWordSigned(record.lparam));
      break;
    case msg::kRButtonDown:
      window->OnRButtonDown(static_cast<uint32_t>(wp), LowWordSigned(record.lparam),
                            HighWordSigned(record.lparam));
      break;
    case msg::kRButtonUp:
      window->OnRButtonUp(static_cast<uint32_t>(wp), LowWordSigned(record.lparam),
                          HighWordSigned(record.lparam));
      break;
    case msg::kRButtonDblClk:
      window->OnRButtonDblClk(static_cast<uint32_t>(wp), LowWordSigned(record.lparam),
                              HighWordSigned(record.lparam));
      break;
    default:
      break;
  }
}

void ProcessDeferredMessages() {
  std::deque<DeferredMessage>& queue = DeferredQueue();
  // A handler asking for a key learns how it was when its message happened
  // (a quick Shift+End is over before the queue is handed on).
  platform::WindowSystem* windows = platform::Find<platform::WindowSystem>();
  while (!queue.empty()) {
    // Copied and removed before the handler runs, since the handler may post, clear or process the
    // queue itself and the record must outlive that.
    DeferredMessage record = queue.front();
    queue.pop_front();
    if (record.window == nullptr) continue;
    if (windows != nullptr) windows->HandleKeys(&record.keys);
    DispatchDeferredMessage({record.window->GetWindow(), record.message, record.wparam, record.lparam, record.time},
                            record.window);
  }
  // Ends the answers from stored keys; without it IsKeyDown would go on speaking for the last
  // handled message.
  if (windows != nullptr) windows->HandleKeys(nullptr);
}

void ClearDeferredMessages() {
  DeferredQueue().clear();
}

size_t DeferredMessageCount() {
  return DeferredQueue().size();
}

// Blanks the pointer and leaves the record in place: with records for A, B and A, forgetting A
// leaves three, of which only B's is dispatched.
void ForgetDeferredMessages(CSMWnd* window) {
  for (DeferredMessage& record : DeferredQueue()) {
    if (record.window == window) record.window = nullptr;
  }
}
