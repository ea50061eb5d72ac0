/*
 * Turns the name and count arrays of a layer's content into lists of effects, then starts, fades,
 * stops or tests them a list at a time. Collect has to run first; until then, or when the arrays
 * it needs are absent, there are no steps. The effects are held by plain pointer and not deleted
 * here, so they must outlive the use of the steps. A step out of range counts as empty and
 * finished.
 */
#include "frontend/comics/comic_steps.h"

#include <iterator>

#include "frontend/missing_items.h"
#include "gamedata/resource_name_table.h"
#include "runtime/resources/resource_manager.h"
#include "ui/animation/animation_effect.h"
#include "ui/content/layer_content.h"
#include "ui/layers/layer.h"

namespace {

constexpr AnimationKeyFrame FadeOutFrame(int32_t alpha, bool visible, int32_t duration) {
  AnimationKeyFrame frame;
  frame.alpha = alpha;
  frame.visible = visible ? 1 : 0;
  frame.duration = duration;
  return frame;
}

// Step returns a reference, so its empty answer needs an object that outlives the call.
const std::vector<CSMAnimationEffect*> kNoStep;

}  // namespace

// The last frame hides the effect and puts its alpha back to 255 together, with no duration of its
// own.
const AnimationKeyFrame kComicFadeOutFrames[3] = {FadeOutFrame(255, true, 0), FadeOutFrame(0, true, 500),
                                                  FadeOutFrame(255, false, 0)};

bool IsAnimationFinished(const CSMAnimationEffect* effect) {
  return effect == nullptr || !effect->IsPlaying() || effect->CurrentKeyFrame() >= effect->key_frame_count_;
}

CSMAnimationEffect* FindComicAnimation(CSMLayer& layer, const char* layer_file, const char* name) {
  CSMFrameProcessor* found = layer.FindFrameProcessor(CSMResourceManager::GetResourceId(name));
  // The lookup can find other kinds of frame processor, so the kind is checked before the cast.
  if (found != nullptr && found->kind_ == kProcessorAnimationEffect)
    return static_cast<CSMAnimationEffect*>(found);
  ReportMissingItem(layer_file, name);
  return nullptr;
}

void ComicSteps::Collect(CSMLayer& layer, const char* layer_file, bool pairs) {
  steps_.clear();
  if (layer.content_ == nullptr) return;
  const CSMLayerConstantValue* names = layer.content_->GetArrayConstant(rid::STRING_COMIC_ANI_IDS, true);
  if (names == nullptr || names->kind_ != kConstantStringArray) return;
  const auto& texts = static_cast<const CSMLayerConstantStringArray*>(names)->elements_;
  std::vector<int> sizes;
  if (pairs) {
    // Rounded up so that an odd last name still gets a step: five names make three steps, holding
    // 2, 2 and 1.
    sizes.assign((texts.size() + 1) / 2, 2);
  } else if (const CSMLayerConstantValue* counts =
                 layer.content_->GetArrayConstant(rid::INTARRAY_COMIC_ANI_STEPS, true);
             counts != nullptr && counts->kind_ == kConstantIntArray) {
    const auto& values = static_cast<const CSMLayerConstantIntArray*>(counts)->elements_;
    sizes.assign(values.begin(), values.end());
  }
  size_t next = 0;
  for (int size : sizes) {
    std::vector<CSMAnimationEffect*>& step = steps_.emplace_back();
    // The index moves on even past a name without an effect, so later names keep their steps.
    // Seven names with counts 3, 2, 4 give steps of 3, 2 and 2.
    for (int i = 0; i < size && next < texts.size(); ++i, ++next) {
      if (CSMAnimationEffect* effect = FindComicAnimation(layer, layer_file, *texts[next]))
        step.push_back(effect);
    }
  }
}

const std::vector<CSMAnimationEffect*>& ComicSteps::Step(int step) const {
  return step >= 0 && step < Count() ? steps_[static_cast<size_t>(step)] : kNoStep;
}

void ComicSteps::Start(int step) const {
  for (CSMAnimationEffect* effect : Step(step)) effect->Start();
}

void ComicSteps::FadeOut(int step) const {
  for (CSMAnimationEffect* effect : Step(step)) {
    effect->SetKeyFrames(kComicFadeOutFrames, static_cast<int>(std::size(kComicFadeOutFrames)), false, false);
    effect->Start();
  }
}

void ComicSteps::Stop(int step) const {
  for (CSMAnimationEffect* effect : Step(step)) effect->Stop();
}

bool ComicSteps::Finished(int step) const {
  for (const CSMAnimationEffect* effect : Step(step)) {
    if (!IsAnimationFinished(effect)) return false;
  }
  return true;
}

// This includes a step that is still fading out, so a comic that asks here also waits for the
// previous step's fade.
bool ComicSteps::AllFinished() const {
  for (int step = 0; step < Count(); ++step) {
    if (!Finished(step)) return false;
  }
  return true;
}
