// What the three comics share: a comic layer file groups its animation
// effects into steps, which the player goes through with the mouse. The
// names of the effects are the string array "STRING_COMIC_ANI_IDS"; the int
// array "INTARRAY_COMIC_ANI_STEPS" says how many of the next names each
// step has (the intro comic has none: its names go in pairs). A step ends
// with the fade-out key frames, or is stopped.
#pragma once

#include <vector>

#include "ui/animation/key_frame.h"

class CSMAnimationEffect;
class CSMLayer;

// The key frames that end a step: seen, faded out over 500 ms, hidden.
extern const AnimationKeyFrame kComicFadeOutFrames[3];

// An effect counts as finished when it does not play or has reached its
// last key frame (null counts as finished).
bool IsAnimationFinished(const CSMAnimationEffect* effect);

// The effect of the layer with the resource name, or null (named once on
// stderr as an item the layer file lacks).
CSMAnimationEffect* FindComicAnimation(CSMLayer& layer, const char* layer_file, const char* name);

class ComicSteps {
 public:
  // The steps of the layer's file: with `pairs`, two names a step; else
  // the counts of the step array. A name the layer has no effect for is
  // named once on stderr and left out, so its step does not wait for it.
  void Collect(CSMLayer& layer, const char* layer_file, bool pairs);

  int Count() const { return static_cast<int>(steps_.size()); }
  // The effects of a step (none out of range).
  const std::vector<CSMAnimationEffect*>& Step(int step) const;
  // Each effect of the step from its key frame 0.
  void Start(int step) const;
  // Each effect of the step fades out over 500 ms and is hidden.
  void FadeOut(int step) const;
  // Each effect of the step is stopped (rewound to its key frame 0).
  void Stop(int step) const;
  bool Finished(int step) const;
  // Every effect of every step has finished.
  bool AllFinished() const;

 private:
  std::vector<std::vector<CSMAnimationEffect*>> steps_;
};
