// The interlude comic, which marks the middle of the story
// ("Data\ComicInterlude1.xml"): its steps play one after another, each
// click moving on once every step has finished animating; after the last
// one the map opens.
#pragma once

#include "frontend/comics/comic_steps.h"
#include "ui/layers/layer.h"
#include "ui/layers/screen.h"

// The timer that leads from the interlude's last step to the map, and its
// delay.
constexpr int kInterludeToMapTimer = 362;
constexpr int kInterludeToMapMs = 750;

class CComicInterludeLayer : public CSMLayer {
 public:
  CComicInterludeLayer();
  ~CComicInterludeLayer() override;

  // Joins the mouse-button list once.
  void OnStart() override;
  void OnCreate() override;
  // Moves on when nothing animates any more; always taken.
  bool OnLButtonDown(uint32_t keys, int x, int y) override;
  // The way to the map.
  bool OnTimer(int timer_id, int firing, int param) override;

  // Running, and step 0 comes.
  void StartFirstStep();
  void NextStep();

  bool running_ = false;
  int current_step_ = 1;
  ComicSteps steps_;
};

class CComicInterludeScreen : public CSMScreen {
 public:
  CComicInterludeScreen() = default;

  void CreateLayers() override;
  void OnShown() override;

  CComicInterludeLayer* layer_ = nullptr;
};
