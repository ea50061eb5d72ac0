// What the stand-in screens share: a plain screen whose one layer covers the
// picture with black at an alpha.
#pragma once

#include "ui/layers/layer.h"
#include "ui/layers/screen.h"

class CStandInLayer : public CSMLayer {
 public:
  explicit CStandInLayer(int alpha) : alpha_(alpha) {}
  void OnDraw() override { FillRectAlpha(RECT{0, 0, 1024, 768}, alpha_, 0x000000); }

 private:
  int alpha_;
};

class CStandInScreen : public CSMScreen {
 public:
  explicit CStandInScreen(int alpha) : alpha_(alpha) {}
  void CreateLayers() override {
    auto* layer = new CStandInLayer(alpha_);
    layer->AttachTo(manager_, 0, 0, this, nullptr);
    layers_.push_back(layer);
  }

 private:
  int alpha_;
};
