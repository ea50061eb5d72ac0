// The software drawing path on a busy picture: a full-screen background,
// thirty 256 x 256 alpha images, ten rotated and scaled ones and a few
// hundred text-sized glyph draws, composed into the 1024 x 768 picture by
// our own loops, beside the same operations done by pixman. One core.
// After the run the ratio pixman / ours is printed for each part.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/pixels/pixel_ops.h"
#include "runtime/core/app_globals.h"
#include "runtime/image/image.h"
#include "runtime/draw/image_draw.h"
#include "runtime/core/matrix.h"
#include "runtime/render/renderer.h"

#ifdef HAVE_PIXMAN
#include <pixman.h>
#endif

namespace {

// Times four drawing steps and the whole frame made of them, once through CSMImage::DrawToScreen
// and once through pixman. Both sides read one Scene, built on first use, and write into its one
// picture: ours through the global SoftwareBackBuffer, pixman through wrappers that borrow the
// same memory. Each step is a function passed as a template argument to BM_Ours or BM_Pixman. The
// names pair up as "Ours/" and "Pixman/" plus the step, and RatioReporter uses them to divide one
// time by the other after the run.
constexpr int kSprites = 30;
constexpr int kTurned = 10;
constexpr int kGlyphs = 400;

// x and y are the top left corner that the 256 x 256 image would have unturned and unscaled;
// Scene::Turn adds 128 to get from there to its centre.
struct Placement {
  float x, y, turn, scale;
};

// The busy frame's pictures and where they go.
struct Scene {
  Scene() {
    Make(background, 1024, 768, 24);
    Make(sprite, 256, 256, 32);
    Make(glyphs, 256, 64, 32);
    for (int y = 0; y < 768; ++y) {
      for (int x = 0; x < 1024; ++x) {
        uint8_t* p = background.Row(y) + 3 * x;
        p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(y), p[2] = static_cast<uint8_t>(x ^ y);
      }
    }
    for (int y = 0; y < 256; ++y) {
      for (int x = 0; x < 256; ++x) {
        uint8_t* p = sprite.Row(y) + 4 * x;
        float dx = x - 127.5f, dy = y - 127.5f;
        // Alpha falls from the centre to nothing at the rim: at d = 0.5 it is 255 * 0.75 = 191.
        // From d = 1 on, as in the corners, it is set to 0, since the formula would go negative
        // there and not fit a byte.
        float d = std::sqrt(dx * dx + dy * dy) / 128.0f;
        p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(y), p[2] = 200;
        p[3] = static_cast<uint8_t>(d >= 1 ? 0 : 255 * (1 - d * d));
      }
    }
    // A glyph page: white glyphs with soft coverage.
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 256; ++x) {
        uint8_t* p = glyphs.Row(y) + 4 * x;
        p[0] = p[1] = p[2] = 255;
        // Along a row 9 of every 16 pixels are opaque, as 7 and 16 share no factor; the others
        // take the low byte of x * 31. At x = 9, y = 0 the remainder is 15, so the alpha is 279 &
        // 0xFF = 23. This mixes opaque, partial and clear pixels closely.
        p[3] = static_cast<uint8_t>(((x * 7 + y * 3) % 16 < 9) ? 255 : (x * 31) & 0xFF);
      }
    }
    // The copies are made from the pixels, so they come after the fills. A later change to the
    // pixels would not reach pixman, which reads only the copies.
    background.MakePremultipliedCopy();
    sprite.MakePremultipliedCopy();
    glyphs.MakePremultipliedCopy();
    // The wrapped steps let a few images hang over the edges, so clipping is part of the work:
    // image 21 lies at x = 777 and passes the right edge by 9 pixels, image 10 at y = 530 passes
    // the bottom by 18.
    for (int i = 0; i < kSprites; ++i) sprites.push_back({float(37 * i % 800), float(53 * i % 540), 0, 1});
    for (int i = 0; i < kTurned; ++i)
      turned.push_back({float(100 + 80 * i), float(200 + 40 * (i % 5)), 0.3f + 0.5f * i, 0.8f + 0.05f * i});
    picture.assign(static_cast<size_t>(1024) * 768, 0);
  }

  static void Make(CSMImage& image, int w, int h, int bits) {
    // AllocPixels takes no arguments, so the size and depth must be in the image before the call.
    image.width_ = w;
    image.height_ = h;
    image.bits_per_pixel_ = bits;
    if (!image.AllocPixels()) std::abort();
  }

  // The transform of a turned image: about its centre, scaled, turned, placed.
  static CSMMatrix3 Turn(const Placement& p) {
    CSMMatrix3 m;
    // Moving the centre to the origin first keeps it fixed while the image is scaled and turned:
    // (128, 128) goes to (0, 0), stays there, and ends at (p.x + 128, p.y + 128).
    m.Translate(-128, -128);
    m.Scale(p.scale, p.scale);
    m.Rotate(p.turn);
    m.Translate(p.x + 128, p.y + 128);
    return m;
  }

  // The page holds 21 cells of 12 x 16 in each of 4 rows, and the cells repeat after 84 glyphs.
  // Glyph 100 has column 16 and row 4 % 4 = 0, so its cell starts at (192, 0).
  static RECT GlyphCell(int i) {
    return RECT{(i % 21) * 12, (i / 21 % 4) * 16, (i % 21) * 12 + 12, (i / 21 % 4) * 16 + 16};
  }
  // Lines of 80 glyphs, 18 pixels apart: glyph 100 goes to (260, 618). The 400 glyphs fill five
  // lines and end at y = 688, inside the picture.
  static POINT GlyphAt(int i) { return POINT{20 + (i % 80) * 12, 600 + (i / 80) * 18}; }

  CSMImage background, sprite, glyphs;
  std::vector<Placement> sprites, turned;
  std::vector<uint32_t> picture;
};

// One scene serves all the benchmarks. The picture is not cleared between them, so a step measured
// alone blends onto whatever was drawn before.
Scene& TheScene() {
  static Scene scene;
  return scene;
}

// --- Ours: DrawToScreen into the software back buffer -------------------------

void UsePicture(Scene& scene) {
  // DrawToScreen gets no target as an argument; these globals choose the software path and its
  // memory. The picture must not be resized afterwards, as the back buffer holds a bare pointer to
  // it. The stride is in bytes.
  Renderer3D = 0;
  SoftwareBackBuffer = {reinterpret_cast<uint8_t*>(scene.picture.data()), 1024 * 4};
}

void OursBackground(Scene& s) {
  s.background.DrawToScreen(RECT{0, 0, 1024, 768}, CSMMatrix3(), 255, nullptr);
}
void OursSprites(Scene& s) {
  for (const Placement& p : s.sprites) {
    CSMMatrix3 m;
    m.Translate(p.x, p.y);
    s.sprite.DrawToScreen(RECT{0, 0, 256, 256}, m, 255, nullptr);
  }
}
void OursTurned(Scene& s) {
  for (const Placement& p : s.turned)
    s.sprite.DrawToScreen(RECT{0, 0, 256, 256}, Scene::Turn(p), 255, nullptr);
}
void OursGlyphs(Scene& s) {
  for (int i = 0; i < kGlyphs; ++i) {
    CSMMatrix3 m;
    POINT at = Scene::GlyphAt(i);
    m.Translate(static_cast<float>(at.x), static_cast<float>(at.y));
    s.glyphs.DrawToScreen(Scene::GlyphCell(i), m, 255, nullptr);
  }
}

template <void (*Part)(Scene&)>
void BM_Ours(benchmark::State& state) {
  // The scene is fetched before the loop, so building it on the first call is not timed.
  Scene& scene = TheScene();
  UsePicture(scene);
  for (auto _ : state) {
    Part(scene);
    benchmark::DoNotOptimize(scene.picture.data());
  }
}

// The background comes first because it covers the whole picture; each iteration thus starts
// afresh and blends the same images onto the same pixels.
void OursFrame(Scene& s) {
  OursBackground(s);
  OursSprites(s);
  OursTurned(s);
  OursGlyphs(s);
}

BENCHMARK(BM_Ours<OursBackground>)->Name("Ours/Background");
BENCHMARK(BM_Ours<OursSprites>)->Name("Ours/AlphaImages");
BENCHMARK(BM_Ours<OursTurned>)->Name("Ours/TurnedImages");
BENCHMARK(BM_Ours<OursGlyphs>)->Name("Ours/Glyphs");
BENCHMARK(BM_Ours<OursFrame>)->Name("Ours/BusyFrame");

// The same frame with the vector loops turned off: what a processor without
// AVX2 gets.
void BM_OursPlainFrame(benchmark::State& state) {
  // The call returns the setting it replaces, which is put back below so that benchmarks running
  // later are not slowed.
  const bool before = platform::UseVectorPixelLoops(false);
  BM_Ours<OursFrame>(state);
  platform::UseVectorPixelLoops(before);
}
BENCHMARK(BM_OursPlainFrame)->Name("Ours/BusyFrameWithoutVectorLoops");

// --- pixman: the same operations ---------------------------------------------

#ifdef HAVE_PIXMAN
struct PixmanScene {
  // Wraps the scene's memory without copying it, so the premultiplied copies must already exist
  // and must outlive these wrappers.
  explicit PixmanScene(Scene& s) {
    // pixman takes 32-bit pixels: the background as x8r8g8b8, the rest
    // premultiplied a8r8g8b8 (our premultiplied copies have that layout).
    background = pixman_image_create_bits(PIXMAN_x8r8g8b8, 1024, 768,
                                          reinterpret_cast<uint32_t*>(s.background.premultiplied_),
                                          s.background.premultiplied_pitch_);
    sprite = pixman_image_create_bits(PIXMAN_a8r8g8b8, 256, 256,
                                      reinterpret_cast<uint32_t*>(s.sprite.premultiplied_),
                                      s.sprite.premultiplied_pitch_);
    glyphs = pixman_image_create_bits(PIXMAN_a8r8g8b8, 256, 64,
                                      reinterpret_cast<uint32_t*>(s.glyphs.premultiplied_),
                                      s.glyphs.premultiplied_pitch_);
    // A second wrapper around the sprite's pixels: filter and transform stay on a pixman image
    // once set, and on the shared one they would carry over into PixmanSprites.
    turned = pixman_image_create_bits(PIXMAN_a8r8g8b8, 256, 256,
                                      reinterpret_cast<uint32_t*>(s.sprite.premultiplied_),
                                      s.sprite.premultiplied_pitch_);
    pixman_image_set_filter(turned, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    picture = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1024, 768, s.picture.data(), 1024 * 4);
  }
  ~PixmanScene() {
    for (pixman_image_t* image : {background, sprite, glyphs, turned, picture}) pixman_image_unref(image);
  }
  pixman_image_t *background, *sprite, *glyphs, *turned, *picture;
};

PixmanScene& ThePixmanScene() {
  // TheScene() is complete before this object is, so at exit the wrappers are destroyed first and
  // the pixels they borrow after them.
  static PixmanScene scene(TheScene());
  return scene;
}

void PixmanBackground(Scene&, PixmanScene& p) {
  // SRC overwrites without blending, which suits an opaque background.
  pixman_image_composite32(PIXMAN_OP_SRC, p.background, nullptr, p.picture, 0, 0, 0, 0, 0, 0, 1024, 768);
}
void PixmanSprites(Scene& s, PixmanScene& p) {
  for (const Placement& at : s.sprites) {
    // The casts lose nothing, as the scene places the sprites at whole pixels.
    pixman_image_composite32(PIXMAN_OP_OVER, p.sprite, nullptr, p.picture, 0, 0, 0, 0, static_cast<int>(at.x),
                             static_cast<int>(at.y), 256, 256);
  }
}
void PixmanTurned(Scene& s, PixmanScene& p) {
  for (const Placement& at : s.turned) {
    CSMMatrix3 m = Scene::Turn(at);
    RECT bounds;
    float sx, sy;
    // Only the bounding box of the turned image is composed; sx and sy are outputs the call
    // requires and are not used here.
    m.TransformRect(RECT{0, 0, 256, 256}, bounds, sx, sy);
    // pixman's transform maps the picture back into the image.
    pixman_f_transform forward{}, inverse{};
    forward.m[0][0] = m.m[0], forward.m[0][1] = m.m[1], forward.m[0][2] = m.m[2];
    forward.m[1][0] = m.m[3], forward.m[1][1] = m.m[4], forward.m[1][2] = m.m[5];
    forward.m[2][2] = 1;
    pixman_f_transform_invert(&inverse, &forward);
    pixman_transform_t fixed;
    pixman_transform_from_pixman_f_transform(&fixed, &inverse);
    pixman_image_set_transform(p.turned, &fixed);
    // The box's corner is both source and target origin, because the transform takes picture
    // coordinates. Parts of the box outside the picture are clipped by pixman.
    pixman_image_composite32(PIXMAN_OP_OVER, p.turned, nullptr, p.picture, bounds.left, bounds.top, 0, 0,
                             bounds.left, bounds.top, bounds.Width(), bounds.Height());
  }
}
void PixmanGlyphs(Scene&, PixmanScene& p) {
  for (int i = 0; i < kGlyphs; ++i) {
    RECT cell = Scene::GlyphCell(i);
    POINT at = Scene::GlyphAt(i);
    pixman_image_composite32(PIXMAN_OP_OVER, p.glyphs, nullptr, p.picture, cell.left, cell.top, 0, 0, at.x,
                             at.y, cell.Width(), cell.Height());
  }
}
void PixmanFrame(Scene& s, PixmanScene& p) {
  PixmanBackground(s, p);
  PixmanSprites(s, p);
  PixmanTurned(s, p);
  PixmanGlyphs(s, p);
}

template <void (*Part)(Scene&, PixmanScene&)>
void BM_Pixman(benchmark::State& state) {
  Scene& scene = TheScene();
  PixmanScene& pixman = ThePixmanScene();
  for (auto _ : state) {
    Part(scene, pixman);
    benchmark::DoNotOptimize(scene.picture.data());
  }
}

BENCHMARK(BM_Pixman<PixmanBackground>)->Name("Pixman/Background");
BENCHMARK(BM_Pixman<PixmanSprites>)->Name("Pixman/AlphaImages");
BENCHMARK(BM_Pixman<PixmanTurned>)->Name("Pixman/TurnedImages");
BENCHMARK(BM_Pixman<PixmanGlyphs>)->Name("Pixman/Glyphs");
BENCHMARK(BM_Pixman<PixmanFrame>)->Name("Pixman/BusyFrame");
#endif

// Keeps each benchmark's time per iteration (the fastest, when repeated) for
// the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Averages and other aggregate rows, and runs without iterations, would distort the minimum,
      // so they are passed over.
      if (run.iterations <= 0 || run.run_type != Run::RT_Iteration) continue;
      auto [at, added] = times_.emplace(run.run_name.str(), run.GetAdjustedRealTime());
      if (!added) at->second = std::min(at->second, run.GetAdjustedRealTime());
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() const {
    for (const char* part : {"Background", "AlphaImages", "TurnedImages", "Glyphs", "BusyFrame"}) {
      auto ours = times_.find(std::string("Ours/") + part);
      auto theirs = times_.find(std::string("Pixman/") + part);
      // A step is left out when either side did not run, as in a build without pixman or under a
      // filter. Above 1 our loops are faster: 3 ms against 1.5 ms prints 2.00.
      if (ours == times_.end() || theirs == times_.end() || ours->second <= 0) continue;
      std::printf("%-13s pixman / ours = %.2f\n", part, theirs->second / ours->second);
    }
    // The benchmarks set no unit, so the times are in the library's default of nanoseconds, and
    // dividing by 1e6 gives milliseconds.
    auto frame = times_.find("Ours/BusyFrame");
    if (frame != times_.end())
      std::printf("busy frame, ours: %.2f ms (target under 4 ms)\n", frame->second / 1e6);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The ratios need the times gathered during the run, so they can only be printed after it.
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
