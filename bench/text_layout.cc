// Laying out and drawing a 2,000-character paragraph per frame with its glyphs
// cached (target: under 0.5 ms): the layout with the glyph rectangles handed
// on, and the same with every glyph composed into a picture as the software
// path does; beside the same line breaking done with advances asked of
// FreeType for every character, as code without a glyph cache would.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/glyph_rasterizer.h"
#include "platform/linux/freetype_glyph_rasterizer.h"
#include "platform/service.h"
#include "runtime/core/matrix.h"
#include "runtime/draw/image_draw.h"
#include "runtime/image/image.h"
#include "runtime/text/image_text.h"

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string Paragraph() {
  const std::string words =
      "The potion lab waits behind the old mill: grind the moonflower petals, boil them twice; then pour the "
      "silver water slowly into the cauldron and stir until the colour turns. ";
  std::string text;
  while (text.size() < 2000) text += words;
  text.resize(2000);
  return text;
}

// Counts the glyphs and touches their source rectangles, as a layer would
// before handing them to the renderer.
class CountingCanvas : public CSMTextCanvas {
 public:
  void DrawTextImage(CSMImage* image, const RECT& source, const CSMMatrix3& transform, int alpha) override {
    glyphs += (image != nullptr) + source.right - source.left + alpha + static_cast<int>(transform.m[2]);
  }
  void DrawTextImageById(int, const RECT& source, const CSMMatrix3&, int alpha) override {
    glyphs += source.right + alpha;
  }
  int64_t glyphs = 0;
};

// The software path's drawing: every glyph composed into a 1024 x 768
// picture in memory.
class PictureCanvas : public CSMTextCanvas {
 public:
  PictureCanvas() : pixels_(1024 * 768 * 4, 0) {}
  void DrawTextImage(CSMImage* image, const RECT& source, const CSMMatrix3& transform, int alpha) override {
    image->keep_both_copies_ = true;
    if (!image->premultiplied_valid_) image->MakePremultipliedCopy();
    ComposeImage(*image, source, &transform, alpha, nullptr, pixels_.data(), 1024 * 4, false);
  }
  void DrawTextImageById(int, const RECT&, const CSMMatrix3&, int) override {}

 private:
  std::vector<uint8_t> pixels_;
};

struct Fixture {
  Fixture() {
    std::ifstream in(kFontPath, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    rasterizer = platform::CreateFreeTypeGlyphRasterizer();
    platform::Install<platform::GlyphRasterizer>(rasterizer.get());
    rasterizer->AddFontFromMemory(bytes, nullptr);
    font.CreateTrueTypeFont("DejaVu Sans", 12, 0, false, false, false, 0xFFFFFF, 0);
    face = rasterizer->OpenFace({"DejaVu Sans", 16});
  }
  std::unique_ptr<platform::GlyphRasterizer> rasterizer;
  CSMImageText font;
  std::unique_ptr<platform::GlyphFace> face;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

// The paragraph wrapped into 600 pixels, its glyphs handed to the canvas.
template <class Canvas>
void BM_WrapParagraphOnto(benchmark::State& state) {
  if (!std::filesystem::exists(kFontPath)) return state.SkipWithError("fonts-dejavu-core is not installed");
  Fixture& fixture = Shared();
  const std::string text = Paragraph();
  Canvas canvas;
  CSMMatrix3 transform;
  transform.Translate(100, 80);
  for (auto _ : state) {
    const int lines =
        fixture.font.DrawWrappedText(&canvas, transform, ALIGN_LEFT_TOP, text.c_str(), 18, 600, 768, 255);
    benchmark::DoNotOptimize(lines);
  }
  benchmark::DoNotOptimize(&canvas);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_WrapParagraphOnto<CountingCanvas>)->Name("WrapAndLayOutParagraph")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WrapParagraphOnto<PictureCanvas>)->Name("WrapAndComposeParagraph")->Unit(benchmark::kMicrosecond);

void BM_MeasureParagraph(benchmark::State& state) {
  if (!std::filesystem::exists(kFontPath)) return state.SkipWithError("fonts-dejavu-core is not installed");
  Fixture& fixture = Shared();
  const std::string text = Paragraph();
  for (auto _ : state) benchmark::DoNotOptimize(fixture.font.MeasureText(text.c_str()));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_MeasureParagraph)->Unit(benchmark::kMicrosecond);

// The same greedy line breaking with every advance asked of FreeType.
void BM_WrapWithFreeTypeAdvances(benchmark::State& state) {
  if (!std::filesystem::exists(kFontPath)) return state.SkipWithError("fonts-dejavu-core is not installed");
  Fixture& fixture = Shared();
  const std::string text = Paragraph();
  for (auto _ : state) {
    int lines = 0;
    int x = 0;
    for (char c : text) {
      x += fixture.face->Advance(static_cast<uint8_t>(c));
      if (x > 600) {
        ++lines;
        x = 0;
      }
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_WrapWithFreeTypeAdvances)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
