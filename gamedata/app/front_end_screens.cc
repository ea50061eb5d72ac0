/*
 * Keeps two replaceable function pointers through which game data opens screens it does not know.
 * Both start as null, and making a screen then answers null, so callers must check the result.
 */
#include "gamedata/app/front_end_screens.h"

namespace {

MainMenuMaker main_menu_maker = nullptr;
ConfirmDialogMaker confirm_dialog_maker = nullptr;

}  // namespace

// The earlier maker is returned so that a caller can put it back later.
MainMenuMaker SetMainMenuMaker(MainMenuMaker maker) {
  MainMenuMaker before = main_menu_maker;
  main_menu_maker = maker;
  return before;
}

ConfirmDialogMaker SetConfirmDialogMaker(ConfirmDialogMaker maker) {
  ConfirmDialogMaker before = confirm_dialog_maker;
  confirm_dialog_maker = maker;
  return before;
}

CSMScreen* MakeMainMenu() {
  return main_menu_maker != nullptr ? main_menu_maker() : nullptr;
}

CSMScreen* MakeConfirmDialog(int dialog_number, const CSMString& title, const CSMString& message) {
  return confirm_dialog_maker != nullptr ? confirm_dialog_maker(dialog_number, title, message) : nullptr;
}
