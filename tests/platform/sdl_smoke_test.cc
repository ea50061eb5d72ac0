// The real SDL layer with the dummy video driver: a window is made, its
// close box and a quit signal come through as the engine's messages.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/sdl/sdl_window_system.h"

namespace {

TEST(SdlWindowSystem, DummyDriverWindowAndEvents) {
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

}  // namespace
