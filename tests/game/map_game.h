// What the map's tests share: a game on the data set with a current player
// whose progress a test sets, and the map screen opened for it as a
// finished visit opens it.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "front_door.h"
#include "frontend/map/map_layer.h"
#include "frontend/map/map_screen.h"
#include "gamedata/players/user_data.h"
#include "gamedata/players/user_list_data.h"
#include "gamedata/tables/potion_tables.h"
#include "runtime/screen/screen_manager.h"

namespace game_test {

class MapGame {
 public:
  explicit MapGame(GameOptions options = GameOptions()) : game_(options) {}

  // The game to its main menu, with Ann as the current player (her file
  // written), standing at `scene` and `visit`.
  bool Start(int32_t scene = kLabSceneIndex, int32_t visit = 0) {
    if (!game_.Start()) return false;
    const int32_t id = UserList.AddPlayer("Ann");
    if (id < 0) return false;
    UserList.CurrentPlayerId = id;
    CurrentUser.Reset(id);
    CurrentUser.Name = "Ann";
    CurrentUser.IntroComicSeen = true;
    CurrentSceneIndex = scene;
    CurrentVisitIndex = visit;
    return UserList.Save() && CurrentUser.Save();
  }

  // The open locations and the potion in progress of the working progress.
  void SetProgress(std::initializer_list<VisitPair> open, int32_t potion = kNoPotion) {
    ProgressRecord& record = CurrentUser.Progress.Working;
    record.OpenLocations.assign(open.begin(), open.end());
    for (const VisitPair& pair : open) record.SceneFlags[pair.first] = true;
    record.InProgressPotion = potion;
    CurrentUser.Progress.Commit();
  }

  // The map as a finished visit opens it (through black), faded in.
  CMapScreen* OpenMap(int32_t first = kNoIngredient, int32_t second = kNoIngredient, bool from_menu = false) {
    game_->Manager().ChangeScreen(new CMapScreen(first, second, from_menu));
    CMapScreen* map = game_->WaitForScreen<CMapScreen>();
    EXPECT_NE(map, nullptr) << game_->DescribeScreens();
    EXPECT_TRUE(Settle(*game_));
    return map;
  }

  CMapLayer* Layer() {
    auto* map = game_->Top<CMapScreen>();
    return map != nullptr ? map->map_layer_ : nullptr;
  }

  GameDriver& operator*() { return *game_; }
  GameDriver* operator->() { return &*game_; }

 private:
  FrontDoorGame game_;
};

}  // namespace game_test
