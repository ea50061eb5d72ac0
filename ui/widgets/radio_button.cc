/*
 * Keeps a choice of one among several buttons by layer id: a click or double click first goes to
 * the button's group, which rewrites the selected flag of its members, and then to the screen as a
 * command. Group and buttons point at each other without owning, so each destructor unhooks the
 * other side and either may go first.
 */
#include "ui/widgets/radio_button.h"

#include <algorithm>

#include "runtime/draw/draw_state.h"
#include "runtime/text/image_text.h"
#include "ui/layers/screen.h"

CSMRadioButtonGroup::~CSMRadioButtonGroup() { Clear(); }

void CSMRadioButtonGroup::Select(int id) {
  if (id == selected_id_) return;
  selected_id_ = id;
  // An id that no member has leaves them all unselected, yet it is still remembered as the
  // selection.
  for (CSMRadioButtonLayer* member : members_) member->selected_ = member->id_ == id;
  RedrawNeeded = 1;
}

void CSMRadioButtonGroup::Remove(CSMRadioButtonLayer* button) {
  auto found = std::find(members_.begin(), members_.end(), button);
  if (found == members_.end()) return;
  (*found)->group_ = nullptr;
  members_.erase(found);
}

void CSMRadioButtonGroup::Clear() {
  for (CSMRadioButtonLayer* member : members_) member->group_ = nullptr;
  members_.clear();
}

CSMRadioButtonLayer::CSMRadioButtonLayer(CSMRadioButtonGroup* group, int orientation, int image_id)
    : CSMButtonLayer(image_id, 2, orientation, false), group_(group) {
  if (group_ != nullptr) group_->members_.push_back(this);
}

CSMRadioButtonLayer::~CSMRadioButtonLayer() {
  if (group_ != nullptr) group_->Remove(this);
}

bool CSMRadioButtonLayer::OnLButtonDblClk(uint32_t, int, int) {
  if (group_ != nullptr) group_->Select(id_);
  if (screen_ != nullptr) screen_->PropagateDoubleClickCommand(id_);
  return true;
}

void CSMRadioButtonLayer::OnClick() {
  // The command goes out after the selection, so its handler already finds the new choice in the
  // group.
  if (group_ != nullptr) group_->Select(id_);
  if (screen_ != nullptr) screen_->PropagateCommand(id_);
}

void CSMRadioButtonLayer::DrawLook(int label_alpha) {
  // Without a strip cell the label is left out too.
  if (cell_width_ <= 0) return;
  DrawStripCell(selected_ ? 1 : 0);
  if (label_font_ != nullptr) {
    label_font_->DrawText(this, label_x_, label_y_, ALIGN_LEFT, label_text_, -1, label_alpha);
  }
}

void CSMRadioButtonLayer::DrawNormal() { DrawLook(255); }
void CSMRadioButtonLayer::DrawHover() { DrawLook(255); }
void CSMRadioButtonLayer::DrawPressed() { DrawLook(255); }
void CSMRadioButtonLayer::DrawDisabled() { DrawLook(disabled_label_alpha_); }
