// The finishing comic, which closes the game: two painted backgrounds
// ("Data\ComicFinishBG1.xml", "Data\ComicFinishBG2.xml") under the comic
// layer ("Data\ComicFinish.xml") with its thirteen steps. After the first
// step the first background gives way to the second; after the third the
// final book opens, and the comic waits until it has been closed; three
// postcards then zoom in, each followed by two steps at once (the card
// landing, and its words); at the end a quit button leads to the main menu.
// The script of each click is one plan (PlanFinishStep), which the tests
// read as a table.
#pragma once

#include <utility>
#include <vector>

#include "frontend/comics/comic_steps.h"
#include "ui/layers/layer.h"
#include "ui/layers/screen.h"

// Timers of the finishing comic.
constexpr int kFinishBackgroundTimer = 364;  // the second background comes in
constexpr int kFinishBookTimer = 362;        // the final book opens
constexpr int kFinishQuitTimer = 329;        // the quit button comes in

// How a click's step ends the step before it.
enum class StepEnd { kFadeOut, kStop, kKeep };

// What one click of the finishing comic does, for the current step k.
struct FinishStepPlan {
  int ended_step = -1;  // k - 1
  StepEnd end = StepEnd::kFadeOut;
  // The first background and the comic layer fade out (step 1).
  bool swap_backgrounds = false;
  // The steps that start, in order.
  std::vector<int> started;
  int sound = -1;  // played at once; -1 none
  // One-shot timers: (id, ms).
  std::vector<std::pair<int, int>> timers;
  // The final book opens; the comic goes on when it has closed.
  bool waits_for_book = false;
  int next_step = 0;  // the current step afterwards
  // The last step has come: the bloom sounds after a while, and the quit
  // button's timer is among the timers.
  bool ends = false;
  int delayed_sound = -1;
  int delayed_sound_ms = 0;
};

// The click at current step k of a comic of `count` steps.
FinishStepPlan PlanFinishStep(int k, int count);
// The final book has closed while the current step is k.
FinishStepPlan PlanAfterFinalBook(int k, int count);

class CComicFinishScreen;

class CComicFinishLayer : public CSMLayer {
 public:
  CComicFinishLayer();
  ~CComicFinishLayer() override;

  // Covers the whole picture, so that it takes clicks anywhere.
  void OnDrawOver() override;
  // Joins the mouse-button list once.
  void OnStart() override;
  // The steps; the quit button hidden.
  void OnCreate() override;
  // Moves on when the step is done; always taken.
  bool OnLButtonDown(uint32_t keys, int x, int y) override;
  bool OnTimer(int timer_id, int firing, int param) override;

  // Running, and step 0 comes.
  void StartFirstStep();
  // Every step has finished animating and the layer is fully shown.
  bool IsStepDone() const;
  void NextStep();
  // The final book has closed.
  void ContinueAfterBook();

  bool running_ = false;
  // The final book is open (or about to open); clicks wait for it.
  bool waiting_for_book_ = false;
  int current_step_ = 1;
  ComicSteps steps_;

 private:
  CComicFinishScreen* Comic() const;
  void Carry(const FinishStepPlan& plan);
  // The step before the click ends as the plan says; a step starts again.
  void EndStep(int step, StepEnd end);
  void RestartStep(int step);
};

class CComicFinishScreen : public CSMScreen {
 public:
  CComicFinishScreen() = default;

  // 1361: the final book has closed.
  void OnNotify(int source_id, int event, int value1, intptr_t value2, int param) override;
  // The two backgrounds (the second hidden), the comic, the music.
  void CreateLayers() override;
  // "BTN_QUIT": the main menu. Every command is taken.
  bool OnCommand(int command_id) override;
  void OnShown() override;

  CSMLayer* backgrounds_[2] = {};
  CComicFinishLayer* layer_ = nullptr;
};
