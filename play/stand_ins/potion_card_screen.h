// Stand-in for the potion card screen that a script earns the player, until
// the lab's real one takes its place: a plain card over the dimmed scene
// that tells its owner, the play layer that pushed it, when it is clicked,
// as the real card does once it has appeared.
#pragma once

#include <cstdint>

#include "ui/layers/screen.h"

class CGameZandricLayer;

class CPotionCardScreen : public CSMScreen {
 public:
  CPotionCardScreen(int32_t potion, CGameZandricLayer* owner) : potion_(potion), owner_(owner) {}

  void CreateLayers() override;

  int32_t potion_;
  CGameZandricLayer* owner_;
};
