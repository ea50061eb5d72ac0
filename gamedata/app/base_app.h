// The game's application class: the engine runs the process and asks this
// class for the game's own decisions (first screen, main screen, players).
#pragma once

#include "gamedata/app/user_data_folder.h"
#include "runtime/shell/app.h"

class CBaseApp : public CSMGameApp {
 public:
  // Hands the game's resource-name table to the engine, which enters it into
  // its name maps when the screen manager starts, has layer files read
  // (with the global documents at the start) and enters the game's own
  // document roots.
  CBaseApp();
  ~CBaseApp() override = default;

  // The splash screens, from the highest logo number (2) down.
  CSMScreenBase* CreateFirstScreen() override;
  // After the last splash: the main menu (ShowMainMenu).
  void ShowMainScreen() override;
  // At start, before any window: the player list (rebuilt from the player
  // files when it is missing or damaged) and its current player. A damaged
  // player file is set aside and leaves IsCorrupt set for the main menu's
  // notice; nothing is written here, so the flag survives until then.
  void LoadUserData() override;
  // At exit: the player list when its last save failed, and the current
  // player's file, when the list has a current player and CurrentUser still
  // holds that player.
  void SaveUserData() override;
};

// The one application object (defined with the program's other static
// objects, beside the entry point).
extern CBaseApp TheApp;

// The main menu becomes the only screen. Until the front end has handed
// over its maker the stack ends on an empty (black) screen.
void ShowMainMenu();
// Quits when the game agrees: every screen closes, the windows go, the loop ends.
bool QuitGame();
// The main menu's logo address ("PartnerURL" of the machine settings) when
// it is an http:// or https:// address; anything else is empty.
CSMString GetPartnerURL();
// The resource name of an id; empty when it has none.
CSMString LookupResourceName(int id);
