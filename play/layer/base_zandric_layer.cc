#include "play/layer/base_zandric_layer.h"

#include "play/hints/hint_dlg.h"
#include "play/hints/hint_once.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/screen/screen_manager.h"

void CGameBaseZandricLayer::OnCreate() {
  LoadScene();
}

CSMScreen* CGameBaseZandricLayer::ShowHintOnce(uint32_t hint_bit, const char* dialog_file,
                                               CSMLayer* click_through_owner, bool pulse, int return_code) {
  // A data folder without the dialog's file shows nothing: an empty dialog
  // would have no button to close it (the file is named on stderr once).
  if (manager_ == nullptr || manager_->ResourceManager->LoadXML(dialog_file, true) == nullptr) return nullptr;
  return ::ShowHintOnce(HintAsker{this, IsVisitEnding(), &hint_shown_}, hint_bit, dialog_file, click_through_owner,
                        pulse, return_code);
}
