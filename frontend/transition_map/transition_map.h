// The transition map: when a scene visit ends with an ingredient won, the
// ingredient is shown large with its name over the scene, the map
// cross-fades in below it, and the ingredient flies onto its line of the
// map's ingredient list, where the map strikes it through. It runs on the
// screen manager's overlay screen, which is drawn above everything (the
// cross-fade included), so the flight goes on across the change of screens.
// Two ingredients of one visit are shown side by side and fly one after the
// other.
#pragma once

#include <cstdint>

#include "platform/rect.h"
#include "ui/layers/layer.h"
#include "ui/layers/screen.h"

class CSMAnimationEffect;
class CSMLayerConstantValue;
class CSMParticleEngine;
class CSMScreenManager;

// A point as messages carry it: x in the low 16 bits, y in the high 16.
int32_t PackPoint(POINT point);
POINT UnpackPoint(intptr_t packed);
// A message (its number as the source) to the manager's overlay screen,
// when there is one.
void NotifyOverlayScreen(CSMScreenManager& manager, int message, intptr_t value2 = 0, int param = 0);

class CTransitionGameMapLayer : public CSMLayer {
 public:
  enum State : int { kShown = 0, kNameShown = 1, kMapOpening = 2, kFlying = 3, kDone = 4 };
  static constexpr int kSlotCount = 2;

  CTransitionGameMapLayer(int32_t first_ingredient, int32_t second_ingredient);

  void OnNotify(int source_id, int event, int value1, intptr_t value2, int param) override;
  void OnCreate() override;
  bool OnTimer(int timer_id, int firing, int param) override;

  // The slot's ingredient, large at (x, 384), with its name above it.
  void ShowIngredient(int slot, int x);
  // The map cross-fades in below the overlay.
  void OpenMap();
  // The map has faded in: the ingredients fly to their lines, the second
  // 2000 ms after the first. Only while the map is opening.
  void StartFlights(POINT first_target, POINT second_target);
  void FlyIngredient(int slot);
  // Everything stops and the overlay goes; once.
  void Abort();
  // The overlay screen goes (at the next frame).
  void CloseOverlay();

  int state_ = kShown;
  int32_t ingredients_[kSlotCount];
  POINT targets_[kSlotCount]{};
  CSMAnimationEffect* pictures_[kSlotCount] = {};
  CSMAnimationEffect* names_[kSlotCount] = {};
  CSMParticleEngine* engines_[kSlotCount] = {};
  // The slot's ingredient has reached the map.
  bool arrived_[kSlotCount] = {};
  const CSMLayerConstantValue* ingredient_names_ = nullptr;
  bool aborted_ = false;
};

class CTransitionGameMapScreen : public CSMScreen {
 public:
  CTransitionGameMapScreen(int32_t first_ingredient, int32_t second_ingredient);

  // 1528: the map has faded in, with the two lines to fly to; 1530: abort.
  void OnNotify(int source_id, int event, int value1, intptr_t value2, int param) override;
  void CreateLayers() override;

  int32_t first_ingredient_;
  int32_t second_ingredient_;
  CTransitionGameMapLayer* layer_ = nullptr;
};
