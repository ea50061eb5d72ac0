// What the end-to-end programs that play Brambleby Mill share: the game as
// it starts (the Linux services, the splash screens, this build's data set),
// windowed (1024 x 768, so that the points they print are the window's),
// with a players' folder of its own, so that nobody's players are touched;
// after the splash, in the main menu's place, a player of its own stands on
// the scene's first visit and the program's play screen opens for it.
#pragma once

#include <cstdlib>

#include "frontend/front_end.h"
#include "gamedata/app/base_app.h"
#include "gamedata/app/front_end_screens.h"
#include "gamedata/players/user_data.h"
#include "gamedata/players/user_list_data.h"
#include "platform/headless/memory_settings.h"
#include "platform/linux/linux_services.h"
#include "support/temp_folder.h"

namespace e2e {

inline constexpr int32_t kBrambleby = 3;

// A player ("Ada", made the first time) stands on the visit (0-based) of
// the scene.
inline void StandOn(int32_t scene, int32_t visit) {
  if (UserList.GetCurrentPlayerId() == -1) {
    const int32_t id = UserList.AddPlayer("Ada");
    UserList.CurrentPlayerId = id;
    UserList.Save();
    CurrentUser.Reset(id);
    CurrentUser.Name = "Ada";
    CurrentUser.Save();
  }
  CurrentSceneIndex = scene;
  CurrentVisitIndex = visit;
  CurrentActivityIndex = 0;
}

// The player stands on the scene's first visit.
inline void StandOnBrambleby() { StandOn(kBrambleby, 0); }

// Runs the game; `open_scene` makes the play screen in the main menu's place.
inline int RunBramblebyWindow(int argc, char** argv, CSMScreen* (*open_scene)()) {
  TempFolder players;
  setenv("XDG_DATA_HOME", players.path().c_str(), 1);
  InstallFrontEnd();
  SetMainMenuMaker(open_scene);
  platform::MemorySettings settings;
  settings.tree(platform::SettingsRoot::kUser)
      .Write("Software\\Marrowick\\Zandric", "FullScreen", platform::SettingValue::Number(0));
  platform::LinuxServices services(settings);
  return WinMain(argc, argv);
}

}  // namespace e2e
