// One particle, one state of a visual sequence, and the shared pool the
// particles come from: states are made in blocks of 100 and recycled
// through one free list, so emitting never allocates one by one and a whole
// emitter's list goes back in one splice.
#pragma once

#include <cstdint>

#include "runtime/core/matrix.h"
#include "ui/particles/particle_vector.h"

struct CSMParticleState {
  ParticleVector position;      // pixels; relative to the engine for offset-relative emitters
  ParticleVector velocity;      // pixels per second
  ParticleVector acceleration;  // pixels per second squared
  uint16_t life = 0;            // ms; 0 lives for ever
  int tile = 0;
  int base_alpha = 255;
  float scale = 1.0f;
  float rotation = 0.0f;       // radians
  uint32_t colour = 0xFFFFFF;  // 0x00BBGGRR; white is untinted
  CSMParticleState* next = nullptr;
  int age = 0;      // ms
  int alpha = 255;  // current
  uint32_t current_colour = 0xFFFFFF;
  CSMMatrix3 transform;
};

// A point of a particle's life (per mille) with the look it has there. In a
// layer file's item the rotation is in degrees; an emitter keeps radians,
// negated as the matrices want them.
struct CSMParticleStateVisual {
  int index = 0;  // 0..1000
  int alpha = 255;
  float scale = 1.0f;
  float rotation = 0.0f;
  uint32_t colour = 0xFFFFFF;  // 0x00BBGGRR
};

// The head of the free list; a new block of 100 when the list is empty.
// Null only when memory runs out.
CSMParticleState* AllocateParticleState();
// Gives back the chain from head to tail (count states) in one splice.
void ReleaseParticleStates(CSMParticleState* head, CSMParticleState* tail, int count);

// The blocks behind the free list. They stay while the program runs, so
// that a screen's next emitters reuse them, and go at exit.
class CSMParticleStatePool {
 public:
  static constexpr int kBlockSize = 100;

  // Frees every block when no state is in use (else nothing, false): the
  // pool starts again from nothing, as tests want.
  static bool Reset();
  static int BlockCount();
  static int FreeCount();
  static int InUseCount();
};
