// The plain 2D vector of the particle code: positions, velocities and
// accelerations of thousands of particles, so no virtual base.
#pragma once

struct ParticleVector {
  float x = 0.0f;
  float y = 0.0f;

  bool IsZero() const { return x == 0.0f && y == 0.0f; }
};
