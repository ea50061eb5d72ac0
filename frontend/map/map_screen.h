// CMapScreen: the hub of the game, where the player comes after every scene
// and lab visit. It holds the map layer, the potion card of the potion in
// progress (read for its ingredient list, never shown), the menu button and
// the map's effects layer, which shows the story's conversations. Each time
// it opens it chooses the story beat the map tells, records the player's
// place and saves the player.
#pragma once

#include <cstdint>

#include "ui/layers/screen.h"

class CGameEffectsLayer;
class CMapLayer;
class CPotionCardLayer;
class CSMLayer;

class CMapScreen : public CSMScreen {
 public:
  // The ingredients the transition map is carrying to the list (64 for
  // none) and whether the main menu's Play opened the map.
  CMapScreen(int32_t first_ingredient, int32_t second_ingredient, bool opened_from_menu);
  ~CMapScreen() override;

  // 1529: an ingredient reached the list; 507: the in-game menu's questions.
  void OnNotify(int source_id, int event, int value1, intptr_t value2, int param) override;
  void CreateLayers() override;
  // The pause screen when the window loses the focus.
  void OnAppActivate(bool active) override;
  bool OnCommand(int command_id) override;
  void OnActiveChanged() override;
  // Faded in: the flights start, and the map may go on to the lab.
  void OnShown() override;

  CMapLayer* map_layer_ = nullptr;
  CPotionCardLayer* potion_card_ = nullptr;
  CSMLayer* menu_button_layer_ = nullptr;
  CGameEffectsLayer* effects_layer_ = nullptr;
  int32_t pending_ingredients_[2];
  bool opened_from_menu_;
  // Set by the lab after building the screen: the book closes with its
  // sound once the map is there.
  bool arrival_sound_ = false;
  // The pause screen is up for the current loss of focus.
  bool paused_ = false;
};

// A map at its start (nothing arriving), as the interlude comic opens it.
CSMScreen* NewMapScreen();
