// A screen of 200 layers drawn once a frame: a full-screen background, nine
// clipped panels with a clipped sub-panel each, and in them alpha images,
// texts in the built-in font, opaque and half-transparent fills. Measured on
// the software path beside pixman doing the same compositions (the same
// images, glyph cells, fills and clips), and on the accelerated path with a
// device that takes the triangles and does nothing with them, so that only
// the tree's own work and the renderer's counts (target: under 1 ms).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_render_device.h"
#include "platform/headless/headless_window_system.h"
#include "platform/service.h"
#include "runtime/core/app_globals.h"
#include "runtime/core/matrix.h"
#include "runtime/image/image.h"
#include "runtime/render/renderer.h"
#include "runtime/screen/screen_manager.h"
#include "ui/layers/layer.h"
#include "ui/layers/screen.h"

#ifdef HAVE_PIXMAN
#include <pixman.h>
#endif

namespace {

constexpr int kBackground = 600;
constexpr int kSprite = 601;
constexpr const char* kDigits = "1234567";

// The device for the accelerated path: takes draws, keeps nothing.
class NullDevice : public platform::HeadlessRenderDevice {
 public:
  bool SetTextureFilter(platform::TextureId, bool) override { return true; }
  bool DrawTriangles(platform::TextureId, platform::BlendMode, const platform::Vertex*, int32_t, const int32_t*,
                     int32_t) override {
    return true;
  }
};

class GameWindow : public CSMRendererWindow {
 public:
  bool CreateWindowed(int32_t, int32_t) override { return window_.Create({}); }
  bool CreateFullScreen() override { return window_.Create({}); }
  void Destroy() override { window_.Destroy(); }
  platform::Window* PlatformWindow() override { return window_.IsCreated() ? &window_ : nullptr; }
  bool IsActive() override { return true; }

 private:
  platform::HeadlessWindow window_;
};

class Screen : public CSMScreen {
 public:
  void CreateLayers() override {}
};

// One drawing of the tree, as it reaches the picture.
struct Composition {
  enum Kind { kImage, kGlyph, kFill, kBlend } kind;
  RECT source;  // images and glyphs
  POINT at;     // picture position of the source's corner
  RECT area;    // fills
  RECT clip;    // picture clip
  uint32_t colour;
};

class ItemLayer : public CSMLayer {
 public:
  enum Kind { kImage, kText, kFill, kBlend, kNone };
  explicit ItemLayer(Kind kind) : kind_(kind) {}
  void OnDraw() override {
    switch (kind_) {
      case kImage: DrawImageById(kSprite, 0, 0); break;
      case kText: manager_->Renderer->GetDefaultFont()->DrawText(this, 0, 0, ALIGN_LEFT_TOP, kDigits, -1, 255); break;
      case kFill: FillRect(RECT{0, 0, 60, 20}, 0x3060A0); break;
      case kBlend: FillRectAlpha(RECT{0, 0, 60, 20}, 128, 0xA06030); break;
      case kNone: break;
    }
  }
  Kind kind_;
};

class BackgroundLayer : public CSMLayer {
 public:
  void OnDraw() override { DrawImageById(kBackground, 0, 0); }
};

// The glyph cells a text lays down, relative to its origin.
class GlyphRecorder : public CSMTextCanvas {
 public:
  void DrawTextImage(CSMImage*, const RECT&, const CSMMatrix3&, int) override {}
  void DrawTextImageById(int, const RECT& source, const CSMMatrix3& transform, int) override {
    cells.push_back({source, POINT{static_cast<int>(transform.m[2]), static_cast<int>(transform.m[5])}});
  }
  std::vector<std::pair<RECT, POINT>> cells;
};

// The tree on a manager of the chosen path, and the list of compositions
// it makes, for pixman.
struct World {
  explicit World(bool accelerated) {
    ResetAppGlobals();
    VersionText = "v.1.0.0.0";
    DesktopBitsPerPixel = 32;
    WindowedPossible = 1;
    HardwareAcceleration = accelerated ? 1 : 0;
    const platform::DisplayMode desktop = platform::Use<platform::Display>().DesktopMode();
    ScreenWidth = desktop.width;
    ScreenHeight = desktop.height;
    LastTestVersion = VersionText;
    LastTestBitCount = DesktopBitsPerPixel;
    LastResolution = (desktop.height << 16) | (desktop.width & 0xFFFF);
    manager = std::make_unique<CSMScreenManager>();
    manager->SetRendererWindow(&window);
    if (!manager->Init(nullptr, false, 16) || (Renderer3D != 0) != accelerated) std::abort();
    Register(kBackground, 1024, 768, false);
    Register(kSprite, 64, 64, true);
    manager->Renderer->GetDefaultFont()->DrawText(&glyphs, 0, 0, ALIGN_LEFT_TOP, kDigits, -1, 255);
    Build();
  }
  ~World() {
    screen.DeleteLayers();
    manager.reset();
  }

  void Register(int id, int width, int height, bool round) {
    CSMImage* image = manager->Renderer->CreateImage(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        uint8_t* p = image->Row(y) + 4 * x;
        float dx = x - width / 2.0f, dy = y - height / 2.0f;
        float d = std::sqrt(dx * dx + dy * dy) / (width / 2.0f);
        p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(y), p[2] = static_cast<uint8_t>(x ^ y);
        p[3] = round ? static_cast<uint8_t>(d >= 1 ? 0 : 255 * (1 - d * d)) : 255;
      }
    }
    std::vector<uint8_t> bytes;
    image->EncodeTGA(&bytes);
    delete image;
    manager->Renderer->LoadImageFromMemory(id, bytes.data(), bytes.size(), 3, -1);
  }

  CSMLayer* Attach(CSMLayer* layer, int x, int y, CSMLayer* parent) {
    layer->AttachTo(manager.get(), x, y, &screen, parent);
    (parent != nullptr ? parent->children_ : screen.layers_).push_back(layer);
    return layer;
  }

  // Twenty items in a panel's area: images, texts, fills and blends, each
  // clipped to its (sub-)panel.
  void AddItems(CSMLayer* parent, POINT origin, const RECT& clip, int count, int seed) {
    for (int i = 0; i < count; ++i) {
      auto kind = static_cast<ItemLayer::Kind>((i + seed) % 4);
      const POINT at{(i * 53 + seed * 7) % 290 - 20, (i * 37 + seed * 11) % 220 - 10};
      auto* item = static_cast<ItemLayer*>(Attach(new ItemLayer(kind), at.x, at.y, parent));
      item->clip_ = RECT{clip.left - origin.x - at.x, clip.top - origin.y - at.y, clip.right - origin.x - at.x,
                         clip.bottom - origin.y - at.y};
      const POINT picture{origin.x + at.x, origin.y + at.y};
      switch (kind) {
        case ItemLayer::kImage:
          compositions.push_back({Composition::kImage, RECT{0, 0, 64, 64}, picture, {}, clip, 0});
          break;
        case ItemLayer::kText:
          for (const auto& [cell, offset] : glyphs.cells) {
            compositions.push_back({Composition::kGlyph, cell, POINT{picture.x + offset.x, picture.y + offset.y},
                                    {}, clip, 0});
          }
          break;
        case ItemLayer::kFill:
        case ItemLayer::kBlend:
          compositions.push_back({kind == ItemLayer::kFill ? Composition::kFill : Composition::kBlend, {}, {},
                                  RECT{picture.x, picture.y, picture.x + 60, picture.y + 20}, clip,
                                  kind == ItemLayer::kFill ? 0x3060A0u : 0xA06030u});
          break;
        case ItemLayer::kNone:
          break;
      }
    }
  }

  void Build() {
    Attach(new BackgroundLayer, 0, 0, nullptr);
    compositions.push_back({Composition::kImage, RECT{0, 0, 1024, 768}, POINT{0, 0}, {}, RECT{0, 0, 1024, 768}, 0});
    for (int p = 0; p < 9; ++p) {
      const POINT origin{20 + (p % 3) * 335, 20 + (p / 3) * 250};
      const RECT panel_clip{origin.x, origin.y, origin.x + 320, origin.y + 240};
      CSMLayer* panel = Attach(new ItemLayer(ItemLayer::kNone), origin.x, origin.y, nullptr);
      AddItems(panel, origin, panel_clip, p == 0 ? 12 : 11, p);
      const POINT inner{origin.x + 160, origin.y + 120};
      const RECT inner_clip{inner.x, inner.y, origin.x + 310, origin.y + 230};
      CSMLayer* sub_panel = Attach(new ItemLayer(ItemLayer::kNone), 160, 120, panel);
      AddItems(sub_panel, inner, inner_clip, 9, p + 3);
    }
    int count = 0;
    for (CSMLayer* top : screen.layers_) count += 1 + Count(top);
    if (count != 200) std::abort();
  }
  static int Count(CSMLayer* layer) {
    int n = 0;
    for (CSMLayer* child : layer->children_) n += 1 + Count(child);
    return n;
  }

  void Frame() {
    manager->Renderer->BeginFrame(false);
    screen.Draw();
    manager->Renderer->EndFrame();
  }

  platform::HeadlessPlatform platform;
  NullDevice device;
  platform::ScopedService<platform::RenderDevice> install_device{&device};
  GameWindow window;
  std::unique_ptr<CSMScreenManager> manager;
  Screen screen;
  GlyphRecorder glyphs;
  std::vector<Composition> compositions;
};

void BM_SoftwarePath(benchmark::State& state) {
  World world(false);
  for (auto _ : state) {
    world.Frame();
    benchmark::DoNotOptimize(SoftwareBackBuffer.pixels);
  }
}
BENCHMARK(BM_SoftwarePath)->Name("Ours/SoftwareFrame")->Unit(benchmark::kMicrosecond);

void BM_AcceleratedPath(benchmark::State& state) {
  World world(true);
  for (auto _ : state) {
    world.Frame();
    world.device.ClearLog();
  }
}
BENCHMARK(BM_AcceleratedPath)->Name("Ours/AcceleratedFrameCpu")->Unit(benchmark::kMicrosecond);

#ifdef HAVE_PIXMAN
// The same compositions through pixman into a picture of its own, from the
// premultiplied copies of the same images.
void BM_Pixman(benchmark::State& state) {
  World world(false);
  CSMRenderer* renderer = world.manager->Renderer;
  auto wrap = [](CSMImage* image, pixman_format_code_t format) {
    image->keep_both_copies_ = true;
    image->MakePremultipliedCopy();
    return pixman_image_create_bits(format, image->width_, image->height_,
                                    reinterpret_cast<uint32_t*>(image->premultiplied_),
                                    image->premultiplied_pitch_);
  };
  pixman_image_t* background = wrap(renderer->GetImage(kBackground), PIXMAN_x8r8g8b8);
  pixman_image_t* sprite = wrap(renderer->GetImage(kSprite), PIXMAN_a8r8g8b8);
  pixman_image_t* font = wrap(renderer->GetImage(CSMImageText::kBuiltinFontId), PIXMAN_a8r8g8b8);
  std::vector<uint32_t> pixels(1024 * 768);
  pixman_image_t* picture = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1024, 768, pixels.data(), 1024 * 4);
  auto colour = [](uint32_t bgr, uint16_t alpha) {
    const auto scale = [alpha](uint32_t c) { return static_cast<uint16_t>((c & 0xFF) * 257 * alpha / 0xFFFF); };
    return pixman_color_t{scale(bgr), scale(bgr >> 8), scale(bgr >> 16), alpha};
  };
  for (auto _ : state) {
    for (const Composition& c : world.compositions) {
      pixman_image_set_clip_region32(picture, nullptr);
      pixman_region32_t clip;
      pixman_region32_init_rect(&clip, c.clip.left, c.clip.top, c.clip.Width(), c.clip.Height());
      pixman_image_set_clip_region32(picture, &clip);
      switch (c.kind) {
        case Composition::kImage:
        case Composition::kGlyph: {
          pixman_image_t* source = c.kind == Composition::kGlyph ? font : c.source.right == 1024 ? background : sprite;
          pixman_image_composite32(c.source.right == 1024 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, source, nullptr, picture,
                                   c.source.left, c.source.top, 0, 0, c.at.x, c.at.y, c.source.Width(),
                                   c.source.Height());
          break;
        }
        case Composition::kFill:
        case Composition::kBlend: {
          const pixman_color_t fill = colour(c.colour, c.kind == Composition::kFill ? 0xFFFF : 0x8080);
          const pixman_rectangle16_t box{static_cast<int16_t>(c.area.left), static_cast<int16_t>(c.area.top),
                                         static_cast<uint16_t>(c.area.Width()),
                                         static_cast<uint16_t>(c.area.Height())};
          pixman_image_fill_rectangles(c.kind == Composition::kFill ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, picture, &fill,
                                       1, &box);
          break;
        }
      }
      pixman_region32_fini(&clip);
    }
    benchmark::DoNotOptimize(pixels.data());
  }
  for (pixman_image_t* image : {background, sprite, font, picture}) pixman_image_unref(image);
}
BENCHMARK(BM_Pixman)->Name("Pixman/SoftwareFrame")->Unit(benchmark::kMicrosecond);
#endif

// Keeps each benchmark's fastest time per frame for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.iterations <= 0 || run.run_type != Run::RT_Iteration) continue;
      auto [at, added] = times_.emplace(run.run_name.str(), run.GetAdjustedCPUTime());
      if (!added) at->second = std::min(at->second, run.GetAdjustedCPUTime());
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Print() const {
    auto ours = times_.find("Ours/SoftwareFrame");
    auto theirs = times_.find("Pixman/SoftwareFrame");
    if (ours != times_.end() && theirs != times_.end() && ours->second > 0)
      std::printf("software frame of 200 layers: pixman / ours = %.2f\n", theirs->second / ours->second);
    auto accelerated = times_.find("Ours/AcceleratedFrameCpu");
    if (accelerated != times_.end())
      std::printf("accelerated frame of 200 layers, CPU: %.3f ms (target under 1 ms)\n", accelerated->second / 1e3);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.Print();
  benchmark::Shutdown();
  return 0;
}
