// The front end's screens that the game data opens: the main menu that
// follows the splash screens, and the yes/no question the player list asks
// before it deletes a player. The front end lies above the game data, so it
// hands over their makers at start-up, before the first screen; until it
// has, there is no main menu and no question.
#pragma once

#include "runtime/core/string.h"

class CSMScreen;

// The source of the message a yes/no question or a notice sends the screen
// below it when a button closed it.
inline constexpr int kConfirmAnswerSource = 507;

// A new main menu screen.
using MainMenuMaker = CSMScreen* (*)();
// A new yes/no question of the layer file "Data\ConfirmDlg<number>.xml" with
// its title and message texts and tag 0, which answers the screen below it
// with message 507 (first value the button, "BTN_YES" or "BTN_NO").
using ConfirmDialogMaker = CSMScreen* (*)(int dialog_number, const CSMString& title, const CSMString& message);

// Null takes a maker away; each answers the maker it replaces.
MainMenuMaker SetMainMenuMaker(MainMenuMaker maker);
ConfirmDialogMaker SetConfirmDialogMaker(ConfirmDialogMaker maker);

// The new screen, or null when no maker was handed over.
CSMScreen* MakeMainMenu();
CSMScreen* MakeConfirmDialog(int dialog_number, const CSMString& title, const CSMString& message);
