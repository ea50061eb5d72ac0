// The game's application class: the engine runs the process and asks this
// class for the game's own decisions (first screen, main screen, players).
#pragma once

#include "gamedata/app/user_data_folder.h"
#include "runtime/shell/app.h"

class CBaseApp : public CSMGameApp {
 public:
  // Hands the game's resource-name table to the engine, which enters it into
  // its name maps when the screen manager starts, and has layer files read
  // (with the global documents at the start).
  CBaseApp();
  ~CBaseApp() override = default;

  // The splash screens, from the highest logo number (2) down.
  CSMScreenBase* CreateFirstScreen() override;
  // After the last splash. Until the main menu exists, the chain ends on an
  // empty (black) screen.
  void ShowMainScreen() override;
  // The players come with the player list and files: until then the game
  // keeps no player data.
  void LoadUserData() override {}
  void SaveUserData() override {}
};

// The one application object (defined with the program's other static
// objects, beside the entry point).
extern CBaseApp TheApp;

// Quits when the game agrees: every screen closes, the windows go, the loop ends.
bool QuitGame();
// The main menu's logo address ("PartnerURL" of the machine settings).
CSMString GetPartnerURL();
