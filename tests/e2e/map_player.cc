// Prepares a home for the map's end-to-end test (tests/e2e/map_travel.sh):
// the game, run headless on that home by the game driver, makes the player
// "Ada" current and leaves her on the map, with Brambleby Mill open for its
// first visit, and writes her file as the game does at its end. The real
// game started on the same home then continues on the map.
#include <cstdio>

#include "game_driver.h"
#include "gamedata/players/user_data.h"
#include "gamedata/players/user_list_data.h"
#include "gamedata/tables/scene_codes.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s HOME\n", argv[0]);
    return 2;
  }
  game_test::GameOptions options;
  options.user_folder = argv[1];
  game_test::GameDriver game(options);
  if (!game.Start()) return 1;
  const int32_t id = UserList.AddPlayer("Ada");
  if (id < 0) return 1;
  UserList.CurrentPlayerId = id;
  CurrentUser.Reset(id);
  CurrentUser.Name = "Ada";
  CurrentUser.IntroComicSeen = true;
  CurrentUser.ResumePlace = 2;
  CurrentUser.SceneIndex = FindSceneIndex("BMB");
  ProgressRecord& progress = CurrentUser.Progress.Working;
  progress.OpenLocations = {{FindSceneIndex("BMB"), 0}};
  progress.SceneFlags[FindSceneIndex("BMB")] = true;
  CurrentUser.Progress.Commit();
  if (!UserList.Save() || !CurrentUser.Save()) return 1;
  game.Quit();
  return 0;
}
