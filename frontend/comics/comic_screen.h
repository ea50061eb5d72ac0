// The intro comic, which opens a new game: two pages ("Data\ComicIntro1.xml"
// and "Data\ComicIntro2.xml"), each a layer whose animation effects go in
// pairs, one pair a step. A click moves on to the next step once the
// current one has finished animating: the previous pair fades out and the
// next comes. Page 1 cross-fades to page 2; on page 2 each step first lets
// the page's ten background animations run on (until "ANI_INTRO_LADYZOOM"
// reaches its key frame 3, then its last), and its pair comes when they
// stop. After page 2 the first lab visit begins.
#pragma once

#include <vector>

#include "frontend/comics/comic_steps.h"
#include "ui/layers/layer.h"
#include "ui/layers/screen.h"

class CComicScreen;

// The key frame of "ANI_INTRO_LADYZOOM" at which page 2's background
// stands still for the first time.
constexpr int kIntroBackgroundHoldKey = 3;

class CComicLayer : public CSMLayer {
 public:
  // Page 0 or 1.
  explicit CComicLayer(int page_index);
  ~CComicLayer() override;

  // Page 2: the lady's zoom reports its key frames.
  void OnNotify(int source_id, int event, int value1, intptr_t value2, int param) override;
  // Joins the mouse-button and update lists once.
  void OnStart() override;
  // The steps; page 2 starts its background and holds it at once.
  void OnCreate() override;
  // Moves on when the steps have finished animating; always taken.
  bool OnLButtonDown(uint32_t keys, int x, int y) override;
  bool OnTimer(int timer_id, int firing, int param) override;

  // Running, and the first pair comes.
  void StartFirstStep();
  void NextStep();

  int page_index_;
  bool running_ = false;
  bool background_running_ = false;  // page 2 only
  int current_step_ = 1;
  ComicSteps steps_;
  // Page 2: the background animations that run between its steps, and the
  // one among them whose key frames say when they stop.
  std::vector<CSMAnimationEffect*> background_;
  CSMAnimationEffect* lady_zoom_ = nullptr;

 private:
  CComicScreen* Comic() const;
  void HoldBackground(bool hold) const;
};

class CComicScreen : public CSMScreen {
 public:
  CComicScreen() = default;

  // Both pages (the second hidden), the comic's music; the player has seen
  // the intro comic from now on.
  void CreateLayers() override;
  // Page 1 begins.
  void OnShown() override;

  // Page 1 cross-fades to page 2; after page 2, the first lab visit.
  void NextPage();

  CComicLayer* pages_[2] = {};
  int page_ = 0;
};

// The comics' music: the stream faded in over 500 ms, 3 s into it.
void PlayComicMusic(CSMScreen& screen, int music_id);
