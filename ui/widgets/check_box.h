// CSMCheckBoxLayer: a button that flips its checked state on every click
// and shows it with the cells of its strip and a text label to its right.
#pragma once

#include "ui/widgets/button.h"

// The looks of a toggle's cell table.
enum class ToggleLook { kNormal, kHover, kDisabled };

// The strip cell of a check box with `state_count` cells: 2 cells are
// unchecked and checked; 4 (the layer files' default) add a hover cell to
// each; 6 or more a disabled cell too. A state the strip has no cell for
// names a cell beyond it, which the button draws as its last.
int CheckBoxCell(int state_count, bool checked, ToggleLook look);

class CSMCheckBoxLayer : public CSMButtonLayer {
 public:
  CSMCheckBoxLayer(int image_id, int state_count, int orientation);

  // Flips the state, then sends the id: the command handler sees the new
  // state.
  void OnClick() override;
  void DrawNormal() override;
  void DrawHover() override;
  void DrawPressed() override;  // as hovered
  void DrawDisabled() override;
  // The cell at the origin, then the label left-aligned at the label
  // position, both at alpha 255; nothing without a strip.
  void DrawCell(int cell);

  bool checked_ = false;  // the game reads and sets it directly
};
