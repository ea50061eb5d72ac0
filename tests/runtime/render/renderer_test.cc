// The renderer on the headless display, device and message boxes: the choice
// of display mode and letterbox, errors and their messages, frames on both
// back ends, the registries and device loss.
#include "runtime/render/renderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/display.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/headless_message_box.h"
#include "platform/headless/headless_program_resources.h"
#include "platform/headless/headless_render_device.h"
#include "platform/headless/headless_window_system.h"
#include "platform/message_box.h"
#include "platform/program_resources.h"
#include "platform/render_device.h"
#include "platform/service.h"
#include "platform/window.h"
#include "runtime/core/app_globals.h"
#include "runtime/draw/image_draw.h"
#include "runtime/screen/screen_manager.h"
#include "tests/runtime/render/renderer_test_support.h"

namespace {

using platform::DisplayMode;

// The game window as the renderer sees it, on a headless platform window.
class TestWindow : public CSMRendererWindow {
 public:
  // An unknown position becomes 0. The count goes up before the window is made, so a failed
  // attempt counts too.
  bool CreateWindowed(int32_t x, int32_t y) override {
    ++creates;
    last_full_screen = false;
    platform::WindowParams params;
    params.x = x == kUnknownWindowPosition ? 0 : x;
    params.y = y == kUnknownWindowPosition ? 0 : y;
    return window.Create(params);
  }
  bool CreateFullScreen() override {
    ++creates;
    last_full_screen = true;
    platform::WindowParams params;
    params.full_screen = true;
    return window.Create(params);
  }
  void Destroy() override { window.Destroy(); }
  // Null until the window exists, which is how the renderer can tell that it has none.
  platform::Window* PlatformWindow() override { return window.IsCreated() ? &window : nullptr; }
  bool IsActive() override { return active; }

  platform::HeadlessWindow window;
  // Set by the tests to play a window that has lost or regained activation, which decides whether
  // a lost device is rebuilt.
  bool active = true;
  int creates = 0;
  bool last_full_screen = false;
};

class RendererTest : public ::testing::Test {
 protected:
  // The renderer's settings are globals that outlive a test, so each test starts from the same
  // values and a plain 1024 x 768 desktop. The mode table calls this again for each of its cases.
  void SetUp() override {
    ResetRendererGlobals();
    LetterboxActive = 0;
    RedrawNeeded = 0;
    SetDesktop(1024, 768, {{1024, 768, 32, 60}});
  }

  // Changes the headless display and the matching globals together, as the two must describe the
  // same screen. The viewport starts as the whole display; a set-up that finds no mode leaves it
  // so.
  void SetDesktop(int32_t width, int32_t height, std::vector<DisplayMode> modes) {
    display_.SetDesktop({width, height, 32, 60});
    display_.SetModes(std::move(modes));
    ScreenWidth = width;
    ScreenHeight = height;
    WideScreenPossible = width == 1024 && height == 768 ? 0 : 1;
    ViewportRect = {0, 0, width, height};
  }

  // Records the outcome of the 3D test for the present desktop mode, which decides between the
  // accelerated and the software path. Call it after SetDesktop, or the outcome belongs to another
  // mode.
  void RememberTest(bool passed) { RememberTestOutcome(display_.DesktopMode(), passed); }

  // Reads its settings from the globals, so they must be in place before the call. With recreate
  // false, an existing window may be kept.
  int32_t Init(bool full_screen, bool recreate = true) {
    return renderer_->InitDevice(full_screen, false, nullptr, &window_, recreate);
  }

  // The references below bind to its members, so it has to come first. The renderer comes last and
  // is destroyed first, while its window and services still exist.
  HeadlessRendererServices services_;
  platform::HeadlessDisplay& display_ = services_.display;
  platform::HeadlessRenderDevice& device_ = services_.device;
  platform::HeadlessMessageBox& boxes_ = services_.boxes;
  TestWindow window_;
  // Held by pointer so that a test can replace it with a fresh one between cases.
  std::unique_ptr<CSMRenderer> renderer_ = std::make_unique<CSMRenderer>();
};

TEST_F(RendererTest, ModeChoiceAndLetterbox) {
  struct Case {
    const char* name;
    int32_t screen_width, screen_height;
    std::vector<DisplayMode> modes;
    bool full_screen, wide_screen, passed_3d;
    int32_t error;
    // Compared only when the set-up succeeds; failing rows hold zeros here and in the depth. The
    // viewport, letterbox and 3D flags are checked either way.
    RECT display;  // the emulated mode
    int32_t depth;
    RECT viewport;
    bool letterbox;
    bool renderer_3d;
  };
  const DisplayMode m1080{1920, 1080, 32, 60}, m768{1024, 768, 32, 60}, m768x16{1024, 768, 16, 60},
      m1024{1280, 1024, 32, 60};
  // The viewport is the largest 4:3 area, centred. At 1920 x 1080 it is 1080 x 4 / 3 = 1440 wide,
  // leaving (1920 - 1440) / 2 = 240 on each side. At 1024 x 1280 it is 768 high, leaving (1280 -
  // 768) / 2 = 256 above and below. The software path computes the same viewport but, having a
  // 1024 x 768 mode, leaves the letterbox off.
  const Case cases[] = {
      {"1080p, no wide screen: a 1024 x 768 mode, unscaled", 1920, 1080, {m1080, m768}, true, false, true, 0,
       {0, 0, 1024, 768}, 32, {0, 0, 1920, 1080}, false, true},
      {"1080p wide screen in 3D: bars left and right", 1920, 1080, {m1080, m768}, true, true, true, 0,
       {0, 0, 1920, 1080}, 32, {240, 0, 1680, 1080}, true, true},
      {"1080p wide screen in 2D: the 1024 x 768 mode", 1920, 1080, {m1080, m768}, true, true, false, 0,
       {0, 0, 1024, 768}, 32, {240, 0, 1680, 1080}, false, false},
      {"1280 x 1024 (ratio 0.8) wide screen: stretched, no bars", 1280, 1024, {m1024, m768}, true, true, true, 0,
       {0, 0, 1280, 1024}, 32, {0, 0, 1280, 1024}, true, true},
      {"the deepest 1024 x 768 mode", 1280, 1024, {m1024, m768x16, m768}, true, false, true, 0, {0, 0, 1024, 768},
       32, {0, 0, 1280, 1024}, false, true},
      {"windowed", 1920, 1080, {m1080, m768}, false, false, true, 0, {0, 0, 1024, 768}, 0, {0, 0, 1920, 1080},
       false, true},
      {"portrait full screen in 2D", 1024, 1280, {{1024, 1280, 32, 60}}, true, false, false, kRendererNoDevice,
       {0, 0, 0, 0}, 0, {0, 256, 1024, 1024}, true, false},
      {"no usable mode at all", 1920, 1080, {{1920, 1080, 8, 60}}, true, false, true, kRendererNoMode, {0, 0, 0, 0},
       0, {0, 0, 1920, 1080}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Resets first, since this also puts the desktop back to 1024 x 768; the case's own desktop
    // and settings follow.
    SetUp();
    // A renderer remembers a best fit for later set-ups, so reusing one would let an earlier case
    // decide the mode of the next.
    renderer_ = std::make_unique<CSMRenderer>();
    SetDesktop(c.screen_width, c.screen_height, c.modes);
    WideScreen = c.wide_screen;
    RememberTest(c.passed_3d);
    int32_t error = Init(c.full_screen);
    EXPECT_EQ(error, c.error);
    if (error == 0) {
      EXPECT_EQ(renderer_->display_rect(), c.display);
      EXPECT_EQ(renderer_->mode_depth(), c.depth);
      EXPECT_EQ(FullScreenMode, c.full_screen);
      EXPECT_TRUE(RedrawNeeded);
    }
    EXPECT_EQ(ViewportRect, c.viewport);
    EXPECT_EQ(LetterboxActive != 0, c.letterbox);
    EXPECT_EQ(Renderer3D != 0, c.renderer_3d);
  }
}

TEST_F(RendererTest, BestFitTakesTheDepthOfTheSizeItChoseAndKeepsIt) {
  // No 1024 x 768 mode; 1280 x 1024 exists only at 16 bits, after a deeper
  // smaller mode: the mode asked for must be one the display has.
  SetDesktop(1280, 1024, {{1280, 960, 32, 60}, {1280, 1024, 16, 60}, {1600, 900, 32, 60}});
  RememberTest(false);
  ASSERT_EQ(Init(true), 0);
  EXPECT_TRUE(renderer_->best_fit_mode());
  EXPECT_EQ(renderer_->display_rect(), (RECT{0, 0, 1280, 1024}));
  // 16 belongs to the 1280 x 1024 entry. Taking the greatest depth seen, the 32 of 1280 x 960,
  // would ask for a mode that is not in the list.
  EXPECT_EQ(renderer_->mode_depth(), 16);
  EXPECT_TRUE(LetterboxActive);
  EXPECT_EQ(WideScreenPossible, 1) << "1600 x 900 lies outside 4:3";
  // The software picture is stretched into the viewport of that mode (the
  // whole display at 5:4), once, into the window's surface.
  device_.SetSurfaceSize(1280, 1024);
  ASSERT_TRUE(renderer_->BeginFrame(true));
  FillScreenRect(0x996633, nullptr);
  renderer_->EndFrame();
  renderer_->Present();
  // The software path writes to the window's surface instead of presenting a render target, so the
  // present log stays empty and one surface update appears.
  EXPECT_TRUE(device_.presents().empty()) << "no renderer";
  ASSERT_EQ(device_.surface_updates().size(), 1u);
  EXPECT_TRUE(device_.surface_updates()[0].empty()) << "the whole surface";
  // Copies the four bytes rather than casting the byte pointer, which keeps the read free of
  // alignment and aliasing trouble. The mask drops the top byte, which carries no colour.
  auto surface_pixel = [&](int32_t x, int32_t y) {
    uint32_t pixel;
    std::memcpy(&pixel, device_.surface_pixels().data() + y * device_.surface_pitch() + 4 * x, 4);
    return pixel & 0xFFFFFF;
  };
  const RECT& v = ViewportRect;
  // The fill colour 0x996633 is blue 0x99, green 0x66, red 0x33; stored with red highest it reads
  // 0x336699. Checking both corners shows that the stretch reaches the edges; right and bottom are
  // exclusive, hence the - 1 below.
  EXPECT_EQ(surface_pixel(v.left, v.top), 0x336699u);
  EXPECT_EQ(surface_pixel(v.right - 1, v.bottom - 1), 0x336699u);

  // Later initialisations keep the best fit even if a 1024 x 768 mode shows up.
  display_.SetModes({{1024, 768, 32, 60}, {1280, 1024, 16, 60}});
  // The window is not asked to be made again, and the renderer is the same one, so its earlier
  // choice still holds.
  ASSERT_EQ(Init(true, false), 0);
  EXPECT_EQ(renderer_->display_rect(), (RECT{0, 0, 1280, 1024}));
}

TEST_F(RendererTest, WindowedNeedsADeepEnoughDesktopAndAWindow) {
  SetDesktop(1920, 1080, {{1920, 1080, 32, 60}, {1024, 768, 32, 60}});
  RememberTest(true);
  // Set after SetDesktop, whose mode list stays at 32 bits: the depth in this global alone turns
  // the request for a window into full screen.
  DesktopBitsPerPixel = 8;
  ASSERT_EQ(Init(false, false), 0);
  EXPECT_EQ(FullScreenMode, 1) << "an 8-bit desktop forces full screen";
  EXPECT_EQ(window_.creates, 1) << "and the window is made again";
  EXPECT_TRUE(window_.last_full_screen);

  DesktopBitsPerPixel = 32;
  // The set-up reports this failure itself: the test makes no call to ReportError, yet one message
  // box appears.
  window_.window.fail_create = true;
  EXPECT_EQ(Init(false), kRendererNoWindow);
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].text, "Unable to create the main game window.");
  EXPECT_EQ(boxes_.shown[0].icon, platform::MessageIcon::kError);
}

TEST_F(RendererTest, APortraitDisplayForcesSettingsForThisRunOnly) {
  SetDesktop(1024, 1280, {{1024, 1280, 32, 60}});
  RememberTest(true);
  // These two stand for the player's stored choices. A portrait display needs both wide screen and
  // acceleration, so the set-up raises them to 1 in the globals and keeps the zeros aside for
  // storing.
  WideScreen = 0;
  HardwareAcceleration = 0;
  ASSERT_EQ(Init(true), 0);
  EXPECT_EQ(WideScreen, 1);
  EXPECT_EQ(HardwareAcceleration, 1);
  EXPECT_EQ(Renderer3D, 1);
  EXPECT_EQ(renderer_->WideScreenToStore(), 0) << "the player's own choice is stored";
  EXPECT_EQ(renderer_->HardwareAccelerationToStore(), 0);
  // The globals now hold the forced 1s. Taking them for the player's values on this second pass
  // would store settings the player did not choose.
  ASSERT_EQ(Init(true, false), 0);  // a second set-up keeps the player's values
  EXPECT_EQ(renderer_->WideScreenToStore(), 0);
  WideScreen = 0;  // the player switches wide screen off during the run
  EXPECT_EQ(renderer_->WideScreenToStore(), 0);
}

TEST_F(RendererTest, ErrorMessages) {
  struct Case {
    int32_t screen_width, screen_height, code;
    int text_id;
    platform::MessageIcon icon;
  };
  const Case cases[] = {
      {1024, 1280, kRendererNoMode, 68, platform::MessageIcon::kWarning},
      {1024, 768, kRendererNoDevice, 69, platform::MessageIcon::kError},
      {1024, 768, kRendererNoBuffer, 70, platform::MessageIcon::kError},
  };
  for (const Case& c : cases) {
    boxes_.shown.clear();
    // Only the globals change here, as no device is set up: ReportError is called directly with
    // the code.
    ScreenWidth = c.screen_width;
    ScreenHeight = c.screen_height;
    // Filled in beforehand so that the clearing at the end of the case can be seen.
    LastTestVersion = "v.1.0.0.0";
    renderer_->ReportError(c.code);
    ASSERT_EQ(boxes_.shown.size(), 1u);
    std::string expected;
    // The expected text comes from the same string resources, so the test checks which text is
    // chosen, not its wording.
    services_.resources.LoadString(c.text_id, &expected);
    // This text holds a %X placeholder, and the box shows eight upper-case hexadecimal digits in
    // its place.
    if (c.text_id == 70) expected.replace(expected.find("%X"), 2, "F000FFFD");
    EXPECT_EQ(boxes_.shown[0].text, expected);
    EXPECT_EQ(boxes_.shown[0].caption, "Zandric");
    EXPECT_EQ(boxes_.shown[0].icon, c.icon);
    EXPECT_TRUE(LastTestVersion.IsEmpty()) << "the 3D test runs again at the next start";
  }
}

TEST_F(RendererTest, SoftwareBackEndConvertsIntoTheDisplayFormat) {
  struct Case {
    platform::PixelLayout format;
    int32_t kind;
    std::vector<uint8_t> white;  // the bytes of one white pixel in that format
  };
  // Each row gives the bits per pixel and the colour masks. With 5-5-5 masks white is 0x7C00 +
  // 0x03E0 + 0x1F = 0x7FFF, low byte first FF 7F; with 5-6-5 it is 0xFFFF. The last row has red in
  // the low byte and an alpha mask, so it needs a conversion of its own.
  const Case cases[] = {
      {{32, 0xFF0000, 0xFF00, 0xFF, 0}, 0, {0xFF, 0xFF, 0xFF, 0xFF}},
      {{24, 0xFF0000, 0xFF00, 0xFF, 0}, 1, {0xFF, 0xFF, 0xFF}},
      {{16, 0xF800, 0x07E0, 0x1F, 0}, 2, {0xFF, 0xFF}},
      {{16, 0x7C00, 0x03E0, 0x1F, 0}, 3, {0xFF, 0x7F}},
      {{32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000}, 4, {0xFF, 0xFF, 0xFF, 0xFF}},
  };
  RememberTest(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Has to precede the set-up, which picks the conversion from the display's format.
    device_.SetDisplayFormat(c.format);
    ASSERT_EQ(Init(false), 0);
    EXPECT_EQ(renderer_->conversion_kind(), c.kind);
    ASSERT_TRUE(renderer_->BeginFrame(true));
    ASSERT_NE(SoftwareBackBuffer.pixels, nullptr);
    uint32_t white = 0xFFFFFFFF;
    // One white pixel on a cleared picture: a conversion with the wrong pixel size would leave
    // colour in the byte checked after it.
    std::memcpy(SoftwareBackBuffer.pixels, &white, 4);
    renderer_->EndFrame();
    // Drops what the set-up and the frame logged, so the count below belongs to this present.
    device_.ClearLog();
    renderer_->Present();
    ASSERT_EQ(device_.surface_updates().size(), 1u);
    const std::vector<uint8_t>& surface = device_.surface_pixels();
    EXPECT_EQ(std::vector<uint8_t>(surface.begin(), surface.begin() + c.white.size()), c.white);
    EXPECT_EQ(surface[c.white.size()], 0) << "the next pixel is black";
  }
}

TEST_F(RendererTest, TheSoftwarePicturesAlphaStaysOpaqueFrameAfterFrame) {
  RememberTest(false);
  ASSERT_EQ(Init(false), 0);
  CSMImage* background = renderer_->CreateImage(1024, 768);
  // CreateImage makes 32-bit pixels; they are released and allocated again at 24 bits to get a
  // background without an alpha channel.
  background->Free();
  background->bits_per_pixel_ = 24;
  ASSERT_TRUE(background->AllocPixels());
  // Rows differ from one another, 0x40 to 0x7F in bands of 64, so a picture shifted vertically
  // would not compare equal.
  for (int y = 0; y < 768; ++y) std::memset(background->Row(y), 0x40 + y % 64, 1024 * 3);
  CSMImage* veil = renderer_->CreateImage(300, 200);
  // Half-transparent white: its alpha 0x80 is what could leak into the picture's own alpha byte.
  ASSERT_TRUE(veil->Fill(0x80FFFFFF));
  // Takes a copy, because the next frame draws into the same back buffer.
  auto picture = [] {
    const uint8_t* pixels = SoftwareBackBuffer.pixels;
    return std::vector<uint8_t>(pixels, pixels + static_cast<size_t>(SoftwareBackBuffer.pitch) * 768);
  };
  // Alpha is byte 3 of each four-byte pixel. The first one that is not 255 is reported with its
  // pixel number.
  auto all_opaque = [](const std::vector<uint8_t>& bytes) {
    for (size_t i = 3; i < bytes.size(); i += 4) {
      if (bytes[i] != 255)
        return testing::AssertionFailure() << "alpha " << int{bytes[i]} << " at pixel " << i / 4;
    }
    return testing::AssertionSuccess();
  };
  // A frame that leaves most of the picture bare, its veils over black as
  // the accelerated path draws them, on a fresh picture: the alpha under the
  // veil does not build up from frame to frame, and the picture is the same
  // however often it is drawn.
  auto bare = [&] {
    // The two veils overlap from (200, 200) to (450, 350), so blending over an already blended
    // area is covered as well.
    EXPECT_TRUE(renderer_->BeginFrame(true));
    renderer_->DrawImage(150, 150, veil, 128, nullptr, nullptr, nullptr);
    renderer_->DrawImage(200, 200, veil, 255, nullptr, nullptr, nullptr);
    renderer_->EndFrame();
    renderer_->Present();
    return picture();
  };
  const std::vector<uint8_t> once = bare();
  EXPECT_TRUE(all_opaque(once));
  // With the first frame and these four, the picture compared next is the sixth; a small drift per
  // frame would have added up by then.
  for (int i = 0; i < 4; ++i) bare();
  EXPECT_EQ(bare(), once);
  EXPECT_EQ(once[0], 0) << "black where nothing is drawn";
  // An opaque background and a half-transparent picture over it, the same
  // frame again and again: every byte of the picture is what the first
  // frame made, and the alpha is 255 everywhere.
  auto frame = [&] {
    EXPECT_TRUE(renderer_->BeginFrame(true));
    renderer_->DrawImage(0, 0, background, 255, nullptr, nullptr, nullptr);
    renderer_->DrawImage(100, 100, veil, 255, nullptr, nullptr, nullptr);
    renderer_->DrawImage(150, 150, veil, 128, nullptr, nullptr, nullptr);
    renderer_->EndFrame();
    renderer_->Present();
    return picture();
  };
  // From here the background covers the whole picture, so the veils blend over drawn pixels
  // instead of cleared ones.
  const std::vector<uint8_t> first = frame();
  for (int i = 0; i < 4; ++i) frame();
  EXPECT_EQ(frame(), first);
  EXPECT_TRUE(all_opaque(first));
  delete background;
  delete veil;
}

TEST_F(RendererTest, FramesOnTheAcceleratedBackEnd) {
  SetDesktop(1920, 1080, {{1920, 1080, 32, 60}, {1024, 768, 32, 60}});
  RememberTest(true);
  WideScreen = 1;
  ASSERT_EQ(Init(true), 0);
  ASSERT_TRUE(Renderer3D);
  EXPECT_EQ(Direct3DDevice, &device_);
  EXPECT_EQ(MinTextureWidth, 32);
  // The device offers more than the renderer takes: the texture width is held to 512.
  EXPECT_EQ(MaxTextureWidth, 512) << "2048 clamped";
  EXPECT_EQ(AlphaTextureFormat, platform::TextureFormat::kArgb8888);
  EXPECT_EQ(OpaqueTextureFormatPresent, 1);
  ASSERT_TRUE(renderer_->BeginFrame(true));
  EXPECT_EQ(device_.target(), renderer_->draw_target());
  platform::Vertex corner{1024, 768};
  // One vertex and no indices: the call is there to log the view in force, not to draw a triangle.
  ASSERT_TRUE(device_.DrawTriangles(0, platform::BlendMode::kNone, &corner, 1, nullptr, 0));
  // The scale is 1440 / 1024 = 1.40625 across and 1080 / 768 = 1.40625 down, so 1024 x 1.40625 +
  // 240 = 1680 and 768 x 1.40625 = 1080.
  EXPECT_EQ(device_.draws().back().view, (platform::View{1440.0f / 1024, 1080.0f / 768, 240, 0}))
      << "the virtual screen's corner lands at the viewport's corner (1680, 1080)";
  CSMVector2 corner_on_display = LetterboxTransform.Map(1024, 768);
  EXPECT_FLOAT_EQ(corner_on_display.x, 1680);
  EXPECT_FLOAT_EQ(corner_on_display.y, 1080);
  EXPECT_EQ(device_.clear_color(renderer_->draw_target()), 0xFF000000u);
  EXPECT_FALSE(renderer_->AlphaBlend());
  renderer_->EndFrame();
  renderer_->Present();
  ASSERT_EQ(device_.presents().size(), 1u);
  EXPECT_EQ(device_.presents()[0].source, renderer_->draw_target());
  // The whole display, bars included: the letterbox is already in the target through the view, so
  // the present does not scale it again.
  EXPECT_EQ(device_.presents()[0].dest, (RECT{0, 0, 1920, 1080}));
  // Presenting again shows the same target without a new frame.
  renderer_->Present();
  EXPECT_EQ(device_.presents().size(), 2u);
  // The right bar is 240 display pixels, or 240 / 1.40625 = 170.67 picture units, rounded up to
  // 171.
  EXPECT_EQ(GetVirtualScreenExtent(), (POINT{1024 + 171, 0})) << "the display's right edge in picture units";
}

TEST_F(RendererTest, AWindowAfterALetterboxedFullScreenIsNotLetterboxed) {
  SetDesktop(1920, 1080, {{1920, 1080, 32, 60}, {1024, 768, 32, 60}});
  RememberTest(true);
  WideScreen = 1;
  ASSERT_EQ(Init(true), 0);
  ASSERT_TRUE(LetterboxActive);
  // The same renderer goes from full screen to a window; a view left over from the first set-up
  // would shift and scale the picture in the second.
  ASSERT_EQ(Init(false), 0);
  EXPECT_FALSE(LetterboxActive);
  EXPECT_EQ(renderer_->LetterboxView(), platform::View{});
}

TEST_F(RendererTest, TextureFormatsOfTheDevice) {
  RememberTest(true);
  platform::DeviceInfo info = device_.Info();
  // With no 8888 format the renderer falls back to 4444 for alpha textures, and without 565 it
  // notes that no opaque format is present.
  info.has_argb8888 = false;
  info.has_rgb565 = false;
  info.max_texture_width = 16;
  device_.SetInfo(info);
  ASSERT_EQ(Init(false), 0);
  EXPECT_EQ(AlphaTextureFormat, platform::TextureFormat::kArgb4444);
  EXPECT_EQ(OpaqueTextureFormatPresent, 0);
  // The maximum follows the device down to 16, while the minimum keeps its 32.
  EXPECT_EQ(MaxTextureWidth, 16);
  EXPECT_EQ(MinTextureWidth, 32);
  info.has_argb4444 = false;
  device_.SetInfo(info);
  // With neither alpha format left there is nothing to fall back to, so the set-up fails with its
  // own error code.
  EXPECT_EQ(Init(false), kRendererNoAlphaTextures);
}

TEST_F(RendererTest, ALostDeviceIsRebuiltOnlyWhileTheWindowIsActive) {
  RememberTest(true);
  ASSERT_EQ(Init(false), 0);
  CSMImage* image = renderer_->CreateImage(8, 8);
  // Set by hand, without an upload, so that the reset after the loss can be seen.
  image->textures_uploaded_ = true;
  ASSERT_TRUE(renderer_->BeginFrame(true));
  renderer_->EndFrame();

  device_.SimulateLoss();
  window_.active = false;
  // The frame is refused and the device closed. Callers must not draw when BeginFrame returns
  // false.
  EXPECT_FALSE(renderer_->BeginFrame(true));
  EXPECT_FALSE(renderer_->device_open());
  EXPECT_FALSE(image->textures_uploaded_) << "textures went with the device";
  EXPECT_NE(image->pixels_, nullptr) << "pixels stay";
  renderer_->Present();  // nothing to present to, and no crash
  window_.active = true;
  ASSERT_TRUE(renderer_->BeginFrame(true));
  // One opening by the set-up and one by the rebuild; the refused frame in between did not try.
  EXPECT_EQ(device_.open_count(), 2);
  EXPECT_EQ(window_.creates, 1) << "the same window serves again";
  renderer_->EndFrame();
  renderer_->Present();
  EXPECT_EQ(device_.presents().size(), 1u);
  delete image;
}

TEST_F(RendererTest, ImageAndFontRegistries) {
  CSMImage* blank = renderer_->CreateImage(4, 3);
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(blank->GetWidth(), 4);
  EXPECT_EQ(blank->bits_per_pixel_, 32);
  EXPECT_TRUE(blank->created_blank_);
  EXPECT_NE(blank->pixels_, nullptr);
  delete blank;  // its user deletes it; the renderer forgets it
  // Their pointers are dropped on purpose: the renderer's registry still holds both, and
  // DeleteAllImages frees them. An empty size is accepted too.
  renderer_->CreateImage(2, 2);
  renderer_->CreateImage(0, 0);
  renderer_->DeleteAllImages();  // deletes what is left

  EXPECT_EQ(renderer_->GetImage(7), nullptr);
  renderer_->DeleteImage(7);  // nothing there: nothing happens

  // Static, because the deleter is a lambda without captures and cannot reach an ordinary local.
  // It is set to 0 on each run, since a static keeps its value when the test is repeated.
  static int deleted = 0;
  deleted = 0;
  auto deleter = [](CSMImageText* font) {
    ++deleted;
    // Turns the pointer back into what was allocated; deleting it as a font would run the wrong
    // destructor.
    delete reinterpret_cast<int*>(font);
  };
  // Plain integers stand in for fonts. This works as long as the registry just stores, compares
  // and hands back the pointers.
  auto* first = reinterpret_cast<CSMImageText*>(new int(1));
  auto* second = reinterpret_cast<CSMImageText*>(new int(2));
  EXPECT_EQ(renderer_->RegisterFont(55, first, deleter), first);
  // The registry owns what it is given: it deletes the rejected newcomer at once, so the caller
  // must go on with the returned pointer.
  EXPECT_EQ(renderer_->RegisterFont(55, second, deleter), first) << "the first font stays";
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(renderer_->GetFont(55), first);
  renderer_->DeleteAllFonts();
  EXPECT_EQ(deleted, 2);
  EXPECT_EQ(renderer_->GetFont(55), nullptr);
}

TEST_F(RendererTest, ImagesRegisterById) {
  // Built outside the renderer, only to produce valid BMP bytes for the loads below.
  CSMImage source;
  source.width_ = 2;
  source.height_ = 2;
  source.bits_per_pixel_ = 32;
  ASSERT_TRUE(source.AllocPixels());
  ASSERT_TRUE(source.Fill(0xFF112233));
  std::vector<uint8_t> bmp;
  ASSERT_TRUE(source.EncodeBMP(&bmp));

  // A null pointer, a zero size and undecodable bytes each give null and leave the id free for a
  // later load.
  EXPECT_EQ(renderer_->LoadImageFromMemory(7, nullptr, 10, 0, -1), nullptr);
  EXPECT_EQ(renderer_->LoadImageFromMemory(7, bmp.data(), 0, 0, -1), nullptr);
  const uint8_t junk[16] = {1, 2, 3};
  EXPECT_EQ(renderer_->LoadImageFromMemory(7, junk, sizeof junk, 0, -1), nullptr);
  EXPECT_EQ(renderer_->GetImage(7), nullptr) << "nothing registered for bytes that do not decode";

  CSMImage* image = renderer_->LoadImageFromMemory(7, bmp.data(), bmp.size(), 0, 0x00332211);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetWidth(), 2);
  EXPECT_TRUE(image->colour_key_on_);
  EXPECT_EQ(image->colour_key_, 0x00112233u) << "given as 0x00BBGGRR, kept as 0x00RRGGBB";
  // The image already there is returned without applying the new arguments: -1 asks for no colour
  // key.
  EXPECT_EQ(renderer_->LoadImageFromMemory(7, bmp.data(), bmp.size(), 0, -1), image) << "the first stays";
  EXPECT_EQ(renderer_->GetImage(7), image);
  renderer_->DeleteImage(7);
  EXPECT_EQ(renderer_->GetImage(7), nullptr);

  // A program resource is registered under its number even when it is missing.
  CSMImage* missing = renderer_->LoadImageFromResource(89);
  // Unlike a failed load from memory, a missing resource leaves an empty image of width 0 under
  // its number, and the second request returns that same image.
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->GetWidth(), 0);
  EXPECT_EQ(renderer_->LoadImageFromResource(89), missing);
}

// A registered image from a 24-bit BMP of the given size.
CSMImage* RegisterBmp(CSMRenderer& renderer, int id, int width, int height) {
  // The source has 32 bits per pixel, but its BMP decodes to 24, which gives callers an opaque
  // image. An id already in use would return the older image instead.
  CSMImage source;
  source.width_ = width;
  source.height_ = height;
  source.bits_per_pixel_ = 32;
  EXPECT_TRUE(source.AllocPixels());
  source.Fill(0xFF336699);
  std::vector<uint8_t> bmp;
  EXPECT_TRUE(source.EncodeBMP(&bmp));
  return renderer.LoadImageFromMemory(id, bmp.data(), bmp.size(), 0, -1);
}

TEST_F(RendererTest, DrawImageCoversAndBlendsAsAsked) {
  RememberTest(true);
  ASSERT_EQ(Init(false), 0);
  ASSERT_TRUE(Renderer3D);
  CSMImage* image = RegisterBmp(*renderer_, 7, 40, 30);
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->bits_per_pixel_, 24);
  ASSERT_TRUE(renderer_->BeginFrame(true));
  // Leaves out what BeginFrame logged, so the draws counted below are the test's own.
  device_.ClearLog();

  // The result is the area covered. With an alpha of 0 or less it is empty but still sits at the
  // position asked for, and nothing reaches the device.
  EXPECT_EQ(renderer_->DrawImage(10, 20, image, 0, nullptr, nullptr, nullptr), (RECT{10, 20, 10, 20}));
  EXPECT_EQ(renderer_->DrawImage(10, 20, image, -5, nullptr, nullptr, nullptr), (RECT{10, 20, 10, 20}));
  EXPECT_TRUE(device_.draws().empty());

  EXPECT_EQ(renderer_->DrawImage(10, 20, image, 300, nullptr, nullptr, nullptr), (RECT{10, 20, 50, 50}));
  ASSERT_EQ(device_.draws().size(), 1u);
  EXPECT_EQ(device_.draws()[0].vertices[0].color >> 24, 255u) << "alpha above 255 counts as 255";
  EXPECT_EQ(device_.draws()[0].blend, platform::BlendMode::kNone) << "opaque 24-bit at full alpha";
  EXPECT_FALSE(renderer_->AlphaBlend());
  // Even one step below full alpha needs blending, for a 24-bit image too.
  renderer_->DrawImage(10, 20, image, 254, nullptr, nullptr, nullptr);
  EXPECT_EQ(device_.draws().back().blend, platform::BlendMode::kBlend);
  EXPECT_FALSE(renderer_->AlphaBlend()) << "blending goes off after the draw";

  RECT clip{0, 0, 30, 30};
  // Unclipped the image would reach (50, 50); the clip ends at 30 both ways, leaving 20 x 10
  // pixels.
  EXPECT_EQ(renderer_->DrawImage(10, 20, image, 255, nullptr, nullptr, &clip), (RECT{10, 20, 30, 30}));
  RECT away{500, 500, 600, 600};
  EXPECT_EQ(renderer_->DrawImage(10, 20, image, 255, nullptr, nullptr, &away), (RECT{10, 20, 10, 20}));
  RECT part{0, 0, 8, 4};
  CSMMatrix3 twice;
  twice.Scale(2, 2);
  // The 8 x 4 part doubles to 16 x 8, so from (100, 100) it ends at (116, 108).
  EXPECT_EQ(renderer_->DrawImage(100, 100, image, 255, &part, &twice, nullptr), (RECT{100, 100, 116, 108}));
  // An id without an image is no error: the covered area is empty, at the given position.
  EXPECT_EQ(renderer_->DrawImageById(3, 4, 999, nullptr), (RECT{3, 4, 3, 4}));
  EXPECT_EQ(renderer_->DrawImageById(3, 4, 7, nullptr), (RECT{3, 4, 43, 34}));
  renderer_->EndFrame();
}

TEST_F(RendererTest, TheDrawnCursorGoesOnForThePresentOnly) {
  RememberTest(true);
  CustomCursor = 1;
  ASSERT_EQ(Init(false), 0);
  ASSERT_NE(RegisterBmp(*renderer_, 70, 32, 32), nullptr);
  ASSERT_TRUE(renderer_->BeginFrame(true));
  renderer_->EndFrame();
  platform::TextureId target = renderer_->draw_target();

  // The rectangle is in picture units. This call just notes the cursor; the drawing waits for
  // Present.
  renderer_->SetCursorImage({100, 200, 132, 232}, 70);
  device_.ClearLog();
  renderer_->Present();
  // What lies under the cursor goes into the store, the cursor onto the
  // target, and after the present the store back onto the target.
  ASSERT_EQ(device_.copies().size(), 2u);
  platform::TextureId store = device_.copies()[0].target;
  EXPECT_NE(store, target);
  EXPECT_EQ(device_.copies()[0].source, target);
  EXPECT_EQ(device_.copies()[0].from, (RECT{100, 200, 132, 232}));
  EXPECT_EQ(device_.copies()[0].to, (RECT{0, 0, 32, 32}));
  // Twice the cursor's width of 32.
  EXPECT_EQ(device_.texture(store)->width, 64);
  ASSERT_EQ(device_.draws().size(), 1u);
  EXPECT_EQ(device_.draws()[0].target, target);
  EXPECT_EQ(device_.copies()[1].source, store);
  EXPECT_EQ(device_.copies()[1].target, target);
  EXPECT_EQ(device_.copies()[1].to, (RECT{100, 200, 132, 232}));
  EXPECT_EQ(renderer_->saved_cursor_rect(0), (RECT{100, 200, 132, 232}));
  EXPECT_EQ(device_.presents().size(), 1u);

  // Off the picture: nothing is kept, nothing drawn.
  renderer_->SetCursorImage({}, -1);
  device_.ClearLog();
  renderer_->Present();
  EXPECT_TRUE(device_.draws().empty());
  EXPECT_TRUE(device_.copies().empty());
  EXPECT_TRUE(renderer_->saved_cursor_rect(0).Empty());
  renderer_->EraseCursor();
  // The one present is from the call just before, since the log was cleared; EraseCursor added
  // none.
  EXPECT_EQ(device_.presents().size(), 1u) << "no cursor on the display: nothing to erase";

  renderer_->SetCursorImage({1000, 750, 1032, 782}, 70);
  renderer_->Present();
  // The cursor would end at (1032, 782). Saving is cut at the 1024 x 768 edge, so the copy stays
  // inside the target.
  EXPECT_EQ(renderer_->saved_cursor_rect(0), (RECT{1000, 750, 1024, 768})) << "clipped to the display";
  renderer_->EraseCursor();
  // Counted since the log was last cleared: the present without a cursor, the one with it, and the
  // one made by EraseCursor.
  EXPECT_EQ(device_.presents().size(), 3u) << "the picture again, without the cursor";
}

// A present whose cursor frame fails gives the device up and presents
// nothing; the next frame rebuilds it.
TEST_F(RendererTest, AFailedStepOfAPresentReleasesTheDeviceAndTheNextFrameRebuildsIt) {
  struct Case {
    const char* name;
    // Stays in force until ClearFailures, so it has to be lifted before the rebuild.
    const char* failing;  // fails from the present on
    const char* lost_at;  // the device is lost at this call
    bool window_active;
  };
  const Case cases[] = {
      {"set target", "SetTarget", nullptr, true},
      {"set clip", "SetClip", nullptr, true},
      {"device loss", nullptr, "CopyRect", true},
      {"device loss while the window is inactive", nullptr, "CopyRect", false},
  };
  RememberTest(true);
  CustomCursor = 1;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    ASSERT_EQ(Init(false), 0);
    // The cursor needs an image under this id. They are deleted at the end of each case, so that
    // the next one registers its own.
    ASSERT_NE(RegisterBmp(*renderer_, 70, 32, 32), nullptr);
    ASSERT_TRUE(renderer_->BeginFrame(true));
    renderer_->EndFrame();
    renderer_->SetCursorImage({100, 200, 132, 232}, 70);
    // Armed after EndFrame, so the frame itself succeeds and the failure falls inside the present.
    if (test.failing != nullptr) device_.FailOperation(test.failing);
    if (test.lost_at != nullptr) device_.LoseAtOperation(test.lost_at);
    window_.active = test.window_active;
    device_.ClearLog();
    renderer_->Present();
    // Showing the target at this point could display a half-drawn cursor, so the present is
    // skipped and the device closed.
    EXPECT_TRUE(device_.presents().empty());
    EXPECT_FALSE(renderer_->device_open());

    device_.ClearFailures();
    window_.active = true;
    ASSERT_TRUE(renderer_->BeginFrame(true));
    renderer_->EndFrame();
    renderer_->Present();
    // The log was cleared before the failed present, so the one entry is from the rebuilt device.
    EXPECT_EQ(device_.presents().size(), 1u);
    EXPECT_TRUE(renderer_->device_open());
    renderer_->DeleteAllImages();
  }
}

TEST_F(RendererTest, TheCursorStoreScalesWithTheLetterbox) {
  SetDesktop(1920, 1080, {{1920, 1080, 32, 60}, {1024, 768, 32, 60}});
  RememberTest(true);
  WideScreen = 1;
  CustomCursor = 1;
  ASSERT_EQ(Init(true), 0);
  ASSERT_NE(RegisterBmp(*renderer_, 70, 32, 32), nullptr);
  ASSERT_TRUE(renderer_->BeginFrame(true));
  renderer_->EndFrame();
  renderer_->SetCursorImage({512, 384, 544, 416}, 70);
  device_.ClearLog();
  renderer_->Present();
  ASSERT_FALSE(device_.copies().empty());
  // 32 x 1.40625 = 45 display pixels for the cursor; the store's height of 46 is one more, and its
  // width is twice that.
  EXPECT_EQ(device_.texture(device_.copies()[0].target)->width, 2 * 46);
  EXPECT_EQ(device_.texture(device_.copies()[0].target)->height, 46);
  // (512, 384) of the picture is (240 + 720, 540) on the display.
  EXPECT_EQ(renderer_->saved_cursor_rect(0), (RECT{960, 540, 1005, 585}));
  ASSERT_EQ(device_.draws().size(), 1u);
  EXPECT_EQ(device_.draws()[0].view, renderer_->LetterboxView()) << "the cursor is drawn through the letterbox";
}

TEST_F(RendererTest, RefreshRate) {
  EXPECT_EQ(renderer_->GetRefreshRate(), 60);
  // A display mode with a rate of 0 does not say how fast it refreshes; callers get -1 and must
  // not divide by it.
  display_.SetDesktop({1024, 768, 32, 0});
  EXPECT_EQ(renderer_->GetRefreshRate(), -1);
}

}  // namespace
