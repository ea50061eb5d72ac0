// CHintTextAniEffect: the text effect of conversation lines, adventure
// texts and object texts. With its speech frame on it draws, behind every
// line of its text, a frame of three pieces of "IMG_HINTTEXT_GLOW" stretched
// to the line's width, then the line's letters; lines are 28 pixels apart.
// Copies are made from the layer files' text templates ("ANI_CONVERSATION_POPUP",
// "ANI_HINT_POPUP", "ANI_TEXT_POPUP" ...).
#pragma once

#include <vector>

#include "ui/animation/animation_effect.h"

// One piece of the speech frame: the columns of the frame image it takes
// and where it lands, relative to the start of the line's text.
struct SpeechFramePiece {
  int source_left;
  int source_right;
  int x;
  bool operator==(const SpeechFramePiece&) const = default;
};

// The pieces behind a line `text_width` pixels wide: the left end from 10
// pixels before the text, middle pieces over all but 40 pixels of the
// text's width (whole ones first, the last cut to what remains), the right
// end.
std::vector<SpeechFramePiece> SpeechFramePieces(int text_width);

class CHintTextAniEffect : public CSMAnimationEffect {
 public:
  static constexpr int kLineSpacing = 28;

  CHintTextAniEffect() = default;
  // A copy of a layer file's text template.
  explicit CHintTextAniEffect(const CSMAnimationEffect& text_template);

  // Turns the speech frame on or off; with it off the effect draws its text
  // as any text effect does.
  void SetSpeechFrame(bool on);
  bool speech_frame() const { return speech_frame_; }

  void DrawCustom(const CSMMatrix3& transform, int alpha) override;

  // `*slot` points at the effect until the effect goes (its layer deletes
  // it when done), then becomes null: who keeps an effect of a layer's list
  // never points at one that is gone.
  void WatchWith(CHintTextAniEffect** slot) { slot_ = slot; }
  ~CHintTextAniEffect() override;

 private:
  bool speech_frame_ = false;
  CHintTextAniEffect** slot_ = nullptr;
};
