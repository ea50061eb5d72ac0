/*
 * Asks for a new player's name and creates the player. OK and the Return key both go through
 * Accept, which either shows a notice and stays open or adds the player, writes the file, saves
 * the list and closes. The screen below is then notified, which lets the player list refill its
 * rows. Typing hides the notices again.
 */
#include "gamedata/dialogs/user_name_dlg.h"

#include <algorithm>

#include "gamedata/dialogs/dialog_layer.h"
#include "gamedata/players/user_data.h"
#include "gamedata/players/user_list_data.h"
#include "gamedata/resource_name_table.h"
#include "ui/layers/layer.h"
#include "ui/widgets/text_entry.h"

void CUserNameDlg::CreateLayers() {
  CSMLayer* layer = AttachDialogLayer(*this, "Data\\NewPlayerDlg.xml");
  empty_notice_ = FindDialogGroup(layer, rid::GRP_NEWPLAYER_TEXT);
  duplicate_notice_ = FindDialogGroup(layer, rid::GRP_NEWPLAYER_DUPLICATE);
  HideNotices();
  name_entry_ = dynamic_cast<CSMTextEntryLayer*>(layer->FindChild(rid::NEW_PLAYER_NAME));
  if (name_entry_ != nullptr) {
    name_entry_->notify_screen_ = true;
    name_entry_->notify_parent_ = false;
    name_entry_->tag_ = 0;
  }
  // The first player cannot be cancelled: OK moves to the middle between
  // its place and the cancel button's.
  if (UserList.Entries.empty()) {
    CSMLayer* ok = layer->FindChild(rid::BTN_OK);
    CSMLayer* cancel = layer->FindChild(rid::BTN_CANCEL);
    if (cancel != nullptr) {
      cancel->SetVisible(false);
      // Half the distance is added: OK at 100 and cancel at 300 put OK at 200.
      if (ok != nullptr) ok->x_ += (cancel->x_ - ok->x_) / 2;
    }
  }
}

bool CUserNameDlg::OnCommand(int command_id) {
  switch (command_id) {
    case rid::NEW_PLAYER_NAME:
      HideNotices();
      return true;
    case rid::BTN_OK:
      Accept();
      return true;
    case rid::BTN_CANCEL:
      CloseTopScreen();
      return true;
    default:
      return false;
  }
}

bool CUserNameDlg::OnDoubleClickCommand(int) {
  return false;
}

void CUserNameDlg::OnReturnKey() {
  Accept();
}

void CUserNameDlg::OnNotify(int source_id, int event, int, intptr_t, int) {
  if (source_id == rid::NEW_PLAYER_NAME && event == kNotifyTextChanged) HideNotices();
}

void CUserNameDlg::Accept() {
  if (name_entry_ == nullptr) return;
  CSMString name = name_entry_->GetText();
  // Trimming comes before both checks, so a name of spaces counts as empty and "Ann " is compared
  // as "Ann".
  name.TrimRight();
  if (name.IsEmpty()) {
    name_entry_->SetText(CSMString());
    ShowDialogGroup(empty_notice_, true);
    return;
  }
  if (UserList.NameExists(name)) {
    // Anchor at the start and caret at the end span the rejected name, up to kMaxNameSelection.
    name_entry_->anchor_ = 0;
    name_entry_->caret_ = std::min(name_entry_->GetText().GetLength(), kMaxNameSelection);
    name_entry_->ScrollToCaret();
    ShowDialogGroup(duplicate_notice_, true);
    return;
  }
  // Has to be read before AddPlayer, which makes the list non-empty.
  const bool first = UserList.Entries.empty();
  const int32_t id = UserList.AddPlayer(name);
  // A negative id means no player was added; the dialog stays open and no file is written.
  if (id < 0) return;
  // A fresh player, whose file is written at once: whatever a file of that
  // id held before is not taken for this player.
  CUserData player;
  player.Reset(id);
  player.Name = name;
  player.ListValue = 0;
  player.Save();
  // Only the first player becomes current here; a later one has to be chosen in the player list.
  if (first) {
    UserList.CurrentPlayerId = id;
    CurrentUser = player;
  }
  UserList.Save();
  CSMScreen* below = CloseTopScreen();
  // Event 0 from this source is what makes the player list refill and select its last row.
  if (below != nullptr) below->OnNotify(rid::NEW_PLAYER_NAME, 0, 0, 0, 0);
}

void CUserNameDlg::HideNotices() {
  ShowDialogGroup(empty_notice_, false);
  ShowDialogGroup(duplicate_notice_, false);
}
