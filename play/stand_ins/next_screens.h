// Stand-ins for the screens a finished visit leads to, until the real ones
// take their place: the map (its kind number is the map's), the transition
// map that flies the ingredients won to it. The lab is the real one.
#pragma once

#include "lab/screen/lab_screen.h"
#include "play/stand_ins/stand_in_screen.h"
#include "runtime/screen/screen_base.h"
#include "runtime/screen/screen_manager.h"

class CMapScreen : public CStandInScreen {
 public:
  // The ingredients to show arriving (64: none) and whether the menu opened it.
  CMapScreen(int ingredient1, int ingredient2, bool from_menu)
      : CStandInScreen(255),
        ingredient1_(ingredient1),
        ingredient2_(ingredient2),
        from_menu_(from_menu) {
    kind_ = kMapScreenKind;
  }
  int ingredient1_;
  int ingredient2_;
  bool from_menu_;
  // Set by the lab: the map plays its arrival once it is there.
  bool arrival_sound_ = false;
};

// The overlay over the play screen that carries the ingredients to the map:
// here it goes to the map at once.
class CTransitionGameMapScreen : public CStandInScreen {
 public:
  CTransitionGameMapScreen(int ingredient1, int ingredient2)
      : CStandInScreen(0), ingredient1_(ingredient1), ingredient2_(ingredient2) {}
  void OnShown() override {
    if (manager_ == nullptr || done_) return;
    done_ = true;
    manager_->ChangeScreen(new CMapScreen(ingredient1_, ingredient2_, false));
    manager_->SetOverlayScreen(nullptr);
  }
  int ingredient1_;
  int ingredient2_;
  bool done_ = false;
};

// The story beat the map tells after a visit (none until the map chooses).
inline int ChooseStoryBeat() {
  return 0;
}
