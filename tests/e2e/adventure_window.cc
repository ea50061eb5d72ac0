// Troll Bridge's adventure in a real window: the game as it starts (the
// Linux services, the splash screens, this build's data set), except that
// after the splash a player of its own is placed on the scene's first visit
// and the play screen opens for it. The program watches the visit and
// prints, whenever the next thing to click changes, a line "step N X Y
// WHAT" (a line of a conversation, the hint dialog's OK, the key, the key's
// place in the bar, the door, the carving, the troll); a step that stays
// the same for two seconds is printed again under a new number, for a
// click that went astray. When the play screen closes it prints "closed
// ended=E saved=S" (the visit ended, and the player's file holds it done).
// Every press the play layer gets is printed as "press X Y found|missed".
// The script beside it clicks each step with xdotool.
#include <chrono>
#include <cstdio>
#include <string>

#include "e2e/support/brambleby_window.h"
#include "play/bar/adventure_ui_layer.h"
#include "play/effects/effects_layer.h"
#include "play/hints/hint_dlg.h"
#include "play/layer/zandric_layer.h"
#include "play/screens/zandric_screen.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/screen/screen_manager.h"
#include "support/scene_points.h"

CBaseApp TheApp;
CUserData CurrentUser;
CUserListData UserList;

namespace {

constexpr int32_t kTrollBridge = 26;
constexpr int kLookEveryMs = 200;
constexpr int kRepeatAfterMs = 2000;
constexpr POINT kSky{512, 60};

int32_t Id(const char* name) { return CSMResourceManager::GetResourceId(name); }

class AdventureWindowLayer : public CGameZandricLayer {
 public:
  using CGameZandricLayer::CGameZandricLayer;

  bool OnLButtonDown(uint32_t keys, int x, int y) override {
    const bool taken = CGameZandricLayer::OnLButtonDown(keys, x, y);
    std::printf("press %d %d %s\n", x, y, taken ? "found" : "missed");
    std::fflush(stdout);
    return taken;
  }

  // Every update of the game, also while a dialog is over the scene.
  bool Update(int game_time) override {
    // The wall clock: the layer's own stops while a dialog is over it.
    const int now = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now().time_since_epoch())
                                         .count());
    if (now - last_look_ >= kLookEveryMs) {
      last_look_ = now;
      Look(now);
    }
    return CGameZandricLayer::Update(game_time);
  }

 private:
  // What to click next, or nothing while the visit plays on by itself.
  bool Next(POINT& at, std::string& what) {
    CSMScreenBase* top = manager_->TopScreen();
    if (auto* hint = dynamic_cast<CHintDlg*>(top)) {
      CSMLayer* ok = hint->dialog_layer_ != nullptr ? hint->dialog_layer_->FindChild(Id("BTN_OK")) : nullptr;
      if (ok == nullptr || ok->drawn_bounds_.Empty()) return false;
      const RECT& b = ok->drawn_bounds_;
      at = POINT{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
      what = "hint";
      return true;
    }
    if (top != screen_ || !ActivityRunning) return false;
    CGameEffectsLayer& effects = *PlayScreen()->effects_;
    CSMString conversation;
    effects.GetConversationState(&conversation, nullptr);
    if (!conversation.IsEmpty()) {
      if (!effects.IsShowingLine() || effects.FacePanelProgress() != 255) return false;
      at = kSky;
      what = "line " + conversation.str() + " " + std::to_string(effects.line_index_);
      return true;
    }
    CGameAdventureUILayer& bar = *PlayScreen()->bar_;
    const int32_t held = bar.HeldItem();
    if (held == Id("TRB_KEY")) return Object("TRB_DOOR", at, what);
    if (held == Id("TRB_UNFINISHEDPROJECT")) return Object("TRB_ANGRYTROLL", at, what);
    if (held != -1) return false;
    for (const char* item : {"TRB_KEY", "TRB_UNFINISHEDPROJECT"}) {
      if (GetObjectState(item) == 0) return Object(item, at, what);
      const InventorySlot* slot = bar.FindItemSlot(Id(item));
      if (slot != nullptr && slot->shown) {
        const POINT origin = bar.GetScreenPosition();
        at = POINT{(slot->bar_rect.left + slot->bar_rect.right) / 2 + origin.x,
                   (slot->bar_rect.top + slot->bar_rect.bottom) / 2 + origin.y};
        what = std::string("take ") + item;
        return true;
      }
    }
    return false;
  }
  bool Object(const char* name, POINT& at, std::string& what) {
    CAdventureObject* object = scene()->FindAdventureObject(Id(name));
    if (object == nullptr) return false;
    std::optional<POINT> point = ClickPointOn(*this, *object);
    if (!point.has_value()) return false;
    at = *point;
    what = name;
    return true;
  }
  void Look(int now) {
    POINT at{};
    std::string what;
    if (!Next(at, what)) {
      last_what_.clear();
      return;
    }
    if (what == last_what_ && now - last_print_ < kRepeatAfterMs) return;
    last_what_ = what;
    last_print_ = now;
    std::printf("step %d %d %d %s\n", ++steps_, at.x, at.y, what.c_str());
    std::fflush(stdout);
  }

  int last_look_ = 0;
  int last_print_ = 0;
  int steps_ = 0;
  std::string last_what_;
};

class AdventureWindowScreen : public CGameZandricScreen {
 public:
  AdventureWindowScreen() : CGameZandricScreen(false) {}

  CGameZandricLayer* CreatePlayLayer() override {
    return new AdventureWindowLayer("Data\\Adventures\\TRB_Layer.xml", "Data\\Adventures\\TRB_Scene.xml",
                                    kTrollBridge);
  }
  void OnAppActivate(bool active) override {
    std::printf("active %d\n", active ? 1 : 0);
    std::fflush(stdout);
    CGameZandricScreen::OnAppActivate(active);
  }
  void OnClose() override {
    CUserData saved;
    const bool done =
        saved.Load(CurrentUser.PlayerId) && saved.Progress.Saved.CompletedVisits.count({kTrollBridge, 0});
    std::printf("closed ended=%d saved=%d\n", no_save_ ? 1 : 0, done ? 1 : 0);
    std::fflush(stdout);
    CGameZandricScreen::OnClose();
  }
};

CSMScreen* OpenTrollBridge() {
  e2e::StandOn(kTrollBridge, 0);
  return new AdventureWindowScreen();
}

}  // namespace

int main(int argc, char** argv) {
  return e2e::RunBramblebyWindow(argc, argv, &OpenTrollBridge);
}
