// COptionsDlg: the options dialog of the main menu and the game menu. The
// music and sound sliders change the volumes at once (the sound slider
// plays the click when its knob is taken and let go); the four display
// switches are applied when OK closes the dialog, with at most one display
// change, because each one resets the display mode. Switches this computer
// cannot use are refused with a notice or hidden.
#pragma once

#include "frontend/options/display_rules.h"
#include "ui/layers/screen.h"

class CSMCheckBoxLayer;
class CSMLayer;
class CSMSliderLayer;

class COptionsDlg : public CSMScreen {
 public:
  // The owner is the screen that opened the dialog (none from the main
  // menu); the dialog itself does not use it.
  explicit COptionsDlg(CSMScreen* owner = nullptr);

  void CreateLayers() override;
  // Slider values: the volumes.
  void OnNotify(int source_id, int event, int value1, intptr_t value2, int param) override;
  // The display boxes and OK.
  bool OnCommand(int command_id) override;

  // Shows or hides the wide-screen and 3D boxes as the other boxes stand.
  void UpdateEnables();

  CSMLayer* layer_ = nullptr;
  CSMScreen* owner_;
  CSMCheckBoxLayer* full_screen_ = nullptr;
  CSMCheckBoxLayer* wide_screen_ = nullptr;
  CSMCheckBoxLayer* custom_cursor_ = nullptr;
  CSMCheckBoxLayer* acceleration_ = nullptr;

 private:
  // What the computer allows, as the engine found it.
  DisplayFacts Facts() const;
  DisplayBoxes Boxes() const;
  // Makes the display change OK asked for; false when it was refused or
  // could not be made, and then the settings are as they were.
  bool ApplyDisplayChange(const DisplayChange& change);
};
