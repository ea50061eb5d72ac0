/*
 * Shows a found object as a picture that pops over its spot: a six-frame track of scales and
 * alphas goes to an animation effect that runs among the layer's frame processors, with the find
 * sound played alongside.
 */
#include "play/stand_ins/effects_layer.h"

#include "gamedata/resource_name_table.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/sound/sound_controller.h"
#include "ui/animation/animation_effect.h"

namespace {

// The found picture: it swells to 1.6, settles at 1.45 and fades.
AnimationKeyFrame* FoundFrames() {
  auto* frames = new AnimationKeyFrame[6];
  const float scales[6] = {1.0f, 1.6f, 1.4f, 1.45f, 1.45f, 1.45f};
  const int durations[6] = {0, 300, 200, 200, 250, 0};
  for (int i = 0; i < 6; ++i) {
    frames[i].scale_x = frames[i].scale_y = scales[i];
    frames[i].duration = durations[i];
  }
  // The scale stays at 1.45 from the fourth frame on, so from here only the alpha changes.
  frames[4].alpha = 0;
  frames[5].alpha = 0;
  frames[5].visible = 0;
  return frames;
}

}  // namespace

CGameEffectsLayer::CGameEffectsLayer(CGameZandricLayer* owner) : owner_(owner) {}

void CGameEffectsLayer::ShowFoundEffect(int x, int y, int image_id) {
  auto* effect = new CSMAnimationEffect;
  AddFrameProcessor(effect);
  effect->SetImageId(image_id);
  effect->anchor_ = ALIGN_CENTER;
  effect->base_x_ = x;
  effect->base_y_ = y;
  effect->remove_when_done_ = true;
  // The count must match the array FoundFrames() allocates, as the bare pointer carries no length.
  effect->SetKeyFrames(FoundFrames(), 6, true, true);
  effect->Start();
  if (manager_ != nullptr && manager_->SoundController != nullptr)
    manager_->SoundController->PlaySample(rid::IDR_OGG_FOUND_OBJECT);
}
