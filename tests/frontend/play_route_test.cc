// Where the main menu's Play takes a player.
#include "frontend/menu/play_route.h"

#include <gtest/gtest.h>

#include "gamedata/players/user_data.h"
#include "gamedata/tables/scene_codes.h"

namespace {

// Builds a fresh player for each row and checks the route chosen. The comic needs all three: intro
// unseen, lab scene and visit 0. Unseen at lab visit 3 still gives the lab, and in scene 4 the
// resume place decides: 0 is the scene, while 2, 7 and -1 all give the map.
TEST(PlayRoute, Destinations) {
  struct Case {
    const char* what;
    bool intro_seen;
    int scene, visit, resume;
    PlayDestination destination;
  };
  const Case cases[] = {
      {"a new player: the intro comic", false, kLabSceneIndex, 0, 1, PlayDestination::kIntroComic},
      {"intro seen, at the lab's first visit: the lab", true, kLabSceneIndex, 0, 1, PlayDestination::kLab},
      {"intro not seen, at a later lab visit", false, kLabSceneIndex, 3, 1, PlayDestination::kLab},
      {"intro not seen, in a scene", false, 4, 0, 2, PlayDestination::kMap},
      {"resume in the scene", true, 4, 1, 0, PlayDestination::kScene},
      {"resume on the map", true, 4, 1, 2, PlayDestination::kMap},
      {"an unknown place: the map", true, 4, 1, 7, PlayDestination::kMap},
      {"a negative place: the map", true, 4, 1, -1, PlayDestination::kMap},
  };
  for (const Case& c : cases) {
    CUserData player;
    player.IntroComicSeen = c.intro_seen;
    player.SceneIndex = c.scene;
    player.VisitIndex = c.visit;
    player.ResumePlace = c.resume;
    EXPECT_EQ(ChoosePlayDestination(player), c.destination) << c.what;
  }
}

TEST(PlayRoute, SecondIntroFlagSkipsTheComic) {
  // The other fields keep their defaults, so the expected lab depends on those defaults as well as
  // on the flag.
  CUserData player;
  player.SecondIntroFlag = true;
  EXPECT_EQ(ChoosePlayDestination(player), PlayDestination::kLab);
}

}  // namespace
