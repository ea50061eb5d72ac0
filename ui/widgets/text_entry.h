// CSMTextEntryLayer: the one-line text field. What the screen's focus chain
// uses of it: the focus, and the whole-text selection that comes with it.
#pragma once

#include "runtime/core/string.h"
#include "ui/layers/layer.h"

class CSMTextEntryLayer : public CSMLayer {
 public:
  // Called by every text-changed step before the event is sent.
  virtual void OnTextChanged(const char* text);

  // Focus gain: focused, the whole text selected, then the text-changed
  // step. Focus loss only clears the flag.
  void GainFocus();
  void LoseFocus() { focused_ = false; }
  void TextChanged();
  const CSMString& GetText() const { return text_; }
  void SetText(const CSMString& text) { text_ = text; }

  CSMString text_;
  bool focused_ = false;
  bool caret_shown_ = false;
  int caret_ = 0;
  int anchor_ = -1;
};
