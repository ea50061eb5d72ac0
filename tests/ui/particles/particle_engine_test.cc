// Particle engines in a layer: start delay, fades, their end and event 7,
// the pause clock, rewinding, following by id, and drawing on both paths.
#include "ui/particles/particle_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "runtime/core/app_globals.h"
#include "runtime/draw/draw_state.h"
#include "tests/ui/layers/layer_world.h"
#include "tests/ui/particles/particle_fixture.h"

namespace particle_test {
namespace {

using layer_test::LayerWorld;

// What the layer heard from an engine: the engine's id, the event and the engine's param.
// Defaulted equality lets a test compare the whole list at once.
struct Notice {
  int source, event, param;
  bool operator==(const Notice&) const = default;
};

class NotifiedLayer : public CSMLayer {
 public:
  void OnNotify(int source, int event, int, intptr_t, int param) override {
    notices.push_back({source, event, param});
  }
  std::vector<Notice> notices;
};

// Order matters at both ends: the base SetUp empties the pool before a world exists, and TearDown
// drops the world before the base checks that no particle is still out.
class EngineTest : public ParticleTest {
 protected:
  void SetUp() override {
    ParticleTest::SetUp();
    world_ = std::make_unique<LayerWorld>();
    layer_ = world_->AddTop<NotifiedLayer>(0, 0);
  }
  void TearDown() override {
    world_.reset();  // the layers and their engines go first
    ParticleTest::TearDown();
  }

  // An engine of the layer with one still emitter at its position.
  CSMParticleEngine* AddEngine(int duration, float rate, int particle_life, int emitter_life = 0) {
    // Ownership moves on at each step: the emitter goes to the engine, the engine to the layer,
    // and the returned pointer is valid until the layer deletes it. Id 77 and param 5 come back in
    // the finish notice.
    auto* engine = new CSMParticleEngine(duration);
    engine->id_ = 77;
    engine->param_ = 5;
    engine->notify_layer_ = true;
    auto* emitter = new CSMParticleEmitter(emitter_life);
    StillEmitter(*emitter, rate, particle_life);
    engine->AddEmitter(emitter);
    layer_->AddFrameProcessor(engine);
    return engine;
  }

  std::unique_ptr<LayerWorld> world_;
  NotifiedLayer* layer_ = nullptr;
};

TEST_F(EngineTest, LifeAndFadeOutEndAtTheirSumWithEventSeven) {
  CSMParticleEngine* engine = AddEngine(0, 10, 300);
  engine->SetFadeOut(2000, 500);
  engine->start_sound_id_ = 4242;  // a start sound is not the finish's
  engine->SetRunning(true);
  // The fade runs from 2000 over 500 ms. At 2250 half is left, 127.5 taken up to 128; at 2450 a
  // tenth, 25.5 taken up to 26.
  struct Check {
    int time, alpha;
  } checks[] = {{0, 255}, {2000, 255}, {2250, 128}, {2450, 26}};
  int last_particles = 0;
  // Runs well past the end at 2500, so the single notice expected below also shows that the finish
  // is not reported twice.
  for (int t = 0; t <= 3000; t += 50) {
    engine->Update(t);
    for (const Check& c : checks) {
      if (c.time == t) {
        EXPECT_EQ(engine->alpha_, c.alpha) << t;
      }
    }
    if (t == 2450) last_particles = engine->ParticleCount();
    if (t < 2500) {
      EXPECT_TRUE(layer_->notices.empty()) << t;
    }
  }
  EXPECT_GT(last_particles, 0);  // still emitting just before the end
  EXPECT_EQ(layer_->notices, (std::vector<Notice>{{77, kNotifyParticlesFinished, 5}}));
  EXPECT_FALSE(engine->running_);
  EXPECT_EQ(engine->ParticleCount(), 0);
  EXPECT_EQ(engine->start_sound_id_, 4242) << "the finish played the start sound";
}

TEST_F(EngineTest, AnEngineEndsOnceNoEmitterIsActive) {
  struct Case {
    const char* what;
    int duration;
    int emitter_life;
    int stop_emitting_at;  // -1: never
    // A particle at exactly its life of 300 still counts, so the birth at 900 is alive at 1200 and
    // gone at the next step, 1250. With emitting cleared at 500 the last birth is at 400, alive at
    // 700 and gone at 750.
    int ends_at;
  } cases[] = {
      // The last births come at 900 ms; they live 300 ms.
      {"engine life", 1000, 0, -1, 1250},
      {"emitter life", 0, 1000, -1, 1250},
      // Births up to 400 ms, then the live particles finish.
      {"emitting cleared", 0, 0, 500, 750},
  };
  for (const Case& c : cases) {
    layer_->notices.clear();
    CSMParticleEngine* engine = AddEngine(c.duration, 10, 300, c.emitter_life);
    engine->SetRunning(true);
    int ended = -1;
    for (int t = 0; t <= 2000; t += 50) {
      if (t == c.stop_emitting_at) engine->emitting_ = false;
      engine->Update(t);
      if (ended < 0 && !layer_->notices.empty()) ended = t;
    }
    EXPECT_EQ(ended, c.ends_at) << c.what;
    EXPECT_EQ(layer_->notices.size(), 1u) << c.what;
    // The finish turns emitting back on, also in the case where the test cleared it.
    EXPECT_TRUE(engine->emitting_) << c.what;
    EXPECT_FALSE(engine->running_) << c.what;
    layer_->DeleteFrameProcessor(engine);
  }
}

TEST_F(EngineTest, StartDelayThenFirstClusterAtTheStart) {
  CSMParticleEngine* engine = AddEngine(0, 10, 0);
  engine->start_delay_ = 500;
  engine->SetRunning(true);
  for (int t = 0; t < 500; t += 50) {
    // The delay counts from the first update, whatever the clock reads then: 1000 + 500 = 1500.
    // Until then Update returns false, and elapsed_ begins at 0 once the delay is over.
    EXPECT_FALSE(engine->Update(1000 + t));
    EXPECT_EQ(engine->ParticleCount(), 0);
  }
  EXPECT_TRUE(engine->Update(1500));
  EXPECT_EQ(engine->ParticleCount(), 1);
  EXPECT_EQ(engine->elapsed_, 0);
  engine->Update(1750);
  EXPECT_EQ(Ages(*engine->emitters_), (std::vector<int>{50, 150, 250}));
}

TEST_F(EngineTest, WarmUpSpreadsTheParticlesThenTheyFadeIn) {
  CSMParticleEngine* engine = AddEngine(0, 10, 1000);
  // Fades in over 400 ms after running 300 ms ahead. The births at 0, 100 and 200 of that run are
  // aged 300, 200 and 100 before the first update, and the fade starts at that update's time: at
  // 1200 it is 255 * 200 / 400, cut to 127.
  engine->StartWithFadeIn(400, 300);
  EXPECT_EQ(Ages(*engine->emitters_), (std::vector<int>{100, 200, 300}));
  const int alphas[] = {0, 127, 255, 255};  // at 0, 200, 400, 600 ms
  for (int i = 0; i < 4; ++i) {
    engine->Update(1000 + 200 * i);
    EXPECT_EQ(engine->alpha_, alphas[i]) << i;
  }
  EXPECT_EQ(engine->fade_in_time_, 0);
}

TEST_F(EngineTest, PausedTimeIsLeftOut) {
  CSMParticleEngine* engine = AddEngine(0, 10, 0);
  engine->SetRunning(true);
  world_->manager->GameTime = 1000;
  engine->Update(1000);
  engine->Update(1100);
  // Pause takes no time argument, so the manager's clock is set before each call. From 1100 to
  // 2100 is 1000 ms of pause; at 2200 the elapsed time is 2200 - 1000 - 1000 = 200.
  world_->manager->GameTime = 1100;
  engine->Pause(true);
  EXPECT_FALSE(engine->Update(1600));
  world_->manager->GameTime = 2100;
  engine->Pause(false);
  engine->Update(2200);
  EXPECT_EQ(engine->elapsed_, 200);
  EXPECT_EQ(Ages(*engine->emitters_).back(), 200);
}

TEST_F(EngineTest, RunningRestartingStoppingAndRewinding) {
  CSMParticleEngine* engine = AddEngine(0, 10, 0);
  engine->SetRunning(true);
  engine->Update(0);
  engine->Update(250);
  ASSERT_EQ(engine->ParticleCount(), 3);
  // The emission time of 250 must survive a plain SetRunning(true); the second argument is what
  // sets it back to 0.
  engine->emitting_ = false;
  engine->SetRunning(true);  // no change of state: only emitting again
  EXPECT_TRUE(engine->emitting_);
  EXPECT_EQ(engine->emitters_->time_, 250u);
  engine->SetRunning(true, true);  // restarts the emission, keeps the particles
  EXPECT_TRUE(engine->running_);
  EXPECT_EQ(engine->emitters_->time_, 0u);
  EXPECT_EQ(engine->ParticleCount(), 3);
  layer_->ResetFrameProcessors();  // rewinds: stopped, particles back
  EXPECT_FALSE(engine->running_);
  EXPECT_EQ(engine->ParticleCount(), 0);
  EXPECT_EQ(CSMParticleStatePool::InUseCount(), 0);
  EXPECT_FALSE(engine->Update(500));
}

TEST_F(EngineTest, EndlessOnlyWithoutDurationAndWithAnEndlessEmitter) {
  struct Case {
    int duration;
    // One emitter with life 0 is enough, whatever the others have; an engine without emitters is
    // not endless.
    std::vector<int> emitter_lives;
    bool endless;
  } cases[] = {{0, {0}, true}, {0, {500, 0}, true}, {1000, {0}, false}, {0, {500}, false}, {0, {}, false}};
  for (const Case& c : cases) {
    CSMParticleEngine engine(c.duration);
    for (int life : c.emitter_lives) engine.AddEmitter(new CSMParticleEmitter(life));
    EXPECT_EQ(engine.IsEndless(), c.endless) << c.duration << " with " << c.emitter_lives.size();
  }
}

TEST_F(EngineTest, ALinkFollowsItsEngineByIdAndNeverOutlivesIt) {
  CSMParticleEngine* engine = AddEngine(0, 10, 0);
  engine->x_ = 40;
  engine->y_ = 60;
  ParticleEngineLink link;
  EXPECT_FALSE(link.Bind(*layer_, 12345));
  EXPECT_FALSE(link.IsBound());
  ASSERT_TRUE(link.Bind(*layer_, 77));
  // The base is the engine's position at binding; Place sets an absolute position and does not add
  // to it.
  EXPECT_EQ(link.base_x(), 40);
  EXPECT_EQ(link.base_y(), 60);
  EXPECT_TRUE(link.Place(140, 160));
  EXPECT_EQ(engine->x_, 140);
  EXPECT_EQ(engine->y_, 160);
  layer_->DeleteFrameProcessor(engine);
  EXPECT_EQ(link.Engine(), nullptr);
  EXPECT_FALSE(link.Place(1, 2));  // nothing freed is touched
}

// ---- Drawing ---------------------------------------------------------------------

// Two emitters of three particles each on a 9 x 9 white image: a red-tinted
// one blended normally, then a white one added to the picture.
CSMParticleEngine* TwoEmitterEngine(CSMLayer& layer) {
  auto* engine = new CSMParticleEngine(0);
  engine->x_ = 100;
  engine->y_ = 100;
  // This list fixes the drawing order: a new emitter goes to the front of the engine's list, so
  // the screen one, added second, is drawn first.
  for (int blend : {kBlendNormal, kBlendScreen}) {
    auto* emitter = new CSMParticleEmitter(0);
    StillEmitter(*emitter, 10, 0);
    emitter->SetTiles(1000, 1, 0, kTilesRandom);
    emitter->blend_ = blend;
    if (blend == kBlendNormal) emitter->colour_min_ = emitter->colour_max_ = 0x0000FF;
    engine->AddEmitter(emitter);
  }
  layer.AddFrameProcessor(engine);
  engine->SetRunning(true);
  engine->Update(0);
  // Births at 0, 100 and 200 ms give each emitter three particles.
  engine->Update(250);
  return engine;
}

TEST_F(EngineTest, AcceleratedPathDrawsOneBatchPerEmitter) {
  world_->SolidImage(1000, 9, 9, 0xFFFFFFFF);
  layer_->x_ = 10;
  layer_->y_ = 20;
  CSMParticleEngine* engine = TwoEmitterEngine(*layer_);
  engine->clip_ = RECT{0, 0, 200, 150};
  world_->device.ClearLog();
  world_->DrawFrame();
  std::vector<platform::HeadlessRenderDevice::Draw> batches;
  for (const auto& draw : world_->device.draws()) {
    // Three particles of two triangles each are 18 vertices, which picks the emitters' batches out
    // from the frame's other draws.
    if (draw.vertices.size() == 18) batches.push_back(draw);
  }
  ASSERT_EQ(batches.size(), 2u);
  // The emitter added last is drawn first.
  EXPECT_EQ(batches[0].blend, platform::BlendMode::kAdd);
  EXPECT_EQ(batches[1].blend, platform::BlendMode::kBlend);
  EXPECT_EQ(batches[0].vertices[0].color, 0xFFFFFFFFu);
  EXPECT_EQ(batches[1].vertices[0].color, 0xFFFF0000u);  // the tint, as the device takes it
  for (const auto& batch : batches) {
    EXPECT_TRUE(batch.clipped);
    // The clip is given relative to the layer and moves with it: (0, 0, 200, 150) shifted by (10,
    // 20).
    EXPECT_EQ(batch.clip, (RECT{10, 20, 210, 170}));
    float left = 1e9f, top = 1e9f;
    for (const auto& v : batch.vertices) left = std::min(left, v.x), top = std::min(top, v.y);
    EXPECT_NEAR(left, 10 + 100 - 4.5f, 1.0f);  // centred on the engine, in the picture
    EXPECT_NEAR(top, 20 + 100 - 4.5f, 1.0f);
  }
  engine->alpha_ = 128;
  engine->Update(300);
  world_->device.ClearLog();
  world_->DrawFrame();
  ASSERT_FALSE(world_->device.draws().empty());
  EXPECT_EQ(world_->device.draws().back().vertices[0].color >> 24, 128u);
}

TEST(EngineSoftwareTest, SoftwarePathDrawsEachParticleUntinted) {
  platform::SeedRand(1);
  {
    // The inner block ends the world before the pool is checked, as no fixture does that here.
    LayerWorld world(false);
    world.SolidImage(1000, 9, 9, 0xFFFFFFFF);
    CSMLayer* layer = world.AddTop(10, 20);
    CSMParticleEngine* engine = TwoEmitterEngine(*layer);
    world.DrawFrame();
    auto pixel = [](int x, int y) {
      const uint8_t* p = SoftwareBackBuffer.pixels + y * SoftwareBackBuffer.pitch + x * 4;
      return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16);
    };
    EXPECT_EQ(pixel(110, 120), 0xFFFFFFu);  // white, though one emitter asks for red
    // The sprite's centre is at y 120 and it reaches 4.5 either way, so 126 lies outside.
    EXPECT_EQ(pixel(110, 126), 0u);         // below the sprites
    engine->SetRunning(false);
    // Wiped by hand, since sprites left from the first frame would look like new drawing.
    std::fill_n(SoftwareBackBuffer.pixels, SoftwareBackBuffer.pitch * 768, uint8_t{0});
    world.DrawFrame();
    EXPECT_EQ(pixel(110, 120), 0u);  // a stopped engine draws nothing
  }
  EXPECT_EQ(CSMParticleStatePool::InUseCount(), 0);
}

}  // namespace
}  // namespace particle_test
