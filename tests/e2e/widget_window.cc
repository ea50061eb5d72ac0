// The widget test screen in a real window: the program starts as the game
// does, on the Linux services (SDL window, input, renderer; FreeType), with
// a game folder of its own made from this build's data set and the test's
// layer file, and shows the test screen first. Every command and slider
// value the screen hears is printed as a line on standard output; the
// script beside it drives the mouse with xdotool and reads them. The window
// opens windowed (1024 x 768) so that the script's points are the picture's.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/headless/memory_settings.h"
#include "platform/linux/linux_services.h"
#include "runtime/shell/app.h"
#include "support/temp_folder.h"
#include "support/widget_screen.h"
#include "ui/content/global_documents.h"

namespace {

class WidgetWindowApp : public CSMGameApp {
 public:
  CSMScreenBase* CreateFirstScreen() override {
    return new widget_screen::WidgetTestScreen([](const std::string& line) {
      std::printf("%s\n", line.c_str());
      std::fflush(stdout);
    });
  }
  void ShowMainScreen() override {}
  void LoadUserData() override {}
  void SaveUserData() override {}
};

WidgetWindowApp App;

}  // namespace

int main(int argc, char** argv) {
  TempFolder folder;
  if (!widget_screen::MakeGameFolder(folder.path(), ZANDRIC_GAME_FOLDER, ZANDRIC_TEST_DATA)) {
    std::fprintf(stderr, "the test's game folder could not be made\n");
    return 2;
  }
  setenv("ZANDRIC_DIR", folder.path().c_str(), 1);

  platform::MemorySettings settings;
  settings.tree(platform::SettingsRoot::kUser)
      .Write("Software\\Marrowick\\Zandric", "FullScreen", platform::SettingValue::Number(0));
  platform::LinuxServices services(settings);
  InstallLayerFiles();
  return WinMain(argc, argv);
}
