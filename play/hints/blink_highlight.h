// BlinkHighlight: a halo that blinks around one picture, to show the player
// where to look (the play layer's blink of an object, the potion shelf's
// tab, the book). Each pulse fades the halo in over 500 ms and out over
// 500 ms; a blink of a negative count pulses until it is replaced or
// stopped. The running blink is an animation effect of the record's layer,
// which owns it; the record only points at it while it runs.
#pragma once

#include <cstdint>

#include "ui/animation/animation_effect.h"

class CSMImage;
class CSMLayer;
class BlinkHighlight;

// The running blink: it tells its record when its layer deletes it, so the
// record never points at an effect that is gone.
class CBlinkEffect : public CSMAnimationEffect {
 public:
  explicit CBlinkEffect(BlinkHighlight* record) : record_(record) {}
  ~CBlinkEffect() override;
  // The record goes first: the effect stays its layer's until deleted.
  void Forget() { record_ = nullptr; }

 private:
  BlinkHighlight* record_;
};

class BlinkHighlight {
 public:
  static constexpr int kPulseHalfMs = 500;

  explicit BlinkHighlight(CSMLayer* layer) : layer_(layer) {}
  // A blink still running is deleted from its layer first.
  ~BlinkHighlight();
  BlinkHighlight(const BlinkHighlight&) = delete;
  BlinkHighlight& operator=(const BlinkHighlight&) = delete;

  // `count` pulses (endless when negative) of the halo of the record's
  // picture, whose top-left corner lies at (x, y).
  void Start(int count, int x, int y);
  void StartWithImage(int image_id, int count, int x, int y);
  // Ends the running blink at once.
  void Stop();
  // Whether a blink runs.
  bool IsRunning() const { return current_effect_ != nullptr; }
  // The running blink's effect, or null.
  CBlinkEffect* current_effect() const { return current_effect_; }

  CSMLayer* layer_;
  uint32_t halo_colour_ = 0xFFFFFF;  // 0xAABBGGRR
  int halo_size_ = 10;
  int halo_weight_ = 4;
  int inner_glow_ = 5;
  int rotation_ = 0;  // degrees
  float scale_x_ = 1.0f;
  float scale_y_ = 1.0f;
  int image_id_ = -1;
  CSMImage* image_ = nullptr;  // not owned; used instead of the image id when set

 private:
  friend class CBlinkEffect;
  CBlinkEffect* current_effect_ = nullptr;
};
