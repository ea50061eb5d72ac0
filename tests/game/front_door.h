// What the front door's tests share: a game started on the data set without
// the splash logos (so that the title picture alone comes before the main
// screen), played to its main screen; a screen opened over it as the menu
// opens its dialogs; and waiting for the fades to end.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "game_driver.h"
#include "game_folder.h"
#include "gamedata/players/user_data.h"
#include "gamedata/players/user_list_data.h"
#include "runtime/screen/screen_device.h"
#include "support/forwarding_screen_device.h"
#include "runtime/screen/screen_manager.h"
#include "ui/layers/screen.h"
#include "ui/splash/splash_screen.h"

namespace game_test {

// The game's key among the settings.
inline constexpr const char* kSettingsKey = "Software\\Marrowick\\Zandric";

// Frames until no transition runs and every screen has faded in or out.
inline bool Settle(GameDriver& game) {
  bool settled = game.RunUntil([&] {
    if (game.Manager().TransitionState() != kTransitionNone) return false;
    for (CSMScreen* screen : game.Screens()) {
      if (screen->fade_kind_ != kScreenFadeNone || !screen->layers_created_ || screen->alpha_ != 255)
        return false;
    }
    return true;
  });
  game.Frames(2);
  return settled;
}

// The game of a test: a folder of its own on the data set, started and
// played through the title picture to the main screen.
class FrontDoorGame {
 public:
  explicit FrontDoorGame(GameOptions options = GameOptions()) {
    options.game_folder = folder_.path().string();
    game_ = std::make_unique<GameDriver>(options);
  }
  bool Start() {
    if (!game_->Start()) return false;
    return game_->RunUntil([&] {
      return game_->TopScreen() != nullptr && game_->Top<CSplashScreen>() == nullptr;
    }) && Settle(*game_);
  }
  GameDriver& operator*() { return *game_; }
  GameDriver* operator->() { return game_.get(); }
  const GameFolder& folder() const { return folder_; }

 private:
  GameFolder folder_;
  std::unique_ptr<GameDriver> game_;
};

// A player made as the new-player dialog makes one, and made current: in
// the list, with a file of its own.
inline void MakeCurrentPlayer(const char* name) {
  const int32_t id = UserList.AddPlayer(name);
  ASSERT_GE(id, 0);
  UserList.CurrentPlayerId = id;
  ASSERT_TRUE(UserList.Save());
  CurrentUser.Reset(id);
  CurrentUser.Name = name;
  ASSERT_TRUE(CurrentUser.Save());
}

// A game at its main screen with a player "Ada" of its own, who has brewed
// `potions` already (the shelf shows once the first potion is brewed).
class PlayerGameTest : public ::testing::Test {
 protected:
  explicit PlayerGameTest(std::initializer_list<int32_t> potions = {}) : potions_(potions) {}
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    MakeCurrentPlayer("Ada");
    for (int32_t potion : potions_) CurrentUser.Progress.Working.PotionAcquired[potion] = true;
  }
  FrontDoorGame game_;

 private:
  std::vector<int32_t> potions_;
};

// A screen pushed over the top one as the menu pushes its dialogs (dimming,
// fade-in), once it is up.
template <class S>
S* OpenOver(GameDriver& game, S* screen) {
  game.Manager().PushScreen(screen, true, true);
  // It joins the stack at the next frame.
  EXPECT_TRUE(game.RunUntil([&] { return game.TopScreen() == screen; }));
  EXPECT_TRUE(Settle(game));
  EXPECT_EQ(game.TopScreen(), screen);
  return screen;
}

// The game's display seen through a device that counts the display modes
// the game sets and can refuse the next ones, as a display that will not
// take a mode does. Installed over the game's own device for its life.
class ScriptedDisplay : public ForwardingScreenDevice {
 public:
  explicit ScriptedDisplay(GameDriver& game)
      : ForwardingScreenDevice(*game.Manager().Device()), manager_(game.Manager()) {
    manager_.UseDevice(this);
  }
  ~ScriptedDisplay() override { manager_.UseDevice(&device_); }

  int32_t InitDevice(bool full_screen, bool use_desktop_depth, bool recreate_window) override {
    ++mode_sets;
    if (refuse_next > 0) {
      --refuse_next;
      return -1;
    }
    return device_.InitDevice(full_screen, use_desktop_depth, recreate_window);
  }
  void ReportError(int32_t code) override {
    ++errors;
    device_.ReportError(code);
  }

  int mode_sets = 0;
  int errors = 0;
  int refuse_next = 0;

 private:
  CSMScreenManager& manager_;
};

}  // namespace game_test
