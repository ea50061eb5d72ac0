// CClickOverlayLayer: the layer of the in-game menu and the pause screen
// that catches every click outside their buttons: it covers the whole
// picture and closes the screen it belongs to. The second press of a
// double click, and any click while its screen fades out, is swallowed, so
// that it never reaches the screen below.
#pragma once

#include "ui/layers/layer.h"

// Marks the layer's drawn rectangle as the whole 1024 x 768 picture, so
// that its hit test takes every point (the layers that catch clicks
// anywhere call it when they draw).
void CoverWholePicture(CSMLayer& layer);

class CClickOverlayLayer : public CSMLayer {
 public:
  CClickOverlayLayer();

  // Draws nothing; covers the picture.
  void OnDraw() override;
  // Joins the mouse-button list once; covers the picture before the first
  // frame draws it.
  void OnStart() override;
  // Closes the top screen (its own) like CloseTopScreen.
  bool OnLButtonDown(uint32_t keys, int x, int y) override;
  // A double click's second press: swallowed while the screen closes.
  bool OnLButtonDblClk(uint32_t keys, int x, int y) override;

 private:
  // Its screen fades out: the overlay still takes the clicks that would
  // otherwise reach the screen below.
  bool ScreenClosing() const;
};
