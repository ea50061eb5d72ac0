// A paragraph drawn through both render paths on the real SDL layer (dummy
// video driver, SDL's software renderer): the glyph pages as texture tiles
// through the render device, and our own composition in memory. The
// pictures agree within a small tolerance.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/display.h"
#include "platform/glyph_rasterizer.h"
#include "platform/linux/embedded_program_resources.h"
#include "platform/linux/freetype_glyph_rasterizer.h"
#include "platform/message_box.h"
#include "platform/program_resources.h"
#include "platform/render_device.h"
#include "platform/sdl/sdl_window_system.h"
#include "platform/service.h"
#include "runtime/core/app_globals.h"
#include "runtime/core/matrix.h"
#include "runtime/draw/image_draw.h"
#include "runtime/render/renderer.h"
#include "runtime/text/image_text.h"
#include "tests/runtime/render/renderer_test_support.h"
#include "tests/runtime/render/sdl_renderer_services.h"

namespace {

// SetUp skips the test where this font is not installed, because the glyphs and the expected ink
// depend on a real font.
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

constexpr const char* kParagraph =
    "Grind the moonflower petals until they shine; boil them twice, then pour the silver water slowly into "
    "the cauldron. Stir: left, right, left again. The colour turns from grey to a clear, bright green.";

// What a layer does with a glyph: draws it onto the picture.
class ScreenCanvas : public CSMTextCanvas {
 public:
  explicit ScreenCanvas(CSMRenderer* renderer) : renderer_(renderer) {}
  void DrawTextImage(CSMImage* image, const RECT& source, const CSMMatrix3& transform, int alpha) override {
    image->DrawToScreen(source, transform, alpha, nullptr);
  }
  void DrawTextImageById(int image_id, const RECT& source, const CSMMatrix3& transform, int alpha) override {
    // An id the renderer does not know draws nothing, so a lost glyph page shows up as missing ink
    // and not as a crash.
    if (CSMImage* image = renderer_->GetImage(image_id))
      image->DrawToScreen(source, transform, alpha, nullptr);
  }

 private:
  CSMRenderer* renderer_;
};

class TextBothPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kFontPath)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    ResetRendererGlobals();
    ASSERT_TRUE(sdl_.system.started());
    std::ifstream in(kFontPath, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The rasterizer has to know the font before the test body asks CreateFont for it by family
    // name.
    ASSERT_GT(glyphs_->AddFontFromMemory(bytes, nullptr), 0);
  }

  void DrawText() {
    // Covers whatever was there before, so pixels outside the texts hold one colour that the
    // comparison can take as background.
    FillScreenRect(0x503020, nullptr);
    ScreenCanvas canvas(&renderer_);
    CSMMatrix3 at;
    at.Translate(40, 40);
    CSMImageText* body = renderer_.GetFont(401);
    CSMImageText* title = renderer_.GetFont(402);
    EXPECT_GE(body->DrawWrappedText(&canvas, at, ALIGN_LEFT_TOP, kParagraph, 22, 420, 400, 255), 4);
    title->DrawText(&canvas, 700, 60, ALIGN_CENTER, "Potion Lab", -1, 255);
    // At about half opacity, this text shows whether both paths apply alpha alike.
    body->DrawText(&canvas, 700, 120, ALIGN_CENTER, "half seen", -1, 128);
    renderer_.GetDefaultFont()->DrawText(&canvas, 1000, 740, ALIGN_RIGHT_BOTTOM, "1,234.567 v", -1, 255);
  }

  // The order of the members matters. They are destroyed in reverse, so the renderer goes first,
  // while the SDL services and the glyph service still exist, and glyphs_ must come before the
  // service that takes its pointer.
  SdlRendererServices<platform::EmbeddedProgramResources> sdl_;
  std::unique_ptr<platform::GlyphRasterizer> glyphs_ = platform::CreateFreeTypeGlyphRasterizer();
  platform::ScopedService<platform::GlyphRasterizer> glyph_service_{glyphs_.get()};
  CSMRenderer renderer_;
};

TEST_F(TextBothPathsTest, AParagraphGivesTheSamePicture) {
  // DrawText fetches the fonts by the ids 401 and 402 and uses the pointers unchecked, so both
  // must exist before the first drawing.
  ASSERT_TRUE(renderer_.CreateFont("DejaVu Sans", 12, 0, false, false, false, 0xF0F0FF, 0, 401));
  ASSERT_TRUE(renderer_.CreateFont("DejaVu Sans", 24, 0, true, false, false, 0x40D0FF, 3, 402));

  std::vector<uint32_t> accelerated, software;
  // Stops the test if drawing failed; otherwise the code below would index pictures that may be
  // empty.
  ASSERT_NO_FATAL_FAILURE(DrawOnBothPaths(renderer_, sdl_, [this] { DrawText(); }, &accelerated, &software));
  // SDL's software renderer samples textured triangles up to a texel off,
  // which widens or moves single glyph columns (sharp text shows it where
  // smooth pictures do not). So the paths must agree on where every text
  // lies (its ink's bounds within a pixel), on its ink within a quarter
  // (an alpha of 128 for 255 doubles it), and over 8 x 8 blocks.
  const uint32_t background = software[5 * kPictureWidth + 5];
  // The largest difference among the three low bytes, with the top byte left out: 0x503020 against
  // 0x503060 gives 64.
  auto difference = [](uint32_t a, uint32_t b) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) {
      worst = std::max(
          worst, std::abs(static_cast<int>((a >> (8 * c)) & 0xFF) - static_cast<int>((b >> (8 * c)) & 0xFF)));
    }
    return worst;
  };
  struct Ink {
    int64_t sum = 0;
    // Starts inside out, so the first ink pixel sets all four sides through min and max. If there
    // is no ink, the bounds stay like this.
    RECT bounds{10000, 10000, -1, -1};
  };
  auto ink = [&](const std::vector<uint32_t>& picture, const RECT& area) {
    Ink found;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) {
        const int d = difference(picture[y * kPictureWidth + x], background);
        // Faint edge pixels do not count, since one of them could already move the bounds.
        if (d < 32) continue;
        found.sum += d;
        found.bounds = {std::min(found.bounds.left, x), std::min(found.bounds.top, y),
                        std::max(found.bounds.right, x + 1), std::max(found.bounds.bottom, y + 1)};
      }
    }
    return found;
  };
  // One area for each DrawText call, with some margin: the paragraph, the title, the
  // half-transparent line and the number in the default font. Right and bottom are exclusive, so
  // the second and third areas touch at y = 100 without sharing a row. Text that is moved in
  // DrawText needs its area moved too.
  const RECT texts[] = {{30, 30, 480, 200}, {560, 30, 840, 100}, {600, 100, 800, 140}, {880, 715, 1010, 745}};
  for (const RECT& area : texts) {
    const Ink expected = ink(software, area);
    const Ink drawn = ink(accelerated, area);
    SCOPED_TRACE(testing::Message() << "text at " << area.left << "," << area.top);
    // Two empty areas would agree in everything that follows, so this first makes sure that there
    // is text at all.
    EXPECT_GT(expected.sum, 2000);
    // The tolerance is a quarter of the software picture's ink: for a sum of 8000, anything from
    // 6000 to 10000 passes.
    EXPECT_NEAR(static_cast<double>(drawn.sum), static_cast<double>(expected.sum), expected.sum * 0.25);
    EXPECT_NEAR(drawn.bounds.left, expected.bounds.left, 1);
    EXPECT_NEAR(drawn.bounds.top, expected.bounds.top, 1);
    EXPECT_NEAR(drawn.bounds.right, expected.bounds.right, 1);
    EXPECT_NEAR(drawn.bounds.bottom, expected.bounds.bottom, 1);
  }
  constexpr int kBlock = 8;
  int worst_block = 0;
  for (int by = 0; by + kBlock <= 768; by += kBlock) {
    for (int bx = 0; bx + kBlock <= kPictureWidth; bx += kBlock) {
      // First index: 0 for the accelerated picture, 1 for the software one; second index: the
      // colour byte. Because whole blocks are summed, a glyph column that shifts inside its block
      // cancels out.
      int sums[2][3] = {};
      for (int y = by; y < by + kBlock; ++y) {
        for (int x = bx; x < bx + kBlock; ++x) {
          const size_t i = static_cast<size_t>(y) * kPictureWidth + x;
          for (int c = 0; c < 3; ++c) {
            sums[0][c] += (accelerated[i] >> (8 * c)) & 0xFF;
            sums[1][c] += (software[i] >> (8 * c)) & 0xFF;
          }
        }
      }
      for (int c = 0; c < 3; ++c) {
        // The mean difference per pixel of the block, rounded down. If 16 of the 64 pixels differ
        // by 255 the result is 4080 / 64 = 63, which still passes; 17 such pixels give 67 and
        // fail.
        worst_block = std::max(worst_block, std::abs(sums[0][c] - sums[1][c]) / (kBlock * kBlock));
      }
    }
  }
  EXPECT_LT(worst_block, 64);
}

}  // namespace
