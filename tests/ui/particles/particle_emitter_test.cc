// Emitters on their own, without an engine or a layer: the random draws,
// emission times and ages, spreads, rings, motion, oscillation and visual
// sequences, with a seeded rand().
#include "ui/particles/particle_emitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "tests/ui/particles/particle_fixture.h"
#include "ui/particles/particle_random.h"

namespace particle_test {
namespace {

using EmitterTest = ParticleTest;

// ---- Random draws -------------------------------------------------------------

TEST_F(EmitterTest, RandomDrawsStayInsideTheirHalfOpenRanges) {
  EXPECT_EQ(RandomInt(5, 5), 5);
  EXPECT_EQ(RandomFloat(2.5f, 2.5f), 2.5f);
  std::set<int> ints;
  std::set<int> tenths, thousandths;
  // Each value should turn up in 4000 draws: missing one of fifty has a chance of about 0.98 to
  // the power 4000, and the fixture's seed makes the sequence repeatable.
  for (int i = 0; i < 4000; ++i) {
    const int a = RandomInt(0, 10), b = RandomInt(10, 0);
    ASSERT_TRUE(a >= 0 && a < 10 && b >= 0 && b < 10);
    ints.insert(a);
    const float f = RandomFloat(0.0f, 1.0f);
    ASSERT_LT(f, 1.0f);
    // Floats come on a decimal grid that depends on the span: a span of 1 gives tenths, a span of
    // 0.05 thousandths. Scaled up, a draw must lie next to a whole number.
    ASSERT_NEAR(f * 10.0f, std::round(f * 10.0f), 1e-4f) << f;
    tenths.insert(static_cast<int>(std::lround(f * 10.0f)));
    const float g = RandomFloat(0.05f, 0.0f);
    ASSERT_LT(g, 0.05f);
    ASSERT_NEAR(g * 1000.0f, std::round(g * 1000.0f), 1e-3f) << g;
    thousandths.insert(static_cast<int>(std::lround(g * 1000.0f)));
  }
  EXPECT_EQ(ints.size(), 10u);
  EXPECT_EQ(tenths.size(), 10u);       // 0.0, 0.1 ... 0.9
  EXPECT_EQ(thousandths.size(), 50u);  // 0.000 ... 0.049
}

TEST_F(EmitterTest, RandomColourDrawsEachChannelTowardTheOther) {
  for (int i = 0; i < 1000; ++i) {
    // Colours hold red in the low byte, then green, then blue. In each channel the second colour's
    // value is the excluded end, so red, drawn from 255 toward 0, stays above 0 while green stays
    // below 0x14.
    const uint32_t c = RandomColour(0x0000FF, 0x0A1400);  // red falls, green and blue rise
    const uint32_t red = c & 0xFF, green = (c >> 8) & 0xFF, blue = (c >> 16) & 0xFF;
    ASSERT_TRUE(red > 0 && red <= 0xFF) << std::hex << c;
    ASSERT_LT(green, 0x14u);
    ASSERT_LT(blue, 0x0Au);
  }
  EXPECT_EQ(RandomColour(0x123456, 0x123456), 0x123456u);
}

TEST_F(EmitterTest, AngleVectorPointsUpAtZeroAndTurnsClockwise) {
  struct Case {
    // The vector is (sin, -cos) of the angle, with y growing downward: 30 degrees gives (0.5,
    // -0.866).
    float degrees, x, y;
  } cases[] = {{0, 0, -1}, {90, 1, 0}, {180, 0, 1}, {270, -1, 0}, {30, 0.5f, -0.8660254f}};
  for (const Case& c : cases) {
    const ParticleVector v = AngleVector(c.degrees);
    EXPECT_NEAR(v.x, c.x, 1e-6f) << c.degrees;
    EXPECT_NEAR(v.y, c.y, 1e-6f) << c.degrees;
  }
  EXPECT_EQ(AngleVector(90).y, 0.0f);  // exact, not sin's rounding
}

// ---- Emission ------------------------------------------------------------------

TEST_F(EmitterTest, EmissionIntervalOfARate) {
  // The interval is 1000 divided by the rate, in whole milliseconds: 1000 / 3 gives 333. A rate
  // above 1000 would need less than a millisecond and gives 0, as do zero and negative rates; an
  // interval of 0 means no timed emission.
  struct Case {
    float rate;
    int interval;
  } cases[] = {{10, 100}, {20, 50}, {3, 333}, {1000, 1}, {0, 0}, {1001, 0}, {2000, 0}, {-5, 0}};
  for (const Case& c : cases) EXPECT_EQ(CSMParticleEmitter::EmissionInterval(c.rate), c.interval) << c.rate;
}

TEST_F(EmitterTest, EmissionCountsAndAges) {
  // Zero switches a limit off: particle life 0 is immortal, emitter life 0 endless, max_particles
  // 0 unlimited. A birth due exactly at the end of a later update waits for the next one, so 600
  // ms at one per 100 ms leaves nothing aged 0. A particle whose age equals its life is still
  // alive.
  struct Case {
    const char* what;
    float rate;
    int particle_life;
    int cluster_count;
    int emitter_life;
    // Emission is timed from the end of the delay: of 250 ms in all, 100 are delay, and the births
    // at 100 and 200 have reached ages 150 and 50.
    int start_delay;
    int max_particles;
    std::vector<uint32_t> updates;  // dt of each update
    std::vector<int> ages;          // newest first
  } cases[] = {
      // The first cluster at the start; the 250 ms update adds two, aged 150 and 50.
      {"10 a second", 10, 0, 1, 0, 0, 0, {0, 250}, {50, 150, 250}},
      {"clusters of three", 10, 0, 3, 0, 0, 0, {0, 250}, {50, 50, 50, 150, 150, 150, 250, 250, 250}},
      {"exact life of 500", 10, 500, 1, 0, 0, 0, {0, 600}, {100, 200, 300, 400, 500}},
      {"too late to be born", 10, 300, 1, 0, 0, 0, {0, 600}, {100, 200, 300}},
      // Lateness beyond 16 bits is still too late.
      {"a gap of 70 seconds", 10, 300, 1, 0, 0, 0, {0, 70000}, {100, 200, 300}},
      {"emit rate 0", 0, 0, 1, 0, 0, 0, {0, 1000}, {}},
      {"emit rate 2000", 2000, 0, 1, 0, 0, 0, {0, 1000}, {}},
      {"emitter life 250", 10, 0, 1, 250, 0, 0, {0, 1000}, {800, 900, 1000}},
      {"start delay 100", 10, 0, 1, 0, 100, 0, {0, 50, 50, 150}, {50, 150}},
      {"at most three", 10, 0, 1, 0, 0, 3, {0, 1000}, {800, 900, 1000}},
  };
  for (const Case& c : cases) {
    CSMParticleEmitter emitter(c.emitter_life);
    StillEmitter(emitter, c.rate, c.particle_life);
    emitter.cluster_count_ = c.cluster_count;
    emitter.SetStartDelay(c.start_delay);
    emitter.max_particles_ = c.max_particles;
    for (uint32_t dt : c.updates) emitter.Update(255, dt, true);
    // The emitters are not cleared by hand here: TearDown finds the pool fully returned only
    // because an emitter's destructor gives its particles back.
    EXPECT_EQ(Ages(emitter), c.ages) << c.what;
  }
}

TEST_F(EmitterTest, AResetWaitsOutTheStartDelayAgain) {
  CSMParticleEmitter emitter(0);
  StillEmitter(emitter, 10, 0);
  emitter.SetStartDelay(100);
  emitter.Update(255, 150, true);
  EXPECT_EQ(Ages(emitter), std::vector<int>{50});
  emitter.Reset();
  // An update that ends inside the delay does not age the older particles, so the first one stays
  // at 50. The next 60 ms cross the 100 ms mark 10 ms before their end: the new particle is 10 old
  // and the first 50 + 60 = 110.
  emitter.Update(255, 50, true);
  EXPECT_EQ(Ages(emitter), std::vector<int>{50}) << "still in the delay";
  emitter.Update(255, 60, true);
  EXPECT_EQ(Ages(emitter), (std::vector<int>{10, 110}));
  emitter.ClearParticles();
}

TEST_F(EmitterTest, OneLateUpdateEmitsABoundedNumberOfClusters) {
  CSMParticleEmitter emitter(0);
  StillEmitter(emitter, 1000, 0);  // every millisecond, immortal
  // At one cluster a millisecond this gap would call for ten million immortal particles. The cap
  // keeps the newest 1000, aged 1 to 1000, and the skipped ones are not made up later: 16 ms more
  // add 16.
  emitter.Update(255, 10'000'000, true);
  const std::vector<int> ages = Ages(emitter);
  ASSERT_EQ(ages.size(), static_cast<size_t>(CSMParticleEmitter::kMaxClustersPerUpdate));
  EXPECT_EQ(ages.front(), 1);  // the most recent ones, at the emitter's pace
  EXPECT_EQ(ages.back(), 1000);
  emitter.Update(255, 16, true);
  EXPECT_EQ(emitter.ParticleCount(), 1016);  // and on at the pace after it
}

TEST_F(EmitterTest, TimesAndLivesAreKeptInSixteenBits) {
  // Sixteen bits keep 70000 - 65536 = 4464, while 500 fits. The wrapped minimum then exceeds the
  // maximum, and the setter stores the pair as it is, without swapping.
  CSMParticleEmitter emitter(70000);
  emitter.SetParticleLife(70000, 500);
  emitter.SetStartDelay(70000);
  emitter.SetEmitInterval(70000);
  EXPECT_EQ(emitter.life_, 4464);
  EXPECT_EQ(emitter.particle_life_min_, 4464);
  EXPECT_EQ(emitter.particle_life_max_, 500);
  EXPECT_EQ(emitter.start_delay_, 4464);
  EXPECT_EQ(emitter.emit_interval_, 4464);
}

TEST_F(EmitterTest, NotEmittingLetsTheLiveParticlesAge) {
  CSMParticleEmitter emitter(0);
  StillEmitter(emitter, 10, 300);
  emitter.Update(255, 0, true);
  EXPECT_TRUE(emitter.Update(255, 200, false));
  EXPECT_EQ(Ages(emitter), std::vector<int>{200});
  EXPECT_FALSE(emitter.Update(255, 200, false));  // dead and back in the pool
  EXPECT_EQ(CSMParticleStatePool::InUseCount(), 0);
}

// ---- Where particles are born -----------------------------------------------------

std::vector<float> BirthXs(CSMParticleEmitter& emitter) {
  std::vector<float> xs;
  for (const CSMParticleState* p = emitter.Particles(); p != nullptr; p = p->next)
    xs.push_back(p->position.x);
  std::reverse(xs.begin(), xs.end());  // in the order of birth
  return xs;
}

TEST_F(EmitterTest, SpreadsUseEveryEvenlySpacedValueOncePerRound) {
  struct Case {
    int count;
    float a, b;
    // Values run evenly from one bound to the other with both included: five over 0 to 100 are 25
    // apart. Each has to be used before one repeats, but the order within a round is left open,
    // hence the sorting below.
    std::vector<float> round;  // the values of one round, sorted
  } cases[] = {
      {5, 0, 100, {0, 25, 50, 75, 100}},
      {5, 100, 0, {0, 25, 50, 75, 100}},
      {2, -10, 10, {-10, 10}},
      {1, 40, 10, {10}},  // one value: the smaller bound
  };
  for (const Case& c : cases) {
    CSMParticleEmitter emitter(0);
    StillEmitter(emitter, 10, 0);
    emitter.x_min_ = c.a;
    emitter.x_max_ = c.b;
    emitter.SetSpread(c.count, 0);
    emitter.Update(255, 0, true);
    emitter.Update(255, 950, true);  // ten births
    const std::vector<float> xs = BirthXs(emitter);
    ASSERT_EQ(xs.size(), 10u);
    const size_t round = c.round.size();
    for (size_t start = 0; start + round <= xs.size(); start += round) {
      std::vector<float> values(xs.begin() + start, xs.begin() + start + round);
      std::sort(values.begin(), values.end());
      EXPECT_EQ(values, c.round) << "count " << c.count << " from " << start;
    }
    emitter.ClearParticles();
  }
}

TEST_F(EmitterTest, ARingWithAnAngleStepStartsStraightUp) {
  CSMParticleEmitter emitter(0);
  StillEmitter(emitter, 10, 0);
  emitter.ring_ = true;
  emitter.ring_radius_ = 10;
  emitter.x_min_ = 100;  // the centre
  emitter.y_min_ = 50;
  // Each birth moves on by this angle, measured as AngleVector does. The second lands at (100 + 10
  // * sin 30, 50 - 10 * cos 30), which is (105, 41.34).
  emitter.ring_angle_step_ = 30;
  emitter.Update(255, 0, true);
  emitter.Update(255, 250, true);
  std::vector<ParticleVector> births;
  for (const CSMParticleState* p = emitter.Particles(); p != nullptr; p = p->next)
    births.push_back(p->position);
  ASSERT_EQ(births.size(), 3u);
  const ParticleVector expected[] = {{100, 40}, {105, 41.339746f}, {108.660254f, 45}};  // 0, 30, 60 degrees
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(births[2 - i].x, expected[i].x, 1e-4f) << i;
    EXPECT_NEAR(births[2 - i].y, expected[i].y, 1e-4f) << i;
  }
  emitter.ClearParticles();
}

// ---- Motion -------------------------------------------------------------------------

// One immortal particle at the origin, then `updates` of dt each.
const CSMParticleState& OneParticle(CSMParticleEmitter& emitter) {
  // An interval of 60000 ms is longer than these tests run, so the cluster of the first update
  // stays the only one; the value still fits the sixteen bits the interval is kept in.
  emitter.SetEmitInterval(60000);
  emitter.SetParticleLife(0, 0);
  emitter.Update(255, 0, true);
  return *emitter.Particles();
}

TEST_F(EmitterTest, MotionAddsTheWholeAccelerationStep) {
  struct Case {
    const char* what;
    void (*set_up)(CSMParticleEmitter&);
    // The speed is raised first, then the whole step is moved at the new speed. A force of 10
    // moves 10 in the first second and 20 in the next, 30 in all, where the exact curve would give
    // 5 and 20. Speed 10 with acceleration 5 gives 15, then 15 + 20 = 35.
    ParticleVector after_one, after_two;  // positions after 1 s and 2 s
  } cases[] = {
      {"external force", [](CSMParticleEmitter& e) { e.force_y_ = 10; }, {0, 10}, {0, 30}},
      {"speed with acceleration along it",
       [](CSMParticleEmitter& e) {
         e.velocity_min_.x = e.velocity_max_.x = 10;
         e.acceleration_min_ = e.acceleration_max_ = 5;
       },
       {15, 0},
       {35, 0}},
      {"gravity point", [](CSMParticleEmitter& e) { e.SetPointGravity(100, 0, 10); }, {10, 0}, {30, 0}},
  };
  for (const Case& c : cases) {
    CSMParticleEmitter emitter(0);
    c.set_up(emitter);
    const CSMParticleState& p = OneParticle(emitter);
    emitter.Update(255, 1000, true);
    EXPECT_NEAR(p.position.x, c.after_one.x, 1e-4f) << c.what;
    EXPECT_NEAR(p.position.y, c.after_one.y, 1e-4f) << c.what;
    emitter.Update(255, 1000, true);
    EXPECT_NEAR(p.position.x, c.after_two.x, 1e-4f) << c.what;
    EXPECT_NEAR(p.position.y, c.after_two.y, 1e-4f) << c.what;
    // Without a scale or turn the transform is only moved along.
    EXPECT_NEAR(p.transform.m[2], p.position.x, 1e-4f) << c.what;
    EXPECT_NEAR(p.transform.m[5], p.position.y, 1e-4f) << c.what;
    emitter.ClearParticles();
  }
}

TEST_F(EmitterTest, OscillationSwingsOutAndBackOnAlternatingSides) {
  CSMParticleEmitter emitter(0);
  emitter.SetOscillation(kOscillateY, 1000, 20);
  const CSMParticleState& p = OneParticle(emitter);
  const float expected[] = {20, 0, -20, 0};  // at 250, 500, 750, 1000 ms
  for (float offset : expected) {
    emitter.Update(255, 250, true);
    EXPECT_NEAR(p.transform.m[5], offset, 1e-3f) << "age " << p.age;
    EXPECT_EQ(p.transform.m[2], 0.0f);
    EXPECT_EQ(p.position.y, 0.0f);  // the swing is drawn only
  }
  emitter.ClearParticles();

  CSMParticleEmitter without_period(0);
  without_period.SetOscillation(kOscillateX, 0, 20);
  EXPECT_EQ(without_period.oscillation_axis_, kOscillateNone);
  const CSMParticleState& still = OneParticle(without_period);
  without_period.Update(255, 250, true);
  EXPECT_EQ(still.transform.m[2], 0.0f);
  without_period.ClearParticles();
}

TEST_F(EmitterTest, VelocityRotationTurnsTheTopEdgeForward) {
  CSMParticleEmitter emitter(0);
  emitter.velocity_min_.x = emitter.velocity_max_.x = 10;  // to the right
  emitter.SetVelocityRotation(0);
  const CSMParticleState& p = OneParticle(emitter);
  emitter.Update(255, 100, true);
  // Maps the sprite's upper edge point; taking off m[2] and m[5], the moved position, leaves the
  // turn alone. For a particle moving right the top has to point right: (0, -1) becomes (1, 0).
  const CSMVector2 top = p.transform.Map(0, -1);
  EXPECT_NEAR(top.x - p.transform.m[2], 1.0f, 1e-5f);
  EXPECT_NEAR(top.y - p.transform.m[5], 0.0f, 1e-5f);
  emitter.ClearParticles();
}

// ---- Visual sequences -------------------------------------------------------------------

TEST_F(EmitterTest, VisualSequenceFadesTintsAndGrows) {
  CSMParticleEmitter emitter(0);
  // Indices are thousandths of the particle's life, so with a life of 1000 ms one index step is
  // one millisecond.
  emitter.AddVisual(0, 255, 1.0f, 0, 0x0000FF);
  emitter.AddVisual(1000, 0, 3.0f, 0, 0xFF0000);
  emitter.SetEmitInterval(60000);
  emitter.SetParticleLife(1000, 1000);
  emitter.Update(255, 0, true);
  const CSMParticleState& p = *emitter.Particles();
  // At 250 a quarter of the way is done: scale 1 + 2 * 0.25 = 1.5, blue 63 (0x3F) and red 255 - 63
  // = 192 (0xC0). The colour step of 63.75 is cut to a whole number before it is applied, so red
  // and blue add up to 255 in each row.
  struct Step {
    int age, alpha;
    uint32_t colour;
    float scale;
  } steps[] = {{250, 191, 0x3F00C0, 1.5f},
               {500, 127, 0x7F0080, 2.0f},
               {750, 64, 0xBF0040, 2.5f},
               {1000, 0, 0xFF0000, 3.0f}};
  for (const Step& s : steps) {
    emitter.Update(255, 250, true);
    ASSERT_EQ(p.age, s.age);
    EXPECT_EQ(p.alpha, s.alpha) << s.age;
    EXPECT_EQ(p.current_colour, s.colour) << std::hex << p.current_colour << " at " << std::dec << s.age;
    EXPECT_NEAR(p.transform.m[0], s.scale, 1e-5f) << s.age;
  }
  // At age 1000 the particle was still alive with the last state in full; one millisecond more
  // ends it, and p must not be read from here on.
  emitter.Update(255, 1, true);
  EXPECT_EQ(emitter.ParticleCount(), 0);
}

TEST_F(EmitterTest, AVisualSpanOfNothingTakesTheStateItReached) {
  struct Case {
    const char* what;
    int particle_life;
    // Both cases leave no length between the two states: an immortal particle has no life to scale
    // the indices by, and equal indices lie at one point. Interpolating would divide by zero, so
    // the second state is taken as it is.
    int first_index, second_index;
  } cases[] = {{"immortal particle", 0, 0, 1000}, {"two states at one point", 10, 500, 500}};
  for (const Case& c : cases) {
    CSMParticleEmitter emitter(0);
    emitter.AddVisual(c.first_index, 200, 2.0f, 0, 0xFFFFFF);
    emitter.AddVisual(c.second_index, 100, 4.0f, 0, 0xFFFFFF);
    emitter.SetEmitInterval(60000);
    emitter.SetParticleLife(c.particle_life, c.particle_life);
    emitter.Update(255, 0, true);
    emitter.Update(255, 8, true);
    const CSMParticleState& p = *emitter.Particles();
    EXPECT_EQ(p.alpha, 100) << c.what;
    EXPECT_EQ(p.transform.m[0], 4.0f) << c.what;
    EXPECT_TRUE(std::isfinite(p.transform.m[2])) << c.what;
    emitter.ClearParticles();
  }
}

TEST_F(EmitterTest, SequenceAlphaScalesTheBornAlphaAndTintsOnlyWhiteParticles) {
  CSMParticleEmitter emitter(0);
  emitter.AddVisual(0, 128, 1.0f, 0, 0x00FF00);
  emitter.AddVisual(1000, 128, 1.0f, 0, 0x00FF00);
  // Born alpha and sequence alpha multiply: 128 * 128 / 255 comes to 64. The two visual states are
  // equal, so the age at which it is read makes no difference.
  emitter.alpha_min_ = emitter.alpha_max_ = 128;
  emitter.colour_min_ = emitter.colour_max_ = 0x0000FF;  // tinted at birth
  emitter.SetEmitInterval(60000);
  emitter.SetParticleLife(1000, 1000);
  emitter.Update(255, 0, true);
  emitter.Update(255, 100, true);
  const CSMParticleState& p = *emitter.Particles();
  EXPECT_EQ(p.alpha, 64);
  EXPECT_EQ(p.current_colour, 0x0000FFu);
  emitter.ClearParticles();
}

// ---- The pool -------------------------------------------------------------------------------

TEST_F(EmitterTest, ThePoolGrowsInBlocksOfAHundredAndTakesListsBackWhole) {
  CSMParticleEmitter emitter(0);
  StillEmitter(emitter, 1000, 0);
  emitter.Update(255, 0, true);
  // One birth at 0 and those at 1 to 249 ms make 250, which takes three blocks of 100 and leaves
  // 50 states free.
  emitter.Update(255, 250, true);
  EXPECT_EQ(emitter.ParticleCount(), 250);
  EXPECT_EQ(CSMParticleStatePool::BlockCount(), 3);
  EXPECT_EQ(CSMParticleStatePool::InUseCount(), 250);
  EXPECT_FALSE(CSMParticleStatePool::Reset());  // not while states are out
  emitter.ClearParticles();
  EXPECT_EQ(CSMParticleStatePool::FreeCount(), 300);
  // Reused, not grown.
  for (int round = 0; round < 100; ++round) {
    emitter.Update(255, 250, true);
    emitter.ClearParticles();
  }
  EXPECT_EQ(CSMParticleStatePool::BlockCount(), 3);
  EXPECT_TRUE(CSMParticleStatePool::Reset());
  EXPECT_EQ(CSMParticleStatePool::BlockCount(), 0);
}

}  // namespace
}  // namespace particle_test
