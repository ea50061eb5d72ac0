// The in-game menu and the pause screen: modal screens pushed over the
// screen the player is playing (a scene, the lab, the map), which stays
// dimmed below. The menu ("Data\GameMenu.xml") offers Continue, Options,
// Instructions, back to the main menu and Quit; the last two ask first,
// and their question answers the playing screen with message 507 (tags
// msg::kTagBackToMainMenu and msg::kTagQuit). The pause screen
// ("Data\GamePaused.xml") waits for any click. A click outside the menu's
// buttons closes the menu like Continue.
#pragma once

#include "ui/layers/screen.h"

class CSMLayer;

class CGameMenuScreen : public CSMScreen {
 public:
  // The owner is the playing screen; the options dialog is handed it.
  explicit CGameMenuScreen(CSMScreen* owner);
  ~CGameMenuScreen() override;

  // The click overlay first, then the menu, so that the menu's buttons hear
  // a click before the overlay does.
  void CreateLayers() override;
  bool OnCommand(int command_id) override;

  CSMLayer* menu_layer_ = nullptr;
  CSMScreen* owner_;

 private:
  // The yes/no question of the tag in the menu's place, with the menu
  // layer's title and message.
  void Ask(int tag, int title_id, int message_id);
};

class CGamePauseScreen : public CSMScreen {
 public:
  CGamePauseScreen() = default;
  ~CGamePauseScreen() override;

  // The paused picture, then the click overlay, which takes every click.
  void CreateLayers() override;
};
