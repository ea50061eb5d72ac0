// "ParticleEngine" items of layer files: what the elements read, the
// merged visual sequences, and the engines a layer gets from them.
#include "ui/particles/particle_items.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/core/file_limits.h"
#include "tests/ui/content/layer_file_fixture.h"
#include "ui/layers/layer.h"
#include "ui/particles/particle_engine.h"

namespace {

class ParticleItemsTest : public LayerFileTest {
 protected:
  // Runs before the members go, so the layer lets go of its engines while the content they were
  // built from still exists.
  ~ParticleItemsTest() override { layer_.Release(); }

  // The engine items of a file, built into the test's layer.
  const CSMLayerItemParticleEngine& ReadEngine(std::string_view text) {
    // The content is kept in the fixture because the returned item lives in it; another call
    // replaces it and ends the reference.
    content_ = Read(text);
    EXPECT_NE(content_, nullptr);
    // An engine element with neither an ID nor emitters gives no item, so the second one in the
    // first test's file is not counted here.
    EXPECT_EQ(content_->active_items_.size(), 1u);
    const auto& item = static_cast<const CSMLayerItemParticleEngine&>(*content_->active_items_.at(0));
    EXPECT_EQ(item.kind_, kItemParticleEngine);
    layer_.manager_ = &manager_;
    content_->CreateChildren(&layer_);
    return item;
  }
  CSMParticleEngine* Engine() {
    // Null when the file gave the layer no engine. The cast holds only because the files used with
    // it put an engine first among the frame processors.
    return layer_.frame_processors_.empty()
               ? nullptr
               : static_cast<CSMParticleEngine*>(layer_.frame_processors_.front());
  }
  // The engine's emitters in its list order.
  std::vector<CSMParticleEmitter*> Emitters() {
    std::vector<CSMParticleEmitter*> emitters;
    for (CSMParticleEmitter* e = Engine()->emitters_; e != nullptr; e = e->next_) emitters.push_back(e);
    return emitters;
  }

  std::unique_ptr<CSMLayerContent> content_;
  CSMLayer layer_;
};

// The compared fields of a visual state, with equality so that whole merged lists can be checked
// at once.
struct State {
  int index, alpha;
  float scale, rotation;
  uint32_t colour;
  bool operator==(const State&) const = default;
};
std::vector<State> States(const std::vector<CSMParticleStateVisual>& visuals) {
  std::vector<State> states;
  for (const auto& v : visuals) states.push_back({v.index, v.alpha, v.scale, v.rotation, v.colour});
  return states;
}

TEST_F(ParticleItemsTest, AnEngineAndItsEmittersAsTheFileGivesThem) {
  const CSMLayerItemParticleEngine& item = ReadEngine(R"(<Layer>
    <ParticleEngine ID="PE_T" x="300" y="200" EngineLifeMS="2000" FadeOutDurationMS="500" StartDelayMS="100"
                    ClipLeft="0" ClipTop="10" ClipRight="400" ClipBottom="300" Running="true">
      <ParticleEmitter x="5" y="-5" EmitRate="20" ParticleLifeMS="500~1500" MaxParticles="40"
                       ClusterCount="3" EmitterLifeMS="70000" StartDelayMS="250" OffsetRelative="true"
                       Blend="BLEND_SCREEN" ImageSequence="ORDERED" Src="Data\Img\sheet.tga" TileCount="5">
        <EmitNormal xStart="-10~10" yStart="4" xVelocity="-20~20" yVelocity="-90~-60" Acceleration="5~8"
                    xSpread="4"/>
        <VisualStatic Alpha="128~255" Scale="0.5~1.5" RotationDeg="90" Color="0000FF~00FFFF"/>
        <Oscillate Axis="y" PeriodMS="1000" Distance="20"/>
        <ExternalForce xForce="3" yForce="40"/>
        <PointGravity xOrigin="10" yOrigin="20" Acceleration="30"/>
        <VelocityRotation RotationOffsetDeg="90"/>
        <SomethingElse Alpha="3"/>
      </ParticleEmitter>
      <ParticleEmitter ParticleLifeMS="800" TileCount="5" TileColumns="2">
        <EmitRing xOrigin="7" yOrigin="8" Radius="30" Angle="30" Velocity="40~50" VectorAngle="90"/>
      </ParticleEmitter>
    </ParticleEngine>
    <ParticleEngine x="1" y="2"/>
  </Layer>)");
  ASSERT_EQ(item.emitters_.size(), 2u);
  EXPECT_GT(item.emitters_[0]->image_id_, 0);
  EXPECT_EQ(item.emitters_[1]->image_id_, -1);  // no image

  CSMParticleEngine* engine = Engine();
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(engine->id_, Id("PE_T"));
  EXPECT_EQ(engine->x_, 300);
  EXPECT_EQ(engine->y_, 200);
  EXPECT_EQ(engine->duration_, 2500);  // life and fade-out
  EXPECT_EQ(engine->fade_out_start_, 2000);
  EXPECT_EQ(engine->fade_out_time_, 500);
  EXPECT_EQ(engine->start_delay_, 100);
  ASSERT_TRUE(engine->clip_.has_value());
  EXPECT_EQ(*engine->clip_, (RECT{0, 10, 400, 300}));
  EXPECT_TRUE(engine->running_);

  // The second emitter of the file comes first.
  const std::vector<CSMParticleEmitter*> emitters = Emitters();
  ASSERT_EQ(emitters.size(), 2u);
  const CSMParticleEmitter& b = *emitters[0];
  const CSMParticleEmitter& a = *emitters[1];

  EXPECT_EQ(a.offset_x_, 5);
  EXPECT_EQ(a.offset_y_, -5);
  // EmitRate 20 becomes an interval: 1000 / 20 = 50 ms.
  EXPECT_EQ(a.emit_interval_, 50);
  EXPECT_EQ(a.particle_life_min_, 500);
  EXPECT_EQ(a.particle_life_max_, 1500);
  EXPECT_EQ(a.max_particles_, 40);
  EXPECT_EQ(a.cluster_count_, 3);
  EXPECT_EQ(a.life_, 4464);  // 70000 in 16 bits
  EXPECT_EQ(a.start_delay_, 250);
  EXPECT_TRUE(a.offset_relative_);
  EXPECT_EQ(a.blend_, kBlendScreen);
  EXPECT_EQ(a.image_order_, kTilesOrdered);
  // Without TileColumns the sheet is one row as wide as the tile count.
  EXPECT_EQ(a.tile_columns_, 5);
  EXPECT_EQ(a.tile_rows_, 1);
  EXPECT_FALSE(a.ring_);
  EXPECT_EQ(a.x_min_, -10);
  EXPECT_EQ(a.x_max_, 10);
  EXPECT_EQ(a.y_min_, 4);
  EXPECT_EQ(a.y_max_, 4);
  EXPECT_EQ(a.velocity_min_.y, -90);
  EXPECT_EQ(a.velocity_max_.x, 20);
  EXPECT_EQ(a.acceleration_max_, 8);
  EXPECT_EQ(a.spread_x_.size(), 4u);
  EXPECT_TRUE(a.spread_y_.empty());
  EXPECT_EQ(a.alpha_min_, 128);
  EXPECT_EQ(a.scale_max_, 1.5f);
  // 90 degrees in the file become minus pi / 2: rotations are stored in radians with the sign
  // turned.
  EXPECT_NEAR(a.rotation_min_, -1.5707964f, 1e-6f);
  EXPECT_EQ(a.colour_min_, 0x0000FFu);
  EXPECT_EQ(a.colour_max_, 0x00FFFFu);
  EXPECT_EQ(a.oscillation_axis_, kOscillateY);  // "y" in lower case
  // Half a period, 0.5 s, is one swing out and back. Reaching 20 after 0.25 s takes a speed of 4 *
  // 20 / 0.5 = 160 and an acceleration of -2 * 160 / 0.5 = -640: 160 * 0.25 - 320 * 0.0625 = 20.
  EXPECT_NEAR(a.oscillation_acceleration_, -640.0f, 1e-3f);
  EXPECT_NEAR(a.oscillation_speed_, 160.0f, 1e-3f);
  EXPECT_EQ(a.force_y_, 40);
  EXPECT_EQ(a.gravity_acceleration_, 30);
  EXPECT_EQ(a.gravity_y_, 20);
  EXPECT_TRUE(a.velocity_rotation_);
  EXPECT_NEAR(a.rotation_offset_, -1.5707964f, 1e-6f);
  EXPECT_TRUE(a.visuals_.empty());

  EXPECT_EQ(b.emit_interval_, 0);  // no rate: no timed emission
  EXPECT_EQ(b.particle_life_min_, 800);
  EXPECT_EQ(b.particle_life_max_, 800);
  EXPECT_EQ(b.tile_columns_, 2);
  // Five tiles in two columns need three rows, the last one half filled.
  EXPECT_EQ(b.tile_rows_, 3);
  EXPECT_TRUE(b.ring_);
  // A ring has no fields of its own for centre and speed: xOrigin and yOrigin go to the minimum
  // corner of the start range, and Velocity to the x parts of the velocity range.
  EXPECT_EQ(b.x_min_, 7);
  EXPECT_EQ(b.y_min_, 8);
  EXPECT_EQ(b.ring_radius_, 30);
  EXPECT_EQ(b.ring_angle_step_, 30);
  EXPECT_EQ(b.ring_vector_angle_, 90);
  EXPECT_EQ(b.velocity_min_.x, 40);
  EXPECT_EQ(b.velocity_max_.x, 50);
}

// Numbers at the int limit (damaged data) saturate as they are read: the
// engine's life and fade-out add up, the emitter's tables stay small, and
// running the engine stays inside 32 bits.
TEST_F(ParticleItemsTest, NumbersAtTheLimitSaturate) {
  ReadEngine(R"(<Layer>
    <ParticleEngine ID="PE_T" x="2147483647" EngineLifeMS="2147483647" FadeOutDurationMS="2147483647"
                    StartDelayMS="-2147483648" Running="true">
      <ParticleEmitter EmitRate="10" ParticleLifeMS="2147483647~-2147483648" ClusterCount="2147483647"
                       MaxParticles="50" TileCount="2147483647" y="-2147483648">
        <EmitNormal xStart="-2147483648~2147483647" xSpread="2147483647"/>
        <VisualStatic Alpha="-2147483648~2147483647"/>
        <AlphaSequence Index="3e38" Alpha="2147483647"/>
        <AlphaSequence Index="-3e38" Alpha="-2147483648"/>
      </ParticleEmitter>
    </ParticleEngine>
  </Layer>)");
  CSMParticleEngine* engine = Engine();
  ASSERT_NE(engine, nullptr);
  // Life and fade-out are each held to the limit before they are added, so the sum is twice the
  // limit and not a wrapped number.
  EXPECT_EQ(engine->duration_, 2 * kFileTimeLimit);
  EXPECT_EQ(engine->x_, kFileCoordinateLimit);
  const CSMParticleEmitter& emitter = *Emitters().at(0);
  EXPECT_EQ(emitter.cluster_count_, kFileCountLimit);
  EXPECT_EQ(emitter.spread_x_.size(), static_cast<size_t>(kFileCountLimit));
  EXPECT_EQ(emitter.alpha_max_, 255);
  // Each birth asks for a cluster at the count limit, so MaxParticles is what has to hold the
  // number at 50 or below.
  for (int now = 0; now <= 2000; now += 100) engine->Update(now);
  EXPECT_LE(engine->ParticleCount(), 50);
  engine->SetRunning(false);
}

// Attributes of one emitter alone and what the built emitter makes of them.
TEST_F(ParticleItemsTest, TileColumnsOfNothingAreTheTileCountAndALifeRangeToNothingIsOneLife) {
  struct Case {
    const char* attributes;
    // Columns of 0 or less fall back to the tile count, and a count of 0 to a single tile. Rows
    // are the count divided by the columns, rounded up.
    int columns, rows;
    // Left at 0 where the attributes name no life, which makes the particles immortal. Only an
    // upper end of 0 is replaced, by the lower one: 800~0 becomes 800 to 800, while 0~800 and
    // 300~200 stay as written.
    int life_min = 0, life_max = 0;
  } cases[] = {{R"(TileCount="5")", 5, 1},
               {R"(TileCount="5" TileColumns="2")", 2, 3},
               {R"(TileCount="5" TileColumns="0")", 5, 1},
               {R"(TileCount="5" TileColumns="-3")", 5, 1},
               {R"(TileCount="0")", 1, 1},
               {"", 1, 1},
               {R"(ParticleLifeMS="800~0")", 1, 1, 800, 800},
               {R"(ParticleLifeMS="0~800")", 1, 1, 0, 800},
               {R"(ParticleLifeMS="300~200")", 1, 1, 300, 200}};
  for (const Case& c : cases) {
    CSMLayer layer;
    layer.manager_ = &manager_;
    std::unique_ptr<CSMLayerContent> content =
        Read(std::string(R"(<Layer><ParticleEngine ID="PE_T"><ParticleEmitter )") + c.attributes +
             "/></ParticleEngine></Layer>");
    content->CreateChildren(&layer);
    ASSERT_EQ(layer.frame_processors_.size(), 1u);
    const CSMParticleEmitter& e =
        *static_cast<CSMParticleEngine*>(layer.frame_processors_.front())->emitters_;
    EXPECT_EQ(e.tile_columns_, c.columns) << c.attributes;
    EXPECT_EQ(e.tile_rows_, c.rows) << c.attributes;
    EXPECT_EQ(e.particle_life_min_, c.life_min) << c.attributes;
    EXPECT_EQ(e.particle_life_max_, c.life_max) << c.attributes;
    // This layer is local and not the fixture's, so it is released here; e refers into it and must
    // be read before.
    layer.Release();
  }
}

TEST_F(ParticleItemsTest, SeparateSequencesMergeIntoOneList) {
  struct Case {
    const char* what;
    const char* settings;
    // Indices from 0 to 1 become 0 to 1000. Each point of a sequence gets a state, and values not
    // given there are interpolated; a sequence with nothing at 0 or 1 takes alpha 255, scale 1,
    // rotation 0 or white there. In the second case alpha runs from 155 to 55, so 105 at 500 and
    // 80 at 750; scale falls from 3 to 1, so 2 at 750; the colour at 500 is two thirds of the way
    // from white to 0000FF, 255 - 170 = 85, or 0x55.
    std::vector<State> merged;
  } cases[] = {
      {"one alpha state",
       R"(<AlphaSequence Index="0.5" Alpha="0"/>)",
       {{0, 255, 1, 0, 0xFFFFFF}, {500, 0, 1, 0, 0xFFFFFF}, {1000, 255, 1, 0, 0xFFFFFF}}},
      {"alpha, scale and colour at their own points",
       R"(<ScaleSequence Index="0.5" Scale="3"/><AlphaSequence Index="1" Alpha="55"/>
          <ColorSequence Index="0.75" Color="0000FF"/><AlphaSequence Index="0" Alpha="155"/>)",
       {{0, 155, 1, 0, 0xFFFFFF},
        {500, 105, 3, 0, 0x5555FF},
        {750, 80, 2, 0, 0x0000FF},
        {1000, 55, 1, 0, 0xFFFFFF}}},
      {"rotation, out of order",
       R"(<RotationSequence Index="0.8" RotationDeg="40"/>
          <RotationSequence Index="0.4" RotationDeg="-40"/>)",
       {{0, 255, 1, 0, 0xFFFFFF},
        {400, 255, 1, -40, 0xFFFFFF},
        {800, 255, 1, 40, 0xFFFFFF},
        {1000, 255, 1, 0, 0xFFFFFF}}},
  };
  for (const Case& c : cases) {
    // Only the items are read, with no layer built: the merge works on the emitter item, and
    // rotations are still the file's degrees here.
    content_ = Read(std::string(R"(<Layer><ParticleEngine ID="PE_T"><ParticleEmitter>)") + c.settings +
                    "</ParticleEmitter></ParticleEngine></Layer>");
    const auto& engine = static_cast<const CSMLayerItemParticleEngine&>(*content_->active_items_.at(0));
    EXPECT_EQ(States(MergeVisualSequences(*engine.emitters_.at(0))), c.merged) << c.what;
  }
}

TEST_F(ParticleItemsTest, AVisualSequenceWinsOverTheSeparateOnes) {
  // The separate alpha point at 0.5 leaves no trace: two states come out, not three. The pair is
  // given in reverse to show the sorting.
  ReadEngine(R"(<Layer><ParticleEngine ID="PE_T"><ParticleEmitter>
      <AlphaSequence Index="0.5" Alpha="0"/>
      <VisualSequence Index="1" Alpha="0" Scale="2" RotationDeg="90" Color="0,255,0"/>
      <VisualSequence Index="0" Alpha="200" Scale="1" RotationDeg="0"/>
    </ParticleEmitter></ParticleEngine></Layer>)");
  const CSMParticleEmitter& e = *Engine()->emitters_;
  // Sorted by index, rotations negated in radians.
  ASSERT_EQ(e.visuals_.size(), 2u);
  EXPECT_EQ(e.visuals_[0].index, 0);
  EXPECT_EQ(e.visuals_[0].alpha, 200);
  // A state without Color is white; the other colour is given as decimal channels.
  EXPECT_EQ(e.visuals_[0].colour, 0xFFFFFFu);
  EXPECT_EQ(e.visuals_[1].index, 1000);
  EXPECT_EQ(e.visuals_[1].colour, 0x00FF00u);
  EXPECT_NEAR(e.visuals_[1].rotation, -1.5707964f, 1e-6f);
  EXPECT_FALSE(e.static_transform_);  // it scales and turns
}

TEST_F(ParticleItemsTest, EveryLayerGetsItsOwnStoppedOrRunningEngine) {
  content_ = Read(R"(<Layer>
    <ParticleEngine ID="PE_IDLE"><ParticleEmitter EmitRate="10"/></ParticleEngine>
    <ParticleEngine ID="PE_RUN" Running="true"><ParticleEmitter EmitRate="10"/></ParticleEngine>
  </Layer>)");
  // One content builds both layers. Each gets engines of its own, so the same id finds a different
  // engine depending on the layer searched.
  CSMLayer first, second;
  for (CSMLayer* layer : {&first, &second}) {
    layer->manager_ = &manager_;
    content_->CreateChildren(layer);
    ASSERT_EQ(layer->frame_processors_.size(), 2u);
  }
  CSMParticleEngine* idle = FindParticleEngine(first, Id("PE_IDLE"));
  CSMParticleEngine* running = FindParticleEngine(first, Id("PE_RUN"));
  ASSERT_NE(idle, nullptr);
  ASSERT_NE(running, nullptr);
  EXPECT_FALSE(idle->running_);
  EXPECT_TRUE(running->running_);
  EXPECT_FALSE(idle->clip_.has_value());
  EXPECT_NE(FindParticleEngine(second, Id("PE_RUN")), running);
  EXPECT_EQ(running->emitters_->engine_, running);
  EXPECT_EQ(running->emitters_->layer_, &first);
  first.Release();
  second.Release();
}

TEST_F(ParticleItemsTest, AnEffectCarriesTheEngineItNamesUntilTheEngineGoes) {
  // PE_LATER stands after the effect that names it, so no engine of that name exists yet when the
  // effect is read. PE_MISSING names nothing, and its effect has to run without an engine.
  content_ = Read(R"(<Layer>
    <AnimationSequence ID="AS_CARRY"><Frame x="0"/><Frame Index="1000" x="0"/><Frame x="100"/></AnimationSequence>
    <AnimationEffect ID="E_CARRY" x="10" y="20" AnimationSequence="AS_CARRY" ParticleEngine="PE_LATER" Running="true">
      <ImageEffect Src="Data\Img\a.tga"/>
    </AnimationEffect>
    <AnimationEffect ID="E_NONE" AnimationSequence="AS_CARRY" ParticleEngine="PE_MISSING" Running="true">
      <ImageEffect Src="Data\Img\a.tga"/>
    </AnimationEffect>
    <ParticleEngine ID="PE_LATER" x="300" y="400"><ParticleEmitter EmitRate="10"/></ParticleEngine>
  </Layer>)");
  layer_.manager_ = &manager_;
  content_->CreateChildren(&layer_);
  layer_.Start(0);
  CSMParticleEngine* engine = FindParticleEngine(layer_, Id("PE_LATER"));
  ASSERT_NE(engine, nullptr);
  // Taken after Start and before the first update, so that the checks measure just what the effect
  // adds.
  const int start_x = engine->x_, start_y = engine->y_;
  std::vector<int> xs;
  for (int now : {0, 1000}) {
    manager_.GameTime = now;
    // At 0 the key frame's x is 0 and at 1000 it is 100; with the effect's own 10 that gives 10
    // and 110.
    layer_.Update(now);
    xs.push_back(engine->x_ - start_x);
    EXPECT_EQ(engine->y_ - start_y, 20);
  }
  // The engine goes where the effect is: its position (10, 20) plus the key
  // frame's, on top of where the engine stood.
  EXPECT_EQ(xs, (std::vector<int>{10, 110}));
  // Once the layer deletes the engine the effect runs on without it.
  layer_.DeleteFrameProcessor(engine);
  manager_.GameTime = 1200;
  // The engine pointer is dead by now, so the layer is asked by id instead.
  layer_.Update(1200);
  EXPECT_EQ(FindParticleEngine(layer_, Id("PE_LATER")), nullptr);
}

}  // namespace
