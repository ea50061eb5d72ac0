// One scene of images drawn through both paths on the real SDL layer (dummy
// video driver, SDL's software renderer): texture tiles through the render
// device, and our own composition in memory. The pictures agree within a
// small tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/display.h"
#include "platform/message_box.h"
#include "platform/program_resources.h"
#include "platform/render_device.h"
#include "platform/sdl/sdl_window_system.h"
#include "platform/service.h"
#include "runtime/core/app_globals.h"
#include "runtime/draw/image_draw.h"
#include "runtime/core/matrix.h"
#include "runtime/render/renderer.h"
#include "tests/runtime/render/renderer_test_support.h"
#include "tests/runtime/draw/painted_image.h"
#include "tests/runtime/render/sdl_renderer_services.h"

namespace {

class BothPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRendererGlobals();
    ASSERT_TRUE(sdl_.system.started());
  }

  // The scene: a background, alpha images at whole pixels, one at alpha 128,
  // a keyed image, and a rotated, scaled one; each through DrawToScreen.
  void DrawScene() {
    FillScreenRect(0, nullptr);
    auto draw = [](CSMImage* image, float x, float y, int alpha, float turn = 0, float scale = 1) {
      CSMMatrix3 m;
      if (turn != 0 || scale != 1) {
        m.Translate(-image->width_ / 2.0f, -image->height_ / 2.0f);
        m.Scale(scale, scale);
        m.Rotate(turn);
      }
      m.Translate(x, y);
      EXPECT_TRUE(image->DrawToScreen(RECT{0, 0, image->width_, image->height_}, m, alpha, nullptr));
    };
    draw(background_, 0, 0, 255);
    draw(sprite_, 100, 80, 255);
    draw(sprite_, 400, 300, 128);
    draw(keyed_, 600, 100, 255);
    draw(sprite_, 800, 500, 255, 0.5f, 1.3f);
  }

  SdlRendererServices<> sdl_;
  CSMRenderer renderer_;
  CSMImage* background_ = nullptr;
  CSMImage* sprite_ = nullptr;
  CSMImage* keyed_ = nullptr;
};

TEST_F(BothPathsTest, TheSameSceneGivesTheSamePicture) {
  background_ = renderer_.CreateImage(1024, 768);
  sprite_ = renderer_.CreateImage(200, 160);
  keyed_ = renderer_.CreateImage(120, 90);
  PaintSmooth(background_, 24, false, 40);
  PaintSmooth(sprite_, 32, true, 220);
  PaintSmooth(keyed_, 24, false, 120);
  // A keyed hole in the middle of the keyed image.
  for (int y = 30; y < 60; ++y)
    for (int x = 40; x < 80; ++x)
      keyed_->Row(y)[x * 3] = 0xFF, keyed_->Row(y)[x * 3 + 1] = 0, keyed_->Row(y)[x * 3 + 2] = 0xFF;
  keyed_->colour_key_on_ = true;
  keyed_->colour_key_ = 0xFF00FF;

  std::vector<uint32_t> accelerated, software;
  ASSERT_NO_FATAL_FAILURE(DrawOnBothPaths(renderer_, sdl_, [this] { DrawScene(); }, &accelerated, &software));
  int far = 0;
  double total = 0;
  for (size_t i = 0; i < software.size(); ++i) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) {
      worst = std::max(worst, std::abs(static_cast<int>((accelerated[i] >> (8 * c)) & 0xFF) -
                                       static_cast<int>((software[i] >> (8 * c)) & 0xFF)));
    }
    total += worst;
    if (worst > 12) ++far;
  }
  // Only pixels along the turned image's edges may differ by more.
  EXPECT_LT(far, static_cast<int>(software.size() / 500)) << far << " pixels differ by more than 12";
  EXPECT_LT(total / static_cast<double>(software.size()), 0.5);
  // Spot checks: the background, inside the first sprite, and the key's hole.
  EXPECT_EQ(software[10 * 1024 + 10], accelerated[10 * 1024 + 10]);
  EXPECT_NEAR(static_cast<int>(software[160 * 1024 + 200] & 0xFF),
              static_cast<int>(accelerated[160 * 1024 + 200] & 0xFF), 3);
  EXPECT_EQ(software[145 * 1024 + 660], background_->Row(145)[660 * 3] |
                                            background_->Row(145)[660 * 3 + 1] << 8 |
                                            background_->Row(145)[660 * 3 + 2] << 16 | 0xFF000000u);
  delete background_;
  delete sprite_;
  delete keyed_;
}

// The ripple on the accelerated path: with a zero bump matrix the image
// comes out pixel for pixel as it does without the effect, another matrix
// moves its pixels; the software path draws the image as it is whatever the
// matrix.
TEST_F(BothPathsTest, TheBumpMatrixMovesPixelsOnTheAcceleratedPathOnly) {
  CSMImage* image = renderer_.CreateImage(256, 128);
  PaintSmooth(image, 24, false, 90);
  auto draw = [&] {
    FillScreenRect(0, nullptr);
    CSMMatrix3 at;
    at.Translate(100, 50);
    EXPECT_TRUE(image->DrawToScreen(RECT{0, 0, 256, 128}, at, 255, nullptr));
  };
  auto differ = [](const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int count = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) count += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
    return count;
  };
  RememberTestOutcome(sdl_.display.DesktopMode(), true);
  ASSERT_EQ(renderer_.InitDevice(false, false, nullptr, &sdl_.window, true), 0);
  ASSERT_TRUE(Renderer3D);
  const std::vector<uint32_t> plain = CaptureFrame(renderer_, draw);
  image->EnableBumpEffect();
  EXPECT_EQ(differ(CaptureFrame(renderer_, draw), plain), 0);
  ASSERT_NE(image->bump_map_, nullptr);
  image->SetBumpMatrix(0.03f, 0, 0, 0.03f);
  EXPECT_GT(differ(CaptureFrame(renderer_, draw), plain), 256 * 128 / 4);

  renderer_.ReleaseDevice(true);
  HardwareAcceleration = 0;
  ASSERT_EQ(renderer_.InitDevice(false, false, nullptr, &sdl_.window, true), 0);
  ASSERT_FALSE(Renderer3D);
  const std::vector<uint32_t> rippled = CaptureFrame(renderer_, draw);
  image->DisableBumpEffect();
  EXPECT_EQ(differ(rippled, CaptureFrame(renderer_, draw)), 0);
  delete image;
}

}  // namespace
