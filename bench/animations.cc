// One screen with 500 running frame processors: 250 animation effects (a
// 32 x 32 picture moved, scaled, turned and faded along looping key frames)
// and 250 tile animations (six 32 x 32 tiles, half of them moving across the
// screen and turning at its edges). Measured per frame on the software path:
// the update of every processor, their drawing, and both together (target:
// under 2 ms), beside pixman composing the same 500 pictures with the same
// transforms and alphas.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_world.h"
#include "platform/numbers.h"
#include "runtime/core/matrix.h"
#include "ui/animation/animation.h"
#include "ui/animation/animation_effect.h"
#include "ui/layers/layer.h"

#ifdef HAVE_PIXMAN
#include <pixman.h>
#endif

namespace {

// Builds one World per benchmark, outside the timed loop, then times its stepping, its drawing or
// both. World fills a layer with the processors and takes one 16 ms step at the end of its
// constructor, so the drawing benchmarks find them already posed. BM_Pixman does not draw through
// the engine: it reads the transforms, alphas, positions and tiles which that step left in the
// processors and composes them itself. The benchmark names tie the results to PrintSummary, which
// looks up the fastest times by them.
constexpr int kPicture = 700;
constexpr int kSheet = 701;
constexpr int kEffects = 250;
constexpr int kAnimations = 250;
constexpr int kFrameMs = 16;

// Four poses a second apart: a drift, a swell, a quarter turn and a fade.
AnimationKeyFrame kPoses[4];

// Fields not set here keep the defaults of AnimationKeyFrame. The durations add up to 0 + 1000 +
// 1000 + 1000 = 3000 ms, the cycle over which World spreads its start times. Each World runs this
// again, which only writes the same values.
void MakePoses() {
  kPoses[0].duration = 0;
  kPoses[1].x = 120;
  kPoses[1].duration = 1000;
  kPoses[1].ease_x = -1;
  kPoses[2].x = 120;
  kPoses[2].y = 60;
  kPoses[2].scale_x = kPoses[2].scale_y = 1.5f;
  kPoses[2].rotation = 90;
  kPoses[2].ease = 1;
  kPoses[2].duration = 1000;
  kPoses[3].alpha = 96;
  kPoses[3].duration = 1000;
}

struct World : bench::ScreenWorld {
  World() : ScreenWorld(false) {
    MakePoses();
    platform::SeedRand(7);
    Register(kPicture, 32, 32, true);
    // Six tiles of 32 pixels with 2 pixels between neighbours make 202 pixels; BM_Pixman steps
    // through the sheet by the same 34.
    Register(kSheet, 6 * 32 + 5 * 2, 32, true);
    layer = new CSMLayer;
    layer->AttachTo(manager.get(), 0, 0, &screen, nullptr);
    screen.layers_.push_back(layer);
    layer->Start(0);
    for (int i = 0; i < kEffects; ++i) {
      auto* effect = new CSMAnimationEffect;
      layer->AddFrameProcessor(effect);
      effect->SetImageId(kPicture);
      effect->anchor_ = ALIGN_CENTER;
      // Multiplying and wrapping scatters the effects the same way in each run: effect 24 gets x =
      // 888 % 860 = 28.
      effect->base_x_ = (i * 37) % 860;
      effect->base_y_ = (i * 53) % 660;
      effect->loop_ = true;
      effect->SetKeyFrames(kPoses, 4, false, false);
      // The offsets stay inside the 3000 ms cycle, so at one moment the effects are at different
      // points of it: effect 31 gets 3007 % 3000 = 7.
      effect->StartAt((i * 97) % 3000);
      effects.push_back(effect);
    }
    for (int i = 0; i < kAnimations; ++i) {
      auto* animation = new CSMAnimation;
      layer->AddFrameProcessor(animation);
      animation->SetTileSheet(kSheet, 6, 0, static_cast<float>((i * 41) % 980),
                              static_cast<float>((i * 29) % 730));
      if (i % 2 == 0) {
        // The animation holds a pointer into this World, so the rectangle must stay in place for
        // as long as the layer is updated.
        animation->move_rect_ = &area;
        animation->x_step_ = 3;
        animation->x_limit_action_ = kLimitReverse | kLimitFlip;
      }
      animation->SetUpSimple(80, i % 6, kAnimationEndless, 0, true, i % 3 != 0);
      animations.push_back(animation);
    }
    // BM_Draw and BM_Pixman never call Update themselves; without this step they would work on
    // processors that had not been updated once.
    Update();
  }

  // Advances the clock by one frame and gives the manager and the layer the same time, so that
  // both agree on what "now" is.
  void Update() {
    now += kFrameMs;
    manager->GameTime = now;
    layer->Update(now);
  }

  const RECT area{0, 0, 990, 736};
  CSMLayer* layer = nullptr;
  // Plain pointers to the processors handed to the layer, kept so that BM_Pixman can read their
  // state; World does not delete through them.
  std::vector<CSMAnimationEffect*> effects;
  std::vector<CSMAnimation*> animations;
  int now = 0;
};

void BM_Update(benchmark::State& state) {
  World world;
  for (auto _ : state) world.Update();
}
BENCHMARK(BM_Update)->Name("Ours/Update500")->Unit(benchmark::kMicrosecond);

void BM_Draw(benchmark::State& state) {
  World world;
  for (auto _ : state) {
    // The clock stands still in this loop, so each iteration draws the state left by the
    // constructor's step and no update cost gets into the figure.
    world.Frame();
    benchmark::DoNotOptimize(SoftwareBackBuffer.pixels);
  }
}
BENCHMARK(BM_Draw)->Name("Ours/Draw500")->Unit(benchmark::kMicrosecond);

void BM_Frame(benchmark::State& state) {
  World world;
  for (auto _ : state) {
    world.Update();
    world.Frame();
    benchmark::DoNotOptimize(SoftwareBackBuffer.pixels);
  }
}
BENCHMARK(BM_Frame)->Name("Ours/UpdateAndDraw500")->Unit(benchmark::kMicrosecond);

#ifdef HAVE_PIXMAN
// Takes the two upper rows of the row-major matrix, with the translation in m[2] and m[5], and
// completes them with 0 0 1. The matrix must be invertible. A pure move by (100, 50) gives a
// transform that takes target pixel (100, 50) back to source pixel (0, 0). The result is in
// pixman's 16.16 fixed point.
pixman_transform_t PixmanInverse(const CSMMatrix3& m) {
  // pixman maps destination to source: the inverse of the placement.
  pixman_f_transform_t forward{};
  forward.m[0][0] = m.m[0], forward.m[0][1] = m.m[1], forward.m[0][2] = m.m[2];
  forward.m[1][0] = m.m[3], forward.m[1][1] = m.m[4], forward.m[1][2] = m.m[5];
  forward.m[2][2] = 1;
  pixman_f_transform_t inverse;
  pixman_f_transform_invert(&inverse, &forward);
  pixman_transform_t fixed;
  pixman_transform_from_pixman_f_transform(&fixed, &inverse);
  return fixed;
}

// The same pictures, poses and alphas through pixman into a picture of its
// own, from the premultiplied copies of the same images.
void BM_Pixman(benchmark::State& state) {
  World world;
  CSMRenderer* renderer = world.manager->Renderer;
  auto wrap = [](CSMImage* image) {
    image->keep_both_copies_ = true;
    image->MakePremultipliedCopy();
    // pixman borrows these pixels and does not copy them, so the image has to outlive the wrapper;
    // the wrappers are released at the end of the function, before World goes.
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, image->width_, image->height_,
                                    reinterpret_cast<uint32_t*>(image->premultiplied_),
                                    image->premultiplied_pitch_);
  };
  pixman_image_t* picture = wrap(renderer->GetImage(kPicture));
  pixman_image_t* sheet = wrap(renderer->GetImage(kSheet));
  std::vector<uint32_t> pixels(1024 * 768);
  pixman_image_t* target = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1024, 768, pixels.data(), 1024 * 4);
  pixman_image_set_filter(picture, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  std::map<int, pixman_image_t*> masks;  // a solid alpha per level
  auto mask = [&masks](int alpha) {
    auto [at, added] = masks.emplace(alpha, nullptr);
    if (added) {
      // Multiplying by 257 widens 8 bits to pixman's 16 exactly: 255 becomes 65535 and 96 becomes
      // 24672. As the effects do not move during the loop, the first iteration creates the masks
      // and later ones only look them up.
      const pixman_color_t level{0, 0, 0, static_cast<uint16_t>(alpha * 257)};
      at->second = pixman_image_create_solid_fill(&level);
    }
    return at->second;
  };
  for (auto _ : state) {
    for (const CSMAnimationEffect* effect : world.effects) {
      if (!effect->visible_ || effect->alpha_ == 0) continue;
      // A copy, because base_x_ and base_y_ are not part of transform_ and adding them in place
      // would move the effect further on each iteration.
      CSMMatrix3 placed = effect->transform_;
      placed.Translate(static_cast<float>(effect->base_x_), static_cast<float>(effect->base_y_));
      const pixman_transform_t inverse = PixmanInverse(placed);
      pixman_image_set_transform(picture, &inverse);
      // Only the pixels the turned picture covers, as our drawing does.
      RECT bounds;
      float left, top;
      placed.TransformRect(RECT{0, 0, 32, 32}, bounds, left, top);
      RECT area;
      if (!IntersectRect(&area, bounds, RECT{0, 0, 1024, 768})) continue;
      // The source origin equals the target origin because the transform already maps target
      // coordinates into the picture. At full alpha the mask is left out, which spares pixman a
      // multiplication per pixel.
      pixman_image_composite32(PIXMAN_OP_OVER, picture,
                               effect->alpha_ == 255 ? nullptr : mask(effect->alpha_), target, area.left,
                               area.top, 0, 0, area.left, area.top, area.Width(), area.Height());
    }
    for (const CSMAnimation* animation : world.animations) {
      // Tile 4 of the six starts at 4 * 34 = 136 in the sheet. Positions are cut to whole pixels,
      // so no filter is needed here.
      const int column = animation->current_tile_ % animation->columns_;
      pixman_image_composite32(PIXMAN_OP_OVER, sheet, nullptr, target, column * 34, 0, 0, 0,
                               static_cast<int>(animation->x_), static_cast<int>(animation->y_), 32, 32);
    }
    benchmark::DoNotOptimize(pixels.data());
  }
  for (auto& [alpha, image] : masks) pixman_image_unref(image);
  for (pixman_image_t* image : {picture, sheet, target}) pixman_image_unref(image);
}
BENCHMARK(BM_Pixman)->Name("Pixman/Draw500")->Unit(benchmark::kMicrosecond);
#endif

void PrintSummary(const bench::FastestTimeReporter& times) {
  // Fastest gives 0 for a benchmark that did not run, for instance when filtered out, and its line
  // is then dropped. The times are in microseconds, as registered, hence the division by 1e3.
  if (const double frame = times.Fastest("Ours/UpdateAndDraw500"); frame > 0)
    std::printf("500 processors, update and draw on the software path: %.3f ms (target under 2 ms)\n",
                frame / 1e3);
  const double ours = times.Fastest("Ours/Draw500");
  const double theirs = times.Fastest("Pixman/Draw500");
  if (ours > 0 && theirs > 0) std::printf("drawing 500 processors: pixman / ours = %.2f\n", theirs / ours);
}

}  // namespace

int main(int argc, char** argv) {
  return bench::RunBenchmarks(argc, argv, &PrintSummary);
}
