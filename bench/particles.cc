// Ten particle fountains with 5,000 live particles between them, a frame
// at a time: their update, their drawing on the software path (beside
// pixman compositing the same sprites at the same places with the same
// bilinear filter), and the CPU cost of a frame on the accelerated path with
// a device that takes the triangles and does nothing with them (targets:
// under 2 ms and under 1 ms). A last run checks that memory stays flat over
// 10,000 frames.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_world.h"
#include "platform/numbers.h"
#include "runtime/core/app_globals.h"
#include "runtime/draw/draw_state.h"
#include "runtime/image/image.h"
#include "runtime/render/renderer.h"
#include "runtime/screen/screen_manager.h"
#include "ui/layers/layer.h"
#include "ui/layers/screen.h"
#include "ui/particles/particle_engine.h"

#ifdef HAVE_PIXMAN
#include <pixman.h>
#endif

namespace {

constexpr int kSprite = 700;
constexpr int kSpriteSize = 16;
constexpr int kEngines = 10;
// Time moves by this fixed step and not by the clock on the wall, so a slow machine simulates the
// same frames as a fast one.
constexpr int kFrameMs = 16;

// A fountain: 500 births a second living a second each, thrown up and
// falling back, fading out.
CSMParticleEngine* Fountain(int x, int y) {
  auto* engine = new CSMParticleEngine(0);
  engine->x_ = x;
  engine->y_ = y;
  auto* emitter = new CSMParticleEmitter(0);
  emitter->SetTiles(kSprite, 1, 0, kTilesRandom);
  // One birth every 2 ms against a life of 1000 ms gives 1000 / 2 = 500 live particles per
  // fountain, 5,000 over the ten. Changing either number changes the load that the printed summary
  // states as fixed text.
  emitter->SetEmitInterval(2);
  emitter->SetParticleLife(1000, 1000);
  emitter->x_min_ = -4, emitter->x_max_ = 4;
  emitter->velocity_min_ = {-60, -320};
  emitter->velocity_max_ = {60, -220};
  emitter->force_y_ = 240;
  emitter->AddVisual(0, 255, 1, 0, 0xFFFFFF);
  emitter->AddVisual(700, 255, 1, 0, 0xFFFFFF);
  // The last key sits at 1000, the life set above, so the fade ends as the particle dies; change
  // the two together.
  emitter->AddVisual(1000, 0, 1, 0, 0xFFFFFF);
  engine->AddEmitter(emitter);
  return engine;
}

struct World : bench::ScreenWorld {
  explicit World(bool accelerated) : bench::ScreenWorld(accelerated) {
    Register(kSprite, kSpriteSize, kSpriteSize, true);
    // A fixed seed, set before any engine exists, starts each World from the same random sequence
    // and keeps runs comparable.
    platform::SeedRand(7);
    layer = new CSMLayer;
    layer->AttachTo(manager.get(), 0, 0, &screen, nullptr);
    screen.layers_.push_back(layer);
    for (int i = 0; i < kEngines; ++i) {
      // Five columns 200 apart and two rows 350 apart: i = 7 gives column 2, row 1, so x = 500 and
      // y = 700.
      CSMParticleEngine* engine = Fountain(100 + (i % 5) * 200, 350 + (i / 5) * 350);
      layer->AddFrameProcessor(engine);
      engine->SetRunning(true);
    }
    layer->Start(0);
    // Two seconds in: every fountain at its full 500 particles.
    while (time < 2000) Update();
  }

  // Advances the simulation without drawing, which lets the benchmarks time the two apart. The
  // manager's clock is set first so that it agrees with the time handed to the layer.
  void Update() {
    time += kFrameMs;
    manager->GameTime = time;
    layer->Update(time);
  }
  int Particles() const {
    int count = 0;
    for (CSMFrameProcessor* processor : layer->frame_processors_) {
      // The unchecked cast holds because the constructor adds nothing but particle engines to this
      // layer; another kind of processor there would make it undefined behaviour.
      count += static_cast<CSMParticleEngine*>(processor)->ParticleCount();
    }
    return count;
  }

  CSMLayer* layer = nullptr;
  int time = 0;
};

void CountParticles(benchmark::State& state, const World& world) {
  state.counters["particles"] = world.Particles();
}

void BM_Update(benchmark::State& state) {
  World world(false);
  for (auto _ : state) world.Update();
  CountParticles(state, world);
}
BENCHMARK(BM_Update)->Name("Ours/Update")->Unit(benchmark::kMicrosecond);

// Time stands still here: each iteration draws the same particles in the same places, as the
// pixman run does.
void BM_SoftwareDraw(benchmark::State& state) {
  World world(false);
  for (auto _ : state) {
    world.Frame();
    benchmark::DoNotOptimize(SoftwareBackBuffer.pixels);
  }
  CountParticles(state, world);
}
BENCHMARK(BM_SoftwareDraw)->Name("Ours/SoftwareDraw")->Unit(benchmark::kMicrosecond);

void BM_SoftwareFrame(benchmark::State& state) {
  World world(false);
  for (auto _ : state) {
    world.Update();
    world.Frame();
    benchmark::DoNotOptimize(SoftwareBackBuffer.pixels);
  }
  CountParticles(state, world);
}
BENCHMARK(BM_SoftwareFrame)->Name("Ours/SoftwareFrame")->Unit(benchmark::kMicrosecond);

void BM_AcceleratedFrame(benchmark::State& state) {
  World world(true);
  for (auto _ : state) {
    world.Update();
    world.Frame();
    // Runs inside the timed loop, so its cost counts towards the frame.
    world.device.ClearLog();
  }
  CountParticles(state, world);
}
BENCHMARK(BM_AcceleratedFrame)->Name("Ours/AcceleratedFrameCpu")->Unit(benchmark::kMicrosecond);

#ifdef HAVE_PIXMAN
// The same 5,000 sprites through pixman: the premultiplied sprite moved by
// each particle's fractional position, filtered bilinearly, laid over the
// picture.
void BM_PixmanDraw(benchmark::State& state) {
  World world(false);
  CSMImage* sprite_image = world.manager->Renderer->GetImage(kSprite);
  sprite_image->keep_both_copies_ = true;
  // pixman's OVER expects colours already multiplied by alpha, hence this copy and not the plain
  // pixels.
  sprite_image->MakePremultipliedCopy();
  // pixman uses these bits in place without copying them, so the World must outlive the image.
  pixman_image_t* sprite = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSpriteSize, kSpriteSize,
                                                    reinterpret_cast<uint32_t*>(sprite_image->premultiplied_),
                                                    sprite_image->premultiplied_pitch_);
  pixman_image_set_filter(sprite, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  std::vector<uint32_t> pixels(1024 * 768);
  pixman_image_t* picture = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1024, 768, pixels.data(), 1024 * 4);
  struct Placed {
    float x, y;
  };
  // Positions are gathered once before timing, so walking the particle lists is not part of
  // pixman's time. Only the translation is taken; the particles' fade is left out.
  std::vector<Placed> placed;
  for (CSMFrameProcessor* processor : world.layer->frame_processors_) {
    for (const CSMParticleEmitter* e = static_cast<CSMParticleEngine*>(processor)->emitters_; e != nullptr;
         e = e->next_) {
      for (const CSMParticleState* p = e->Particles(); p != nullptr; p = p->next) {
        placed.push_back({p->transform.m[2], p->transform.m[5]});
      }
    }
  }
  for (auto _ : state) {
    for (const Placed& at : placed) {
      // Floor, not a plain cast, keeps the fraction between 0 and 1 left of the origin too: -3.25
      // gives -4 and 0.75, where a cast would give -3.
      const int x = static_cast<int>(std::floor(at.x)), y = static_cast<int>(std::floor(at.y));
      pixman_transform_t shift;
      // The transform maps picture to sprite, so the sign is reversed: at.x = 10.25 draws at x =
      // 10 with a shift of -0.25, which moves the sprite a quarter pixel right.
      pixman_transform_init_translate(&shift, pixman_double_to_fixed(x - at.x),
                                      pixman_double_to_fixed(y - at.y));
      pixman_image_set_transform(sprite, &shift);
      // A 16-pixel sprite at a fractional position touches 17 pixels, hence the extra column and
      // row.
      pixman_image_composite32(PIXMAN_OP_OVER, sprite, nullptr, picture, 0, 0, 0, 0, x, y, kSpriteSize + 1,
                               kSpriteSize + 1);
    }
    benchmark::DoNotOptimize(pixels.data());
  }
  state.counters["particles"] = static_cast<double>(placed.size());
  pixman_image_unref(sprite);
  pixman_image_unref(picture);
}
BENCHMARK(BM_PixmanDraw)->Name("Pixman/SoftwareDraw")->Unit(benchmark::kMicrosecond);
#endif

long ResidentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  // statm counts in pages, and the factor takes them as 4 KB: 250 pages give 1000. If the file
  // can't be read the result is 0.
  return resident * 4;
}

// 10,000 frames on the accelerated path: the pool's blocks and the
// process's resident memory before and after.
void BM_TenThousandFrames(benchmark::State& state) {
  World world(true);
  // Warm-up, so that memory taken by the first frames is not counted as growth.
  for (int i = 0; i < 200; ++i) world.Update(), world.Frame();
  // The count is static, not tied to this World, so only its difference over the run is reported.
  const int blocks = CSMParticleStatePool::BlockCount();
  const long resident = ResidentKilobytes();
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) {
      world.Update();
      world.Frame();
      world.device.ClearLog();
    }
  }
  state.counters["pool_blocks_grown"] = CSMParticleStatePool::BlockCount() - blocks;
  state.counters["resident_kb_grown"] = static_cast<double>(ResidentKilobytes() - resident);
}
// One iteration is already 10,000 frames, or 160 seconds of game time.
BENCHMARK(BM_TenThousandFrames)->Name("Ours/TenThousandFrames")->Iterations(1)->Unit(benchmark::kMillisecond);

// The names must match those given to the benchmarks above. Times come in microseconds, so 1500
// prints as 1.500 ms.
void PrintSummary(const bench::FastestTimeReporter& times) {
  std::printf("5,000 particles, software frame (update and draw): %.3f ms (target under 2 ms)\n",
              times.Fastest("Ours/SoftwareFrame") / 1e3);
  std::printf("5,000 particles, accelerated frame, CPU: %.3f ms (target under 1 ms)\n",
              times.Fastest("Ours/AcceleratedFrameCpu") / 1e3);
  const double ours = times.Fastest("Ours/SoftwareDraw");
  const double theirs = times.Fastest("Pixman/SoftwareDraw");
  // A ratio above 1 means our drawing is faster: 3000 against 1500 prints 2.00.
  if (ours > 0 && theirs > 0)
    std::printf("software draw of 5,000 sprites: pixman / ours = %.2f\n", theirs / ours);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::FastestTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintSummary(reporter);
  benchmark::Shutdown();
  return 0;
}
