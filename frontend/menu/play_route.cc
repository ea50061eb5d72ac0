/*
 * Decides where Play leads from the player's record alone, changing nothing in it; the new-game
 * test comes first and so wins over a stored resume place.
 */
#include "frontend/menu/play_route.h"

#include "gamedata/players/story_counts.h"
#include "gamedata/players/user_data.h"
#include "gamedata/tables/scene_codes.h"

PlayDestination ChoosePlayDestination(const CUserData& player) {
  if (!player.IntroComicSeen && !player.SecondIntroFlag && player.SceneIndex == kLabSceneIndex &&
      player.VisitIndex == 0) {
    return PlayDestination::kIntroComic;
  }
  switch (player.ResumePlace) {
    case story::kResumeScene:
      return PlayDestination::kScene;
    case story::kResumeLab:
      return PlayDestination::kLab;
    default:
      return PlayDestination::kMap;
  }
}
