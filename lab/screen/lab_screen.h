// CGameLabScreen: the screen of one lab visit. It is a play screen: it keeps
// everything the scene screens have (the bar, the panels, the potion shelf,
// the effects and flash layers, the menu button, the music, the pause and
// the interrupted-visit save), makes the lab layer its main layer and adds
// the lab's own layers: the potion card that renders the book's pages and
// the card on the table, the potion book, and the two reveals on top.
// Whoever opens the lab sets CurrentSceneIndex to 29 and CurrentVisitIndex
// to the lab visit first; the screen leaves through the lab's "LAB_MAP".
#pragma once

#include <cstdint>
#include <vector>

#include "play/screens/zandric_screen.h"

class CBookLayer;
class CGameLabLayer;
class CLabIngredientRevealLayer;
class CPotionCardLayer;
class CPotionRevealLayer;

class CGameLabScreen : public CGameZandricScreen {
 public:
  // The potion's name stands this far above the middle of the picture.
  static constexpr int kPotionNameOffset = 175;

  explicit CGameLabScreen(bool restore);

  // The lab layer's message, the book's messages.
  void OnNotify(int source_id, int event, int value1, intptr_t value2, int param) override;
  // Only the menu button: the map button is hidden in the lab.
  bool OnCommand(int command_id) override;
  int GetScreenKind() const override { return 1; }
  void CreateSceneLayers() override;
  CGameZandricLayer* CreatePlayLayer() override;
  void CreateBookLayers() override;

  // The card layer, switched to the potion in progress; null before the
  // layers exist.
  CPotionCardLayer* GetPotionCardLayer();
  // The potion's picture flies to its slot on the shelf.
  void RevealPotion(int32_t potion);
  // Opens the book at the page of the potion in progress, or closes it.
  void ShowBook(int tag, bool open);
  void SetBookInteraction(bool allowed, bool lock);

  CGameLabLayer* LabLayer() const;

  CPotionCardLayer* card_layer_ = nullptr;
  CLabIngredientRevealLayer* ingredient_reveal_ = nullptr;
  CPotionRevealLayer* potion_reveal_ = nullptr;
  CBookLayer* book_ = nullptr;
};

// The lab's pending reveals for a visit: every recipe ingredient of the
// potion that the lab does not have from the start and that no acquired
// potion holds; none in the first visit or without a potion.
std::vector<int32_t> PendingReveals(int32_t visit_index, int32_t potion);

// The screen of the current lab visit (the visit index checked against the
// lab's visits first).
CSMScreen* NewLabScreen(bool restore);
// The lab hands the front end its screens: the first visit after the intro
// comic.
void InstallLab();
