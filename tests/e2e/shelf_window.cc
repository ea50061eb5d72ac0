// The potion shelf in a real window: the game as it starts (the Linux
// services, the splash screens, this build's data set), except that after
// the splash a player of its own who has made three potions is placed on
// Brambleby Mill's first visit of the tests' shelf story (an adventure with
// the shelf, tests/support/potion_script.h), and the play screen opens for
// it. Once the shelf has faded in, the program prints "tab X Y" (the middle
// of the shelf's tab), "slot X Y" (Resolve Dissolve's flask on the open
// shelf), "wheel X Y" (the middle of the mill wheel) and "ready"; then
// "opening" when the shelf opens, "taken" when a potion leaves its slot and
// "used POTION on TARGET" for every potion the scene script is given. The
// script beside it drags the flask onto the wheel with xdotool. The window
// opens windowed (1024 x 768) so that the printed points are the window's.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "frontend/front_end.h"
#include "gamedata/app/base_app.h"
#include "gamedata/app/front_end_screens.h"
#include "gamedata/players/user_data.h"
#include "gamedata/players/user_list_data.h"
#include "gamedata/scene/scene_visits.h"
#include "platform/headless/memory_settings.h"
#include "platform/linux/linux_services.h"
#include "runtime/xml/xml_document.h"
#include "support/potion_script.h"
#include "support/temp_folder.h"

CBaseApp TheApp;
CUserData CurrentUser;
CUserListData UserList;

namespace {

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

class ShelfWindowLayer : public potion_test::PotionScriptLayer {
 public:
  using PotionScriptLayer::PotionScriptLayer;
  bool OnPotionUsed(const CSMString& potion, const CSMString& target, int x, int y) override {
    const bool taken = PotionScriptLayer::OnPotionUsed(potion, target, x, y);
    if (!ProbeMode) Say("used " + uses.back());
    return taken;
  }
  void OnPotionInventoryOpening() override {
    Say("opening");
    PotionScriptLayer::OnPotionInventoryOpening();
  }
  bool OnTick() override {
    const bool changed = PotionScriptLayer::OnTick();
    const bool dragged = potion_inventory_ != nullptr && potion_inventory_->dragged() != nullptr;
    if (dragged && !was_dragged_) Say("taken");
    was_dragged_ = dragged;
    if (!ready_ && potion_inventory_ != nullptr && potion_inventory_->IsVisible() &&
        potion_inventory_->alpha_ == 255) {
      ready_ = true;
      const RECT& slot = potion_inventory_->slots_[0].rect;
      const CAdventureObject* wheel =
          scene()->FindAdventureObject(CSMResourceManager::GetResourceId("BMB_MILLWHEEL"));
      std::printf("tab %d %d\n", potion_shelf::kTab.x + 32, potion_shelf::kTab.y + 32);
      std::printf("slot %d %d\n", (slot.left + slot.right) / 2, (slot.top + slot.bottom) / 2);
      if (wheel != nullptr)
        std::printf("wheel %d %d\n", (wheel->rect_.left + wheel->rect_.right) / 2,
                    (wheel->rect_.top + wheel->rect_.bottom) / 2);
      Say("ready");
    }
    return changed;
  }

 private:
  bool ready_ = false;
  bool was_dragged_ = false;
};

class ShelfWindowScreen : public potion_test::PotionScriptScreen {
 public:
  CGameZandricLayer* CreatePlayLayer() override {
    return new ShelfWindowLayer("Data\\Adventures\\BMB_Layer.xml", "Data\\Adventures\\BMB_Scene.xml",
                                potion_test::kBrambleby);
  }
};

// After the splash screens: the shelf story in place of the game's, and a
// player with three potions on the mill's first visit.
CSMScreen* OpenTheMill() {
  static std::unique_ptr<CSMXMLBase> story = CreateXMLContent(potion_test::kStory);
  SceneVisitsCache = dynamic_cast<CXMLSceneVisits*>(story.get());
  if (UserList.GetCurrentPlayerId() == -1) {
    const int32_t id = UserList.AddPlayer("Ada");
    UserList.CurrentPlayerId = id;
    UserList.Save();
    CurrentUser.Reset(id);
    CurrentUser.Name = "Ada";
    CurrentUser.Save();
  }
  for (int32_t potion : {0, 2, 6}) CurrentUser.Progress.Working.PotionAcquired[potion] = true;
  CurrentSceneIndex = potion_test::kBrambleby;
  CurrentVisitIndex = 0;
  CurrentActivityIndex = 0;
  return new ShelfWindowScreen();
}

}  // namespace

int main(int argc, char** argv) {
  TempFolder players;
  setenv("XDG_DATA_HOME", players.path().c_str(), 1);
  InstallFrontEnd();
  SetMainMenuMaker(&OpenTheMill);
  platform::MemorySettings settings;
  settings.tree(platform::SettingsRoot::kUser)
      .Write("Software\\Marrowick\\Zandric", "FullScreen", platform::SettingValue::Number(0));
  platform::LinuxServices services(settings);
  return WinMain(argc, argv);
}
