#include "frontend/front_end.h"

#include "frontend/destinations.h"
#include "frontend/dialogs/confirm_dlg.h"
#include "frontend/map/map_screen.h"
#include "frontend/menu/menu_screen.h"
#include "gamedata/app/front_end_screens.h"
#include "lab/book/book_layer.h"
#include "lab/screen/lab_screen.h"

namespace {

CSMScreen* NewQuestion(int dialog_number, const CSMString& title, const CSMString& message) {
  auto* question = new CConfirmDlg(dialog_number);
  question->SetTitle(title);
  question->SetMessage(message);
  return question;
}

// The map's ways into the lab: the visit of the potion whose ingredients
// are in (the map has set the place), and the potion book over the map.
CSMScreen* NewLabFromMap() {
  return NewLabScreen(false);
}

CSMScreen* NewPotionBook() {
  return new CBookScreen;
}

}  // namespace

void InstallFrontEnd() {
  SetMainMenuMaker(&NewMenuScreen);
  SetConfirmDialogMaker(&NewQuestion);
  SetDestinationMaker(Destination::kMapAfterComic, &NewMapScreen);
  InstallLab();
  SetDestinationMaker(Destination::kLabFromMap, &NewLabFromMap);
  SetDestinationMaker(Destination::kPotionBook, &NewPotionBook);
}
