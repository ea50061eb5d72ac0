// The screen manager on the real renderer and SDL layer (dummy video driver):
// it starts, runs frames that show a black picture, switches to full screen
// and back, and shuts down cleanly.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/cursors.h"
#include "platform/headless/headless_audio_device.h"
#include "platform/headless/memory_clipboard.h"
#include "platform/headless/memory_files.h"
#include "platform/linux/system_clock.h"
#include "platform/sdl/sdl_cursors.h"
#include "platform/service.h"
#include "runtime/core/app_globals.h"
#include "runtime/render/renderer.h"
#include "runtime/screen/screen_manager.h"
#include "tests/runtime/render/renderer_test_support.h"
#include "tests/runtime/render/sdl_renderer_services.h"

namespace {

// The tests' game window, counting how often the renderer creates it.
class CountingGameWindow : public SdlGameWindow {
 public:
  using SdlGameWindow::SdlGameWindow;
  bool CreateWindowed(int32_t x, int32_t y) override {
    // The count goes up before the base class is called, so an attempt that fails is counted as
    // well.
    ++creates;
    return SdlGameWindow::CreateWindowed(x, y);
  }
  bool CreateFullScreen() override {
    ++creates;
    return SdlGameWindow::CreateFullScreen();
  }
  int creates = 0;
};

// Draws nothing and only counts its Draw calls, so this screen adds no pixels of its own to the
// pictures captured below.
class Blank : public CSMScreenBase {
 public:
  void CreateLayers() override {}
  void StartLayers(int) override {}
  void Draw() override { ++draws; }
  void NotifyAppActivate(bool) override {}
  void FocusNextTextEntry() override {}
  void FocusPreviousTextEntry() override {}
  int draws = 0;

 protected:
  void SetLayersEnabled(bool) override {}
};

TEST(ScreenManagerSdl, FramesRunAndTheSwitchesWork) {
  ResetRendererGlobals();
  WindowedPossible = 1;
  platform::SystemClock clock;
  platform::ScopedService<platform::Clock> install_clock{&clock};
  SdlRendererServices<> sdl;
  ASSERT_TRUE(sdl.system.started());
  platform::MemoryFiles files;
  platform::HeadlessAudioDevice audio;
  platform::SdlCursors cursors;
  platform::MemoryClipboard clipboard;
  platform::ScopedService<platform::Files> install_files{&files};
  platform::ScopedService<platform::AudioDevice> install_audio{&audio};
  platform::ScopedService<platform::Cursors> install_cursors{&cursors};
  platform::ScopedService<platform::Clipboard> install_clipboard{&clipboard};
  platform::DisplayMode desktop = sdl.display.DesktopMode();
  ScreenWidth = desktop.width;
  ScreenHeight = desktop.height;
  RememberTestOutcome(desktop, true);

  // Declared outside the inner block because the manager is given a bare pointer to it. The window
  // has to outlive the manager, which is destroyed at the end of that block.
  CountingGameWindow window(&sdl.system);
  {
    CSMScreenManager manager;
    manager.SetRendererWindow(&window);
    ASSERT_TRUE(manager.Init(nullptr, false, -1));
    EXPECT_EQ(FullScreenMode, 0);
    // The display's refresh rate depends on the machine, so only the range is checked. The period
    // is held between 10 and 16 ms, whatever the rate.
    EXPECT_GE(manager.FramePeriod, 10);
    EXPECT_LE(manager.FramePeriod, 16);
    auto* screen = new Blank;
    manager.ChangeScreen(screen);
    for (int frame = 0; frame < 10; ++frame) manager.RunFrame();
    EXPECT_GT(manager.RedrawCount(), 0u);

    std::vector<uint32_t> picture;
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(manager.Renderer->CapturePicture(&picture, &width, &height));
    ASSERT_FALSE(picture.empty());
    // The index is half the pixel count, which for an even height is the left end of the middle
    // row: at 1024 x 768 it is 393216, row 384, column 0. The mask drops the top byte, leaving the
    // 24 colour bits.
    EXPECT_EQ(picture[picture.size() / 2] & 0xFFFFFF, 0u);  // black

    // Init has already created the window, so the switches are measured from this count. Each of
    // the two must create the window exactly once.
    int creates = window.creates;
    EXPECT_TRUE(manager.SetFullScreen(true));
    EXPECT_EQ(FullScreenMode, 1);
    // In full screen the windowed-mode button sits in the top right corner.
    RedrawNeeded = 1;
    // The redraw flag has to be raised first, since a frame with nothing to redraw would leave the
    // old picture in place.
    manager.RunFrame();
    ASSERT_TRUE(manager.Renderer->CapturePicture(&picture, &width, &height));
    bool button_drawn = false;
    // The corner searched is 20 x 20 at 1024 x 768 and scales with the picture. At 1920 x 1080
    // integer division gives 28 rows and 37 columns.
    for (int y = 0; y < 20 * height / 768; ++y) {
      for (int x = width - 20 * width / 1024; x < width; ++x) {
        if ((picture[static_cast<size_t>(y) * width + x] & 0xFF) > 200) button_drawn = true;
      }
    }
    EXPECT_TRUE(button_drawn);
    EXPECT_EQ(picture[picture.size() / 2] & 0xFFFFFF, 0u);
    EXPECT_TRUE(manager.SetFullScreen(false));
    EXPECT_EQ(FullScreenMode, 0);
    EXPECT_EQ(window.creates, creates + 2);
    manager.RunFrame();
    EXPECT_FALSE(manager.IsSuspended());
    manager.CloseAllScreens();
    EXPECT_FALSE(manager.IsRunning());
  }
  ResetAppGlobals();
}

}  // namespace
