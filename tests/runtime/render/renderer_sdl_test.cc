// The renderer on the real SDL layer with the dummy video driver and SDL's
// software renderer: the 3D capability test passes, a picture survives a
// lost device, and the presented picture can be written to a PNG file.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/display.h"
#include "platform/message_box.h"
#include "platform/program_resources.h"
#include "platform/render_device.h"
#include "platform/sdl/sdl_window_system.h"
#include "platform/service.h"
#include "runtime/core/app_globals.h"
#include "runtime/render/renderer.h"
#include "tests/runtime/render/renderer_test_support.h"
#include "tests/runtime/render/sdl_renderer_services.h"

#ifdef HAVE_LIBPNG
#include <png.h>
#endif

namespace {

class SdlRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRendererGlobals();
    ASSERT_TRUE(sdl_.system.started());
  }

  // Draws the image unscaled at (x, y) as the texture-tile code does: one
  // texture, uploaded again whenever the image lost it.
  void DrawImage(CSMImage* image, float x, float y) {
    platform::RenderDevice* device = renderer_.device();
    if (!image->textures_uploaded_) {
      texture_ = device->CreateTexture(image->GetWidth(), image->GetHeight(),
                                       platform::TextureFormat::kArgb8888, platform::TextureUse::kStatic);
      ASSERT_NE(texture_, 0u);
      ASSERT_TRUE(device->UpdateTexture(texture_, nullptr, image->pixels_, image->pitch_));
      image->textures_uploaded_ = true;
    }
    float w = static_cast<float>(image->GetWidth()), h = static_cast<float>(image->GetHeight());
    const platform::Vertex quad[4] = {{x - 0.5f, y - 0.5f, 0xFFFFFFFF, 0, 0},
                                      {x + w - 0.5f, y - 0.5f, 0xFFFFFFFF, 1, 0},
                                      {x - 0.5f, y + h - 0.5f, 0xFFFFFFFF, 0, 1},
                                      {x + w - 0.5f, y + h - 0.5f, 0xFFFFFFFF, 1, 1}};
    const int32_t strip[6] = {0, 1, 2, 1, 3, 2};
    ASSERT_TRUE(device->DrawTriangles(texture_, platform::BlendMode::kBlend, quad, 4, strip, 6));
  }

  SdlRendererServices<> sdl_;
  CSMRenderer renderer_;
  platform::TextureId texture_ = 0;
};

TEST_F(SdlRendererTest, TheCapabilityTestOnSdlsSoftwareRenderer) {
  ASSERT_EQ(renderer_.InitDevice(false, false, nullptr, &sdl_.window, true), 0);
  // It blends exactly, but it samples textures by (width - 1) x u, so texels
  // drift by one towards the right edge: the accelerated path would misplace
  // pixels, and the test sends the game to the software path.
  EXPECT_TRUE(Init3DError.IsEmpty() || Init3DError.str() == "Shift and crop not supported")
      << Init3DError.c_str();
  EXPECT_EQ(Renderer3D != 0, Init3DError.IsEmpty());
  EXPECT_FALSE(std::string(DirectXVersion).empty());
  EXPECT_STREQ(LastTestVersion, "v.1.0.0.0");
}

TEST_F(SdlRendererTest, APictureSurvivesDeviceLoss) {
  // The accelerated path, as remembered from an earlier test that passed.
  RememberTestOutcome(sdl_.display.DesktopMode(), true);
  ASSERT_EQ(renderer_.InitDevice(false, false, nullptr, &sdl_.window, true), 0);
  ASSERT_TRUE(Renderer3D);

  CSMImage* image = renderer_.CreateImage(40, 30);
  for (int y = 0; y < 30; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(image->Row(y));
    for (int x = 0; x < 40; ++x) row[x] = x < 20 ? 0xFFFF8000 : 0x80FFFFFF;
  }
  ASSERT_TRUE(renderer_.BeginFrame(true));
  DrawImage(image, 100, 50);
  renderer_.EndFrame();
  renderer_.Present();
  std::vector<uint32_t> before;
  int32_t width = 0, height = 0;
  ASSERT_TRUE(renderer_.CapturePicture(&before, &width, &height));
  ASSERT_EQ(width, 1024);
  EXPECT_EQ(before[50 * 1024 + 100], 0xFFFF8000u);
  EXPECT_NEAR(static_cast<int>(before[50 * 1024 + 130] & 0xFF), 0x80, 1) << "half white over black";
  EXPECT_EQ(before[49 * 1024 + 100], 0xFF000000u);

  sdl_.device.SimulateLoss();
  ASSERT_TRUE(renderer_.BeginFrame(true)) << "the device is rebuilt for the next frame";
  EXPECT_FALSE(image->textures_uploaded_);
  DrawImage(image, 100, 50);
  renderer_.EndFrame();
  renderer_.Present();
  std::vector<uint32_t> after;
  ASSERT_TRUE(renderer_.CapturePicture(&after, &width, &height));
  EXPECT_EQ(before, after);
  delete image;
}

TEST_F(SdlRendererTest, MovingTheDrawnCursorLeavesNoTrail) {
  RememberTestOutcome(sdl_.display.DesktopMode(), true);
  CustomCursor = 1;
  ASSERT_EQ(renderer_.InitDevice(false, false, nullptr, &sdl_.window, true), 0);
  ASSERT_TRUE(Renderer3D);
  CSMImage* cursor = renderer_.CreateImage(32, 32);
  for (int y = 0; y < 32; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(cursor->Row(y));
    for (int x = 0; x < 32; ++x) row[x] = 0xFFFFFFFF;
  }
  CSMImage* background = renderer_.CreateImage(200, 200);
  for (int y = 0; y < 200; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(background->Row(y));
    for (int x = 0; x < 200; ++x) row[x] = 0xFF000000 | (x << 16) | (y << 8);
  }
  ASSERT_TRUE(renderer_.BeginFrame(true));
  DrawImage(background, 0, 0);
  renderer_.EndFrame();
  std::vector<uint32_t> picture, shown;
  int32_t width = 0, height = 0;
  ASSERT_TRUE(renderer_.CapturePicture(&picture, &width, &height));
  // The cursor image is drawn by the renderer as any registered image.
  texture_ = 0;
  for (POINT at : {POINT{50, 60}, POINT{58, 66}, POINT{150, 20}}) {
    renderer_.SetCursorImage({at.x, at.y, at.x + 32, at.y + 32}, -1);
    renderer_.Present();
    ASSERT_TRUE(renderer_.CapturePicture(&shown, &width, &height));
    EXPECT_EQ(shown, picture) << "after the present the picture is whole again";
    EXPECT_EQ(renderer_.saved_cursor_rect(0), (RECT{at.x, at.y, at.x + 32, at.y + 32}));
  }
  delete cursor;
  delete background;
}

TEST_F(SdlRendererTest, TheSoftwarePictureIsPresentedAndWrittenToPng) {
  HardwareAcceleration = 0;
  ASSERT_EQ(renderer_.InitDevice(false, false, nullptr, &sdl_.window, true), 0);
  ASSERT_FALSE(Renderer3D);
  ASSERT_TRUE(renderer_.BeginFrame(true));
  for (int y = 0; y < kPictureHeight; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(SoftwareBackBuffer.pixels + y * SoftwareBackBuffer.pitch);
    for (int x = 0; x < kPictureWidth; ++x) row[x] = (x & 0xFF) << 16 | (y & 0xFF);
  }
  renderer_.EndFrame();
  renderer_.Present();
  std::string path = ::testing::TempDir() + "renderer_picture.png";
  std::remove(path.c_str());
  renderer_.SetPictureFile(path);  // every present writes the picture
  renderer_.Present();
  renderer_.SetPictureFile("");
#ifdef HAVE_LIBPNG
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&png, path.c_str()));
  png.format = PNG_FORMAT_BGRA;
  ASSERT_EQ(png.width, 1024u);
  ASSERT_EQ(png.height, 768u);
  std::vector<uint32_t> read(1024 * 768);
  ASSERT_TRUE(png_image_finish_read(&png, nullptr, read.data(), 0, nullptr));
  EXPECT_EQ(read[0], 0xFF000000u);
  EXPECT_EQ(read[300 * 1024 + 200], 0xFF000000u | 200u << 16 | (300u & 0xFF));
#endif
  std::remove(path.c_str());
}

}  // namespace
