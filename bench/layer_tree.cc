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

#include "bench/bench_world.h"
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

// One drawing of the tree, as it reaches the picture.
struct Composition {
  // The kind decides which fields count: images and glyphs use source and at, fills and blends use
  // area and colour, and the unused ones are left zero. The clip is set for all four, in picture
  // coordinates, so an entry can be replayed without knowing the layer it came from.
  enum Kind { kImage, kGlyph, kFill, kBlend } kind;
  RECT source;  // images and glyphs
  POINT at;     // picture position of the source's corner
  RECT area;    // fills
  RECT clip;    // picture clip
  uint32_t colour;
};

// A layer that draws one fixed thing at its own origin. The sizes, colours and alpha in OnDraw are
// repeated in AddItems and BM_Pixman, so a change here must be made there too, or the two
// benchmarks no longer draw the same picture.
class ItemLayer : public CSMLayer {
 public:
  // The first four values must stay 0 to 3, because AddItems casts a remainder of 4 to this type.
  // kNone stands outside that range and serves the panels, which draw nothing themselves and add
  // no composition.
  enum Kind { kImage, kText, kFill, kBlend, kNone };
  explicit ItemLayer(Kind kind) : kind_(kind) {}
  void OnDraw() override {
    switch (kind_) {
      case kImage: DrawImageById(kSprite, 0, 0); break;
      // The same text, alignment and origin as the World constructor hands to the glyph recorder,
      // so the recorded cells match what is drawn here.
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
  // The offset is cut to whole pixels, which suits text drawn untransformed at origin 0, 0. The
  // image id is dropped, since BM_Pixman takes every glyph from the built-in font's image.
  void DrawTextImageById(int, const RECT& source, const CSMMatrix3& transform, int) override {
    cells.push_back({source, POINT{static_cast<int>(transform.m[2]), static_cast<int>(transform.m[5])}});
  }
  std::vector<std::pair<RECT, POINT>> cells;
};

// The tree on a manager of the chosen path, and the list of compositions
// it makes, for pixman.
struct World : bench::ScreenWorld {
  explicit World(bool accelerated) : ScreenWorld(accelerated) {
    Register(kBackground, 1024, 768, false);
    Register(kSprite, 64, 64, true);
    // The cells must be recorded before Build runs: AddItems copies them into the list for each
    // text item, and with none recorded the pixman side would draw no text.
    manager->Renderer->GetDefaultFont()->DrawText(&glyphs, 0, 0, ALIGN_LEFT_TOP, kDigits, -1, 255);
    Build();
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
      // Offsets run from -20 to 269 across and from -10 to 209 down, so some items cross the
      // clip's edge. With seed 0, item 1 lands at 53 - 20 = 33 and 37 - 10 = 27.
      const POINT at{(i * 53 + seed * 7) % 290 - 20, (i * 37 + seed * 11) % 220 - 10};
      auto* item = static_cast<ItemLayer*>(Attach(new ItemLayer(kind), at.x, at.y, parent));
      // The layer's clip is relative to the item's own corner, so the picture clip is moved back
      // by origin and offset. For a panel at 20, 20 with its clip starting there, an item at 33,
      // 27 gets left -33 and top -27.
      item->clip_ = RECT{clip.left - origin.x - at.x, clip.top - origin.y - at.y, clip.right - origin.x - at.x,
                         clip.bottom - origin.y - at.y};
      const POINT picture{origin.x + at.x, origin.y + at.y};
      switch (kind) {
        case ItemLayer::kImage:
          compositions.push_back({Composition::kImage, RECT{0, 0, 64, 64}, picture, {}, clip, 0});
          break;
        case ItemLayer::kText:
          // One text layer becomes several compositions, one per recorded cell, so the list is
          // longer than the number of layers.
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
      // Panels form a three by three grid: panel 4 starts at 355, 270, and panel 8 at 690, 520
      // ends at 1010, 760, still inside the 1024 by 768 picture.
      const POINT origin{20 + (p % 3) * 335, 20 + (p / 3) * 250};
      const RECT panel_clip{origin.x, origin.y, origin.x + 320, origin.y + 240};
      CSMLayer* panel = Attach(new ItemLayer(ItemLayer::kNone), origin.x, origin.y, nullptr);
      AddItems(panel, origin, panel_clip, p == 0 ? 12 : 11, p);
      const POINT inner{origin.x + 160, origin.y + 120};
      // The sub-panel's clip lies wholly within the panel's, so this one rectangle is enough for
      // its items and no intersection is needed.
      const RECT inner_clip{inner.x, inner.y, origin.x + 310, origin.y + 230};
      // Placed relative to the panel, unlike the top-level panels, and attached after the panel's
      // own items so that it follows them in both the tree and the list.
      CSMLayer* sub_panel = Attach(new ItemLayer(ItemLayer::kNone), 160, 120, panel);
      AddItems(sub_panel, inner, inner_clip, 9, p + 3);
    }
    int count = 0;
    for (CSMLayer* top : screen.layers_) count += 1 + Count(top);
    // One background, nine panels, nine sub-panels, 12 + 8 * 11 = 100 panel items and 9 * 9 = 81
    // sub-panel items make 200. The summary prints that number, so a changed layout stops the run
    // here.
    if (count != 200) std::abort();
  }
  static int Count(CSMLayer* layer) {
    int n = 0;
    for (CSMLayer* child : layer->children_) n += 1 + Count(child);
    return n;
  }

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
    // Clearing the log is inside the timed loop, so its cost is part of the measured frame.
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
  // Pixman composites premultiplied colours, hence the copy. The pixman image points at the copy's
  // memory without owning it, so the world's images must outlive it.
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
  // The picture is never cleared between frames; the background, first in the list, overwrites all
  // of it.
  pixman_image_t* picture = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1024, 768, pixels.data(), 1024 * 4);
  // Red is the lowest byte of the colour. Each byte is widened to 16 bits by 257 and multiplied by
  // alpha: 0x30 at alpha 0x8080 gives 48 * 257 * 32896 / 65535 = 6192. The largest product, 65535
  // * 65535, still fits 32 bits.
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
          // A right edge of 1024 marks the background, the one image that wide. It is copied with
          // SRC as it is opaque; sprites and glyphs are blended with OVER.
          pixman_image_t* source = c.kind == Composition::kGlyph ? font : c.source.right == 1024 ? background : sprite;
          pixman_image_composite32(c.source.right == 1024 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, source, nullptr, picture,
                                   c.source.left, c.source.top, 0, 0, c.at.x, c.at.y, c.source.Width(),
                                   c.source.Height());
          break;
        }
        case Composition::kFill:
        case Composition::kBlend: {
          // 0x8080 is 128 * 257, the 16-bit form of the alpha 128 that the blend layers use.
          const pixman_color_t fill = colour(c.colour, c.kind == Composition::kFill ? 0xFFFF : 0x8080);
          const pixman_rectangle16_t box{static_cast<int16_t>(c.area.left), static_cast<int16_t>(c.area.top),
                                         static_cast<uint16_t>(c.area.Width()),
                                         static_cast<uint16_t>(c.area.Height())};
          pixman_image_fill_rectangles(c.kind == Composition::kFill ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, picture, &fill,
                                       1, &box);
          break;
        }
      }
      // Pixman keeps its own copy of the clip region, so the local one can be released while the
      // picture still uses it.
      pixman_region32_fini(&clip);
    }
    benchmark::DoNotOptimize(pixels.data());
  }
  for (pixman_image_t* image : {background, sprite, font, picture}) pixman_image_unref(image);
}
BENCHMARK(BM_Pixman)->Name("Pixman/SoftwareFrame")->Unit(benchmark::kMicrosecond);
#endif

// The names must match those given to the benchmarks. The ratio needs both times above zero, which
// also rules out a division by zero. Times of 3000 and 2000 for pixman and ours print 1.50, so
// above 1 ours is faster.
void PrintSummary(const bench::FastestTimeReporter& times) {
  const double ours = times.Fastest("Ours/SoftwareFrame");
  const double theirs = times.Fastest("Pixman/SoftwareFrame");
  if (ours > 0 && theirs > 0) std::printf("software frame of 200 layers: pixman / ours = %.2f\n", theirs / ours);
  // The time is in microseconds, the unit the benchmark is registered with, so dividing by 1e3
  // gives milliseconds: 500 prints as 0.500.
  if (const double accelerated = times.Fastest("Ours/AcceleratedFrameCpu"); accelerated > 0)
    std::printf("accelerated frame of 200 layers, CPU: %.3f ms (target under 1 ms)\n", accelerated / 1e3);
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, &PrintSummary); }
