// What every particle test shares: a seeded rand() and a pool that is clean
// at the start and given back whole at the end.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/numbers.h"
#include "ui/particles/particle_emitter.h"
#include "ui/particles/particle_state.h"

namespace particle_test {

class ParticleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SeedRand(1234);
    ASSERT_TRUE(CSMParticleStatePool::Reset());
  }
  void TearDown() override {
    EXPECT_EQ(CSMParticleStatePool::InUseCount(), 0) << "particles were not given back";
    CSMParticleStatePool::Reset();
  }
};

// The ages of an emitter's particles, newest first.
inline std::vector<int> Ages(const CSMParticleEmitter& emitter) {
  std::vector<int> ages;
  for (const CSMParticleState* p = emitter.Particles(); p != nullptr; p = p->next) ages.push_back(p->age);
  return ages;
}

// A still emitter at the origin: no spread of positions or speeds.
inline void StillEmitter(CSMParticleEmitter& emitter, float rate, int life) {
  emitter.SetEmitInterval(CSMParticleEmitter::EmissionInterval(rate));
  emitter.SetParticleLife(life, life);
}

}  // namespace particle_test
