// What the screen manager knows of a screen: the fields it reads and writes
// while the screen is on its stack, the hooks it calls, and the operations
// the screen class of the layer system (CSMScreen) supplies. Every screen the
// game hands to the manager is a CSMScreen; the manager only ever sees this
// part of it.
#pragma once

#include <cstdint>

class CSMScreenManager;

// Fade kinds of a screen.
constexpr int kScreenFadeNone = 0;
constexpr int kScreenFadeOut = 1;
constexpr int kScreenFadeIn = 3;

// Length of the fade of a pushed, closed or replaced screen.
constexpr int kScreenFadeMs = 425;

// The kind of the map screen, which CSMScreenManager::FindMapScreen looks for.
constexpr int kMapScreenKind = 1527;

class CSMScreenBase {
 public:
  CSMScreenBase() = default;
  virtual ~CSMScreenBase() = default;
  CSMScreenBase(const CSMScreenBase&) = delete;
  CSMScreenBase& operator=(const CSMScreenBase&) = delete;

  // Hooks the manager calls (empty in the base).
  // Builds the screen's layers; called once before the screen is first shown.
  virtual void CreateLayers() = 0;
  // After the manager started the layers of a newly shown screen.
  virtual void OnStart() {}
  // First and last step of SetActive.
  virtual void OnActiveChanging() {}
  virtual void OnActiveChanged() {}
  // The screen leaves the stack.
  virtual void OnClose() {}
  // The display has gone and the game ends at once, without OnClose: what
  // the screen would write when closed is written now, without touching
  // the display.
  virtual void OnDisplayLost() {}
  // The screen was made by a change of the whole stack through black.
  virtual void OnTransitionIn() {}
  // The fade-in has finished, or the screen became the overlay screen.
  virtual void OnShown() {}

  // Supplied by the screen class of the layer system.
  virtual void StartLayers(int time) = 0;
  virtual void Draw() = 0;
  virtual void NotifyAppActivate(bool active) = 0;
  virtual void FocusNextTextEntry() = 0;
  virtual void FocusPreviousTextEntry() = 0;

  // One step of the screen's fade (fields set by the manager first); true
  // while still fading. `closed` tells, once the fade is over, whether it
  // was a fade-out.
  bool StepFade(int now, bool& closed);
  // Activates or deactivates the screen; a dimmed inactive screen darkens
  // over the next frames.
  void SetActive(bool dimmed, bool active);

  // Fields the manager reads and writes.
  CSMScreenManager* manager_ = nullptr;
  bool layers_created_ = false;
  int kind_ = -1;
  bool active_ = true;
  int alpha_ = 255;
  int dim_level_ = 0;
  bool dim_when_inactive_ = true;
  int fade_kind_ = kScreenFadeNone;
  bool covers_below_ = false;
  bool pause_sounds_when_inactive_ = true;
  int fade_duration_ = 0;
  int fade_start_ = 0;
  bool fade_first_step_ = false;
  bool replaced_ = false;

 protected:
  // SetParentEnabled on every top-level layer (the layer system's part of
  // SetActive).
  virtual void SetLayersEnabled(bool enabled) = 0;
};
