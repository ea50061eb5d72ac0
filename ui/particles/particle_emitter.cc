/*
 * Gives birth to particles at a steady interval, moves them and draws them through a layer. The
 * set-up methods fill the ranges; Attach then measures the image, so it has to follow SetTiles.
 * Update ages and moves the living particles first and then emits the clusters that have fallen
 * due, stepping each newborn over its own lateness. The particles form a linked list from
 * particles_ to tail_, newest first. ParticleStep leaves a finished transform in the particle, and
 * Draw only adds positions and alphas before sending it to a sprite batch or to the layer.
 */
#include "ui/particles/particle_emitter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/numbers.h"
#include "runtime/core/app_globals.h"
#include "runtime/image/image.h"
#include "runtime/image/image_effects.h"
#include "runtime/screen/screen_manager.h"
#include "ui/layers/layer.h"
#include "ui/particles/particle_engine.h"
#include "ui/particles/particle_random.h"

namespace {

constexpr float kDegreesToRadians = 3.1415927f / 180.0f;

// Keeps the low 16 bits, so times wrap at 65536 ms: 70000 becomes 4464.
uint16_t Keep16(int value) {
  return static_cast<uint16_t>(value);
}

// The start of a transform: the cell centred on the origin, scaled, turned.
void CentredTransform(CSMMatrix3& m, float half_width, float half_height, float scale, float rotation) {
  m.SetIdentity();
  // The shift to the centre comes first, so that scaling and turning pivot on the middle of the
  // cell and not on its corner.
  m.Translate(-half_width, -half_height);
  if (scale != 1.0f) m.Scale(scale, scale);
  if (rotation != 0.0f) m.Rotate(rotation);
}

// Each colour byte of a moved toward b by t / span, in integers.
uint32_t LerpColour(uint32_t a, uint32_t b, int t, int span) {
  uint32_t colour = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int from = static_cast<int>((a >> shift) & 0xFF);
    const int to = static_cast<int>((b >> shift) & 0xFF);
    // From 200 to 100 with t 1 of span 4: 200 + 1 * -100 / 4 = 175. The caller must keep span
    // above 0 and t within 0 to span. The top byte of the result is 0.
    const int channel = from + t * (to - from) / span;
    colour |= static_cast<uint32_t>(channel & 0xFF) << shift;
  }
  return colour;
}

}  // namespace

CSMParticleEmitter::CSMParticleEmitter(int emitter_life) : life_(Keep16(emitter_life)) {}

CSMParticleEmitter::~CSMParticleEmitter() {
  ClearParticles();
}

// ---- Set-up -------------------------------------------------------------------

int CSMParticleEmitter::EmissionInterval(float rate_per_second) {
  // Written as a negated test so that NaN gives 0 as well as zero and negative rates; with 0
  // Update emits nothing.
  if (!(rate_per_second > 0.0f)) return 0;
  const float interval = 1000.0f / rate_per_second;
  return interval >= 2147483647.0f ? 0 : static_cast<int>(interval);
}

void CSMParticleEmitter::SetEmitInterval(int ms) {
  emit_interval_ = ms > 0 ? Keep16(ms) : 0;
}

void CSMParticleEmitter::SetStartDelay(int ms) {
  start_delay_ = Keep16(ms);
}

void CSMParticleEmitter::SetParticleLife(int low, int high) {
  particle_life_min_ = Keep16(low);
  particle_life_max_ = Keep16(high);
}

void CSMParticleEmitter::SetTiles(int image_id, int count, int columns, int order) {
  image_id_ = image_id;
  // At least one tile and one column, so the division below is defined. 10 tiles in 4 columns give
  // 2 full rows and one more, 3 in all.
  tile_count_ = std::max(count, 1);
  tile_columns_ = columns > 0 ? columns : tile_count_;
  tile_rows_ = tile_count_ / tile_columns_ + (tile_count_ % tile_columns_ != 0 ? 1 : 0);
  image_order_ = order;
}

void CSMParticleEmitter::SetSpread(int x_count, int y_count) {
  spread_x_.assign(static_cast<size_t>(std::max(x_count, 0)), 0.0f);
  spread_y_.assign(static_cast<size_t>(std::max(y_count, 0)), 0.0f);
}

void CSMParticleEmitter::AddVisual(int index, int alpha, float scale, float rotation_degrees,
                                   uint32_t colour) {
  CSMParticleStateVisual state;
  state.index = index;
  state.alpha = alpha;
  state.scale = scale;
  state.rotation = -rotation_degrees * kDegreesToRadians;
  state.colour = colour;
  visuals_.push_back(state);
  // Scale or rotation in a state changes the matrix during life, so ParticleStep must rebuild it
  // instead of only shifting it.
  if (scale != 1.0f || rotation_degrees != 0.0f) static_transform_ = false;
}

void CSMParticleEmitter::SetOscillation(int axis, int period, int distance) {
  if (axis == kOscillateNone || period <= 0) {
    oscillation_axis_ = kOscillateNone;
    return;
  }
  oscillation_axis_ = axis;
  oscillation_period_ = period;
  // Each half period is a throw out and back under constant acceleration:
  // a quarter period F out, so the acceleration is -2 d / F^2 and the start
  // speed -F times it.
  const float f = static_cast<float>(period) / 4000.0f;
  // With period 4000 and distance 10, f is 1, the acceleration -20 and the speed 20: 20 - 10 = 10
  // out after 1 s, 40 - 40 = 0 after 2 s.
  oscillation_acceleration_ = -2.0f * static_cast<float>(distance) / (f * f);
  oscillation_speed_ = -f * oscillation_acceleration_;
  // The swing is part of the drawn position, so the transform is rebuilt.
  static_transform_ = false;
}

void CSMParticleEmitter::SetVelocityRotation(float offset_radians) {
  velocity_rotation_ = true;
  rotation_offset_ = offset_radians;
  static_transform_ = false;
}

void CSMParticleEmitter::SetPointGravity(float x, float y, float acceleration) {
  gravity_x_ = x;
  gravity_y_ = y;
  // 0 switches the pull off in ParticleStep; a negative value pushes away from the point.
  gravity_acceleration_ = acceleration;
}

// ---- Running ----------------------------------------------------------------------

void CSMParticleEmitter::Attach(CSMParticleEngine* engine, CSMLayer* layer) {
  engine_ = engine;
  layer_ = layer;
  batch_image_ = nullptr;
  batch_defined_ = false;
  if (layer == nullptr) return;
  RECT area{};
  bool packed = false;
  CSMImage* image = layer->ResolveImage(image_id_, area, packed);
  int width = area.Width(), height = area.Height();
  tile_rects_.clear();
  if (tile_count_ > 1 && image != nullptr) {
    if (!packed) PadSpriteSheetCells(tile_rows_, *image, tile_columns_);
    for (int i = 0; i < tile_count_; ++i) {
      tile_rects_.push_back(GetGridCellRect(i, tile_columns_, tile_rows_, width, height));
    }
    // From here on the size is that of one cell, so that particles are centred on a tile and not
    // on the sheet.
    width = tile_rects_[0].Width();
    height = tile_rects_[0].Height();
  }
  half_width_ = static_cast<float>(width) / 2.0f;
  half_height_ = static_cast<float>(height) / 2.0f;
  // The batch draws cells of one renderer image; packed images go image by
  // image.
  if (image != nullptr && !packed) batch_image_ = image;
}

// Rewinds the clock and waits out the start delay again. Living particles stay; ClearParticles
// removes them.
void CSMParticleEmitter::Reset() {
  time_ = 0;
  next_emission_ = 0;
  next_tile_ = 0;
  ring_angle_ = 0.0f;
  start_delay_pending_ = true;
  primed_ = false;
}

void CSMParticleEmitter::ClearParticles() {
  ReleaseParticleStates(particles_, tail_, particle_count_);
  particles_ = tail_ = nullptr;
  particle_count_ = 0;
}

void CSMParticleEmitter::EnginePosition(int& x, int& y) const {
  x = engine_ != nullptr ? engine_->x_ : 0;
  y = engine_ != nullptr ? engine_->y_ : 0;
}

bool CSMParticleEmitter::Update(int engine_alpha, uint32_t dt, bool emit) {
  time_ += dt;
  engine_alpha_ = engine_alpha;
  if (start_delay_pending_) {
    // While it waits nothing ages, moves or is born. Afterwards the delay is taken off, so time 0
    // is the start proper: delay 500 at time 520 leaves 20.
    if (time_ < start_delay_) return false;
    start_delay_pending_ = false;
    time_ -= start_delay_;
  }

  // Age, retire and move the particles.
  CSMParticleState* previous = nullptr;
  for (CSMParticleState* particle = particles_; particle != nullptr;) {
    CSMParticleState* next = particle->next;
    particle->age += static_cast<int>(dt);
    // Life 0 lives for ever. Otherwise the particle goes only once its age passes its life; at age
    // 1000 of 1000 it still moves.
    if (particle->life != 0 && particle->life < particle->age) {
      if (previous != nullptr) {
        previous->next = next;
      } else {
        particles_ = next;
      }
      if (tail_ == particle) tail_ = previous;
      ReleaseParticleStates(particle, particle, 1);
      --particle_count_;
    } else {
      ParticleStep(*particle, dt);
      previous = particle;
    }
    particle = next;
  }

  // Births due since the last update, oldest first. The first emission
  // happens at the emitter's start (time 0).
  if (emitting_ && emit && emit_interval_ > 0) {
    const uint32_t interval = emit_interval_;
    if (time_ > next_emission_) {
      const uint32_t due = (time_ - next_emission_) / interval;
      if (due > static_cast<uint32_t>(kMaxClustersPerUpdate)) {
        // Too long a gap drops the oldest clusters: the clock skips whole intervals, so the births
        // that remain keep their rhythm.
        next_emission_ += (due - kMaxClustersPerUpdate) * interval;
      }
    }
    // Interval 100 at time 250, starting from 0, emits for 0, 100 and 200 with lateness 250, 150
    // and 50, if the cap allows it. The test for 0 lets the first cluster out even when time_ is
    // still 0.
    while (time_ > next_emission_ || next_emission_ == 0) {
      // Life 0 emits without end; with life 300 and interval 100 the last cluster is the one at
      // 200.
      if (life_ != 0 && next_emission_ >= life_) break;
      // The whole lateness: after a gap of more than 65.5 s in 16 bits it
      // would make long-dead clusters young.
      for (int i = 0; i < cluster_count_; ++i) Emit(time_ - next_emission_);
      next_emission_ += interval;
    }
  }

  if (!offset_relative_ && smooth_motion_) {
    primed_time_ = time_;
    EnginePosition(primed_x_, primed_y_);
    primed_ = true;
  }
  return particles_ != nullptr;
}

float CSMParticleEmitter::SpreadValue(std::vector<float>& table, float a, float b) {
  if (a == b) return a;
  const int count = static_cast<int>(table.size());
  const float low = std::min(a, b);
  if (count == 1) return low;
  // When the counter reaches a multiple of the table's size the table is refilled and shuffled, so
  // each value comes up once per round. For 0 to 10 with 5 entries the values are 0, 2.5, 5, 7.5
  // and 10.
  if (emission_counter_ % count == 0) {
    const float range = std::fabs(b - a);
    for (int i = 0; i < count; ++i) {
      table[i] = low + range * static_cast<float>(i) / static_cast<float>(count - 1);
    }
    for (int i = 0; i < count; ++i) std::swap(table[i], table[platform::Rand() % count]);
  }
  return table[emission_counter_ % count];
}

void CSMParticleEmitter::Emit(uint32_t lateness) {
  const int life = RandomInt(particle_life_min_, particle_life_max_);
  if (life != 0 && static_cast<uint32_t>(life) < lateness) return;  // it would be dead already
  if (max_particles_ > 0 && particle_count_ >= max_particles_) return;

  ParticleVector position, velocity, acceleration;
  if (ring_) {
    // Step 0 picks a random direction in tenths of a degree; other steps walk round the ring
    // either way. The angle is wrapped by one turn at most, so a step has to stay within 360
    // degrees: 10 with step -30 becomes 340.
    if (ring_angle_step_ == 0.0f) ring_angle_ = static_cast<float>(platform::Rand() % 3600) / 10.0f;
    const float angle = ring_angle_;
    if (ring_angle_step_ > 0.0f) {
      ring_angle_ += ring_angle_step_;
      if (ring_angle_ >= 360.0f) ring_angle_ -= 360.0f;
    } else if (ring_angle_step_ < 0.0f) {
      ring_angle_ += ring_angle_step_;
      if (ring_angle_ < 0.0f) ring_angle_ += 360.0f;
    }
    ParticleVector u = AngleVector(angle);
    const float radius = static_cast<float>(ring_radius_);
    // A ring has its centre at x_min_, y_min_ and takes its speed from the x limits of the
    // velocity; the y limits are not read.
    position = ParticleVector{x_min_ + radius * u.x, y_min_ + radius * u.y};
    if (ring_vector_angle_ != 0.0f) u = AngleVector(ring_vector_angle_ + angle);
    const float speed = RandomFloat(velocity_min_.x, velocity_max_.x);
    velocity = ParticleVector{speed * u.x, speed * u.y};
    const float push = RandomFloat(acceleration_min_, acceleration_max_);
    acceleration = ParticleVector{push * u.x, push * u.y};
  } else {
    position.x = spread_x_.empty() ? RandomFloat(x_min_, x_max_) : SpreadValue(spread_x_, x_min_, x_max_);
    position.y = spread_y_.empty() ? RandomFloat(y_min_, y_max_) : SpreadValue(spread_y_, y_min_, y_max_);
    ++emission_counter_;
    velocity.x = RandomFloat(velocity_min_.x, velocity_max_.x);
    velocity.y = RandomFloat(velocity_min_.y, velocity_max_.y);
    // A particle at rest has no direction to push along, and its length would divide by zero.
    if (!velocity.IsZero()) {
      // Along the direction of motion.
      const float push = RandomFloat(acceleration_min_, acceleration_max_);
      const float length = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y);
      acceleration = ParticleVector{push * velocity.x / length, push * velocity.y / length};
    }
  }
  const int alpha = RandomInt(alpha_min_, alpha_max_);
  const float rotation = RandomFloat(rotation_min_, rotation_max_);
  const float scale = RandomFloat(scale_min_, scale_max_);
  const uint32_t colour = RandomColour(colour_min_, colour_max_);

  // Here the engine's position is fixed into the particle at birth; offset-relative ones get it in
  // Draw and so follow the engine.
  if (!offset_relative_) {
    int engine_x, engine_y;
    EnginePosition(engine_x, engine_y);
    // Births of one frame spread along the engine's path in that frame.
    const int span = static_cast<int>(time_ - primed_time_);
    if (smooth_motion_ && primed_ && span != 0) {
      const int at = static_cast<int>(next_emission_ - primed_time_);
      // With the engine going from 100 to 200 in 20 ms, a birth 5 ms into it starts at 100 + 5 *
      // 100 / 20 = 125.
      engine_x = primed_x_ + platform::MulDiv(at, engine_x - primed_x_, span);
      engine_y = primed_y_ + platform::MulDiv(at, engine_y - primed_y_, span);
    }
    position.x += static_cast<float>(engine_x + offset_x_);
    position.y += static_cast<float>(engine_y + offset_y_);
  }

  CSMParticleState* particle = AllocateParticleState();
  if (particle == nullptr) return;
  particle->position = position;
  particle->velocity = velocity;
  particle->acceleration = acceleration;
  particle->life = Keep16(life);
  particle->age = 0;
  if (tile_count_ <= 1) {
    particle->tile = 0;
  } else if (image_order_ == kTilesOrdered) {
    particle->tile = next_tile_;
    next_tile_ = (next_tile_ + 1) % tile_count_;
  } else {
    particle->tile = platform::Rand() % tile_count_;
  }
  particle->scale = scale;
  particle->base_alpha = particle->alpha = alpha;
  particle->rotation = rotation;
  particle->colour = particle->current_colour = colour;
  if (static_transform_) {
    CentredTransform(particle->transform, half_width_, half_height_, scale, rotation);
    particle->transform.Translate(position.x, position.y);
  }
  particle->next = particles_;
  particles_ = particle;
  if (tail_ == nullptr) tail_ = particle;
  ++particle_count_;

  // At most the clusters of one update late (kMaxClustersPerUpdate x a
  // 16-bit interval), which an int holds.
  particle->age = static_cast<int>(lateness);
  // Update has already stepped the list, so this is the newborn's only step in it, carrying it
  // over the time since its birth was due.
  ParticleStep(*particle, lateness);
}

void CSMParticleEmitter::ParticleStep(CSMParticleState& p, uint32_t dt) {
  const float t = static_cast<float>(dt) / 1000.0f;
  ParticleVector a = p.acceleration;
  if (gravity_acceleration_ != 0.0f) {
    // Toward the point: relative to the emitter, so in the frame of an
    // offset-relative particle it is the point itself.
    float vx = gravity_x_ - p.position.x, vy = gravity_y_ - p.position.y;
    if (!offset_relative_) {
      int engine_x, engine_y;
      EnginePosition(engine_x, engine_y);
      vx += static_cast<float>(engine_x + offset_x_);
      vy += static_cast<float>(engine_y + offset_y_);
    }
    if (vx != 0.0f || vy != 0.0f) {
      const float length = std::sqrt(vx * vx + vy * vy);
      a.x += vx * gravity_acceleration_ / length;
      a.y += vy * gravity_acceleration_ / length;
    }
  }
  a.x += force_x_;
  a.y += force_y_;
  ParticleVector d{p.velocity.x * t, p.velocity.y * t};
  if (!a.IsZero()) {
    // The same as moving by the new velocity: 100 with acceleration 50 over 0.1 s moves 10 + 0.5 =
    // 10.5, which is 105 * 0.1.
    d.x += a.x * t * t;
    d.y += a.y * t * t;
    p.velocity.x += a.x * t;
    p.velocity.y += a.y * t;
  }
  p.position.x += d.x;
  p.position.y += d.y;

  if (static_transform_) {
    // Visual states may still change the alpha and the colour.
    float rotation = 0.0f, scale = 1.0f;
    if (visuals_.size() >= 2) ApplyVisuals(p, rotation, scale);
    // m[2] and m[5] hold the translation, so adding the step moves the ready matrix. Rotation and
    // scale from the states are dropped: AddVisual leaves this path on only while they are
    // neutral.
    p.transform.m[2] += d.x;
    p.transform.m[5] += d.y;
    return;
  }

  // The swing, drawn only: out and back each half period, sides alternating.
  ParticleVector swing;
  if (oscillation_axis_ != kOscillateNone) {
    const int m = p.age % oscillation_period_, h = oscillation_period_ / 2;
    const float u = static_cast<float>(m <= h ? m : m - h) / 1000.0f;
    const float side = m <= h ? 1.0f : -1.0f;
    const float offset = side * (oscillation_speed_ * u + oscillation_acceleration_ * u * u / 2.0f);
    (oscillation_axis_ == kOscillateX ? swing.x : swing.y) = offset;
  }

  float rotation = p.rotation;
  if (velocity_rotation_) {
    ParticleVector heading = p.velocity;
    // At rest there is no heading: a ring particle faces the centre, others face along their
    // acceleration.
    if (heading.IsZero() && ring_) {
      float centre_x = x_min_, centre_y = y_min_;
      if (!offset_relative_) {
        int engine_x, engine_y;
        EnginePosition(engine_x, engine_y);
        centre_x += static_cast<float>(engine_x + offset_x_);
        centre_y += static_cast<float>(engine_y + offset_y_);
      }
      heading = ParticleVector{centre_x - p.position.x, centre_y - p.position.y};
    } else if (heading.IsZero()) {
      heading = p.acceleration;
    }
    // Before the offset the angle is 0 for a particle moving straight up and -pi / 2 for one
    // moving right.
    rotation = std::atan2(-heading.x, -heading.y) + rotation_offset_;
  }
  float scale = p.scale;
  if (visuals_.size() >= 2) {
    float extra_rotation = 0.0f, scale_factor = 1.0f;
    ApplyVisuals(p, extra_rotation, scale_factor);
    rotation += extra_rotation;
    scale *= scale_factor;
  }
  CentredTransform(p.transform, half_width_, half_height_, scale, rotation);
  // The swing goes into the matrix alone; in p.position it would add up from step to step and
  // disturb the pull of gravity.
  p.transform.Translate(p.position.x + swing.x, p.position.y + swing.y);
}

void CSMParticleEmitter::ApplyVisuals(CSMParticleState& p, float& rotation, float& scale) {
  const int life = p.life;
  // Age in thousandths of life: 500 of 2000 ms gives 250. At least 1, so a first state at index 0
  // serves as the start of a span and not as its end.
  const int point = std::max(platform::MulDiv(p.age, 1000, life), 1);
  const int count = static_cast<int>(visuals_.size());
  int i = 0;
  while (i < count - 1 && visuals_[i].index < point) ++i;
  // The first state at or after this point, or else the last one; the search relies on states
  // having been added in rising index order.
  const CSMParticleStateVisual& to = visuals_[i];
  int alpha = to.alpha;
  uint32_t colour = to.colour;
  rotation = to.rotation;
  scale = to.scale;
  const int span = i > 0 ? platform::MulDiv(to.index - visuals_[i - 1].index, life, 1000) : 0;
  // Before the second state, and where two states meet at one point (or
  // the particle lives for ever), the state's own values hold.
  if (span > 0) {
    const CSMParticleStateVisual& from = visuals_[i - 1];
    const int t = std::clamp(p.age - platform::MulDiv(from.index, life, 1000), 0, span);
    const float f = static_cast<float>(t) / static_cast<float>(span);
    // States at 0 with alpha 0 and at 1000 with alpha 200, at age 500 of life 2000: t is 500, span
    // 2000 and alpha 50.
    alpha =
        from.alpha == to.alpha ? from.alpha : platform::MulDiv(t, to.alpha - from.alpha, span) + from.alpha;
    rotation = from.rotation + (to.rotation - from.rotation) * f;
    scale = from.scale + (to.scale - from.scale) * f;
    colour = LerpColour(from.colour, to.colour, t, span);
  }
  // 255 in a sequence leaves the particle's alpha as it is.
  if (alpha != 255) p.alpha = p.base_alpha != 255 ? platform::MulDiv(alpha, p.base_alpha, 255) : alpha;
  // Only particles born white take the states' colour; one born in another colour keeps it.
  if (p.colour == 0xFFFFFF) p.current_colour = colour;
}

void CSMParticleEmitter::Draw() {
  if (particles_ == nullptr || layer_ == nullptr) return;
  const bool batch = Renderer3D != 0 && batch_image_ != nullptr;
  POINT screen{};
  int layer_alpha = 255;
  if (batch) {
    if (!batch_defined_) {
      const int capacity = max_particles_ > 0
                               ? max_particles_
                               : platform::MulDiv(particle_life_max_, cluster_count_, emit_interval_);
      batch_image_->DefineSpriteCells(tile_columns_, tile_rows_, capacity + 10);
      batch_defined_ = true;
    }
    if (!batch_image_->PrepareSpriteBatch()) return;
    // The batch works in the picture's coordinates, so the layer's position and alpha are added
    // here; the DrawImageById path passes neither.
    screen = layer_->GetScreenPosition();
    layer_alpha = layer_->GetEffectiveAlpha();
  }
  int engine_x, engine_y;
  EnginePosition(engine_x, engine_y);
  const int tiles = static_cast<int>(tile_rects_.size());
  for (const CSMParticleState* p = particles_; p != nullptr; p = p->next) {
    const float* m = p->transform.m;
    if (p->alpha <= 0 || (m[0] == 0.0f && m[1] == 0.0f && m[2] == 0.0f) ||
        (m[3] == 0.0f && m[4] == 0.0f && m[5] == 0.0f)) {
      continue;
    }
    int alpha = p->alpha;
    if (engine_alpha_ != 255) alpha = alpha * engine_alpha_ / 255;
    CSMMatrix3 transform = p->transform;
    if (offset_relative_) {
      transform.Translate(static_cast<float>(engine_x + offset_x_), static_cast<float>(engine_y + offset_y_));
    }
    if (batch) {
      transform.Translate(static_cast<float>(screen.x), static_cast<float>(screen.y));
      if (layer_alpha != 255) alpha = alpha * layer_alpha / 255;
      batch_image_->AddSpriteQuad(p->current_colour, transform, p->tile < tiles ? p->tile : 0, alpha);
    } else {
      layer_->DrawImageById(image_id_, 0, 0, p->tile < tiles ? &tile_rects_[p->tile] : nullptr, &transform,
                            alpha);
    }
  }
  if (!batch) return;
  RECT clip{};
  const bool clipped = engine_ != nullptr && engine_->clip_.has_value();
  if (clipped) {
    // The clip is kept in the layer's coordinates and the batch needs the picture's, so a copy is
    // shifted.
    clip = *engine_->clip_;
    OffsetRect(&clip, screen.x, screen.y);
  }
  batch_image_->FlushSpriteBatch(clipped ? &clip : nullptr, blend_ == kBlendScreen ? 2 : 6);
}
