// CSMParticleEngine: the frame processor that runs a set of particle
// emitters at one position of its layer. Started by its layer file's
// "Running", by SetRunning or by StartWithFadeIn, it waits out its start
// delay, fades in, emits for its duration (0: endlessly), fades out when a
// fade-out is set, and finishes when the fade-out ends or no emitter is
// active any more: it stops, gives its particles back to the pool and
// reports NotifyEvent 7. It never removes itself; its layer owns it.
//
// Game code sets the position, the emitting flag, the alpha and the fade
// times directly.
#pragma once

#include <optional>

#include "platform/rect.h"
#include "ui/animation/frame_processor.h"
#include "ui/particles/particle_emitter.h"

class CSMParticleEngine : public CSMFrameProcessor {
 public:
  // ms; 0 runs endlessly.
  explicit CSMParticleEngine(int duration);
  ~CSMParticleEngine() override;
  CSMParticleEngine(const CSMParticleEngine&) = delete;
  CSMParticleEngine& operator=(const CSMParticleEngine&) = delete;

  void Pause(bool paused) override;
  bool Update(int now) override;
  // For good while not running, paused or suspended; its start delay.
  uint32_t RestMs(int now) const override;
  void Draw() override;
  void Suspend(bool suspended) override;
  // Stops as SetRunning(false) does.
  void Rewind() override;
  // Attaches the emitters to the new owner.
  void OnAttach() override;
  // After the engine finished, before it reports.
  virtual void OnFinished();

  // Sets emitting, then starts or stops. Starting rewinds the clock at full
  // alpha; stopping rewinds the emitters and frees their particles. With
  // `restart` a running engine asked to run rewinds its emitters' emission.
  void SetRunning(bool run, bool restart = false);
  // Starts, pre-runs the emitters in steps of 100 ms up to the warm-up at
  // alpha 0 so that the particles are already spread out, and fades in.
  void StartWithFadeIn(int fade_in, int warm_up);
  // No duration, and an emitter that emits for ever.
  bool IsEndless() const;
  // The engine emits for `life` ms, then fades out over `fade_out` ms and
  // ends.
  void SetFadeOut(int life, int fade_out);
  // Owned from then on; it goes at the front of the list (so it is updated
  // and drawn first).
  void AddEmitter(CSMParticleEmitter* emitter);
  // Particles of every emitter.
  int ParticleCount() const;

  CSMParticleEmitter* emitters_ = nullptr;
  int x_ = 0;  // in the layer; an effect may drive it
  int y_ = 0;
  int duration_;              // ms after the start; no new particles from then on
  std::optional<RECT> clip_;  // in the layer
  bool running_ = false;
  int start_delay_ = 0;
  bool paused_ = false;
  bool suspended_ = false;
  bool emitting_ = true;  // cleared: no new particles, the live ones finish
  int start_time_ = 0;
  int pause_start_ = 0;
  bool pause_clock_running_ = false;
  int elapsed_ = 0;
  int alpha_ = 255;
  int fade_in_time_ = 0;  // 0: none
  int fade_out_start_ = 0;
  int fade_out_time_ = 0;  // 0: none

 private:
  void UpdatePauseClock();
  // Stops, frees the particles and reports.
  bool Finish();
};

// The engine with the id among the layer's frame processors, or null.
CSMParticleEngine* FindParticleEngine(CSMLayer& layer, int id);

// What an animation effect holds to carry a particle engine of its own
// layer along. The link names the engine by id and looks it up each time,
// so it never outlives the engine: once the layer has deleted it, placing
// does nothing.
class ParticleEngineLink {
 public:
  // Links to the layer's engine with the id; false (and unlinked) when the
  // layer has none. The engine's position at that moment is the base the
  // effect's offsets are added to.
  bool Bind(CSMLayer& layer, int engine_id);
  void Clear();
  bool IsBound() const { return layer_ != nullptr; }
  int base_x() const { return base_x_; }
  int base_y() const { return base_y_; }
  // The engine while the layer still has it.
  CSMParticleEngine* Engine() const;
  // Moves the engine there; false when it is gone.
  bool Place(int x, int y) const;

 private:
  CSMLayer* layer_ = nullptr;
  int engine_id_ = -1;
  int base_x_ = 0;
  int base_y_ = 0;
};
