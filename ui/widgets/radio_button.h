// Radio buttons: CSMRadioButtonGroup lets the player choose one of several
// CSMRadioButtonLayer buttons. A layer file's group lives in the file's
// shared content; the buttons of the latest layer built from the file are
// its members, and selecting one by its layer id selects it and unselects
// the others.
#pragma once

#include <vector>

#include "ui/widgets/button.h"

class CSMRadioButtonLayer;

class CSMRadioButtonGroup {
 public:
  CSMRadioButtonGroup() = default;
  // The members that outlive the group forget it.
  virtual ~CSMRadioButtonGroup();
  CSMRadioButtonGroup(const CSMRadioButtonGroup&) = delete;
  CSMRadioButtonGroup& operator=(const CSMRadioButtonGroup&) = delete;

  // The member with the layer id becomes the selected one; the same id
  // again changes nothing.
  void Select(int id);
  // Takes the button out of the members (nothing when it is none); a button
  // taken out belongs to no group any more.
  void Remove(CSMRadioButtonLayer* button);
  // Forgets every member (a new build of the layer joins again).
  void Clear();

  std::vector<CSMRadioButtonLayer*> members_;  // not owned, in the order built
  int selected_id_ = -1;                       // -1: none
};

class CSMRadioButtonLayer : public CSMButtonLayer {
 public:
  // Two cells: 0 unselected, 1 selected. Joins the group (none: no group).
  CSMRadioButtonLayer(CSMRadioButtonGroup* group, int orientation, int image_id);
  // Leaves its group.
  ~CSMRadioButtonLayer() override;

  // Select, then the id as a double-click command. The screen manager gives
  // double clicks only to layers whose accepts-double-clicks flag is set.
  bool OnLButtonDblClk(uint32_t keys, int x, int y) override;
  // Select, then the id as a command.
  void OnClick() override;
  // The cell of the selection with the label left-aligned at the label
  // position; hovered and pressed look the same.
  void DrawNormal() override;
  void DrawHover() override;
  void DrawPressed() override;
  // As normal, the label at the disabled label alpha.
  void DrawDisabled() override;

  bool selected_ = false;
  CSMRadioButtonGroup* group_;

 private:
  void DrawLook(int label_alpha);
};
