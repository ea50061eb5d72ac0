// What the map's tests share: a game on the data set with a current player
// whose progress a test sets, the map screen opened for it as a finished
// visit opens it, and stand-ins for the screens the map leads to.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>

#include "front_door.h"
#include "frontend/destinations.h"
#include "frontend/map/map_layer.h"
#include "frontend/map/map_screen.h"
#include "gamedata/players/player_files.h"
#include "gamedata/players/user_data.h"
#include "gamedata/players/user_list_data.h"
#include "gamedata/scene/scene_visits.h"
#include "gamedata/tables/potion_tables.h"
#include "runtime/screen/screen_manager.h"
#include "ui/layers/screen.h"

namespace game_test {

// A plain black screen in the lab's place: the map's tests see that the map
// went to the lab and where the player stood, without opening the lab.
class DestinationScreen : public CSMScreen {
 public:
  void CreateLayers() override {}
};

// How often the map went to the lab, and where the player stood then.
struct Destinations {
  int labs = 0;
  int32_t scene = -1;
  int32_t visit = -1;
};
inline Destinations& MapDestinations() {
  static Destinations made;
  return made;
}

inline CSMScreen* MakeLab() {
  MapDestinations().labs++;
  MapDestinations().scene = CurrentSceneIndex;
  MapDestinations().visit = CurrentVisitIndex;
  return new DestinationScreen;
}

class MapGame {
 public:
  // With `lab` the map can go on to the lab (a stand-in); without, that
  // way is closed as in a game that lacks it.
  explicit MapGame(bool lab = true) {
    // The story document of an earlier game went with its resource manager.
    SceneVisitsCache = nullptr;
    MapDestinations() = Destinations();
    // A stand-in notes the way there; the lab's own tests play the lab.
    SetDestinationMaker(Destination::kLabFromMap, lab ? &MakeLab : nullptr);
  }
  ~MapGame() { SetDestinationMaker(Destination::kLabFromMap, nullptr); }

  // The game to its main menu, with Ann as the current player (her file
  // written), standing at `scene` and `visit`.
  bool Start(int32_t scene = kLabSceneIndex, int32_t visit = 0) {
    if (!game_.Start()) return false;
    MakeCurrentPlayer("Ann");
    CurrentUser.IntroComicSeen = true;
    CurrentSceneIndex = scene;
    CurrentVisitIndex = visit;
    return UserList.GetCurrentPlayerId() == 0 && CurrentUser.Save();
  }

  // The open locations and the potion in progress of the working progress,
  // committed.
  void SetProgress(std::initializer_list<VisitPair> open, int32_t potion = kNoPotion) {
    ProgressRecord& record = CurrentUser.Progress.Working;
    record.OpenLocations.assign(open.begin(), open.end());
    for (const VisitPair& pair : open) record.SceneFlags[pair.first] = true;
    record.InProgressPotion = potion;
    CurrentUser.Progress.Commit();
  }

  // The map as a finished visit opens it (through black), faded in.
  CMapScreen* OpenMap(int32_t first = kNoIngredient, int32_t second = kNoIngredient, bool from_menu = false) {
    auto* map = new CMapScreen(first, second, from_menu);
    game_->Manager().ChangeScreen(map);
    EXPECT_TRUE(game_->RunUntil([&] { return game_->TopScreen() == map && map->layers_created_; }))
        << game_->DescribeScreens();
    EXPECT_TRUE(Settle(*game_));
    return map;
  }

  CMapLayer* Layer() {
    auto* map = game_->Top<CMapScreen>();
    return map != nullptr ? map->map_layer_ : nullptr;
  }

  // The current player's file.
  std::filesystem::path PlayerFile() { return game_->players_folder() / "0.usr"; }

  GameDriver& operator*() { return *game_; }
  GameDriver* operator->() { return &*game_; }

 private:
  FrontDoorGame game_;
};

}  // namespace game_test
