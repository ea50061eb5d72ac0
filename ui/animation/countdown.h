// CSMCountdown: a frame processor that counts a span of game time down to 0.
// It draws nothing; an effect linked to it shows its remaining time as
// "m:ss" (CSMAnimationEffect::SetCountdown), and game code reads it. Pause
// and suspension hold the remaining time; a stop keeps it.
#pragma once

#include "ui/animation/frame_processor.h"

class CSMCountdown : public CSMFrameProcessor {
 public:
  CSMCountdown();

  // Runs for `duration_ms` from the current game time.
  void Start(int duration_ms);
  // Not playing; the time left is kept.
  void Stop();
  // Milliseconds left, never below 0: while stopped, what was left at the
  // stop; while paused, suspended or run out, what was left when that
  // began; otherwise the end time minus the game time.
  int Remaining() const;
  bool IsPlaying() const { return playing_; }

  void Pause(bool paused) override;
  // True while the whole seconds shown change (a linked effect redraws).
  bool Update(int now) override;
  uint32_t RestMs(int now) const override;
  void Draw() override {}
  void Suspend(bool suspended) override;
  void Rewind() override { Stop(); }

 private:
  void Hold(bool hold);

  bool playing_ = false;
  bool paused_ = false;
  bool suspended_ = false;
  bool run_out_ = false;
  int end_time_ = 0;
  int kept_ = 0;          // the time left while not counting
  bool holding_ = false;  // paused or suspended: kept_ holds the time left
  int last_second_ = -1;
};
