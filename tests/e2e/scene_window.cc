// Brambleby Mill's search in a real window: the game as it starts (the
// Linux services, the splash screens, this build's data set), except that
// after the splash a player of its own is placed on the scene's first visit
// and the play screen opens for it straight from the player's progress.
// Once the search runs, the program prints a line "piece X Y" for every
// piece on the find list (a point of the picture where it takes a click)
// and "ready"; when the play screen closes it prints "closed ended=E
// saved=S" (the visit ended, and the player's file holds it done); every
// press the play layer gets is printed as "press X Y found|missed", and a
// change of the window's focus as "active 0|1". The
// script beside it clicks the pieces with xdotool. The window opens
// windowed (1024 x 768) so that the printed points are the window's. The
// players' folder is one of its own, so that nobody's players are touched.
#include <cstdio>

#include "e2e/support/brambleby_window.h"
#include "play/layer/zandric_layer.h"
#include "play/screens/zandric_screen.h"
#include "support/scene_points.h"

CBaseApp TheApp;
CUserData CurrentUser;
CUserListData UserList;

namespace {

using e2e::kBrambleby;

// Every press the play layer gets, with what it did ("found" when it took
// the press), and any double click, so that a failed run tells which click
// went astray.
class SceneWindowLayer : public CGameZandricLayer {
 public:
  using CGameZandricLayer::CGameZandricLayer;
  bool OnLButtonDown(uint32_t keys, int x, int y) override {
    const bool taken = CGameZandricLayer::OnLButtonDown(keys, x, y);
    std::printf("press %d %d %s\n", x, y, taken ? "found" : "missed");
    std::fflush(stdout);
    return taken;
  }
  bool OnLButtonDblClk(uint32_t keys, int x, int y) override {
    std::printf("double %d %d\n", x, y);
    std::fflush(stdout);
    return CGameZandricLayer::OnLButtonDblClk(keys, x, y);
  }
};

class SceneWindowScreen : public CGameZandricScreen {
 public:
  SceneWindowScreen() : CGameZandricScreen(false) {}

  CGameZandricLayer* CreatePlayLayer() override {
    return new SceneWindowLayer("Data\\Adventures\\BMB_Layer.xml", "Data\\Adventures\\BMB_Scene.xml", kBrambleby);
  }

  void OnShown() override {
    CGameZandricScreen::OnShown();
    CGameZandricLayer& layer = *main_layer_;
    for (CGameBaseObject* entry : layer.FoundSet) {
      for (CGameBaseObject* piece = entry; piece != nullptr; piece = NextPiece(piece)) {
        const POINT at = ClickPointOn(layer, *piece).value_or(POINT{-1, -1});
        std::printf("piece %d %d\n", at.x, at.y);
      }
    }
    std::printf("ready\n");
    std::fflush(stdout);
  }
  // Losing the focus pushes the pause screen, which the next click closes.
  void OnAppActivate(bool active) override {
    std::printf("active %d\n", active ? 1 : 0);
    std::fflush(stdout);
    CGameZandricScreen::OnAppActivate(active);
  }
  void OnClose() override {
    CUserData saved;
    const bool done =
        saved.Load(CurrentUser.PlayerId) && saved.Progress.Saved.CompletedVisits.count({kBrambleby, 0});
    std::printf("closed ended=%d saved=%d\n", no_save_ ? 1 : 0, done ? 1 : 0);
    std::fflush(stdout);
    CGameZandricScreen::OnClose();
  }

 private:
  static CGameBaseObject* NextPiece(CGameBaseObject* piece) {
    return piece->GetKind() == kCollectionObjectKind ? static_cast<CCollectionObject*>(piece)->next_in_group_
                                                     : nullptr;
  }
};

CSMScreen* OpenBrambleby() {
  e2e::StandOnBrambleby();
  return new SceneWindowScreen();
}

}  // namespace

int main(int argc, char** argv) {
  return e2e::RunBramblebyWindow(argc, argv, &OpenBrambleby);
}
