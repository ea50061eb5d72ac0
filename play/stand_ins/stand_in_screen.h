// What the stand-in screens share: a plain screen whose one layer dims the
// picture, and, for a screen pushed over a play screen, closes it at a
// click anywhere (as the real game menu and pause screen close at a click
// outside their buttons).
#pragma once

#include "ui/layers/layer.h"
#include "ui/layers/screen.h"

class CStandInLayer : public CSMLayer {
 public:
  CStandInLayer(int alpha, bool close_on_click) : alpha_(alpha), close_on_click_(close_on_click) {}
  void OnStart() override {
    if (close_on_click_) RegisterMouse();
  }
  void OnDraw() override { FillRectAlpha(RECT{0, 0, 1024, 768}, alpha_, 0x000000); }
  bool HitTest(int, int) override { return close_on_click_; }
  bool OnLButtonDown(uint32_t, int, int) override {
    CloseTopScreen();
    return true;
  }

 private:
  int alpha_;
  bool close_on_click_;
};

class CStandInScreen : public CSMScreen {
 public:
  CStandInScreen(int alpha, bool close_on_click) : alpha_(alpha), close_on_click_(close_on_click) {}
  void CreateLayers() override {
    auto* layer = new CStandInLayer(alpha_, close_on_click_);
    layer->AttachTo(manager_, 0, 0, this, nullptr);
    layers_.push_back(layer);
  }

 private:
  int alpha_;
  bool close_on_click_;
};
