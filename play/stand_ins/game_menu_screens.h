// Stand-ins for the in-game menu and the pause screen, until the real ones
// take their place: pushed over the play screen, closed by a click.
#pragma once

#include "play/stand_ins/stand_in_screen.h"

class CGameMenuScreen : public CStandInScreen {
 public:
  explicit CGameMenuScreen(CSMScreen* owner) : CStandInScreen(96, true), owner_(owner) {}
  CSMScreen* owner_;
};

class CGamePauseScreen : public CStandInScreen {
 public:
  CGamePauseScreen() : CStandInScreen(96, true) {}
};
