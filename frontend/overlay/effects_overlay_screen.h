// CEffectsOverlayScreen: one particle effect of "Data\EffectsOverlay.xml"
// played at a point above everything else, as the screen manager's overlay
// screen, which is drawn even over a change of screens: a burst started in
// one scene goes on while the next scene comes in. The overlay goes as soon
// as its effect has finished, and at once when the file has no finite
// effect of that name (named once on stderr).
#pragma once

#include "runtime/core/string.h"
#include "ui/layers/screen.h"

class CSMLayer;

class CEffectsOverlayScreen : public CSMScreen {
 public:
  // The effect's item name ("PE_BRIGHTIDEA") and where it plays, in
  // picture coordinates.
  CEffectsOverlayScreen(const char* item_name, int x, int y);
  ~CEffectsOverlayScreen() override;

  // The effect has finished (event 7): the overlay closes.
  void OnNotify(int source_id, int event, int value1, intptr_t value2, int param) override;
  void CreateLayers() override;
  // Places and starts the effect.
  void OnShown() override;

  // Stops being the manager's overlay (it is deleted at the next frame).
  void Close();

  CSMString item_name_;
  int x_;
  int y_;
  CSMLayer* layer_ = nullptr;
  // Set when the effect could not play; the overlay closes at the next
  // update (the manager is still installing it while OnShown runs).
  bool close_pending_ = false;
};
