/*
 * A click flips the checked state and then sends the id. Drawing picks one strip cell from that
 * state, the look and the number of cells, and puts the label on top.
 */
#include "ui/widgets/check_box.h"

#include "runtime/text/image_text.h"
#include "ui/layers/screen.h"

// With 4 cells the order is unchecked, its hover, checked, its hover. With 6 each half gains a
// disabled cell, so checked moves from 2 to 3 and its hover from 3 to 4.
int CheckBoxCell(int state_count, bool checked, ToggleLook look) {
  const int n = state_count;
  if (look == ToggleLook::kHover && n > 2) return checked ? (n < 5 ? 3 : 4) : 1;
  if (look == ToggleLook::kDisabled && n > 4) return checked ? 5 : 2;
  if (!checked) return 0;
  return n <= 2 ? 1 : n <= 4 ? 2 : 3;
}

CSMCheckBoxLayer::CSMCheckBoxLayer(int image_id, int state_count, int orientation)
    : CSMButtonLayer(image_id, state_count, orientation, false) {}

void CSMCheckBoxLayer::OnClick() {
  checked_ = !checked_;
  if (screen_ != nullptr) screen_->PropagateCommand(id_);
}

void CSMCheckBoxLayer::DrawNormal() { DrawCell(CheckBoxCell(state_count_, checked_, ToggleLook::kNormal)); }
void CSMCheckBoxLayer::DrawHover() { DrawCell(CheckBoxCell(state_count_, checked_, ToggleLook::kHover)); }
void CSMCheckBoxLayer::DrawPressed() { DrawHover(); }
void CSMCheckBoxLayer::DrawDisabled() { DrawCell(CheckBoxCell(state_count_, checked_, ToggleLook::kDisabled)); }

void CSMCheckBoxLayer::DrawCell(int cell) {
  if (cell_width_ <= 0) return;
  DrawStripCell(cell);
  if (label_font_ != nullptr) label_font_->DrawText(this, label_x_, label_y_, ALIGN_LEFT, label_text_, -1, 255);
}
