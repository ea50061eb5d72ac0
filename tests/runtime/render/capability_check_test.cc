// The 3D capability test: its remembered outcome, the memory figure, the
// driver check, the four rendering tests and their tolerance.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/display.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/headless_program_resources.h"
#include "platform/headless/headless_render_device.h"
#include "platform/headless/headless_window_system.h"
#include "platform/headless/memory_settings.h"
#include "platform/program_resources.h"
#include "platform/render_device.h"
#include "platform/service.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "runtime/core/app_globals.h"
#include "runtime/render/renderer.h"
#include "tests/runtime/render/renderer_test_support.h"

namespace {

// Stands in for the game window: windowed and full-screen creation both create the same headless
// window, and the requested size is ignored.
class TestWindow : public CSMRendererWindow {
 public:
  // The window exists from the start because RunTest needs its Id to open the device before
  // InitDevice is called.
  TestWindow() { window.Create({}); }
  bool CreateWindowed(int32_t, int32_t) override { return window.Create({}); }
  bool CreateFullScreen() override { return window.Create({}); }
  void Destroy() override { window.Destroy(); }
  platform::Window* PlatformWindow() override { return window.IsCreated() ? &window : nullptr; }
  bool IsActive() override { return true; }
  platform::HeadlessWindow window;
};

// What the surface reads back for each of the three checks; a correct
// adapter gives half red over blue twice, then black and white stripes.
uint32_t GoodPixel(int check, int32_t x, int32_t) {
  if (check < 3) return 0xFF7F007F;
  return x % 2 == 0 ? 0xFF000000 : 0xFFFFFFFF;
}

class CapabilityTest : public ::testing::Test {
 protected:
  // Also called by the tests themselves between table rows, to return to the default desktop,
  // adapter and pixels. The members are not rebuilt by such a call, so rows that change the device
  // info set it again.
  void SetUp() override {
    ResetRendererGlobals();
    display_.SetDesktop({1024, 768, 32, 60});
    device_.SetAdapter(true, {"/usr/lib/driver.so", "Mesa llvmpipe", 2023, 5, 1});
    SetPixels(GoodPixel);
  }

  // The checks read 64 x 64 pixels each: count them to know which check reads.
  void SetPixels(std::function<uint32_t(int check, int32_t x, int32_t y)> pixel) {
    reads_ = 0;
    device_.SetReadPixels([this, pixel](int32_t x, int32_t y) {
      // Reads 0 to 4095 belong to check 1, 4096 to 8191 to check 2, and so on. The numbering holds
      // only while each check reads all of its 4096 pixels, in order, before the next one starts.
      int check = reads_++ / (64 * 64) + 1;
      return pixel(check, x, y);
    });
  }

  // True only if InitDevice returns 0 and the 3D test passed. InitDevice also returns 0 after a
  // failed test, when the software path is used, so its result alone would not tell.
  bool RunTest() {
    if (!device_.IsOpen()) device_.Open(window_.window.Id(), false);
    return renderer_->InitDevice(false, false, nullptr, &window_, false) == 0 && renderer_->passed_3d_test();
  }
  std::string Setting(const char* name) {
    auto value = settings_.Read(platform::SettingsRoot::kUser, "Software\\Marrowick\\Zandric\\3DSettings", name);
    // A missing setting reads as an empty string, so comparing it with an expected text fails
    // cleanly instead of dereferencing an empty value.
    return value ? value->text : "";
  }
  static std::string Text(int id) { return CSMString::FromStringId(id).str(); }

  // Must be declared before the references below, which bind to its members; members are
  // initialised in order of declaration.
  HeadlessRendererServices services_;
  platform::HeadlessDisplay& display_ = services_.display;
  platform::HeadlessRenderDevice& device_ = services_.device;
  platform::MemorySettings& settings_ = services_.settings;
  TestWindow window_;
  std::unique_ptr<CSMRenderer> renderer_ = std::make_unique<CSMRenderer>();
  int reads_ = 0;
};

TEST_F(CapabilityTest, APassRecordsItsCircumstancesAndTheCacheAnswersNextTime) {
  ASSERT_TRUE(RunTest());
  EXPECT_TRUE(Renderer3D);
  EXPECT_TRUE(Init3DError.IsEmpty());
  EXPECT_TRUE(Init3DWarning.IsEmpty());
  EXPECT_STREQ(LastTestVersion, "v.1.0.0.0");
  EXPECT_EQ(LastTestBitCount, 32);
  // The height goes in the upper 16 bits and the width in the lower 16, so one number identifies
  // the desktop size.
  EXPECT_EQ(LastResolution, (768 << 16) | 1024);
  EXPECT_STREQ(DirectXVersion, "headless");
  EXPECT_EQ(Setting("Driver"), "/usr/lib/driver.so");
  EXPECT_EQ(Setting("DriverDescription"), "Mesa llvmpipe");
  EXPECT_EQ(Setting("DriverDate"), "2023-5-1");

  // Same version, depth and desktop: no test objects, the remembered answer.
  renderer_ = std::make_unique<CSMRenderer>();
  device_.ClearLog();
  // Pixels of 0 would fail the blend checks, so a pass here can only come from the remembered
  // outcome.
  SetPixels([](int, int32_t, int32_t) { return 0u; });
  ASSERT_TRUE(RunTest());
  int test_textures = 0;
  // The comparison adds 1 for each logged ReadPixels, so this counts read-backs rather than
  // textures.
  for (const auto& call : device_.calls()) test_textures += call == "ReadPixels";
  EXPECT_EQ(test_textures, 0);
  EXPECT_EQ(reads_, 0);
  // With the circumstances unchanged, a non-empty error text is what makes the remembered outcome
  // a failure.
  Init3DError = "DXError: 0x0 earlier";
  renderer_ = std::make_unique<CSMRenderer>();
  EXPECT_FALSE(RunTest());
  EXPECT_FALSE(Renderer3D);
  // A new desktop size runs the whole test again.
  display_.SetDesktop({1280, 1024, 32, 60});
  SetPixels(GoodPixel);
  renderer_ = std::make_unique<CSMRenderer>();
  EXPECT_TRUE(RunTest());
  EXPECT_EQ(LastResolution, (1024 << 16) | 1280);
}

TEST_F(CapabilityTest, VideoMemory) {
  struct Case {
    bool known;
    uint64_t bytes;
    bool passed;
    int32_t figure;
    const char* error;    // null: none
    const char* warning;  // null: none
    uint8_t use_ddtm;
  };
  // The figure is in MB and includes the desktop: 1024 * 768 * 4 bytes = 3 MB, so 8 MB free gives
  // 11. The 2048 and 4096 rows matter because 2048 << 20 does not fit a signed 32-bit integer and
  // 4096 << 20 would wrap to 0 in 32 bits. An unknown amount fails with a figure of 0.
  const Case cases[] = {
      {true, 8ull << 20, true, 11, nullptr, "Low video memory", 1},  // 3 MB of desktop + 8 MB
      {true, 2ull << 20, false, 5, "Low video memory", nullptr, 1},
      {true, 256ull << 20, true, 259, nullptr, nullptr, 0},
      {true, 2048ull << 20, true, 2051, nullptr, nullptr, 0},  // 2 GB is not low memory
      {true, 4096ull << 20, true, 4099, nullptr, nullptr, 0},
      {false, 0, false, 0, "DXError: 0x0 Cannot determine available video memory", nullptr, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes >> 20);
    SetUp();
    // Starts at 1 so that a drop to 0 can be seen. Only the row with a warning drops it; the rows
    // that fail with an error leave it at 1.
    HardwareAcceleration = 1;
    device_.SetVideoMemory(c.known, c.bytes);
    renderer_ = std::make_unique<CSMRenderer>();
    EXPECT_EQ(RunTest(), c.passed);
    EXPECT_EQ(FreeVideoBlocks, c.figure);
    EXPECT_EQ(Init3DError.str(), c.error ? c.error : "");
    EXPECT_EQ(Init3DWarning.str(), c.warning ? c.warning : "");
    EXPECT_EQ(UseDDTM, c.use_ddtm);
    EXPECT_EQ(HardwareAcceleration, c.warning ? 0 : 1) << "a warning starts the game in 2D";
  }
}

TEST_F(CapabilityTest, DriverCheck) {
  struct Case {
    int32_t year;
    const char* description;
    bool accepted;
  };
  // The same description is refused for 2001 and accepted for 2002, so a recent enough date is
  // sufficient. Older or undated drivers (year 0) pass only by their description, as rows one,
  // four and five do.
  const Case cases[] = {
      {2001, "ATI Rage 128", true},  {2001, "Matrox G400", false}, {2002, "Matrox G400", true},
      {0, "NVIDIA GeForce2", true},  {0, "Radeon 7000", true},     {0, "Generic VGA", false},
      {1999, "Intel 810 Chipset", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    EXPECT_EQ(IsDisplayDriverAccepted({"driver.so", c.description, c.year, 6, 30}), c.accepted);
  }
  // The refused driver from the table now goes through the whole start. Its date is still written
  // to the settings, although the test ends before any pixel is read.
  device_.SetAdapter(true, {"driver.so", "Matrox G400", 2001, 6, 30});
  EXPECT_FALSE(RunTest());
  EXPECT_EQ(Init3DError.str(), "DXError: 0x0 " + Text(101));
  EXPECT_EQ(Setting("DriverDate"), "2001-6-30");
  EXPECT_EQ(reads_, 0) << "no rendering test";
}

TEST_F(CapabilityTest, RenderingTestsAndTheirTolerance) {
  struct Case {
    const char* name;
    std::function<uint32_t(int, int32_t, int32_t)> pixel;
    const char* error;
    const char* warning;
  };
  // The tolerance is a squared colour distance. Red 0x9A is 154 - 127 = 27 off, and 27 * 27 = 729
  // passes; 0x9B is 28 off, and 784 fails. The limit therefore lies between these two values.
  const Case cases[] = {
      {"27 off in red passes (distance 729)",
       [](int check, int32_t x, int32_t y) { return check == 1 ? 0xFF9A007Fu : GoodPixel(check, x, y); }, "", ""},
      {"28 off in red fails (distance 784)",
       [](int check, int32_t x, int32_t y) { return check == 1 ? 0xFF9B007Fu : GoodPixel(check, x, y); },
       "32bit AlphaBlend not supported", ""},
      {"constant alpha ignored",
       [](int check, int32_t x, int32_t y) { return check == 2 ? 0xFFFF0000u : GoodPixel(check, x, y); },
       "Constant AlphaBlend not supported", ""},
      {"texels off by one",
       [](int check, int32_t x, int32_t y) { return check == 3 ? GoodPixel(3, x + 1, y) : GoodPixel(check, x, y); },
       "Shift and crop not supported", ""},
      {"blending close but not uniform",
       [](int check, int32_t x, int32_t y) {
         // One column differs by 1 in red, a distance of 1 that is well within the tolerance. It
         // still gives a warning, because the pixels must also equal each other; the first row is
         // 27 off everywhere and gives none.
         return check == 1 && x == 5 ? 0xFF80007Fu : GoodPixel(check, x, y);
       },
       "", "AlphaBlend not uniform"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // Has to follow SetUp, which installs GoodPixel again.
    SetPixels(c.pixel);
    renderer_ = std::make_unique<CSMRenderer>();
    EXPECT_EQ(RunTest(), std::string(c.error).empty());
    EXPECT_EQ(Init3DError.str(), c.error);
    EXPECT_EQ(Init3DWarning.str(), c.warning);
  }
}

TEST_F(CapabilityTest, TextureFormatsAndDevice) {
  platform::DeviceInfo info = device_.Info();
  // Losing these two formats costs only a warning while ARGB4444 remains; without that one as
  // well, the test below fails.
  info.has_argb8888 = info.has_rgb565 = false;
  device_.SetInfo(info);
  EXPECT_TRUE(RunTest());
  EXPECT_EQ(Init3DWarning.str(), Text(77));

  SetUp();
  info.has_argb4444 = false;
  device_.SetInfo(info);
  renderer_ = std::make_unique<CSMRenderer>();
  EXPECT_FALSE(RunTest());
  EXPECT_EQ(Init3DError.str(), Text(78)) << "bare text";

  SetUp();
  // Pixel formats are no longer the point here: the missing acceleration alone must produce the
  // error, and the test surface must be released on this early way out too.
  info = device_.Info();
  info.has_argb8888 = true;
  info.accelerated = false;
  device_.SetInfo(info);
  renderer_ = std::make_unique<CSMRenderer>();
  EXPECT_FALSE(RunTest());
  EXPECT_EQ(Init3DError.str(), "DXError: 0x0 " + Text(87));
  EXPECT_EQ(renderer_->test_count(), 1);
  for (const auto& [id, texture] : device_.textures()) {
    EXPECT_NE(texture.width, 100) << "the test surface was released";
  }
}

TEST_F(CapabilityTest, ARasteriserOnTheProcessorIsNo3DHardware) {
  struct Case {
    const char* name;
    bool remembered_pass;  // the outcome of an earlier start: a pass
    bool opens;            // the display has an adapter to open
    bool accelerated;      // what opens draws on the adapter
    bool passed;
  };
  // A remembered pass is not trusted blindly: the fourth row has one, but the device that opens
  // now is not accelerated, so the start still falls back to software.
  const Case cases[] = {
      {"a display adapter", false, true, true, true},
      {"a software rasteriser (Mesa's llvmpipe)", false, true, false, false},
      {"a display without an adapter", false, false, false, false},
      {"a remembered pass, and a software rasteriser now", true, true, false, false},
      {"a remembered pass, and the adapter still there", true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    HardwareAcceleration = 1;
    // Comes after SetUp, which resets the renderer globals, and before InitDevice, which consults
    // the outcome.
    if (c.remembered_pass) RememberTestOutcome(display_.DesktopMode(), true);
    platform::DeviceInfo info = device_.Info();
    info.accelerated = c.accelerated;
    device_.SetInfo(info);
    device_.SetOpenResult(c.opens);
    renderer_ = std::make_unique<CSMRenderer>();
    // Calls InitDevice directly because RunTest would open the device first, and here InitDevice
    // has to meet the refused open itself.
    ASSERT_EQ(renderer_->InitDevice(false, false, nullptr, &window_, false), 0)
        << "the game starts in any case";
    EXPECT_EQ(renderer_->passed_3d_test(), c.passed);
    EXPECT_EQ(Renderer3D != 0, c.passed);
    EXPECT_EQ(device_.surface_open(), !c.passed) << "the software path needs no renderer";
    EXPECT_EQ(Init3DError.str(), c.passed ? "" : "DXError: 0x0 " + Text(87));
    if (!c.accelerated) {
      EXPECT_EQ(reads_, 0) << "no rendering test on the processor's rasteriser";
    }
    // The next start answers from the settings, without a renderer.
    if (!c.passed) {
      renderer_ = std::make_unique<CSMRenderer>();
      device_.ClearLog();
      // Opening is allowed again and the log is empty, so a missing "Open" means that the
      // remembered failure was enough and no attempt was made. In the fourth row this also shows
      // that the new failure replaced the remembered pass.
      device_.SetOpenResult(true);
      ASSERT_EQ(renderer_->InitDevice(false, false, nullptr, &window_, false), 0);
      EXPECT_FALSE(Renderer3D);
      for (const std::string& call : device_.calls()) EXPECT_NE(call, "Open");
    }
  }
}

}  // namespace
