// The main menu: the first game screen after the splash screens and the
// screen the player comes back to. Its painted room (with the hearth glow
// while 3D acceleration draws), Play, Options and Quit, the player button
// that greets the current player, an optional logo button, and the menu
// music.
#pragma once

#include "ui/layers/layer.h"
#include "ui/layers/screen.h"

class CMenuUserButton;

// The built-in picture the menu draws at its lower right.
constexpr int kMenuBadgeImageId = 53;

// The front layer ("Data\MainMenuFront.xml") with the player button.
class CMenuLayer : public CSMLayer {
 public:
  CMenuLayer();

  // The studio's badge at the lower right.
  void OnDrawOver() override;
  // The player button's font and picture offset; the badge loaded.
  void OnCreate() override;
  // "BTN_MAIN_CHANGE_NAME" is the player button; every other button is the
  // layer's usual one.
  CSMButtonLayer* CreateButton(int layer_id, int image_id, int state_count, int orientation) override;
  // The menu music, once asked for, starts on the frame after the one that
  // first shows the menu: opening its stream reads and decodes the file's
  // headers, which the first picture need not wait for, and the music
  // fades in anyway.
  void StartMusicAfterFirstFrame();
  // Play leaves the menu before its music started: it never starts.
  void DropMusicStart() { music_ticks_ = -1; }
  bool OnTick() override;
  uint32_t TickRestMs() const override;

  CMenuUserButton* user_button_ = nullptr;  // a child

 private:
  int music_ticks_ = -1;  // ticks since the music was asked for; -1: none due
};

class CMenuScreen : public CSMScreen {
 public:
  CMenuScreen() = default;

  void CreateLayers() override;
  bool OnCommand(int command_id) override;
  void OnNotify(int source_id, int event, int value1, intptr_t value2, int param) override;

  // Play: asks for a player when there is none (or tells of a damaged
  // player file), then goes to where the player continues.
  void Play();
  // The greeting with the current player's name.
  void UpdateWelcome();

  CMenuLayer* front_ = nullptr;
  CSMLayer* back_ = nullptr;
};

// True when there is a current player whose file was fine; otherwise the
// dialog that tells the player is up: the new-player dialog without a
// player, the notice of a damaged player file (once; the flag is cleared).
bool CheckCurrentUser();
// "MenuLogo" as JPEG, PNG or BMP from the program folder into the logo
// button's picture; false when there is none.
bool FindMenuLogoFile();
// The main menu becomes the only screen.
CSMScreen* NewMenuScreen();
