#include "frontend/front_end.h"

#include "frontend/dialogs/confirm_dlg.h"
#include "frontend/menu/menu_screen.h"
#include "gamedata/app/front_end_screens.h"
#include "lab/screen/lab_screen.h"

namespace {

CSMScreen* NewQuestion(int dialog_number, const CSMString& title, const CSMString& message) {
  auto* question = new CConfirmDlg(dialog_number);
  question->SetTitle(title);
  question->SetMessage(message);
  return question;
}

}  // namespace

void InstallFrontEnd() {
  SetMainMenuMaker(&NewMenuScreen);
  SetConfirmDialogMaker(&NewQuestion);
  InstallLab();
}
