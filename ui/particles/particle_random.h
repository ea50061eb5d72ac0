// The random draws of the particle emitters, all on the engine's rand().
// Every range is half open: the larger bound is never drawn.
#pragma once

#include <cstdint>

#include "ui/particles/particle_vector.h"

// a when equal; else the smaller bound plus rand() mod the difference.
int RandomInt(int a, int b);
// a when equal; else a step of at least a tenth of the range (1/10, 1/100
// ...: at least ten steps), counted from the smaller bound.
float RandomFloat(float a, float b);
// Each colour byte (0x00BBGGRR) on its own, from a's toward b's.
uint32_t RandomColour(uint32_t a, uint32_t b);
// The unit vector of an angle in degrees: 0 points up the screen and angles
// grow clockwise; the four right angles are exact.
ParticleVector AngleVector(float degrees);
