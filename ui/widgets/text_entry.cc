#include "ui/widgets/text_entry.h"

#include "runtime/screen/screen_manager.h"
#include "ui/layers/screen.h"

void CSMTextEntryLayer::OnTextChanged(const char*) {}

void CSMTextEntryLayer::GainFocus() {
  focused_ = true;
  caret_ = text_.GetLength();
  anchor_ = text_.IsEmpty() ? -1 : 0;
  TextChanged();
}

void CSMTextEntryLayer::TextChanged() {
  caret_shown_ = true;
  RedrawNeeded = 1;
  OnTextChanged(text_);
  intptr_t text = reinterpret_cast<intptr_t>(text_.c_str());
  if (notify_screen_ && screen_ != nullptr) screen_->OnNotify(id_, kNotifyTextChanged, 0, text, tag_);
  if (notify_parent_ && parent_ != nullptr) parent_->OnNotify(id_, kNotifyTextChanged, 0, text, tag_);
}
