// The widgets of layer files: the radio items (the group a "RadioButtonGroup"
// element declares and the "RadioButton" elements inside it), and the
// builders that make child layers of the Button, CheckBox, RadioButton and
// Slider items every time a layer is built from its file.
#pragma once

#include "ui/content/layer_items.h"
#include "ui/widgets/radio_button.h"

class CSMButtonLayer;
class CSMImageText;
class CSMLayerContent;

// Its item id stays -1; the content keeps it as one of its radio groups.
class CSMLayerItemRadioButtonGroup : public CSMLayerItem {
 public:
  CSMLayerItemRadioButtonGroup() : CSMLayerItem(kItemRadioButtonGroup) {}

  CSMRadioButtonGroup group_;
};

class CSMLayerItemRadioButton : public CSMLayerItemButtonBase {
 public:
  // "States" is read but not used: a radio button has two cells.
  CSMLayerItemRadioButton() : CSMLayerItemButtonBase(kItemRadioButton, 2) {}

  CSMRadioButtonGroup* group_ = nullptr;  // of the enclosing "RadioButtonGroup"
};

// Whether the strip of another Button item of the content overlaps the
// item's (an overlap of nothing does not count); such a button is drawn over
// its siblings while hovered.
bool ButtonOverlapsAnother(const CSMLayerItemButton& item, const CSMLayerContent& content);
// The label of a check box or radio button: text, font, position (the left
// end of the line, centred on y) and the disabled label alpha.
void SetToggleLabel(CSMButtonLayer* button, const char* label, CSMImageText* font, int label_x, int label_y,
                    int disabled_alpha);

// Registers the readers of the radio elements and the builders of these
// widgets' items with the layer files (once at start-up).
void InstallWidgetItems();
