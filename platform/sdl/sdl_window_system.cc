#include "platform/sdl/sdl_window_system.h"

#include <SDL.h>

#include <algorithm>

#include "platform/clock.h"
#include "platform/embedded_resource.h"
#include "platform/linux/close_signals.h"
#include "platform/program_resources.h"
#include "platform/sdl/x11_connection.h"
#include "platform/sdl/x11_full_screen.h"
#include "platform/service.h"
#include "platform/text_encoding.h"

namespace platform {
namespace {

// The virtual-key code of an SDL key; 0 for keys the game never sees.
int VirtualKey(SDL_Keycode key) {
  if (key >= 'a' && key <= 'z') return static_cast<int>(key - 'a' + 'A');
  if (key >= '0' && key <= '9') return static_cast<int>(key);
  switch (key) {
    case SDLK_BACKSPACE:
      return vk::kBack;
    case SDLK_TAB:
      return vk::kTab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return vk::kReturn;
    case SDLK_ESCAPE:
      return vk::kEscape;
    case SDLK_SPACE:
      return vk::kSpace;
    case SDLK_PAGEUP:
      return vk::kPrior;
    case SDLK_PAGEDOWN:
      return vk::kNext;
    case SDLK_END:
      return vk::kEnd;
    case SDLK_HOME:
      return vk::kHome;
    case SDLK_LEFT:
      return vk::kLeft;
    case SDLK_UP:
      return vk::kUp;
    case SDLK_RIGHT:
      return vk::kRight;
    case SDLK_DOWN:
      return vk::kDown;
    case SDLK_INSERT:
      return vk::kInsert;
    case SDLK_DELETE:
      return vk::kDelete;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return vk::kShift;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return vk::kControl;
    case SDLK_LALT:
    case SDLK_RALT:
      return vk::kMenu;
    case SDLK_PAUSE:
      return vk::kPause;
    case SDLK_CAPSLOCK:
      return vk::kCapital;
    case SDLK_NUMLOCKCLEAR:
      return vk::kNumLock;
    case SDLK_SCROLLLOCK:
      return vk::kScroll;
    case SDLK_KP_MULTIPLY:
      return vk::kMultiply;
    case SDLK_KP_PLUS:
      return vk::kAdd;
    case SDLK_KP_MINUS:
      return vk::kSubtract;
    case SDLK_KP_PERIOD:
      return vk::kDecimal;
    case SDLK_KP_DIVIDE:
      return vk::kDivide;
    case SDLK_SEMICOLON:
      return vk::kOem1;
    case SDLK_EQUALS:
      return vk::kOemPlus;
    case SDLK_COMMA:
      return vk::kOemComma;
    case SDLK_MINUS:
      return vk::kOemMinus;
    case SDLK_PERIOD:
      return vk::kOemPeriod;
    case SDLK_SLASH:
      return vk::kOem2;
    case SDLK_BACKQUOTE:
      return vk::kOem3;
    case SDLK_LEFTBRACKET:
      return vk::kOem4;
    case SDLK_BACKSLASH:
      return vk::kOem5;
    case SDLK_RIGHTBRACKET:
      return vk::kOem6;
    case SDLK_QUOTE:
      return vk::kOem7;
    default:
      break;
  }
  if (key >= SDLK_F1 && key <= SDLK_F12) return vk::kF1 + static_cast<int>(key - SDLK_F1);
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return vk::kNumpad0 + 1 + static_cast<int>(key - SDLK_KP_1);
  if (key == SDLK_KP_0) return vk::kNumpad0;
  return 0;
}

class SdlWindow : public Window {
 public:
  explicit SdlWindow(SdlWindowSystem* system) : system_(system) {}
  ~SdlWindow() override { Destroy(); }

  bool Create(const WindowParams& params) override {
    Destroy();
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
    // On X11 a full-screen window is an ordinary one at the display's
    // place, marked full screen before it is mapped (x11_full_screen.h);
    // elsewhere, or when the mark cannot be set, SDL's own full screen.
    const bool mark_full_screen = params.full_screen && OnX11();
    if (params.full_screen && !mark_full_screen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int x = params.full_screen ? 0 : params.x, y = params.full_screen ? 0 : params.y;
    SDL_Rect bounds{};
    if (mark_full_screen && SDL_GetDisplayBounds(0, &bounds) == 0) {
      x = bounds.x;
      y = bounds.y;
    }
    std::string title = Cp1252ToUtf8(params.title);
    window_ = SDL_CreateWindow(title.c_str(), x, y, params.width, params.height, flags);
    if (window_ == nullptr) return false;
    if (mark_full_screen && !MarkX11FullScreen(window_)) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    // The window keeps its size; maximising means full screen to the game.
    SDL_SetWindowResizable(window_, SDL_FALSE);
    SetIcon();
    system_->Register(SDL_GetWindowID(window_), this);
    return true;
  }

  void Destroy() override {
    if (window_ == nullptr) return;
    system_->StopTimersOf(this);
    system_->Unregister(SDL_GetWindowID(window_));
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }

  bool IsCreated() const override { return window_ != nullptr; }
  void Show() override {
    if (!window_) return;
    const bool mapping = (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) == 0;
    SDL_ShowWindow(window_);
    if (mapping) AskX11FullScreen(window_);
  }
  void Raise() override {
    if (!window_) return;
    // SDL's restore would rewrite the X11 state of a window it thinks
    // ordinary, dropping full screen from it while it is minimised.
    if (IsMinimized() && IsMarkedX11FullScreen(window_) && MapX11Window(window_)) return;
    SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
  }
  void Minimize() override {
    if (window_) SDL_MinimizeWindow(window_);
  }
  bool IsMinimized() const override {
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
  }
  void SetTitle(const std::string& title) override {
    if (window_) SDL_SetWindowTitle(window_, Cp1252ToUtf8(title).c_str());
  }
  RECT ClientRect() const override {
    if (!window_) return {};
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    return {x, y, x + w, y + h};
  }
  uint32_t Id() const override { return window_ ? SDL_GetWindowID(window_) : 0; }

 private:
  // Icon 50 of the program's resources, a BMP with alpha.
  void SetIcon() {
    ProgramResources* resources = Find<ProgramResources>();
    if (resources == nullptr) return;
    std::span<const uint8_t> icon = resources->Find("ICON", 50);
    if (icon.empty()) return;
    SDL_RWops* stream = SDL_RWFromConstMem(icon.data(), static_cast<int>(icon.size()));
    if (SDL_Surface* surface = SDL_LoadBMP_RW(stream, 1)) {
      SDL_SetWindowIcon(window_, surface);
      SDL_FreeSurface(surface);
    }
  }

  SdlWindowSystem* system_;
  SDL_Window* window_ = nullptr;
};

// A window that never shows; it exists so that services wanting an owner
// window get one.
class HiddenWindow : public Window {
 public:
  bool Create(const WindowParams&) override { return created_ = true; }
  void Destroy() override { created_ = false; }
  bool IsCreated() const override { return created_; }
  void Show() override {}
  void Raise() override {}
  void Minimize() override {}
  bool IsMinimized() const override { return false; }
  void SetTitle(const std::string&) override {}
  RECT ClientRect() const override { return {}; }
  uint32_t Id() const override { return 0; }

 private:
  bool created_ = false;
};

// An event's time by the platform clock: SDL stamps it by its own ticks,
// so its age is taken off the clock's now.
uint32_t ClockTimeOf(uint32_t sdl_ticks) {
  Clock* clock = Find<Clock>();
  const uint32_t now = clock != nullptr ? clock->NowMs() : MonotonicMs();
  return now - (SDL_GetTicks() - sdl_ticks);
}

}  // namespace

struct SdlWindowSystem::Timer {
  SdlWindowSystem* system;
  Window* window;
  uint32_t id;
  SDL_TimerID sdl_timer;
};

SdlWindowSystem::SdlWindowSystem() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "0");  // SIGINT and SIGTERM arrive as a quit event
  // The video before the timer, whose thread would make stdio lock on every
  // character of the input method's tables that the video's start reads.
  started_ = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  if (started_ && SDL_InitSubSystem(SDL_INIT_TIMER) != 0) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    started_ = false;
  }
  if (!started_) {
    start_error_ = SDL_GetError();
    return;
  }
  // Without a display SDL falls back to drivers that draw where nobody
  // sees; only a test asks for those by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
  bool unseen = driver != nullptr && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
  if (unseen && (chosen == nullptr || chosen[0] == '\0')) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    started_ = false;
    start_error_ =
        "the game needs a display, and none could be opened (DISPLAY and WAYLAND_DISPLAY name the X or Wayland "
        "display to use)";
    return;
  }
  timer_event_ = SDL_RegisterEvents(1);
  SDL_StopTextInput();  // SDL starts it with the video; a text field asks for it
}

SdlWindowSystem::~SdlWindowSystem() {
  for (Timer* timer : timers_) {
    SDL_RemoveTimer(timer->sdl_timer);
    delete timer;
  }
  timers_.clear();
  if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

void SdlWindowSystem::SetDisplayLostHandler(void (*save)()) {
  if (!started_) return;
  if (OnX11()) WatchX11ConnectionLoss(save);
}

std::unique_ptr<Window> SdlWindowSystem::NewWindow() {
  return std::make_unique<SdlWindow>(this);
}
std::unique_ptr<Window> SdlWindowSystem::NewHiddenWindow() {
  return std::make_unique<HiddenWindow>();
}

void SdlWindowSystem::Unregister(uint32_t sdl_id) {
  auto found = windows_.find(sdl_id);
  if (found == windows_.end()) return;
  // Nothing queued may point at a window that is gone.
  Window* window = found->second;
  std::erase_if(pending_, [&](const Queued& q) { return q.message.window == window; });
  windows_.erase(found);
}

Window* SdlWindowSystem::MainWindow() const {
  return windows_.empty() ? nullptr : windows_.begin()->second;
}

void SdlWindowSystem::TranslateSdlEvent(const void* raw) {
  const SDL_Event& event = *static_cast<const SDL_Event*>(raw);
  RawInput input;
  // Every event takes the keys of its own moment (a quick Alt+Enter,
  // Shift+End or Shift+click is over before the queue is read): a key event
  // carries the modifiers and changes the keys held, the events after it
  // share them, and focus changes, when SDL resets its keyboard, read them
  // afresh.
  const bool focus_change = event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                                                              event.window.event == SDL_WINDOWEVENT_FOCUS_LOST);
  if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
    event_modifiers_ = event.key.keysym.mod;
    std::erase(held_keys_, event.key.keysym.sym);
    if (event.type == SDL_KEYDOWN) held_keys_.push_back(event.key.keysym.sym);
  } else if (event_modifiers_ == kNoModifiers || focus_change) {
    event_modifiers_ = SDL_GetModState();
    ReadHeldKeysNow();
  }
  const int mods = event_modifiers_;
  const KeyState keys = EventKeys();
  input.shift = (mods & KMOD_SHIFT) != 0;
  input.control = (mods & KMOD_CTRL) != 0;
  input.alt = (mods & KMOD_ALT) != 0;
  input.time_ms = ClockTimeOf(event.common.timestamp);
  bool heard = false;
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      heard = ReadInputEvent(event, &input);
      break;
    case SDL_WINDOWEVENT:
      heard = ReadWindowEvent(event, &input);
      break;
    default:
      heard = ReadSystemEvent(event, &input);
      break;
  }
  if (!heard) return;
  if (input.window == nullptr && input.kind != RawInput::Kind::kQuitSignal) return;
  std::vector<WindowMessage> out;
  translator_.Translate(input, &out);
  // Without text input the space bar still types its blank, which screens
  // without a text field take as a key.
  if (event.type == SDL_KEYDOWN && !text_input_ && input.virtual_key == vk::kSpace && !input.alt) {
    input.kind = RawInput::Kind::kText;
    // One character put in place: assigning the literal trips GCC 12's
    // false overlap warning (-Wrestrict) once the string code is inlined.
    input.text.assign(1, ' ');
    translator_.Translate(input, &out);
  }
  // A move right after a move of the same window and buttons replaces it,
  // as the desktop merges them: the game gets one move to the latest
  // point instead of a frame for every step of the way.
  if (out.size() == 1 && out[0].message == msg::kMouseMove && !pending_.empty()) {
    Queued& last = pending_.back();
    if (last.message.message == msg::kMouseMove && last.message.window == out[0].window &&
        last.message.wparam == out[0].wparam) {
      last = {out[0], keys};
      return;
    }
  }
  for (const WindowMessage& message : out) pending_.push_back({message, keys});
}

KeyState SdlWindowSystem::EventKeys() const {
  KeyState keys;
  keys.known = true;
  for (int32_t key : held_keys_) keys.Set(VirtualKey(key), true);
  // Either Shift key (or Ctrl, or Alt) counts; SDL's modifiers say it.
  keys.Set(vk::kShift, (event_modifiers_ & KMOD_SHIFT) != 0);
  keys.Set(vk::kControl, (event_modifiers_ & KMOD_CTRL) != 0);
  keys.Set(vk::kMenu, (event_modifiers_ & KMOD_ALT) != 0);
  return keys;
}

void SdlWindowSystem::ReadHeldKeysNow() {
  held_keys_.clear();
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  for (int scancode = 0; scancode < count; ++scancode) {
    if (state[scancode]) held_keys_.push_back(SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode)));
  }
}

Window* SdlWindowSystem::WindowOf(uint32_t sdl_id) const {
  auto found = windows_.find(sdl_id);
  return found == windows_.end() ? nullptr : found->second;
}

bool SdlWindowSystem::ReadInputEvent(const SDL_Event& event, RawInput* input) const {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      input->kind = event.type == SDL_KEYDOWN ? RawInput::Kind::kKeyDown : RawInput::Kind::kKeyUp;
      input->window = WindowOf(event.key.windowID);
      input->virtual_key = VirtualKey(event.key.keysym.sym);
      input->repeat = event.key.repeat != 0;
      // A key without a virtual-key code is not heard.
      return input->virtual_key != 0;
    case SDL_TEXTINPUT:
      input->kind = RawInput::Kind::kText;
      input->window = WindowOf(event.text.windowID);
      input->text = event.text.text;
      return true;
    case SDL_MOUSEMOTION:
      input->kind = RawInput::Kind::kMouseMove;
      input->window = WindowOf(event.motion.windowID);
      input->x = event.motion.x;
      input->y = event.motion.y;
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      input->kind = event.type == SDL_MOUSEBUTTONDOWN ? RawInput::Kind::kButtonDown : RawInput::Kind::kButtonUp;
      input->window = WindowOf(event.button.windowID);
      input->button = event.button.button == SDL_BUTTON_LEFT     ? 1
                      : event.button.button == SDL_BUTTON_RIGHT  ? 3
                      : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                 : 0;
      input->x = event.button.x;
      input->y = event.button.y;
      return true;
    default:
      return false;
  }
}

bool SdlWindowSystem::ReadWindowEvent(const SDL_Event& event, RawInput* input) const {
  input->window = WindowOf(event.window.windowID);
  input->x = event.window.data1;
  input->y = event.window.data2;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      input->kind = RawInput::Kind::kFocusGained;
      return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      input->kind = RawInput::Kind::kFocusLost;
      return true;
    case SDL_WINDOWEVENT_MINIMIZED:
      input->kind = RawInput::Kind::kMinimized;
      return true;
    case SDL_WINDOWEVENT_RESTORED:
      input->kind = RawInput::Kind::kRestored;
      if (input->window) {
        RECT client = input->window->ClientRect();
        input->x = client.Width();
        input->y = client.Height();
      }
      return true;
    case SDL_WINDOWEVENT_MAXIMIZED:
      // The game window has one size: a maximised window is put back.
      input->kind = RawInput::Kind::kMaximized;
      if (SDL_Window* sdl = SDL_GetWindowFromID(event.window.windowID)) SDL_RestoreWindow(sdl);
      return true;
    case SDL_WINDOWEVENT_MOVED:
      input->kind = RawInput::Kind::kMoved;
      return true;
    case SDL_WINDOWEVENT_EXPOSED:
      input->kind = RawInput::Kind::kExposed;
      return true;
    case SDL_WINDOWEVENT_CLOSE:
      input->kind = RawInput::Kind::kCloseButton;
      return true;
    default:
      return false;
  }
}

bool SdlWindowSystem::ReadSystemEvent(const SDL_Event& event, RawInput* input) const {
  if (event.type == SDL_QUIT) {
    input->kind = RawInput::Kind::kQuitSignal;
    input->window = MainWindow();
    return true;
  }
  if (event.type == SDL_DISPLAYEVENT) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
    input->kind = RawInput::Kind::kDisplayChanged;
    input->window = MainWindow();
    input->x = mode.w;
    input->y = mode.h;
    input->bits_per_pixel = static_cast<int>(SDL_BITSPERPIXEL(mode.format));
    return true;
  }
  if (event.type == timer_event_ && timer_event_ != 0) {
    input->kind = RawInput::Kind::kTimer;
    input->window = static_cast<Window*>(event.user.data1);
    input->timer_id = static_cast<uint32_t>(event.user.code);
    // A timer of a window that has gone since is dropped.
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](Timer* t) { return t->window == input->window && t->id == input->timer_id; });
  }
  return false;
}

void SdlWindowSystem::Pump(bool wait, uint32_t timeout_ms) {
  if (!started_) return;
  SDL_Event event;
  // A hang-up and the other close-request signals are a quit like SIGTERM.
  if (TakeCloseSignal()) {
    event.type = SDL_QUIT;
    TranslateSdlEvent(&event);
  }
  // The window system is read once: by the wait (which reads it as it
  // starts and as it wakes) or by one pump; the events SDL holds then are
  // taken without reading it again for each of them.
  if (wait && pending_.empty()) {
    if (SDL_WaitEventTimeout(&event, static_cast<int>(timeout_ms)) == 1) TranslateSdlEvent(&event);
  } else {
    SDL_PumpEvents();
  }
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) TranslateSdlEvent(&event);
}

bool SdlWindowSystem::Poll(WindowMessage* message) {
  if (pending_.empty()) Pump(false, 0);
  if (pending_.empty()) return false;
  *message = pending_.front().message;
  message_keys_.Taken(pending_.front().keys);
  pending_.pop_front();
  return true;
}

bool SdlWindowSystem::Wait(WindowMessage* message, uint32_t timeout_ms) {
  if (pending_.empty()) Pump(true, timeout_ms);
  return Poll(message);
}

bool SdlWindowSystem::WaitForMessage(uint32_t timeout_ms) {
  if (pending_.empty()) Pump(true, timeout_ms);
  return !pending_.empty();
}

void SdlWindowSystem::PostQuit(int exit_code) {
  pending_.push_back({{nullptr, msg::kQuit, static_cast<uintptr_t>(exit_code), 0}, {}});
}

bool SdlWindowSystem::IsKeyDown(int virtual_key) {
  if (!started_) return false;
  if (const KeyState* keys = message_keys_.Current()) return keys->IsDown(virtual_key);
  const int mods = SDL_GetModState();
  if (virtual_key == vk::kShift) return (mods & KMOD_SHIFT) != 0;
  if (virtual_key == vk::kControl) return (mods & KMOD_CTRL) != 0;
  if (virtual_key == vk::kMenu) return (mods & KMOD_ALT) != 0;
  int count = 0;
  const Uint8* keys = SDL_GetKeyboardState(&count);
  for (int scancode = 0; scancode < count; ++scancode) {
    if (keys[scancode] &&
        VirtualKey(SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode))) == virtual_key) {
      return true;
    }
  }
  return false;
}

void SdlWindowSystem::SetTextInput(bool on) {
  if (!started_ || on == text_input_) return;
  text_input_ = on;
  if (on) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

void SdlWindowSystem::StartTimer(Window* window, uint32_t id, uint32_t period_ms) {
  StopTimer(window, id);
  if (!started_ || period_ms == 0) return;
  auto* timer = new Timer{this, window, id, 0};
  // Runs on SDL's timer thread: it only queues an event for the main thread.
  timer->sdl_timer = SDL_AddTimer(
      period_ms,
      [](Uint32 interval, void* param) -> Uint32 {
        auto* t = static_cast<Timer*>(param);
        SDL_Event event{};
        event.type = t->system->timer_event_;
        event.user.code = static_cast<Sint32>(t->id);
        event.user.data1 = t->window;
        SDL_PushEvent(&event);
        return interval;
      },
      timer);
  timers_.push_back(timer);
}

void SdlWindowSystem::StopTimer(Window* window, uint32_t id) {
  for (auto it = timers_.begin(); it != timers_.end();) {
    if ((*it)->window == window && (*it)->id == id) {
      SDL_RemoveTimer((*it)->sdl_timer);
      delete *it;
      it = timers_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlWindowSystem::StopTimersOf(Window* window) {
  for (auto it = timers_.begin(); it != timers_.end();) {
    if ((*it)->window == window) {
      SDL_RemoveTimer((*it)->sdl_timer);
      delete *it;
      it = timers_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform
