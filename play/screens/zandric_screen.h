// The play screens. CGameBaseZandricScreen is the base of every screen that
// plays a visit, of scenes and of the lab: it plays the scene's music,
// pauses the game when the window loses the focus, answers the in-game
// menu's questions, and deletes the interrupted-scene save of its scene
// when it is created. CGameZandricScreen shows one visit of a scene: the
// play layer with the scene picture and, around it, the inventory bar, the
// two inventory panels, the potion shelf, the menu and map buttons, the
// effects layer and the flash layer; it starts the current activity once
// the screen has been fully shown.
#pragma once

#include <cstdint>

#include "runtime/core/archive.h"
#include "ui/layers/screen.h"

class CFlashLayer;
class CGameAdventureUILayer;
class CGameEffectsLayer;
class CGameZandricLayer;
class CInventoryLargeLayer;
class CInventorySmallLayer;
class CPotionInventoryLayer;
class CSceneVisit;
class CSMLayer;

class CGameBaseZandricScreen : public CSMScreen, public CSMSerializable {
 public:
  explicit CGameBaseZandricScreen(bool restore) : restore_(restore) {}

  // "BTN_YES" of the menu's questions: back to the main menu, or quit.
  void OnNotify(int source_id, int event, int value1, intptr_t value2, int param) override;
  // The layers built, the scene prepared (from its save when restoring),
  // the save of the scene deleted.
  void CreateLayers() override;
  // The scene's music.
  void OnStart() override;
  // The pause screen when the window loses the focus.
  void OnAppActivate(bool active) override;
  // The pause ends when the screen is active again.
  void OnActiveChanged() override;
  // An unfinished visit writes its interrupted-scene save.
  void OnClose() override;
  // The same when the display has gone and the game ends without closing.
  void OnDisplayLost() override;

  // 0 a scene screen, 1 the lab's.
  virtual int GetScreenKind() const = 0;
  virtual int32_t GetSceneIndex() const = 0;
  virtual void CreateSceneLayers() = 0;

  // The play state of the interrupted-scene save.
  void Serialize(CSMArchive& archive) override;

  // The interrupted-scene save of this screen's scene (play/save/): written
  // unless the visit has ended (false then, and when the file could not be
  // written); read when it is whole and this screen's, which the answer
  // says (nothing of a save that is not reaches the play layer).
  bool WriteInterruptedSave();
  bool IsSaveValid();

  CGameZandricLayer* main_layer_ = nullptr;
  // The visit is ending: closing the screen writes no save.
  bool no_save_ = false;
  // Opened to resume an interrupted visit.
  bool restore_ = false;
  // The pause screen or the in-game menu of this screen is up.
  bool paused_ = false;
  // Built ahead for a fast scene transition: loading it commits no
  // progress, sets no flags and deletes no save; the transition does that
  // when it hands the screen over.
  bool for_transition_ = false;
};

class CGameZandricScreen : public CGameBaseZandricScreen {
 public:
  // The restore flag: opened to resume an interrupted visit (from the map or
  // the main menu).
  explicit CGameZandricScreen(bool restore) : CGameBaseZandricScreen(restore) {}

  void OnNotify(int source_id, int event, int value1, intptr_t value2, int param) override;
  // The menu and map buttons.
  bool OnCommand(int command_id) override;
  // The current activity starts; the buttons and the shelf take input.
  void OnShown() override;
  int GetScreenKind() const override { return 0; }
  int32_t GetSceneIndex() const override;
  void CreateSceneLayers() override;
  virtual CGameZandricLayer* CreatePlayLayer();
  virtual void CreateBookLayers() {}

  // The bar's items after the play state.
  void Serialize(CSMArchive& archive) override;

  // 1 slides the small panel in, 0 out; anything else does nothing.
  void ShowIngredientPanel(int mode);
  // Fades the potion shelf in or out (it stays hidden until the first
  // potion has been made) and moves the bar's left edge with it.
  void ShowPotionInventory(bool show);

  CSMLayer* menu_button_layer_ = nullptr;
  CSMLayer* map_button_layer_ = nullptr;
  CInventoryLargeLayer* large_panel_ = nullptr;
  CInventorySmallLayer* small_panel_ = nullptr;
  CGameAdventureUILayer* bar_ = nullptr;
  CPotionInventoryLayer* potion_inventory_ = nullptr;
  CGameEffectsLayer* effects_ = nullptr;
  CFlashLayer* flash_ = nullptr;
};

// The visit the current player stands on, loading the story when needed;
// null when the data has none.
CSceneVisit* CurrentSceneVisit();
// The player's place checked against the story: a visit that the data no
// longer holds (a changed data set, a damaged position) falls back to the
// scene's first visit and activity, and says so on stderr.
void CheckCurrentVisit();
