/*
 * Drives a list of particle emitters from one engine clock and finds engines by id for code that
 * moves them. SetRunning only marks a start; the first Update takes the start time, and from then
 * on each Update works out the elapsed time, the fade alpha and whether births are allowed, and
 * hands these to the emitters. Pausing shifts the start time, so elapsed time leaves out the
 * pause. When no emitter has anything left to do, or the fade-out reaches 0, Finish stops the
 * engine and reports.
 */
#include "ui/particles/particle_engine.h"

#include <algorithm>
#include <cstdint>

#include "runtime/screen/screen_manager.h"
#include "ui/layers/layer.h"

namespace {

int CurrentGameTime() {
  return ScreenManager != nullptr ? ScreenManager->GameTime : 0;
}

}  // namespace

CSMParticleEngine::CSMParticleEngine(int duration) : duration_(duration) {
  kind_ = kProcessorParticleEngine;
}

CSMParticleEngine::~CSMParticleEngine() {
  while (emitters_ != nullptr) {
    CSMParticleEmitter* next = emitters_->next_;
    delete emitters_;
    emitters_ = next;
  }
}

void CSMParticleEngine::AddEmitter(CSMParticleEmitter* emitter) {
  if (emitter == nullptr) return;
  emitter->next_ = emitters_;
  emitters_ = emitter;
  emitter->Attach(this, owner_);
}

void CSMParticleEngine::OnAttach() {
  for (CSMParticleEmitter* e = emitters_; e != nullptr; e = e->next_) e->Attach(this, owner_);
}

int CSMParticleEngine::ParticleCount() const {
  int count = 0;
  for (const CSMParticleEmitter* e = emitters_; e != nullptr; e = e->next_) count += e->ParticleCount();
  return count;
}

void CSMParticleEngine::SetFadeOut(int life, int fade_out) {
  // The duration covers the fade as well, so births go on while the alpha falls: 3000 and 500 give
  // a duration of 3500 with the fade starting at 3000.
  duration_ = life + fade_out;
  fade_out_start_ = life;
  fade_out_time_ = fade_out;
}

void CSMParticleEngine::SetRunning(bool run, bool restart) {
  emitting_ = true;
  if (restart && run && running_) {
    // Only the emitters rewind here: the engine's clock, its alpha and the live particles carry
    // on.
    for (CSMParticleEmitter* e = emitters_; e != nullptr; e = e->next_) e->Reset();
    return;
  }
  if (run == running_) return;
  running_ = run;
  if (run) {
    just_started_ = true;
    elapsed_ = 0;
    alpha_ = 255;
    return;
  }
  for (CSMParticleEmitter* e = emitters_; e != nullptr; e = e->next_) {
    e->Reset();
    e->ClearParticles();
  }
}

void CSMParticleEngine::StartWithFadeIn(int fade_in, int warm_up) {
  SetRunning(true, false);
  // Whole steps only, so a warm-up of 250 runs three of them, 300 ms. The engine's own clock does
  // not advance, so the fade still starts at 0.
  for (int t = 0; t < warm_up; t += 100) {
    for (CSMParticleEmitter* e = emitters_; e != nullptr; e = e->next_) e->Update(0, 100, true);
  }
  fade_in_time_ = fade_in;
}

bool CSMParticleEngine::IsEndless() const {
  if (duration_ != 0) return false;
  for (const CSMParticleEmitter* e = emitters_; e != nullptr; e = e->next_) {
    if (e->life_ == 0) return true;
  }
  return false;
}

void CSMParticleEngine::Rewind() {
  SetRunning(false);
}

void CSMParticleEngine::OnFinished() {}

void CSMParticleEngine::Pause(bool paused) {
  paused_ = paused;
  UpdatePauseClock();
}

void CSMParticleEngine::Suspend(bool suspended) {
  suspended_ = suspended;
  UpdatePauseClock();
}

void CSMParticleEngine::UpdatePauseClock() {
  // The start time is not taken until the first Update, so there is nothing to shift yet.
  if (just_started_) return;
  const int now = CurrentGameTime();
  // One clock serves both flags, so overlapping stops count once: paused at 1000, suspended at
  // 1200, unpaused at 1500 and resumed at 2000 moves the start by 1000.
  if (!pause_clock_running_ && (paused_ || suspended_)) {
    pause_start_ = now;
    pause_clock_running_ = true;
  } else if (pause_clock_running_ && !paused_ && !suspended_) {
    start_time_ += now - pause_start_;
    pause_clock_running_ = false;
  }
}

bool CSMParticleEngine::Finish() {
  // Stopping comes before OnFinished, so an override that starts the engine again is not undone
  // here.
  SetRunning(false);  // emitting again, the particles back in the pool
  OnFinished();
  // A report without the start sound and voice-over: those belong to a start.
  NotifyValues(kNotifyParticlesFinished, 0, 0);
  return true;
}

uint32_t CSMParticleEngine::RestMs(int now) const {
  if (!running_ || paused_ || suspended_) return UINT32_MAX;
  if (!just_started_ && start_delay_ > 0 && now - start_time_ < start_delay_) {
    return static_cast<uint32_t>(start_delay_ - (now - start_time_));
  }
  return 0;
}

bool CSMParticleEngine::Update(int now) {
  if (!running_ || paused_ || suspended_) return false;
  if (just_started_) {
    just_started_ = false;
    start_time_ = now;
  }
  if (start_delay_ > 0) {
    if (now - start_time_ < start_delay_) return false;
    // The delay is used up by moving the start: started at 1000 with a delay of 500, an update at
    // 1600 gives t = 100. Being zeroed, it does not apply to a later start.
    start_time_ += start_delay_;
    start_delay_ = 0;
  }
  const int t = now - start_time_;
  // Clamped because the emitters take it unsigned: a clock that steps back would otherwise become
  // a huge step.
  const int dt = std::max(t - elapsed_, 0);
  elapsed_ = t;

  if (fade_in_time_ > 0) {
    alpha_ = static_cast<int>(static_cast<int64_t>(t) * 255 / fade_in_time_);
    if (alpha_ > 254) {
      alpha_ = 255;
      fade_in_time_ = 0;
    }
  }
  if (fade_out_time_ > 0 && t > fade_out_start_) {
    // Replaces the fade-in's alpha. With a start of 2000 and a fade of 500, t = 2250 gives 255 -
    // 127 = 128, and t = 2500 gives 0 and finishes.
    alpha_ = static_cast<int>(255 + static_cast<int64_t>(fade_out_start_ - t) * 255 / fade_out_time_);
    if (alpha_ <= 0) {
      alpha_ = 0;
      return Finish();
    }
  }

  const bool emit = emitting_ && !(duration_ != 0 && t >= duration_);
  bool changed = false, active = false;
  for (CSMParticleEmitter* e = emitters_; e != nullptr; e = e->next_) {
    const bool has_particles = e->Update(alpha_, static_cast<uint32_t>(dt), emit);
    changed = changed || has_particles;
    const bool emits = emit && e->emitting_;
    const bool alive = e->life_ == 0 || e->start_delay_pending_ || e->time_ < e->life_;
    // Live particles alone keep the engine active. Without them an emitter must still be allowed
    // to emit and be endless, waiting out its start delay or within its life.
    if ((emits || has_particles) && (alive || has_particles) && (emitting_ || has_particles)) active = true;
  }
  if (active) return changed;
  return Finish();
}

void CSMParticleEngine::Draw() {
  if (!running_ || owner_ == nullptr) return;
  if (clip_.has_value()) owner_->PushClipRect(&*clip_, true);
  for (CSMParticleEmitter* e = emitters_; e != nullptr; e = e->next_) e->Draw();
  if (clip_.has_value()) owner_->PopClipRect();
}

// ---- Finding and following an engine -------------------------------------------

CSMParticleEngine* FindParticleEngine(CSMLayer& layer, int id) {
  for (CSMFrameProcessor* processor : layer.frame_processors_) {
    if (processor != nullptr && processor->id_ == id && processor->kind_ == kProcessorParticleEngine) {
      return static_cast<CSMParticleEngine*>(processor);
    }
  }
  return nullptr;
}

bool ParticleEngineLink::Bind(CSMLayer& layer, int engine_id) {
  // Cleared first, so a failed Bind leaves no old link behind.
  Clear();
  CSMParticleEngine* engine = FindParticleEngine(layer, engine_id);
  if (engine == nullptr) return false;
  layer_ = &layer;
  engine_id_ = engine_id;
  base_x_ = engine->x_;
  base_y_ = engine->y_;
  return true;
}

void ParticleEngineLink::Clear() {
  layer_ = nullptr;
  engine_id_ = -1;
  base_x_ = base_y_ = 0;
}

CSMParticleEngine* ParticleEngineLink::Engine() const {
  return layer_ != nullptr ? FindParticleEngine(*layer_, engine_id_) : nullptr;
}

bool ParticleEngineLink::Place(int x, int y) const {
  CSMParticleEngine* engine = Engine();
  if (engine == nullptr) return false;
  engine->x_ = x;
  engine->y_ = y;
  return true;
}
