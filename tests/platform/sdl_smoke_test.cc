// The real SDL layer with the dummy video driver: a window is made, its
// close box and a quit signal come through as the engine's messages; text
// input is on only while asked for.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <vector>

#include "platform/clock.h"
#include "platform/linux/close_signals.h"
#include "platform/sdl/sdl_window_system.h"
#include "platform/window_messages.h"
#include "support/sdl_dummy_drivers.h"

namespace {

TEST(SdlWindowSystem, DummyDriverWindowAndEvents) {
  SdlDummyDrivers drivers;
  platform::SdlWindowSystem system;
  ASSERT_TRUE(system.started()) << SDL_GetError();
  std::unique_ptr<platform::Window> window = system.NewWindow();
  platform::WindowParams params;
  params.title = "Zandric \xE9";
  ASSERT_TRUE(window->Create(params)) << SDL_GetError();
  EXPECT_TRUE(window->IsCreated());
  EXPECT_EQ(window->ClientRect().Width(), 1024);
  EXPECT_EQ(window->ClientRect().Height(), 768);
  EXPECT_STREQ(SDL_GetWindowTitle(SDL_GetWindowFromID(window->Id())), "Zandric \xC3\xA9");

  platform::WindowMessage message;
  while (system.Poll(&message)) {
  }
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  close.window.windowID = window->Id();
  SDL_PushEvent(&close);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  ASSERT_TRUE(system.Poll(&message));
  EXPECT_EQ(message.window, window.get());
  EXPECT_EQ(message.message, platform::msg::kSysCommand);
  EXPECT_EQ(message.wparam, platform::syscmd::kClose);
  ASSERT_TRUE(system.Poll(&message));
  EXPECT_EQ(message.message, platform::msg::kClose);
  system.PostQuit(3);
  ASSERT_TRUE(system.Poll(&message));
  EXPECT_EQ(message.message, platform::msg::kQuit);
  EXPECT_EQ(message.wparam, 3u);
  window->Destroy();
}

// The characters that reach the engine for a key press, and for typed text.
std::vector<uintptr_t> CharactersOf(platform::SdlWindowSystem& system, platform::Window& window, SDL_Keycode key,
                                    const char* text) {
  SDL_Event press{};
  press.type = SDL_KEYDOWN;
  press.key.windowID = window.Id();
  press.key.keysym.sym = key;
  SDL_PushEvent(&press);
  if (text != nullptr) {
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    typed.text.windowID = window.Id();
    SDL_strlcpy(typed.text.text, text, sizeof(typed.text.text));
    SDL_PushEvent(&typed);
  }
  std::vector<uintptr_t> characters;
  platform::WindowMessage message;
  while (system.Poll(&message)) {
    if (message.message == platform::msg::kChar) characters.push_back(message.wparam);
  }
  return characters;
}

TEST(SdlWindowSystem, TextInputOnlyWhileAskedForAndTheSpaceBarWithout) {
  SdlDummyDrivers drivers;
  platform::SdlWindowSystem system;
  ASSERT_TRUE(system.started()) << SDL_GetError();
  std::unique_ptr<platform::Window> window = system.NewWindow();
  ASSERT_TRUE(window->Create({})) << SDL_GetError();
  EXPECT_FALSE(SDL_IsTextInputActive());
  EXPECT_EQ(CharactersOf(system, *window, SDLK_SPACE, nullptr), (std::vector<uintptr_t>{32}));
  system.SetTextInput(true);
  EXPECT_TRUE(SDL_IsTextInputActive());
  EXPECT_EQ(CharactersOf(system, *window, SDLK_SPACE, " "), (std::vector<uintptr_t>{32}));  // once, as typed
  EXPECT_EQ(CharactersOf(system, *window, SDLK_e, "\xC3\xA9"), (std::vector<uintptr_t>{0xE9}));
  system.SetTextInput(false);
  EXPECT_FALSE(SDL_IsTextInputActive());
  window->Destroy();
}

// A window with the messages of its making taken off the queue; null when
// it cannot be made.
std::unique_ptr<platform::Window> OpenQuietWindow(platform::SdlWindowSystem& system) {
  std::unique_ptr<platform::Window> window = system.NewWindow();
  if (!window->Create(platform::WindowParams{})) return nullptr;
  platform::WindowMessage message;
  while (system.Poll(&message)) {
  }
  return window;
}

// A burst of mouse moves reaches the game as one move to the last point, as
// the desktop merges them; a click in between keeps the moves around it.
TEST(SdlWindowSystem, ConsecutiveMouseMovesAreMerged) {
  SdlDummyDrivers drivers;
  platform::SdlWindowSystem system;
  ASSERT_TRUE(system.started()) << SDL_GetError();
  std::unique_ptr<platform::Window> window = OpenQuietWindow(system);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  platform::WindowMessage message;
  auto move = [&](int x, int y) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = window->Id();
    motion.motion.x = x;
    motion.motion.y = y;
    SDL_PushEvent(&motion);
  };
  for (int i = 0; i < 200; ++i) move(i, 2 * i);
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.windowID = window->Id();
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 300;
  down.button.y = 301;
  SDL_PushEvent(&down);
  move(310, 320);
  move(311, 321);

  std::vector<platform::WindowMessage> got;
  while (system.Poll(&message)) got.push_back(message);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].message, platform::msg::kMouseMove);
  EXPECT_EQ(got[0].lparam, platform::PackPoint(199, 398));
  EXPECT_EQ(got[1].message, platform::msg::kLButtonDown);
  EXPECT_EQ(got[2].message, platform::msg::kMouseMove);
  EXPECT_EQ(got[2].lparam, platform::PackPoint(311, 321));
  window->Destroy();
}

// A press the game reads late says when it happened, by the platform
// clock: SDL's stamp on the event is turned into the clock's time.
TEST(SdlWindowSystem, APressReadLateKeepsItsOwnTime) {
  SdlDummyDrivers drivers;
  platform::SdlWindowSystem system;
  ASSERT_TRUE(system.started()) << SDL_GetError();
  std::unique_ptr<platform::Window> window = OpenQuietWindow(system);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.windowID = window->Id();
  down.button.button = SDL_BUTTON_LEFT;
  const uint32_t pushed = platform::MonotonicMs();
  SDL_PushEvent(&down);
  SDL_Delay(120);
  platform::WindowMessage message;
  ASSERT_TRUE(system.Poll(&message));
  const uint32_t read = platform::MonotonicMs();
  EXPECT_EQ(message.message, platform::msg::kLButtonDown);
  EXPECT_LE(static_cast<int32_t>(message.time - pushed), 20) << "stamped when it was pushed";
  EXPECT_GE(read - message.time, 100u) << "not when it was read";
  window->Destroy();
}

// A quick Ctrl+C is over before the game reads its queue: while the game
// handles the C, Ctrl reads as held, as it was when C went down; after the
// Ctrl key's release it reads as up. A posted message changes nothing.
TEST(SdlWindowSystem, ModifiersReadAsTheyWereWhenTheMessageHappened) {
  SdlDummyDrivers drivers;
  platform::SdlWindowSystem system;
  ASSERT_TRUE(system.started()) << SDL_GetError();
  std::unique_ptr<platform::Window> window = OpenQuietWindow(system);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  platform::WindowMessage message;
  auto key = [&](Uint32 type, SDL_Keycode sym, Uint16 mod) {
    SDL_Event event{};
    event.type = type;
    event.key.windowID = window->Id();
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
  };
  key(SDL_KEYDOWN, SDLK_LCTRL, KMOD_LCTRL);
  key(SDL_KEYDOWN, SDLK_c, KMOD_LCTRL);
  key(SDL_KEYUP, SDLK_c, KMOD_LCTRL);
  key(SDL_KEYUP, SDLK_LCTRL, KMOD_NONE);
  key(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT);

  std::vector<std::pair<uint32_t, bool>> control_at;  // message, Ctrl held
  std::vector<bool> shift_at;
  while (system.Poll(&message)) {
    if (message.message != platform::msg::kKeyDown && message.message != platform::msg::kKeyUp) continue;
    control_at.emplace_back(message.message, system.IsKeyDown(platform::vk::kControl));
    shift_at.push_back(system.IsKeyDown(platform::vk::kShift));
    system.Post({window.get(), platform::msg::kUser, 0, 0});
  }
  ASSERT_EQ(control_at.size(), 5u);
  EXPECT_TRUE(control_at[0].second);   // Ctrl down
  EXPECT_TRUE(control_at[1].second);   // C down
  EXPECT_TRUE(control_at[2].second);   // C up
  EXPECT_FALSE(control_at[3].second);  // Ctrl up
  EXPECT_FALSE(control_at[4].second);  // A down with Shift
  EXPECT_EQ(shift_at, (std::vector<bool>{false, false, false, false, true}));
  EXPECT_TRUE(system.IsKeyDown(platform::vk::kShift));  // the posted messages after it kept it
  window->Destroy();
}

// Every key reads as it was when the event of the message being handled
// happened, also when the engine hands on a message it queued while later
// ones were taken: a quick Ctrl+Shift+End whose keys are all up again.
TEST(SdlWindowSystem, EveryKeyFollowsTheMessageBeingHandled) {
  SdlDummyDrivers drivers;
  platform::SdlWindowSystem system;
  ASSERT_TRUE(system.started()) << SDL_GetError();
  std::unique_ptr<platform::Window> window = OpenQuietWindow(system);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  auto key = [&](Uint32 type, SDL_Keycode sym, Uint16 mod) {
    SDL_Event event{};
    event.type = type;
    event.key.windowID = window->Id();
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
  };
  key(SDL_KEYDOWN, SDLK_LCTRL, KMOD_LCTRL);
  key(SDL_KEYDOWN, SDLK_LSHIFT, KMOD_LCTRL | KMOD_LSHIFT);
  key(SDL_KEYDOWN, SDLK_END, KMOD_LCTRL | KMOD_LSHIFT);
  key(SDL_KEYUP, SDLK_END, KMOD_LCTRL | KMOD_LSHIFT);
  key(SDL_KEYUP, SDLK_LSHIFT, KMOD_LCTRL);
  key(SDL_KEYUP, SDLK_LCTRL, KMOD_NONE);
  key(SDL_KEYDOWN, SDLK_RETURN, KMOD_NONE);
  key(SDL_KEYDOWN, SDLK_KP_ENTER, KMOD_NONE);  // the other Return key
  key(SDL_KEYUP, SDLK_RETURN, KMOD_NONE);

  // The engine takes every message first and hands the keys on later.
  std::vector<platform::KeyState> moments;
  platform::WindowMessage message;
  while (system.Poll(&message)) {
    if (message.message == platform::msg::kKeyDown) moments.push_back(system.TakenKeys());
  }
  ASSERT_EQ(moments.size(), 5u);  // Ctrl, Shift, End, Return, Enter
  EXPECT_FALSE(system.IsKeyDown(platform::vk::kEnd));
  EXPECT_TRUE(system.IsKeyDown(platform::vk::kReturn)) << "the keypad's Enter is still down";
  system.HandleKeys(&moments[2]);
  EXPECT_TRUE(system.IsKeyDown(platform::vk::kEnd));
  EXPECT_TRUE(system.IsKeyDown(platform::vk::kShift));
  EXPECT_TRUE(system.IsKeyDown(platform::vk::kControl));
  EXPECT_FALSE(system.IsKeyDown(platform::vk::kReturn));
  system.HandleKeys(&moments[0]);
  EXPECT_FALSE(system.IsKeyDown(platform::vk::kShift));
  EXPECT_TRUE(system.IsKeyDown(platform::vk::kControl));
  system.HandleKeys(nullptr);
  EXPECT_FALSE(system.IsKeyDown(platform::vk::kControl));
  EXPECT_TRUE(system.IsKeyDown(platform::vk::kReturn));
  window->Destroy();
}

// A hang-up reaches the game as a close request, as SIGTERM does.
TEST(SdlWindowSystem, AHangUpIsACloseRequest) {
  platform::CloseSignals signals;
  SdlDummyDrivers drivers;
  platform::SdlWindowSystem system;
  ASSERT_TRUE(system.started()) << SDL_GetError();
  std::unique_ptr<platform::Window> window = OpenQuietWindow(system);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  raise(SIGHUP);
  platform::WindowMessage message;
  ASSERT_TRUE(system.Poll(&message));
  EXPECT_EQ(message.window, window.get());
  EXPECT_EQ(message.message, platform::msg::kClose);
  EXPECT_FALSE(system.Poll(&message));
  window->Destroy();
}

}  // namespace
