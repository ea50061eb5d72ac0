// The particle items of layer files: a "ParticleEngine" element with its
// "ParticleEmitter" elements, each with settings elements for where
// particles are born ("EmitNormal", "EmitRing"), how they move
// ("ExternalForce", "PointGravity", "Oscillate", "VelocityRotation") and
// how they look over their life ("VisualStatic", "VisualSequence" and the
// separate alpha, scale, rotation and colour sequences). Every layer built
// from the file gets a running copy: a CSMParticleEngine with its emitters.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/rect.h"
#include "ui/content/layer_items.h"
#include "ui/particles/particle_state.h"

class CSMLayerItemParticleEmitter : public CSMLayerItem {
 public:
  CSMLayerItemParticleEmitter() : CSMLayerItem(kItemParticleEmitter) {}

  int x_ = 0;  // relative to the engine
  int y_ = 0;
  int start_delay_ = 0;
  int life_ = 0;
  float emit_rate_ = 0.0f;  // per second
  int max_particles_ = 0;
  int particle_life_low_ = 0;
  int particle_life_high_ = 0;
  int cluster_count_ = 1;
  bool offset_relative_ = false;
  bool smooth_motion_ = false;
  int emission_kind_ = 0;  // 0 normal, 1 ring
  int blend_ = 0;          // 0 normal, 1 screen
  int tile_count_ = 1;
  int image_order_ = 0;  // 0 random, 1 ordered
  int image_id_ = -1;
  int tile_columns_ = 1;
  // A ring keeps its centre in the low start values.
  int start_x_low_ = 0;
  int start_y_low_ = 0;
  int start_x_high_ = 0;
  int start_y_high_ = 0;
  // A ring keeps its speed range in the x values.
  float velocity_x_low_ = 0.0f;
  float velocity_y_low_ = 0.0f;
  float velocity_x_high_ = 0.0f;
  float velocity_y_high_ = 0.0f;
  float acceleration_low_ = 0.0f;
  float acceleration_high_ = 0.0f;
  int spread_x_ = 0;
  int spread_y_ = 0;
  int ring_radius_ = 0;
  float ring_angle_ = 0.0f;  // degrees between births; 0: at random
  float ring_vector_angle_ = 0.0f;
  // Rotations in degrees.
  std::vector<CSMParticleStateVisual> visual_sequence_;
  std::vector<CSMParticleStateVisual> alpha_sequence_;
  std::vector<CSMParticleStateVisual> scale_sequence_;
  std::vector<CSMParticleStateVisual> rotation_sequence_;
  std::vector<CSMParticleStateVisual> colour_sequence_;
  int alpha_low_ = 255;
  int alpha_high_ = 255;
  float rotation_low_ = 0.0f;  // degrees
  float rotation_high_ = 0.0f;
  float scale_low_ = 1.0f;
  float scale_high_ = 1.0f;
  uint32_t colour_low_ = 0xFFFFFF;
  uint32_t colour_high_ = 0xFFFFFF;
  bool velocity_rotation_ = false;
  float rotation_offset_ = 0.0f;  // degrees
  float force_x_ = 0.0f;
  float force_y_ = 0.0f;
  int gravity_x_ = 0;
  int gravity_y_ = 0;
  float gravity_acceleration_ = 0.0f;
  int oscillation_axis_ = 0;  // 0 none, 1 x, 2 y
  int oscillation_period_ = 0;
  int oscillation_distance_ = 0;
};

class CSMLayerItemParticleEngine : public CSMLayerItemPos {
 public:
  CSMLayerItemParticleEngine() : CSMLayerItemPos(kItemParticleEngine) {}

  int life_ = 0;  // 0: endless
  int fade_out_ = 0;
  int start_delay_ = 0;
  RECT clip_{-1000, -1000, -1000, -1000};  // used when all four are given
  bool running_ = false;
  std::vector<std::unique_ptr<CSMLayerItemParticleEmitter>> emitters_;  // in document order
};

// The separate alpha, scale, rotation and colour sequences as one list of
// visual states: one at 0, one at 1000 and one at every index any of them
// gives, each channel interpolated from its own states (and from the
// untouched look at 0 and 1000 beyond them).
std::vector<CSMParticleStateVisual> MergeVisualSequences(const CSMLayerItemParticleEmitter& item);

// Plugs the particle elements and the engine builder into the layer files.
void InstallParticleItems();
