/*
 * Runs the player list dialog over the shared UserList. Rows are filled from the list, and
 * commands act on the player id stored with the selected row. New names and delete answers come
 * back later through OnNotify from the dialogs pushed on top. Choosing or deleting a player
 * changes the list, CurrentUser and the files together, and the list is saved afterwards.
 */
#include "gamedata/dialogs/user_list_dlg.h"

#include "gamedata/app/front_end_screens.h"
#include "gamedata/app/user_data_folder.h"
#include "gamedata/dialogs/dialog_layer.h"
#include "gamedata/dialogs/text_format.h"
#include "gamedata/dialogs/user_name_dlg.h"
#include "gamedata/players/player_files.h"
#include "gamedata/players/user_data.h"
#include "gamedata/players/user_list_data.h"
#include "gamedata/resource_name_table.h"
#include "platform/files.h"
#include "platform/service.h"
#include "runtime/screen/screen_manager.h"
#include "ui/content/layer_content.h"
#include "ui/layers/layer.h"
#include "ui/widgets/list_box.h"

CUserListDlg::CUserListDlg() : list_(&UserList) {}

CUserListDlg::~CUserListDlg() = default;

void CUserListDlg::CreateLayers() {
  CSMLayer* layer = AttachDialogLayer(*this, "Data\\SelectPlayerDlg.xml");
  list_box_ = dynamic_cast<CSMListBoxLayer*>(layer->FindChild(rid::LISTBOX_USER));
  if (list_box_ != nullptr) list_box_->accepts_double_clicks_ = true;
  FillPlayerList(false);
  no_player_notice_ = FindDialogGroup(layer, rid::GRP_NEWPLAYER_TEXT);
  ShowNoPlayerNotice(false);
  if (layer->content_ != nullptr) {
    delete_title_ = layer->content_->GetStringConstant(rid::USERLIST_DELETE_TITLE, true);
    delete_message_ = layer->content_->GetStringConstant(rid::USERLIST_DELETE, true);
  }
  delete_button_ = layer->FindChild(rid::BTN_DELETE);
  // Comes last because it needs both the button and the filled rows.
  UpdateDeleteButton();
}

void CUserListDlg::FillPlayerList(bool select_last) {
  if (list_box_ == nullptr) return;
  list_box_->Clear();
  // Rows follow the order of Entries, so an index in the list is also a row number; the selection
  // of the current player below depends on that.
  for (const auto& entry : list_->Entries) list_box_->AddItem(entry->Name.c_str(), entry->PlayerId, 0);
  int count = list_box_->GetItemCount();
  if (select_last) {
    // Relies on a new player being the last entry: with 3 rows, row 2 is selected.
    list_box_->SetSelection(count - 1);
  } else {
    int current = list_->GetCurrentPlayerIndex();
    list_box_->SetSelection(current >= 0 ? current : 0);
  }
}

bool CUserListDlg::OnCommand(int command_id) {
  switch (command_id) {
    case rid::BTN_NEW:
      if (manager_ != nullptr) manager_->PushScreen(new CUserNameDlg, true, true);
      return true;
    case rid::BTN_DELETE:
      AskToDelete();
      return true;
    case rid::BTN_OK:
      Choose();
      return true;
    default:
      return false;
  }
}

bool CUserListDlg::OnDoubleClickCommand(int command_id) {
  if (command_id != rid::LISTBOX_USER) return false;
  OnCommand(rid::BTN_OK);
  return true;
}

// Handles the answers of both dialogs opened from here. The button id is taken from the low 16
// bits of the first value, and any answer other than yes deletes nothing.
void CUserListDlg::OnNotify(int source_id, int event, int value1, intptr_t, int) {
  if (source_id == rid::NEW_PLAYER_NAME && event == 0) {
    FillPlayerList(true);
    ShowNoPlayerNotice(false);
  } else if (source_id == kConfirmAnswerSource && (value1 & 0xFFFF) == rid::BTN_YES) {
    DeletePlayer();
  }
  UpdateDeleteButton();
}

int32_t CUserListDlg::SelectedPlayerId() const {
  if (list_box_ == nullptr || list_box_->selection_ < 0 || list_box_->selection_ >= list_box_->GetItemCount())
    return -1;
  return list_box_->GetItemData(list_box_->selection_);
}

void CUserListDlg::Choose() {
  int32_t id = SelectedPlayerId();
  // A negative id also covers a missing list box, so the rows can be read below without another
  // check.
  if (list_->Entries.empty() || id < 0) {
    ShowNoPlayerNotice(true);
    return;
  }
  list_->CurrentPlayerId = id;
  CurrentUser.LoadOrCreate(id, list_box_->GetItemText(list_box_->selection_), GetPlayerValue(id));
  list_->Save();
  // The player is loaded and the list saved before the dialog closes, so the screen below already
  // finds the new CurrentUser when it is notified.
  CSMScreen* below = CloseTopScreen();
  if (below != nullptr) below->OnNotify(kUserListClosedSource, 0, rid::BTN_OK, 0, 0);
}

// Only opens the question. The deletion happens when the answer arrives, on the row selected at
// that moment.
void CUserListDlg::AskToDelete() {
  if (list_box_ == nullptr || SelectedPlayerId() < 0 || manager_ == nullptr) return;
  CSMString message = FormatWithText(delete_message_.c_str(), list_box_->GetItemText(list_box_->selection_));
  CSMScreen* question = MakeConfirmDialog(kDeleteQuestionDialog, delete_title_, message);
  if (question != nullptr) manager_->PushScreen(question, true, true);
}

void CUserListDlg::DeletePlayer() {
  // The id is taken before anything is removed, since it names the files, the list entry and the
  // row alike.
  int32_t id = SelectedPlayerId();
  if (id < 0) return;
  platform::Use<platform::Files>().Delete(GetUserFilePath(id).view());
  DeleteMatchingFiles(GetUserDataFolder(), GetUserSavePattern(id));
  // Must be read before RemovePlayer, after which the list can no longer be asked about this
  // player.
  bool was_current = list_->GetCurrentPlayerId() == id;
  list_->RemovePlayer(id);
  list_box_->RemoveItem(list_box_->selection_);
  // CurrentUser is compared as well, because it may hold the deleted player even when the list
  // names another as current.
  if (was_current || CurrentUser.PlayerId == id) {
    int32_t next = list_->SelectFirstPlayer();
    if (next != -1) {
      CurrentUser.LoadOrCreate(next, GetPlayerName(next), GetPlayerValue(next));
    } else {
      // With nobody left, a blank record replaces the deleted player's data in memory.
      CurrentUser = CUserData();
    }
  }
  list_->Save();
}

void CUserListDlg::ShowNoPlayerNotice(bool shown) {
  ShowDialogGroup(no_player_notice_, shown);
}

void CUserListDlg::UpdateDeleteButton() {
  if (delete_button_ != nullptr) delete_button_->SetEnabled(list_box_ != nullptr && list_box_->GetItemCount() > 0);
}
