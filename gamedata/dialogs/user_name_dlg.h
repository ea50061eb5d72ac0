// CUserNameDlg: the modal dialog that asks the name of a new player
// ("Data\NewPlayerDlg.xml"). A name that is empty (blanks only) or that a
// player already has (letter case aside) is refused with its notice; an
// accepted name makes the player, writes its file and the list, and tells
// the screen below with message "NEW_PLAYER_NAME" (event 0). The first
// player of an empty list becomes the current player at once, and then
// the dialog cannot be cancelled: there is no player to go back to.
#pragma once

#include "ui/layers/screen.h"

class CSMLayerItemGroup;
class CSMTextEntryLayer;

// The text entry's selection reaches at most this far.
inline constexpr int kMaxNameSelection = 1000;

class CUserNameDlg : public CSMScreen {
 public:
  CUserNameDlg() = default;
  ~CUserNameDlg() override = default;

  void OnNotify(int source_id, int event, int value1, intptr_t value2, int param) override;
  void CreateLayers() override;
  bool OnCommand(int command_id) override;
  bool OnDoubleClickCommand(int command_id) override;
  void OnReturnKey() override;

  // Takes the typed name (trailing white space removed), as above.
  void Accept();

  CSMTextEntryLayer* name_entry_ = nullptr;
  CSMLayerItemGroup* empty_notice_ = nullptr;
  CSMLayerItemGroup* duplicate_notice_ = nullptr;

 private:
  void HideNotices();
};
