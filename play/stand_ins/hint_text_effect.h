// Stand-in for the text effect with the speech frame, until the real one
// takes its place: a copy of a text popup template that draws its text as
// the template does, without the frame.
#pragma once

#include "ui/animation/animation_effect.h"

class CHintTextAniEffect : public CSMAnimationEffect {
 public:
  explicit CHintTextAniEffect(const CSMAnimationEffect& source) : CSMAnimationEffect(source) {}
  bool speech_frame_ = false;
};
