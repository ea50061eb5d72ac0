// CGameBaseZandricLayer: the base of the layers that play a visit (the play
// layer of a scene and the lab's). It loads the scene when the layer is
// attached, and shows the one-time hint dialogs.
#pragma once

#include <cstdint>

#include "ui/layers/layer.h"

class CSMScreen;

class CGameBaseZandricLayer : public CSMLayer {
 public:
  explicit CGameBaseZandricLayer(const char* layer_file) : CSMLayer(layer_file) {}

  // The scene is loaded once the layer file's children exist.
  void OnCreate() override;
  virtual void LoadScene() = 0;
  // Whether the screen's visit is ending (no hint is shown then).
  virtual bool IsVisitEnding() const = 0;

  // The dialog of the hint bit, pushed over the screen, unless the visit is
  // ending or the player has seen it; it answers to `click_through_owner`
  // (an animated dialog whose click area lets the click through) or, without
  // one, to this layer, with the source `return_code`. Null when nothing
  // was shown (also when the data has no such dialog).
  CSMScreen* ShowHintOnce(uint32_t hint_bit, const char* dialog_file, CSMLayer* click_through_owner,
                          bool pulse, int return_code);

  // A hint dialog was shown from this layer.
  bool hint_shown_ = false;
};
