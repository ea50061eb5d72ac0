// One tree of layers drawn through both drawing paths on the real SDL layer
// (dummy video driver, SDL's software renderer): images, a packed image, a
// turned image, clips, fills and frames, layer and screen alpha, and text in
// a TrueType and the built-in bitmap font. The pictures agree within the
// tolerance of SDL's texture sampling.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/glyph_rasterizer.h"
#include "platform/linux/freetype_glyph_rasterizer.h"
#include "runtime/core/matrix.h"
#include "tests/runtime/render/sdl_renderer_services.h"
#include "tests/ui/layers/layer_world.h"

namespace layer_test {
namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Smooth pictures, so that the software renderer's sampling (it drifts by
// up to a texel) changes little.
void Paint(CSMImage* image, uint32_t seed, bool round_alpha) {
  for (int y = 0; y < image->height_; ++y) {
    for (int x = 0; x < image->width_; ++x) {
      uint8_t* p = image->Row(y) + 4 * x;
      p[0] = static_cast<uint8_t>(x * 255 / image->width_);
      p[1] = static_cast<uint8_t>(y * 255 / image->height_);
      p[2] = static_cast<uint8_t>(seed);
      float dx = x - image->width_ / 2.0f, dy = y - image->height_ / 2.0f;
      float d = std::sqrt(dx * dx + dy * dy) / (image->width_ / 2.0f);
      p[3] = round_alpha ? static_cast<uint8_t>(255 * std::max(0.0f, 1 - d)) : 255;
    }
  }
}

void Register(CSMRenderer* renderer, int id, int width, int height, uint32_t seed, bool round_alpha) {
  CSMImage* image = renderer->CreateImage(width, height);
  Paint(image, seed, round_alpha);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(image->EncodeTGA(&bytes));
  delete image;
  renderer->LoadImageFromMemory(id, bytes.data(), bytes.size(), 3, -1);
}

class Background : public CSMLayer {
 public:
  void OnDraw() override { DrawImageById(500, 0, 0); }
};

class Panel : public CSMLayer {
 public:
  void OnDraw() override {
    FillRect(RECT{0, 0, 400, 300}, 0x402010);
    DrawImageById(501, 20, 20);
    DrawImageById(502, 220, 20);  // a packed part of 501
    CSMMatrix3 turn;
    turn.Translate(-50, -40);
    turn.Rotate(0.4f);
    turn.Translate(300, 200);
    DrawImageById(501, 0, 0, nullptr, &turn, 200);
    const RECT clip{0, 200, 120, 260};
    PushClipRect(&clip, true);
    DrawImageById(501, 10, 180);
    PopClipRect();
    DrawFrame(RECT{5, 5, 395, 295}, 0xE0E0E0);
    FillRectAlpha(RECT{250, 230, 390, 290}, 128, 0x00FF00);
  }
};

class Caption : public CSMLayer {
 public:
  void OnDraw() override {
    if (CSMImageText* font = Renderer()->GetFont(401)) font->DrawText(this, 0, 0, ALIGN_LEFT_TOP, "Moonflower", -1, 255);
    Renderer()->GetDefaultFont()->DrawText(this, 0, 40, ALIGN_LEFT_TOP, "1,234", -1, 255);
  }
  CSMRenderer* Renderer() { return manager_->Renderer; }
};

class LayerPathsTest : public ::testing::Test {
 protected:
  std::vector<uint32_t> DrawTree(bool accelerated) {
    std::unique_ptr<CSMScreenManager> manager = StartManager(&sdl_.window, accelerated);
    CSMRenderer* renderer = manager->Renderer;
    Register(renderer, 500, 1024, 768, 40, false);
    Register(renderer, 501, 100, 80, 220, true);
    if (have_font_) renderer->CreateFont("DejaVu Sans", 20, 0, true, false, false, 0xF0F0FF, 0, 401);
    CSMLayerContent content;
    content.packed_images_[502] = PackedImageEntry{RECT{30, 20, 90, 70}, 501};
    TestScreen screen;
    screen.manager_ = manager.get();
    screen.alpha_ = 230;
    auto add = [&](CSMLayer* layer, int x, int y, CSMLayer* parent) {
      layer->AttachTo(manager.get(), x, y, &screen, parent);
      (parent != nullptr ? parent->children_ : screen.layers_).push_back(layer);
      return layer;
    };
    add(new Background, 0, 0, nullptr);
    CSMLayer* panel = add(new Panel, 150, 100, nullptr);
    panel->content_ = &content;
    panel->alpha_ = 200;
    add(new Caption, 40, 120, panel);
    screen.StartLayers(manager->GameTime);

    std::vector<uint32_t> picture;
    int32_t width = 0, height = 0;
    EXPECT_TRUE(renderer->BeginFrame(true));
    screen.Draw();
    renderer->EndFrame();
    renderer->Present();
    EXPECT_TRUE(renderer->CapturePicture(&picture, &width, &height));
    EXPECT_EQ(width, 1024);
    panel->content_ = nullptr;
    screen.DeleteLayers();
    return picture;
  }

  platform::HeadlessPlatform headless_;  // clock, settings, audio, files and cursors
  SdlRendererServices<> sdl_;            // the real display and device over the headless ones
  std::unique_ptr<platform::GlyphRasterizer> glyphs_ = platform::CreateFreeTypeGlyphRasterizer();
  platform::ScopedService<platform::GlyphRasterizer> glyph_service_{glyphs_.get()};
  bool have_font_ = false;
};

TEST_F(LayerPathsTest, TheSameTreeGivesTheSamePicture) {
  ASSERT_TRUE(sdl_.system.started());
  if (std::filesystem::exists(kFontPath)) {
    std::ifstream in(kFontPath, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    have_font_ = glyphs_->AddFontFromMemory(bytes, nullptr) > 0;
  }
  std::vector<uint32_t> accelerated = DrawTree(true);
  std::vector<uint32_t> software = DrawTree(false);
  ResetAppGlobals();
  ASSERT_EQ(accelerated.size(), software.size());

  auto difference = [](uint32_t a, uint32_t b) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) {
      worst = std::max(worst, std::abs(static_cast<int>((a >> (8 * c)) & 0xFF) - static_cast<int>((b >> (8 * c)) & 0xFF)));
    }
    return worst;
  };
  // SDL's software renderer samples textures up to a texel off, which moves
  // single glyph columns: the caption must put its ink in the same place
  // (within a pixel) and about as much of it; everything else must agree
  // pixel by pixel but for the edges of the turned image.
  const RECT caption{180, 210, 400, 285};
  struct Ink {
    int64_t sum = 0;
    RECT bounds{10000, 10000, -1, -1};
  };
  const uint32_t panel_colour = software[(caption.bottom - 2) * 1024 + caption.right - 2];
  auto ink = [&](const std::vector<uint32_t>& picture) {
    Ink found;
    for (int y = caption.top; y < caption.bottom; ++y) {
      for (int x = caption.left; x < caption.right; ++x) {
        const int d = difference(picture[y * 1024 + x], panel_colour);
        if (d < 32) continue;
        found.sum += d;
        found.bounds = {std::min(found.bounds.left, x), std::min(found.bounds.top, y),
                        std::max(found.bounds.right, x + 1), std::max(found.bounds.bottom, y + 1)};
      }
    }
    return found;
  };
  const Ink drawn = ink(software), expected = ink(accelerated);
  EXPECT_GT(drawn.sum, 0);
  EXPECT_NEAR(drawn.bounds.left, expected.bounds.left, 1);
  EXPECT_NEAR(drawn.bounds.top, expected.bounds.top, 1);
  EXPECT_NEAR(drawn.bounds.right, expected.bounds.right, 1);
  EXPECT_NEAR(drawn.bounds.bottom, expected.bounds.bottom, 1);
  EXPECT_NEAR(static_cast<double>(drawn.sum), static_cast<double>(expected.sum), expected.sum / 4.0);
  int far = 0;
  for (int y = 0; y < 768; ++y) {
    for (int x = 0; x < 1024; ++x) {
      if (PtInRect(caption, POINT{x, y})) continue;
      far += difference(accelerated[y * 1024 + x], software[y * 1024 + x]) > 12;
    }
  }
  EXPECT_LT(far, 200) << far << " pixels differ by more than 12";
  // The panel's fill under the layer's and the screen's alpha, away from
  // everything else: the same on both paths.
  const int at = (100 + 100) * 1024 + 150 + 380;
  EXPECT_NEAR(static_cast<int>(software[at] & 0xFF), static_cast<int>(accelerated[at] & 0xFF), 2);
}

}  // namespace
}  // namespace layer_test
