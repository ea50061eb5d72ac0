#include "frontend/front_end.h"

#include "frontend/destinations.h"
#include "frontend/dialogs/confirm_dlg.h"
#include "frontend/map/map_screen.h"
#include "frontend/menu/menu_screen.h"
#include "gamedata/app/front_end_screens.h"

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
  SetDestinationMaker(Destination::kMapAfterComic, &NewMapScreen);
}
