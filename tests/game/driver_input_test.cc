// The driver's input reaches the game's layers as the desktop's would: a
// screen of the test's own, pushed on the running game, records what its
// layer is given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_driver.h"
#include "gamedata/resource_name_table.h"
#include "platform/window_messages.h"
#include "runtime/screen/screen_manager.h"
#include "ui/layers/layer.h"
#include "ui/layers/screen.h"
#include "ui/splash/splash_screen.h"

namespace {

using game_test::GameDriver;

// Puts a one-layer screen over the splash screen, drives it with the driver's mouse and keyboard
// calls, and compares what the layer was given with one expected list. The handlers append to this
// vector, which is file-wide because the screen makes its layer itself and the test never holds
// it; a single list also keeps the order between mouse, key and character events. The test must
// wait for the splash screen and then for its own screen before it sends input, and it clears the
// vector just before the first click.
std::vector<std::string> heard;

// A 200 x 100 panel at (300, 200) that hears the mouse, keys and characters.
class Panel : public CSMLayer {
 public:
  Panel() {
    // The driver finds a layer by resource name, so the panel needs an id from the name table for
    // FindLayer and Click to reach it.
    id_ = rid::BTN_NEW;
    accepts_double_clicks_ = true;
  }
  void OnStart() override {
    RegisterMouse();
    RegisterMouseMoves();
    RegisterKeys();
    RegisterChars();
  }
  void OnDraw() override { FillRect({0, 0, 200, 100}, 0x00306090); }
  bool OnLButtonDown(uint32_t, int x, int y) override { return Note("down", x, y); }
  bool OnLButtonUp(uint32_t, int x, int y) override { return Note("up", x, y); }
  bool OnLButtonDblClk(uint32_t, int x, int y) override { return Note("double", x, y); }
  bool OnRButtonDown(uint32_t, int x, int y) override { return Note("right", x, y); }
  void OnMouseMove(uint32_t keys, int x, int y) override {
    // Moves without the left button are left out, so the pointer's travel between clicks adds
    // nothing to the list.
    if (keys & platform::kMouseLeft) Note("drag", x, y);
  }
  bool OnKeyDown(uint32_t key, uint32_t, uint32_t) override {
    heard.push_back("key " + std::to_string(key) +
                    (GetMouseKeyState() & platform::kMouseShift ? " shift" : ""));
    return true;
  }
  void OnChar(uint32_t ch, uint32_t, uint32_t) override { heard.push_back(std::string("char ") + char(ch)); }

 private:
  bool Note(const char* what, int x, int y) {
    heard.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
    return true;
  }
};

class PanelScreen : public CSMScreen {
 public:
  void CreateLayers() override {
    auto* panel = new Panel;
    panel->AttachTo(manager_, 300, 200, this, nullptr);
    layers_.push_back(panel);
  }
};

TEST(GameDriver, InputReachesTheLayers) {
  GameDriver game;
  ASSERT_TRUE(game.Start());
  ASSERT_NE(game.WaitForScreen<CSplashScreen>(), nullptr);
  game.Manager().PushScreen(new PanelScreen, false, false);
  ASSERT_NE(game.WaitForScreen<PanelScreen>(), nullptr);
  game.Frames(2);
  ASSERT_NE(game.FindLayer("BTN_NEW"), nullptr);
  EXPECT_EQ(game.FindLayer("BTN_NO_SUCH_BUTTON"), nullptr);
  RECT bounds = game.DrawnBounds(game.FindLayer("BTN_NEW"));
  EXPECT_EQ(bounds.left, 300);
  // The top is 200 and the panel is 100 high, so the bottom is 300.
  EXPECT_EQ(bounds.bottom, 300);

  heard.clear();
  ASSERT_TRUE(game.Click("BTN_NEW"));
  // Points are given on the screen and heard relative to the panel: 310 - 300 = 10 and 220 - 200 =
  // 20. The click by name above lands in the panel's middle, 100,50.
  game.Click(310, 220);
  game.RightClick(320, 230);
  game.DoubleClick(330, 240);  // the button-up after the double click is the manager's
  // Two steps from (340, 250) to (380, 290) pass through (360, 270), heard as 60,70, and end at
  // 80,90, where the button goes up.
  game.Drag(340, 250, 380, 290, 2);
  game.Type("Ann");
  game.PressKey(platform::vk::kReturn);
  game.PressKey(platform::vk::kTab, true);
  EXPECT_EQ(heard, (std::vector<std::string>{"down 100,50", "up 100,50", "down 10,20", "up 10,20",
                                             "right 20,30", "down 30,40", "up 30,40", "double 30,40",
                                             "down 40,50", "drag 60,70", "drag 80,90", "up 80,90", "char A",
                                             "char n", "char n", "key 13", "key 9 shift"}));
  EXPECT_FALSE(game.SavePicture("driver_input").empty());
}

}  // namespace
