/*
 * Runs a halo around a picture as an animation that changes only its opacity. Starting a blink
 * drops the running one, makes the halo image, lays out the key frames and hands a new effect to
 * the layer. Record and effect point at each other, and whichever goes first clears the link.
 */
#include "play/hints/blink_highlight.h"

#include "ui/layers/layer.h"

CBlinkEffect::~CBlinkEffect() {
  if (record_ != nullptr && record_->current_effect_ == this) record_->current_effect_ = nullptr;
}

BlinkHighlight::~BlinkHighlight() {
  Stop();
}

void BlinkHighlight::Stop() {
  CBlinkEffect* effect = current_effect_;
  if (effect == nullptr) return;
  current_effect_ = nullptr;
  effect->Forget();
  layer_->DeleteFrameProcessor(effect);
}

void BlinkHighlight::StartWithImage(int image_id, int count, int x, int y) {
  image_id_ = image_id;
  // Start prefers a set image over the id, so an image left from before would win.
  image_ = nullptr;
  Start(count, x, y);
}

void BlinkHighlight::Start(int count, int x, int y) {
  Stop();
  if (layer_ == nullptr) return;
  CSMImage* halo = image_ != nullptr
                       ? layer_->CreateHaloImage(image_, halo_colour_, halo_size_, halo_weight_, inner_glow_)
                       : layer_->CreateHaloImageById(image_id_, halo_colour_, halo_size_, halo_weight_, inner_glow_);
  if (halo == nullptr) return;

  const int pulses = count < 0 ? 1 : count;
  // Each pulse takes a bright and a dark frame, with an invisible frame at either end: 3 pulses
  // give 8 frames, alpha 0, 255, 0, 255, 0, 255, 0, 0.
  const int frame_count = 2 * pulses + 2;
  auto* frames = new AnimationKeyFrame[frame_count];
  for (int i = 0; i < frame_count; ++i) {
    AnimationKeyFrame& frame = frames[i];
    frame.rotation = static_cast<float>(rotation_);
    frame.scale_x = scale_x_;
    frame.scale_y = scale_y_;
    const bool first = i == 0;
    const bool last = i == frame_count - 1;
    frame.visible = first || last ? 0 : 1;
    // Odd frames are the halo at its brightest.
    frame.alpha = !first && !last && i % 2 == 1 ? 255 : 0;
    frame.duration = first || last ? 0 : kPulseHalfMs;
  }

  auto* effect = new CBlinkEffect(this);
  layer_->AddFrameProcessor(effect);
  // The halo reaches past the picture by its size: with size 10, a picture at (100, 50) puts it at
  // (90, 40).
  effect->base_x_ = x - halo_size_;
  effect->base_y_ = y - halo_size_;
  effect->SetImage(halo, nullptr, true);
  effect->loop_ = count < 0;
  effect->remove_when_done_ = true;
  effect->SetKeyFrames(frames, frame_count, true, true);
  effect->Start();
  current_effect_ = effect;
}
