// CSMParticleEmitter: one source of particles in a particle engine. It gives
// birth to particles at a fixed interval, in clusters, at random within its
// ranges (a box with optional even spreads, or a ring), moves them by their
// velocity, acceleration, an external force, a gravity point and an
// oscillation, changes their alpha, scale, rotation and colour over their
// life, and draws them as cells of a sprite sheet: as one sprite batch on
// the accelerated path, image by image in software.
//
// Times, intervals and lives are kept in 16 bits, as the layer files were
// tuned with: a life of 70000 ms is 4464 ms.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rect.h"
#include "ui/particles/particle_state.h"
#include "ui/particles/particle_vector.h"

class CSMImage;
class CSMLayer;
class CSMParticleEngine;

enum ParticleOscillationAxis : int {
  kOscillateNone = 0,
  kOscillateX = 1,
  kOscillateY = 2,
};

enum ParticleBlend : int {
  kBlendNormal = 0,
  kBlendScreen = 1,  // added to the picture on the accelerated path
};

enum ParticleImageOrder : int {
  kTilesRandom = 0,
  kTilesOrdered = 1,
};

class CSMParticleEmitter {
 public:
  // Clusters one update emits at most: a late frame catches up on the most
  // recent ones only (older ones would mostly be dead already).
  static constexpr int kMaxClustersPerUpdate = 1000;

  // 0 emits for ever.
  explicit CSMParticleEmitter(int emitter_life);
  // Gives its particles back to the pool.
  virtual ~CSMParticleEmitter();
  CSMParticleEmitter(const CSMParticleEmitter&) = delete;
  CSMParticleEmitter& operator=(const CSMParticleEmitter&) = delete;

  // ---- Set-up -------------------------------------------------------------

  // The interval of an emit rate per second, truncated: 0 (no timed
  // emission) for a rate of 0 or less, or one above 1000.
  static int EmissionInterval(float rate_per_second);
  // Each kept in 16 bits; an interval of 0 or less emits nothing.
  void SetEmitInterval(int ms);
  void SetStartDelay(int ms);
  void SetParticleLife(int low, int high);
  // The sprite sheet: `count` cells in `columns` columns (0 or less: one row
  // of all of them), taken in order or at random.
  void SetTiles(int image_id, int count, int columns, int order);
  // (Re)makes the tables of evenly spread start positions: every `count`
  // emissions use each of `count` evenly spaced values once, in random
  // order. 0 or less: no spread on that axis.
  void SetSpread(int x_count, int y_count);
  // A state of the visual sequence (rotation in degrees). A scale other than
  // 1 or a rotation other than 0 rebuilds every particle's transform each
  // step instead of only moving it.
  void AddVisual(int index, int alpha, float scale, float rotation_degrees, uint32_t colour);
  // Particles swing on the axis `distance` pixels out and back each half
  // period, on alternating sides. A period of 0 or less swings nothing.
  void SetOscillation(int axis, int period, int distance);
  // Particles turn with their direction of motion, plus the offset.
  void SetVelocityRotation(float offset_radians);
  // Particles are pulled toward a point relative to the emitter.
  void SetPointGravity(float x, float y, float acceleration);

  // ---- Running ------------------------------------------------------------

  // Back pointers, the tile sizes from the image, the sprite sheet's gaps
  // filled for drawing.
  void Attach(CSMParticleEngine* engine, CSMLayer* layer);
  // Back to its start (the particles stay).
  void Reset();
  // Gives every particle back to the pool.
  void ClearParticles();
  // Advances by dt ms at the engine's alpha; emits only when `emit`. True
  // while it has particles.
  bool Update(int engine_alpha, uint32_t dt, bool emit);
  void Draw();
  int ParticleCount() const { return particle_count_; }
  const CSMParticleState* Particles() const { return particles_; }

  // ---- Fields ---------------------------------------------------------------

  CSMParticleEmitter* next_ = nullptr;     // the engine's list
  CSMParticleState* particles_ = nullptr;  // newest first
  CSMParticleState* tail_ = nullptr;
  uint16_t start_delay_ = 0;
  uint16_t emit_interval_ = 0;
  uint16_t life_ = 0;
  int max_particles_ = 0;  // 0: no limit
  int cluster_count_ = 1;
  bool offset_relative_ = false;  // particles follow the engine when it moves
  float force_x_ = 0.0f;          // pixels per second squared
  float force_y_ = 0.0f;
  uint16_t particle_life_min_ = 0;
  uint16_t particle_life_max_ = 0;
  bool velocity_rotation_ = false;
  float rotation_offset_ = 0.0f;  // radians
  int alpha_min_ = 255;
  int alpha_max_ = 255;
  float rotation_min_ = 0.0f;  // radians
  float rotation_max_ = 0.0f;
  float scale_min_ = 1.0f;
  float scale_max_ = 1.0f;
  uint32_t colour_min_ = 0xFFFFFF;
  uint32_t colour_max_ = 0xFFFFFF;
  std::vector<CSMParticleStateVisual> visuals_;
  bool ring_ = false;
  int blend_ = kBlendNormal;
  int image_id_ = -1;
  int tile_count_ = 1;
  int image_order_ = kTilesRandom;
  int tile_columns_ = 1;
  int tile_rows_ = 1;
  float half_width_ = 0.0f;
  float half_height_ = 0.0f;
  std::vector<RECT> tile_rects_;     // with several tiles
  CSMImage* batch_image_ = nullptr;  // the renderer's image, for the batch
  // The start area; in a ring, x_min_ and y_min_ are its centre.
  float x_min_ = 0.0f;
  float y_min_ = 0.0f;
  float x_max_ = 0.0f;
  float y_max_ = 0.0f;
  // In a ring, the x pair is the speed range.
  ParticleVector velocity_min_;
  ParticleVector velocity_max_;
  float acceleration_min_ = 0.0f;
  float acceleration_max_ = 0.0f;
  int ring_radius_ = 0;
  float ring_angle_step_ = 0.0f;  // degrees; 0: a random angle each time
  float ring_vector_angle_ = 0.0f;
  float gravity_x_ = 0.0f;
  float gravity_y_ = 0.0f;
  float gravity_acceleration_ = 0.0f;  // 0: none
  int oscillation_axis_ = kOscillateNone;
  int oscillation_period_ = 0;
  float oscillation_speed_ = 0.0f;
  float oscillation_acceleration_ = 0.0f;
  int offset_x_ = 0;  // relative to the engine
  int offset_y_ = 0;
  CSMParticleEngine* engine_ = nullptr;
  CSMLayer* layer_ = nullptr;
  uint32_t time_ = 0;
  uint32_t next_emission_ = 0;
  int next_tile_ = 0;
  int particle_count_ = 0;
  float ring_angle_ = 0.0f;
  bool static_transform_ = true;
  bool start_delay_pending_ = true;
  int engine_alpha_ = 255;
  bool emitting_ = true;
  bool smooth_motion_ = false;  // births spread along the engine's path in a frame
  bool primed_ = false;
  uint32_t primed_time_ = 0;
  int primed_x_ = 0;
  int primed_y_ = 0;
  int emission_counter_ = 0;
  std::vector<float> spread_x_;
  std::vector<float> spread_y_;

 private:
  void Emit(uint32_t lateness);
  void ParticleStep(CSMParticleState& particle, uint32_t dt);
  // The visual sequence at the particle's age: alpha, rotation, scale and
  // colour into the particle and the two outputs.
  void ApplyVisuals(CSMParticleState& particle, float& rotation, float& scale);
  float SpreadValue(std::vector<float>& table, float a, float b);
  void EnginePosition(int& x, int& y) const;
  bool batch_defined_ = false;
};
