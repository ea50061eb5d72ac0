// CUserListDlg: the modal list of the players ("Data\SelectPlayerDlg.xml").
// The player chooses one (OK, or a double click on a row), makes a new one
// (the name dialog) or deletes one after a yes/no question. OK makes the
// chosen player current, loads it and tells the screen below with message
// 343 (first value "BTN_OK"); the dialog cannot be left without a player.
#pragma once

#include <cstdint>

#include "runtime/core/string.h"
#include "ui/layers/screen.h"

class CSMLayer;
class CSMLayerItemGroup;
class CSMListBoxLayer;
class CUserListData;

// The message source of the closed player list.
inline constexpr int kUserListClosedSource = 343;
// The number of the delete question's layer file, "Data\ConfirmDlg3.xml".
inline constexpr int kDeleteQuestionDialog = 3;

class CUserListDlg : public CSMScreen {
 public:
  CUserListDlg();
  ~CUserListDlg() override;

  void OnNotify(int source_id, int event, int value1, intptr_t value2, int param) override;
  void CreateLayers() override;
  bool OnCommand(int command_id) override;
  bool OnDoubleClickCommand(int command_id) override;

  // Refills the rows from the player list in its order: the last row
  // selected with `select_last`, else the current player's (the first row
  // when there is none).
  void FillPlayerList(bool select_last);
  // Deletes the selected row's player: the file, the scene saves, the list
  // entry and the row. A deleted current player gives way at once to the
  // first remaining player (loaded into CurrentUser) or to none, so that
  // nothing can write the deleted player back; the list is saved.
  void DeletePlayer();

  CUserListData* list_;
  CSMListBoxLayer* list_box_ = nullptr;
  CSMLayerItemGroup* no_player_notice_ = nullptr;
  CSMLayer* delete_button_ = nullptr;
  CSMString delete_title_;
  CSMString delete_message_;  // a format: "%s" stands for the player's name

 private:
  // The player of the selected row, or -1 when no row is selected.
  int32_t SelectedPlayerId() const;
  void Choose();
  void AskToDelete();
  void ShowNoPlayerNotice(bool shown);
  void UpdateDeleteButton();
};
