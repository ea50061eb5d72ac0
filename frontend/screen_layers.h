// What the front end's screens share when they build their layers.
#pragma once

#include "ui/layers/layer.h"
#include "ui/layers/screen.h"

// A screen's top-level layer: attached (and so created) at the screen's
// origin and appended to its layers, which draw in that order.
template <class Layer>
Layer* AddScreenLayer(CSMScreen& screen, Layer* layer) {
  layer->AttachTo(screen.manager_, 0, 0, &screen, nullptr);
  screen.layers_.push_back(layer);
  return layer;
}
