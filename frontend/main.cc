// The game's entry point and the program's static objects.
//
// The application object is built before main runs, without touching the
// desktop; main then installs the Linux platform services and hands over to
// the shell, which starts the engine in its fixed order.
#include <cstdio>
#include <cstdlib>

#include "frontend/front_end.h"
#include "gamedata/app/base_app.h"
#include "gamedata/players/user_data.h"
#include "gamedata/players/user_list_data.h"
#include "platform/linux/crash_handler.h"
#include "platform/linux/file_settings.h"
#include "platform/linux/linux_services.h"
#include "runtime/shell/crash_report.h"

// The program's static objects, in this order: the application, the current
// player (a reset record without a player until the list is loaded), the
// player list.
CBaseApp TheApp;
CUserData CurrentUser;
CUserListData UserList;

int main(int argc, char** argv) {
  InstallCrashHandler(platform::SystemCrashHandler());
  InstallFrontEnd();
  platform::FileSettings settings;
  int status = 0;
  {
    platform::LinuxServices services(settings);
    if (services.HasDisplay()) {
      status = WinMain(argc, argv);
    } else {
      std::fprintf(stderr, "%s: %s\n", argc > 0 ? argv[0] : "zandric", services.DisplayError().c_str());
      status = EXIT_FAILURE;
    }
  }
  RemoveCrashHandler();
  return status;
}
