// The one-time hint dialogs: small modal screens, each one layer from a
// layer file of the data folder, closed by "BTN_OK". An animated hint
// dialog's layer (CHintClickLayer) also lets the player click straight
// through a marked area ("RECT_HINT_CLICK") to the game below: the click
// closes the dialog and its owner receives the point.
//
// Results, as (source, event, value 1, value 2, parameter) with the source
// the dialog's return code: (code, 0, 511, 0, 0) to the screen below and the
// owner layer when "BTN_OK" closed it; (code, 0, 508, 0, 0) to the screen
// below and (code, 0, 508, point, 0) to the owner when a click in the click
// area did, the point in picture coordinates packed as x in the low 16 bits
// and y in the high 16 bits.
#pragma once

#include <cstdint>

#include "platform/rect.h"
#include "runtime/core/string.h"
#include "ui/layers/layer.h"
#include "ui/layers/screen.h"

class CSMParticleEngine;

// The point of a click-through packed into a message value, and back.
intptr_t PackHintPoint(int x, int y);
POINT UnpackHintPoint(intptr_t value);

class CHintDlg : public CSMScreen {
 public:
  CHintDlg(const char* dialog_file, CSMLayer* owner, bool animated, int return_code);

  void CreateLayers() override;
  // No pause screen over a hint.
  void OnAppActivate(bool active) override;
  bool OnCommand(int command_id) override;

  // Closes the dialog and sends the result: `how` is 511 ("BTN_OK") or 508
  // (a click in the click area, at the picture point).
  void CloseWith(int how, POINT point);

  CSMString layer_file_;
  CSMLayer* dialog_layer_ = nullptr;  // in the screen's layer list
  CSMLayer* owner_ = nullptr;         // not owned: hears the result
  int return_code_;
  bool animated_;

 private:
  bool closed_ = false;
};

class CHintClickLayer : public CSMLayer {
 public:
  explicit CHintClickLayer(const char* layer_file) : CSMLayer(layer_file) {}

  void OnCreate() override;
  void OnDrawOver() override;
  void OnMouseMove(uint32_t keys, int x, int y) override;
  bool OnLButtonDown(uint32_t keys, int x, int y) override;

  // Whether a point of the layer lets the click through.
  bool InClickArea(int x, int y) const;

  RECT click_rect_{};
  RECT ignore_rect_{-200, -200, -199, -199};
  CSMParticleEngine* glint_ = nullptr;  // "PARTICLE_COIN_GLINT", one of the layer's processors
};
