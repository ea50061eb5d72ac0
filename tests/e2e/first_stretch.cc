// The first stretch of the story in a real window: the game exactly as it
// starts (the Linux services, the splash screens, the main menu, this
// build's data set, the players of $XDG_DATA_HOME), windowed (1024 x 768) so
// that the points it prints are the window's. A watcher on the screen
// manager's update list looks at the screens every frame and prints what a
// player would see next, for tests/e2e/first_stretch.sh to click:
//   "screen KIND"          the top screen changed and has settled (menu,
//                          name, comic-1 and comic-2 for its pages, lab,
//                          map, scene, or the class name);
//   "next N X Y WHAT"      the N-th thing to do: a click at X Y on WHAT, or
//                          "next N type - name" when a name is to be typed;
//                          "idle" when nothing is to be done for now (an
//                          animation runs);
//   "found LEFT"           a piece of the find list was found, LEFT to go;
//   "done visit=V"         the first scene has ended and the screen after it
//                          has settled; V: the player's file holds the visit.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <typeinfo>
#include <vector>

#include "frontend/comics/comic_screen.h"
#include "frontend/front_end.h"
#include "frontend/map/map_layer.h"
#include "frontend/map/map_screen.h"
#include "frontend/menu/menu_screen.h"
#include "gamedata/app/base_app.h"
#include "gamedata/app/front_end_screens.h"
#include "gamedata/dialogs/user_name_dlg.h"
#include "gamedata/players/user_data.h"
#include "gamedata/players/user_list_data.h"
#include "gamedata/resource_name_table.h"
#include "lab/book/book_layer.h"
#include "lab/layer/lab_layer.h"
#include "lab/screen/lab_screen.h"
#include "platform/headless/memory_settings.h"
#include "platform/linux/linux_services.h"
#include "play/effects/effects_layer.h"
#include "play/hints/blink_highlight.h"
#include "play/screens/zandric_screen.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/screen/layer_base.h"
#include "runtime/screen/screen_manager.h"
#include "support/scene_points.h"
#include "ui/layers/layer.h"

CBaseApp TheApp;
CUserData CurrentUser;
CUserListData UserList;

namespace {

// The Dark Cave, whose first visit gathers the stalactite crystals.
constexpr int32_t kFirstScene = 4;
// How long (game ms) a wish must hold before it is told: animations that
// end one frame and start the next do not make a step of their own.
constexpr int kSteadyMs = 400;
// Where a click moves a conversation on: bare wall in the lab, the vale's
// lower edge on the map.
constexpr POINT kLabTalk{512, 300};
constexpr POINT kMapTalk{600, 560};
constexpr POINT kSceneTalk{512, 120};

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// The shown layer of the resource id among the layers and their children.
CSMLayer* FindShown(const std::vector<CSMLayer*>& layers, int id) {
  for (CSMLayer* layer : layers) {
    if (!layer->IsVisible()) continue;
    if (layer->id_ == id && !layer->drawn_bounds_.Empty()) return layer;
    if (CSMLayer* found = FindShown(layer->children_, id)) return found;
  }
  return nullptr;
}

// What the player should do next: a click at a point on a thing (or the
// name to type), and a key that changes when the step is a new one.
struct Wish {
  std::string what;  // empty: nothing to do yet
  POINT at{-1, -1};
  std::string key;
};

bool Settled(CSMScreenManager& manager) {
  if (manager.TransitionState() != kTransitionNone) return false;
  for (CSMScreenBase* screen : manager.Screens()) {
    const CSMScreen* shown = AsScreen(screen);
    if (shown->fade_kind_ != kScreenFadeNone || !shown->layers_created_ || shown->alpha_ != 255) return false;
  }
  return true;
}

class Watcher : public CSMLayerBase {
 public:
  bool HitTest(int, int) override { return false; }
  POINT GetScreenPosition() override { return {0, 0}; }

  bool Update(int now) override {
    CSMScreenManager& manager = *ScreenManager;
    CSMScreen* top = AsScreen(manager.TopScreen());
    if (top == nullptr || !Settled(manager)) {
      steady_since_ = -1;
      return false;
    }
    const std::string kind = KindOf(top);
    // Each page of the comic counts as a screen of its own.
    const std::string shown =
        kind == "comic" ? kind + "-" + std::to_string(static_cast<CComicScreen*>(top)->page_ + 1) : kind;
    if (shown != told_screen_) {
      told_screen_ = shown;
      Say("screen " + shown);
      if (kind == "scene") scene_seen_ = true;
    }
    if (kind == "scene") TellFinds(*static_cast<CGameZandricScreen*>(top));
    // Done once the scene's flight onto the map has landed as well.
    if (scene_seen_ && kind != "scene" && manager.OverlayScreen() == nullptr && !done_told_) {
      done_told_ = true;
      CUserData saved;
      const bool done = saved.Load(CurrentUser.PlayerId) &&
                        saved.Progress.Saved.CompletedVisits.count({kFirstScene, 0}) != 0;
      Say("done visit=" + std::to_string(done ? 1 : 0));
    }
    const Wish wish = WishFor(kind, top);
    const std::string key = wish.what.empty() ? std::string() : kind + "/" + wish.what + "/" + wish.key;
    if (key != wish_key_) {
      wish_key_ = key;
      steady_since_ = now;
      return false;
    }
    if (key == told_key_ || now - steady_since_ < kSteadyMs) return false;
    told_key_ = key;
    if (key.empty()) {
      Say("idle");
      return false;
    }
    ++step_;
    Say("next " + std::to_string(step_) + " " +
        (wish.what == "name" ? std::string("type -")
                             : std::to_string(wish.at.x) + " " + std::to_string(wish.at.y)) +
        " " + wish.what);
    return false;
  }

 private:
  static std::string KindOf(CSMScreen* top) {
    if (dynamic_cast<CMenuScreen*>(top) != nullptr) return "menu";
    if (dynamic_cast<CUserNameDlg*>(top) != nullptr) return "name";
    if (dynamic_cast<CComicScreen*>(top) != nullptr) return "comic";
    if (dynamic_cast<CGameLabScreen*>(top) != nullptr) return "lab";
    if (dynamic_cast<CMapScreen*>(top) != nullptr) return "map";
    if (dynamic_cast<CGameZandricScreen*>(top) != nullptr) return "scene";
    return typeid(*top).name();
  }

  Wish WishFor(const std::string& kind, CSMScreen* top) {
    if (kind == "menu") {
      if (CSMLayer* play = FindShown(top->layers_, rid::BTN_MAIN_PLAY)) {
        const RECT& r = play->drawn_bounds_;
        return {"play", {(r.left + r.right) / 2, (r.top + r.bottom) / 2}, ""};
      }
    } else if (kind == "name") {
      // A name once; Enter takes it.
      return {"name", {-1, -1}, ""};
    } else if (kind == "comic") {
      return ComicWish(*static_cast<CComicScreen*>(top));
    } else if (kind == "lab") {
      return LabWish(*static_cast<CGameLabScreen*>(top));
    } else if (kind == "map") {
      return MapWish(*static_cast<CMapScreen*>(top));
    } else if (kind == "scene") {
      return SceneWish(*static_cast<CGameZandricScreen*>(top));
    }
    // Anything else (a notice, the pause screen that a lost focus brings):
    // its OK, or a click in the middle, which closes the pause screen.
    if (CSMLayer* ok = FindShown(top->layers_, rid::BTN_OK)) {
      const RECT& r = ok->drawn_bounds_;
      return {"ok", {(r.left + r.right) / 2, (r.top + r.bottom) / 2}, kind};
    }
    return {"middle", {512, 384}, kind};
  }

  // The comic moves on by a click once its step has finished animating.
  static Wish ComicWish(CComicScreen& comic) {
    if (comic.page_ > 1) return {};
    const CComicLayer* page = comic.pages_[comic.page_];
    if (page == nullptr || !page->running_ || !page->steps_.AllFinished() || page->background_running_)
      return {};
    return {"comic", {512, 400}, std::to_string(comic.page_) + "." + std::to_string(page->current_step_)};
  }

  // A conversation's line waiting for its click, keyed by the line.
  static Wish TalkWish(const CGameEffectsLayer& effects, POINT at) {
    if (!effects.IsShowingLine() || effects.IsConversationPaused() || effects.FacePanelProgress() != 255)
      return {};
    return {"talk", at,
            std::string(effects.conversation_id_.c_str()) + "." + std::to_string(effects.line_index_)};
  }

  static Wish ClickOn(CGameZandricLayer& layer, const char* name) {
    const CGameBaseObject* object = layer.scene()->FindObject(CSMResourceManager::GetResourceId(name));
    if (object == nullptr) return {};
    const std::optional<POINT> at = ClickPointOn(layer, *object);
    if (!at) return {};
    return {name, *at, ""};
  }

  // The first lab visit: the gnome talks, the book blinks and is opened, he
  // goes on over it, and the map blinks as the way out.
  static Wish LabWish(CGameLabScreen& screen) {
    CGameLabLayer* lab = screen.LabLayer();
    if (lab == nullptr || lab->effects_ == nullptr) return {};
    const CGameEffectsLayer& effects = *lab->effects_;
    const bool blinking = lab->blink_ != nullptr && lab->blink_->IsRunning();
    if (effects.IsConversationPaused() && blinking) {
      if (lab->GetObjectState("LAB_MAP") == kStateActive) return ClickOn(*lab, "LAB_MAP");
      if (screen.book_ == nullptr || !screen.book_->IsVisible()) return ClickOn(*lab, "LAB_BOOKCLOSED");
    }
    return TalkWish(effects, kLabTalk);
  }

  // The map: the beat's conversation clicked through; once the story has
  // been told, the first scene's picture.
  static Wish MapWish(CMapScreen& screen) {
    CMapLayer* map = screen.map_layer_;
    if (map == nullptr) return {};
    if (map->IsConversationRunning()) {
      return map->effects_layer_ != nullptr ? TalkWish(*map->effects_layer_, kMapTalk) : Wish{};
    }
    if (map->IsTellingStory()) return {};
    const MapLocation* quay = map->GetLocation(kFirstScene);
    if (quay == nullptr || !quay->IsOpen(*map)) return {};
    // The middle of its picture, or the first point of it below that.
    const POINT from = quay->colour_position;
    for (int dy = quay->colour_height / 2; dy < quay->colour_height; dy += 4) {
      for (int dx = quay->colour_width / 2; dx < quay->colour_width; dx += 4) {
        if (quay->HitTest(*map, from.x + dx, from.y + dy)) return {"quay", {from.x + dx, from.y + dy}, ""};
      }
    }
    return {};
  }

  // The scene: its conversations' lines clicked on, then the pieces of the
  // find list or the gathering, the first not yet found.
  static Wish SceneWish(CGameZandricScreen& screen) {
    CGameZandricLayer* layer = screen.main_layer_;
    if (layer == nullptr) return {};
    if (layer->effects_ != nullptr && layer->effects_->IsShowingLine())
      return TalkWish(*layer->effects_, kSceneTalk);
    for (CGameBaseObject* piece : Pieces(*layer)) {
      if (std::optional<POINT> at = ClickPointOn(*layer, *piece)) {
        return {"piece", *at, std::to_string(reinterpret_cast<uintptr_t>(piece))};
      }
    }
    return {};
  }

  // The clickable pieces of the find list, then of the gathering.
  static std::vector<CGameBaseObject*> Pieces(CGameZandricLayer& layer) {
    std::vector<CGameBaseObject*> pieces;
    for (CGameBaseObject* entry : layer.FoundSet) {
      for (CGameBaseObject* piece = entry; piece != nullptr; piece = NextPiece(piece)) {
        if (piece->IsClickable()) pieces.push_back(piece);
      }
    }
    SceneObjectWalk walk;
    for (CCollectionObject* object = layer.scene()->FirstCollectionObject(walk); object != nullptr;
         object = layer.scene()->NextCollectionObject(walk)) {
      if (object->IsClickable() && std::find(pieces.begin(), pieces.end(), object) == pieces.end()) {
        pieces.push_back(object);
      }
    }
    return pieces;
  }

  void TellFinds(CGameZandricScreen& screen) {
    if (screen.main_layer_ == nullptr) return;
    const int left = static_cast<int>(Pieces(*screen.main_layer_).size());
    if (left != finds_left_) {
      if (finds_left_ >= 0) Say("found " + std::to_string(left));
      finds_left_ = left;
    }
  }

  static CGameBaseObject* NextPiece(CGameBaseObject* piece) {
    return piece->GetKind() == kCollectionObjectKind ? static_cast<CCollectionObject*>(piece)->next_in_group_
                                                     : nullptr;
  }

  std::string told_screen_;
  std::string wish_key_;
  std::string told_key_;
  int steady_since_ = -1;
  int step_ = 0;
  int finds_left_ = -1;
  bool scene_seen_ = false;
  bool done_told_ = false;
};

Watcher watcher;
MainMenuMaker game_menu = nullptr;

// The game's own main menu; the first one puts the watcher to work.
CSMScreen* WatchedMainMenu() {
  static bool watching = false;
  if (!watching && ScreenManager != nullptr) {
    watching = true;
    ScreenManager->AddUpdateLayer(&watcher);
  }
  return game_menu != nullptr ? game_menu() : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  InstallFrontEnd();
  game_menu = SetMainMenuMaker(&WatchedMainMenu);
  platform::MemorySettings settings;
  settings.tree(platform::SettingsRoot::kUser)
      .Write("Software\\Marrowick\\Zandric", "FullScreen", platform::SettingValue::Number(0));
  int status = EXIT_FAILURE;
  {
    platform::LinuxServices services(settings);
    if (services.HasDisplay()) {
      status = WinMain(argc, argv);
    } else {
      std::fprintf(stderr, "first_stretch: %s\n", services.DisplayError().c_str());
    }
  }
  return status;
}
