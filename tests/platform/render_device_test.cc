// The SDL render device on the dummy video driver (SDL's software renderer),
// read back pixel by pixel, and the recording headless device.
#include "platform/render_device.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/display.h"
#include "platform/headless/headless_render_device.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_render_device.h"

namespace platform {
namespace {

// Gives each test a hidden 1024x768 window with the device already open on it, plus helpers to
// draw a square and read one pixel back.
class SdlDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT here skips the test body, but TearDown still runs, so it must cope with a
    // window that was never made.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("test", 0, 0, 1024, 768, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    ASSERT_TRUE(device_.Open(SDL_GetWindowID(window_), true));
  }
  void TearDown() override {
    // The device goes before the window, as an SDL renderer belongs to its window. SDL counts the
    // subsystem's users, so the quit pairs with the init in SetUp.
    device_.Close();
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // A quad over pixels (x, y) .. (x + size - 1, y + size - 1).
  static std::vector<Vertex> Quad(float x, float y, float size, uint32_t color) {
    // Whole coordinates are pixel centres, so the edges lie half a pixel out: Quad(0, 0, 64) runs
    // from -0.5 to 63.5 and covers pixels 0 to 63. The corners go top left, top right, bottom
    // left, bottom right, the order DrawQuad's indices count on.
    return {{x - 0.5f, y - 0.5f, color, 0, 0},
            {x + size - 0.5f, y - 0.5f, color, 1, 0},
            {x - 0.5f, y + size - 0.5f, color, 0, 1},
            {x + size - 0.5f, y + size - 0.5f, color, 1, 1}};
  }
  bool DrawQuad(TextureId texture, BlendMode blend, const std::vector<Vertex>& quad) {
    // The two triangles share the diagonal from corner 1 to corner 2 and wind the same way.
    static const int32_t kIndices[] = {0, 1, 2, 1, 3, 2};
    return device_.DrawTriangles(texture, blend, quad.data(), 4, kIndices, 6);
  }
  uint32_t PixelAt(TextureId target, int32_t x, int32_t y) {
    uint32_t pixel = 0;
    // The right and bottom of a Rect are exclusive, so this is one pixel, and 4 is the bytes in
    // its row.
    EXPECT_TRUE(device_.ReadPixels(target, {x, y, x + 1, y + 1}, &pixel, 4));
    return pixel;
  }

  SDL_Window* window_ = nullptr;
  SdlRenderDevice device_{SdlRenderDevice::Options{true, 256ull << 20}};
};

TEST_F(SdlDeviceTest, DescribesItselfAndTheDisplay) {
  DeviceInfo info = device_.Info();
  EXPECT_FALSE(info.name.empty());
  EXPECT_TRUE(info.accelerated);  // the software renderer is accepted here
  PixelLayout format = device_.DisplayFormat();
  EXPECT_GE(format.bits_per_pixel, 16);
  EXPECT_NE(format.red_mask, 0u);
  AdapterIdentity adapter;
  ASSERT_TRUE(device_.Adapter(&adapter));
  EXPECT_FALSE(adapter.description.empty());
  EXPECT_FALSE(adapter.driver_file.empty());
  uint64_t memory = 0;
  EXPECT_TRUE(device_.VideoMemory(&memory));
  EXPECT_GT(memory, 0u);
  // rfind with position 0 can match at the start alone, so this is a prefix test.
  EXPECT_EQ(device_.LibraryVersion().rfind("SDL 2.", 0), 0u);
}

// All steps draw on one 100x100 target and depend on what earlier ones left. The blended square
// takes 0 to 63, the premultiplied one 90 to 97 across the top, the clipped one 70 to 79 and the
// scaled one 84 to 91. A new step needs a spot that is still black, or the checks after it change
// meaning.
TEST_F(SdlDeviceTest, TexturedTrianglesBlendClipAndKeepTheTarget) {
  TextureId target = device_.CreateTexture(100, 100, TextureFormat::kArgb8888, TextureUse::kTarget);
  TextureId texture = device_.CreateTexture(2, 2, TextureFormat::kArgb8888, TextureUse::kStatic);
  ASSERT_NE(target, 0u);
  ASSERT_NE(texture, 0u);
  const uint32_t blue[4] = {0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF};
  const uint32_t half_red[4] = {0x80FF0000, 0x80FF0000, 0x80FF0000, 0x80FF0000};
  ASSERT_TRUE(device_.SetTarget(target));
  ASSERT_TRUE(device_.Clear(0xFF000000));
  // The row length is 8 bytes: two texels of four bytes each.
  ASSERT_TRUE(device_.UpdateTexture(texture, nullptr, blue, 8));
  ASSERT_TRUE(DrawQuad(texture, BlendMode::kNone, Quad(0, 0, 64, 0xFFFFFFFF)));
  ASSERT_TRUE(device_.UpdateTexture(texture, nullptr, half_red, 8));
  ASSERT_TRUE(DrawQuad(texture, BlendMode::kBlend, Quad(0, 0, 64, 0xFFFFFFFF)));
  // Half red over blue, exactly inside the quad and black outside.
  uint32_t blended = PixelAt(target, 0, 0);
  // Alpha 0x80 is 128 of 255, so red becomes 255 * 128 / 255 = 128 (0x80) and 127/255 of the blue
  // stays, 0x7F. The margin of 1 allows for rounding.
  EXPECT_NEAR((blended >> 16) & 0xFF, 0x80, 1);
  EXPECT_NEAR(blended & 0xFF, 0x7F, 1);
  EXPECT_EQ(PixelAt(target, 63, 63), blended);
  EXPECT_EQ(PixelAt(target, 64, 10) & 0xFFFFFF, 0u);
  EXPECT_EQ(PixelAt(target, 10, 64) & 0xFFFFFF, 0u);

  // Premultiplied texels over black: full red where the renderer blends
  // them with (one, inverse source alpha), half red where it cannot (SDL's
  // software renderer) and blends them as usual rather than failing.
  ASSERT_TRUE(DrawQuad(texture, BlendMode::kPremultiplied, Quad(90, 0, 8, 0xFFFFFFFF)));
  // Half red over black comes to about 0x80, so 0x7F leaves one step for rounding and still
  // accepts the full 0xFF.
  EXPECT_GE((PixelAt(target, 93, 3) >> 16) & 0xFF, 0x7Fu);

  // Vertex colour scales alpha; a clip keeps drawing inside it.
  Rect clip{70, 70, 80, 80};
  ASSERT_TRUE(device_.SetClip(&clip));
  ASSERT_TRUE(device_.UpdateTexture(texture, nullptr, blue, 8));
  // The quad covers 60 to 89 and so sticks out of the clip on both sides. Pixels 65 and 85 lie
  // inside the quad but outside the clip, and stay black because of the clip alone.
  ASSERT_TRUE(DrawQuad(texture, BlendMode::kNone, Quad(60, 60, 30, 0xFFFFFFFF)));
  // Without this the clip would also cut off the scaled quad below, which lies wholly outside it.
  ASSERT_TRUE(device_.SetClip(nullptr));
  EXPECT_EQ(PixelAt(target, 75, 75) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(PixelAt(target, 65, 65) & 0xFFFFFF, 0u);
  EXPECT_EQ(PixelAt(target, 85, 85) & 0xFFFFFF, 0u);

  // The view scales and moves what is drawn (the letterbox): the quad of
  // pixels 0..3 (edges at -0.5 and 3.5) covers 84..91.
  ASSERT_TRUE(device_.SetView({2, 2, 85, 85}));
  ASSERT_TRUE(DrawQuad(texture, BlendMode::kNone, Quad(0, 0, 4, 0xFFFFFFFF)));
  ASSERT_TRUE(device_.SetView({}));
  EXPECT_EQ(PixelAt(target, 84, 84) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(PixelAt(target, 91, 91) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(PixelAt(target, 92, 92) & 0xFFFFFF, 0u);
  EXPECT_EQ(PixelAt(target, 83, 83) & 0xFFFFFF, 0u);

  // A copy between targets is exact, pixel for pixel.
  TextureId store = device_.CreateTexture(40, 40, TextureFormat::kArgb8888, TextureUse::kTarget);
  // The source takes in parts of the blended, clipped and scaled squares and black between them,
  // so a copy shifted by a pixel would show. Source pixel (50, 60) lands on (0, 0).
  ASSERT_TRUE(device_.CopyRect(target, {50, 60, 90, 100}, store, {0, 0, 40, 40}));
  for (int32_t y = 0; y < 40; y += 3) {
    for (int32_t x = 0; x < 40; x += 3) ASSERT_EQ(PixelAt(store, x, y), PixelAt(target, 50 + x, 60 + y));
  }

  // Presenting leaves the target's pixels in place for the next present.
  Rect dest{0, 0, 1024, 768};
  ASSERT_TRUE(device_.Present(target, nullptr, dest, 1024, 768));
  EXPECT_EQ(PixelAt(target, 0, 0), blended);
  EXPECT_EQ(PixelAt(target, 75, 75) & 0xFFFFFF, 0x0000FFu);
}

TEST_F(SdlDeviceTest, TheWindowsOwnSurfaceTakesThePictureWithoutARenderer) {
  // SetUp left a renderer open on this window; opening the surface replaces it, and creating a
  // texture then gives 0, the id that means failure.
  ASSERT_TRUE(device_.OpenSurface(SDL_GetWindowID(window_)));
  EXPECT_TRUE(device_.IsOpen());
  EXPECT_EQ(device_.CreateTexture(4, 4, TextureFormat::kArgb8888, TextureUse::kStatic), 0u)
      << "no renderer behind the surface";
  WindowSurface surface;
  ASSERT_TRUE(device_.GetSurface(&surface));
  EXPECT_TRUE(surface.fresh);
  EXPECT_EQ(surface.width, 1024);
  EXPECT_EQ(surface.height, 768);
  EXPECT_EQ(surface.layout, device_.DisplayFormat());
  ASSERT_GE(surface.layout.bits_per_pixel, 16);
  // Rows are stepped by pitch, which can be larger than the visible row. 1024 * 2 bytes is a full
  // row at 16 bits per pixel, the least the check above lets through, so the fill stays inside the
  // row at greater depths too.
  for (int32_t y = 0; y < 768; ++y) std::memset(surface.pixels + y * surface.pitch, 0x40, 1024 * 2);
  const Rect changed[2] = {{0, 0, 10, 10}, {500, 300, 600, 400}};
  EXPECT_TRUE(device_.UpdateSurface(changed, 2));
  EXPECT_TRUE(device_.UpdateSurface(nullptr, 0));
  // The same window keeps its surface and what it holds.
  ASSERT_TRUE(device_.GetSurface(&surface));
  EXPECT_FALSE(surface.fresh);
  EXPECT_EQ(surface.pixels[0], 0x40);
  // A new size is a new surface.
  SDL_SetWindowSize(window_, 800, 600);
  ASSERT_TRUE(device_.GetSurface(&surface));
  EXPECT_TRUE(surface.fresh);
  EXPECT_EQ(surface.width, 800);
  // A renderer again closes the surface.
  ASSERT_TRUE(device_.Open(SDL_GetWindowID(window_), true));
  EXPECT_FALSE(device_.GetSurface(&surface));
  EXPECT_NE(device_.CreateTexture(4, 4, TextureFormat::kArgb8888, TextureUse::kStatic), 0u);
}

TEST(SoftwareRasterizerNames, AreNoDisplayAdapter) {
  struct Case {
    const char* renderer;
    bool software;
  };
  // One hardware driver names LLVM in its string and still expects false, so that word alone
  // cannot decide. An empty name does not count as software either.
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa DRI Intel(R) HD Graphics 520 (SKL GT2)", false},
      {"Software Rasterizer", true},
      {"Google SwiftShader", true},
      {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(NamesSoftwareRasterizer(c.renderer), c.software) << c.renderer;
}

TEST_F(SdlDeviceTest, ADriverResetLosesTheDeviceUntilReopened) {
  ASSERT_FALSE(device_.Lost());
  SDL_Event event{};
  // A made-up event stands in for a real driver reset.
  event.type = SDL_RENDER_DEVICE_RESET;
  SDL_PushEvent(&event);
  SDL_PumpEvents();
  EXPECT_TRUE(device_.Lost());
  EXPECT_EQ(device_.CreateTexture(4, 4, TextureFormat::kArgb8888, TextureUse::kStatic), 0u);
  EXPECT_FALSE(device_.Clear(0));
  // Closing and opening again on the same window is what clears the loss; the window itself is
  // kept.
  device_.Close();
  ASSERT_TRUE(device_.Open(SDL_GetWindowID(window_), true));
  EXPECT_FALSE(device_.Lost());
  EXPECT_NE(device_.CreateTexture(4, 4, TextureFormat::kArgb8888, TextureUse::kStatic), 0u);
  // Empties SDL's queue so that the made-up reset, if still waiting, cannot reach a later test.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// Modes and bounds depend on the video driver, so the checks set lower limits instead of exact
// sizes.
TEST(SdlDisplayTest, ReportsTheDesktop) {
  SdlDisplay display;
  DisplayMode desktop = display.DesktopMode();
  EXPECT_GT(desktop.width, 0);
  EXPECT_GE(desktop.bits_per_pixel, 16);
  std::vector<DisplayMode> modes = display.Modes();
  ASSERT_FALSE(modes.empty());
  EXPECT_FALSE(display.UsableBounds().Empty());
  EXPECT_FALSE(display.SetFullScreen(0, true));
}

TEST(HeadlessDeviceTest, RecordsDrawsAndFailsAfterLoss) {
  HeadlessRenderDevice device;
  ASSERT_TRUE(device.Open(7, true));
  TextureId target = device.CreateTexture(16, 16, TextureFormat::kArgb8888, TextureUse::kTarget);
  TextureId texture = device.CreateTexture(2, 2, TextureFormat::kArgb4444, TextureUse::kStatic);
  ASSERT_TRUE(device.SetTarget(target));
  ASSERT_TRUE(device.Clear(0xFF102030));
  // These texels have 16 bits, so a row of two is 4 bytes. The device keeps them as bytes, and on
  // a little-endian machine the first byte of 0xF00F is its low one, 0x0F.
  const uint16_t pixels[4] = {0xF00F, 0xF0F0, 0xFF00, 0x0FFF};
  ASSERT_TRUE(device.UpdateTexture(texture, nullptr, pixels, 4));
  EXPECT_EQ(device.texture(texture)->pixels[0], 0x0F);
  Rect clip{1, 2, 3, 4};
  ASSERT_TRUE(device.SetClip(&clip));
  Vertex triangle[3] = {{0, 0}, {1, 0}, {0, 1}};
  // With no indices the three vertices are taken in order as one triangle. The record holds one
  // entry although Clear came first, so clears are not counted as draws.
  ASSERT_TRUE(device.DrawTriangles(texture, BlendMode::kBlend, triangle, 3, nullptr, 0));
  ASSERT_EQ(device.draws().size(), 1u);
  EXPECT_EQ(device.draws()[0].target, target);
  EXPECT_TRUE(device.draws()[0].clipped);
  EXPECT_EQ(device.draws()[0].clip, clip);
  uint32_t read = 0;
  // The clip starts at (1, 2), so pixel (0, 0) is out of the triangle's reach and must still hold
  // the clear colour.
  ASSERT_TRUE(device.ReadPixels(target, {0, 0, 1, 1}, &read, 4));
  EXPECT_EQ(read, 0xFF102030u);

  device.SimulateLoss();
  EXPECT_TRUE(device.Lost());
  EXPECT_FALSE(device.DrawTriangles(texture, BlendMode::kBlend, triangle, 3, nullptr, 0));
  device.Close();
  EXPECT_TRUE(device.textures().empty());
  ASSERT_TRUE(device.Open(7, true));
  EXPECT_FALSE(device.Lost());
  // The count of opens carries on across Close, while the textures do not.
  EXPECT_EQ(device.open_count(), 2);
}

}  // namespace
}  // namespace platform
