#include "play/layer/base_zandric_layer.h"

#include "gamedata/players/user_data.h"
#include "play/stand_ins/hint_dialog.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/screen/screen_manager.h"

void CGameBaseZandricLayer::OnCreate() {
  LoadScene();
}

CSMScreen* CGameBaseZandricLayer::ShowHintOnce(uint32_t hint_bit, const char* dialog_file,
                                               CSMLayer* click_through_owner, bool, int return_code) {
  if (IsVisitEnding() || (CurrentUser.ShownHintBits & hint_bit) != 0 || manager_ == nullptr) return nullptr;
  CurrentUser.ShownHintBits |= hint_bit;
  hint_shown_ = 1;
  // A data folder without the dialog's file shows nothing (the file is named
  // on stderr once).
  if (manager_->ResourceManager->LoadXML(dialog_file, true) == nullptr) return nullptr;
  auto* dialog = click_through_owner != nullptr
                     ? new CHintDlg(dialog_file, click_through_owner, true, return_code)
                     : new CHintDlg(dialog_file, this, false, return_code);
  manager_->PushScreen(dialog, false, true);
  return dialog;
}
