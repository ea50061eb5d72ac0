// The game with the intro comic as its first screen, in a real window: the
// program starts as the game does (the Linux services, the game's
// application class on this build's data set beside the program, the
// front end installed), but opens the intro comic at once instead of the
// splash screens, windowed (1024 x 768) so that the script's points are the
// picture's. tests/e2e/comic.sh pages through it with the real mouse; the
// comic leads into the lab's first visit, and that visit to the map.
#include <cstdio>
#include <cstdlib>

#include "frontend/comics/comic_screen.h"
#include "frontend/front_end.h"
#include "gamedata/app/base_app.h"
#include "gamedata/players/user_data.h"
#include "gamedata/players/user_list_data.h"
#include "platform/headless/memory_settings.h"
#include "platform/linux/linux_services.h"

CUserData CurrentUser;
CUserListData UserList;

namespace {

class ComicWindowApp : public CBaseApp {
 public:
  CSMScreenBase* CreateFirstScreen() override { return new CComicScreen; }
};

ComicWindowApp App;

}  // namespace

int main(int argc, char** argv) {
  InstallFrontEnd();
  platform::MemorySettings settings;
  settings.tree(platform::SettingsRoot::kUser)
      .Write("Software\\Marrowick\\Zandric", "FullScreen", platform::SettingValue::Number(0));
  platform::LinuxServices services(settings);
  if (!services.HasDisplay()) {
    std::fprintf(stderr, "comic_window: %s\n", services.DisplayError().c_str());
    return EXIT_FAILURE;
  }
  return WinMain(argc, argv);
}
