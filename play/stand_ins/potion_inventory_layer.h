// Stand-in for the potion shelf of a play screen, until the real one takes
// its place: it keeps which potions it holds and whether it takes input.
#pragma once

#include <array>

#include "gamedata/tables/potion_tables.h"
#include "platform/rect.h"
#include "ui/layers/layer.h"

class CGameZandricLayer;

class CPotionInventoryLayer : public CSMLayer {
 public:
  explicit CPotionInventoryLayer(CGameZandricLayer* owner) : owner_(owner) {}

  void SetInputEnabled(bool enabled) { input_enabled_ = enabled; }
  void MarkPotionPresent(int potion) {
    if (potion >= 0 && potion < kPotionCount) present_[potion] = true;
  }
  // The slot of the potion is emptied.
  void MarkPotionAbsent(int potion) {
    if (potion >= 0 && potion < kPotionCount) present_[potion] = false;
  }
  // The crow on the shelf flashes its face.
  void FlashCrowFace() { ++crow_flashes_; }
  // Hints through the shelf: a potion usable on a scene object, a potion to
  // drink.
  bool HintUsablePotion() { return false; }
  bool HintPotionToDrink() { return false; }
  // The shelf slides open (and stays open while sticky) or closed.
  void SetOpen(bool open, bool sticky) {
    open_ = open;
    sticky_ = open && sticky;
  }
  // The tab blinks until the shelf is used.
  void FlashTab() { tab_flashing_ = true; }
  // Where a potion's slot lies on the open shelf: a row along the bottom.
  RECT GetSlotRect(int potion) const {
    const int left = 40 + 68 * potion;
    return RECT{left, 690, left + 50, 750};
  }

  CGameZandricLayer* owner_ = nullptr;
  bool input_enabled_ = false;
  std::array<bool, kPotionCount> present_{};
  bool open_ = false;
  bool sticky_ = false;
  bool tab_flashing_ = false;
  int crow_flashes_ = 0;
};
