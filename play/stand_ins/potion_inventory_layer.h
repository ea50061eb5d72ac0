// Stand-in for the potion shelf of a play screen, until the real one takes
// its place: it keeps which potions it holds and whether it takes input.
#pragma once

#include <array>

#include "gamedata/tables/potion_tables.h"
#include "ui/layers/layer.h"

class CGameZandricLayer;

class CPotionInventoryLayer : public CSMLayer {
 public:
  explicit CPotionInventoryLayer(CGameZandricLayer* owner) : owner_(owner) {}

  void SetInputEnabled(bool enabled) { input_enabled_ = enabled; }
  void MarkPotionPresent(int potion) {
    if (potion >= 0 && potion < kPotionCount) present_[potion] = true;
  }
  // Hints through the shelf: a potion usable on a scene object, a potion to
  // drink.
  bool HintUsablePotion() { return false; }
  bool HintPotionToDrink() { return false; }

  CGameZandricLayer* owner_ = nullptr;
  bool input_enabled_ = false;
  std::array<bool, kPotionCount> present_{};
};
