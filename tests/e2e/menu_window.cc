// The in-game menu in a real window: the game as it starts, except that
// after the splash a player of its own is placed on Brambleby Mill's first
// visit and the play screen opens for it. An overlay of its own, which draws
// nothing, looks at every drawn frame for the buttons the script clicks and
// prints "button NAME X Y" (the centre of where it was drawn) the first time
// each shown button has been drawn, and "main menu" once the main menu is
// up. When the play screen closes it prints "closed saved=S": whether the
// interrupted visit's save was written. The script beside it clicks with
// xdotool. The window opens windowed (1024 x 768), so that the printed
// points are the window's.
#include <cstdio>
#include <set>

#include "e2e/support/brambleby_window.h"
#include "frontend/menu/menu_screen.h"
#include "gamedata/resource_name_table.h"
#include "play/screens/zandric_screen.h"
#include "runtime/screen/screen_manager.h"
#include "ui/layers/layer.h"

CBaseApp TheApp;
CUserData CurrentUser;
CUserListData UserList;

namespace {

struct Watched {
  int id;
  const char* name;
};
const Watched kButtons[] = {
    {rid::BTN_MENU_PAUSE, "BTN_MENU_PAUSE"},
    {rid::BTN_MAINMENU, "BTN_MAINMENU"},
    {rid::BTN_YES, "BTN_YES"},
};

class WatchLayer : public CSMLayer {
 public:
  void OnDraw() override {
    if (manager_ == nullptr) return;
    for (CSMScreenBase* screen : manager_->Screens()) {
      if (auto* shown = dynamic_cast<CSMScreen*>(screen)) Look(shown->layers_);
      if (!menu_told_ && dynamic_cast<CMenuScreen*>(screen) != nullptr) {
        menu_told_ = true;
        std::printf("main menu\n");
        std::fflush(stdout);
      }
    }
  }

 private:
  void Look(const std::vector<CSMLayer*>& layers) {
    for (CSMLayer* layer : layers) {
      if (!layer->IsVisible()) continue;
      const RECT& at = layer->drawn_bounds_;
      for (const Watched& button : kButtons) {
        if (layer->id_ != button.id || at.Empty() || !told_.insert(layer).second) continue;
        std::printf("button %s %d %d\n", button.name, (at.left + at.right) / 2, (at.top + at.bottom) / 2);
        std::fflush(stdout);
      }
      Look(layer->children_);
    }
  }

  std::set<const CSMLayer*> told_;
  bool menu_told_ = false;
};

class WatchScreen : public CSMScreen {
 public:
  void CreateLayers() override {
    auto* watch = new WatchLayer();
    watch->AttachTo(manager_, 0, 0, this, nullptr);
    layers_.push_back(watch);
  }
};

class MenuWindowScreen : public CGameZandricScreen {
 public:
  MenuWindowScreen() : CGameZandricScreen(false) {}
  void OnShown() override {
    CGameZandricScreen::OnShown();
    manager_->SetOverlayScreen(new WatchScreen());
  }
  void OnClose() override {
    const bool saved = WriteInterruptedSave();
    no_save_ = true;
    std::printf("closed saved=%d\n", saved ? 1 : 0);
    std::fflush(stdout);
  }
};

CSMScreen* OpenBrambleby() {
  e2e::StandOnBrambleby();
  return new MenuWindowScreen();
}

}  // namespace

int main(int argc, char** argv) {
  return e2e::RunBramblebyWindow(argc, argv, &OpenBrambleby);
}
