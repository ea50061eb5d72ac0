// What the play screens' tests share: a game on the data set with a player
// of its own, a play screen opened for a visit straight from the player's
// progress, and the points at which a scene object takes a click.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "front_door.h"
#include "gamedata/players/user_data.h"
#include "gamedata/players/user_list_data.h"
#include "gamedata/scene/zandric_scene.h"
#include "play/layer/zandric_layer.h"
#include "play/screens/zandric_screen.h"

namespace game_test {

inline constexpr int32_t kBrambleby = 3;

// A player made as the new-player dialog makes one, and made current.
inline void MakeCurrentPlayer(const char* name) {
  const int32_t id = UserList.AddPlayer(name);
  ASSERT_GE(id, 0);
  UserList.CurrentPlayerId = id;
  ASSERT_TRUE(UserList.Save());
  CurrentUser.Reset(id);
  CurrentUser.Name = name;
  ASSERT_TRUE(CurrentUser.Save());
}

// The player stands on the visit (0-based) of the scene and the play screen
// opens for it as the map opens one; once its fade from black has ended,
// the activity runs. Null when it did not come up.
template <class Screen = CGameZandricScreen>
Screen* OpenVisit(GameDriver& game, int32_t scene, int32_t visit, Screen* screen) {
  CurrentSceneIndex = scene;
  CurrentVisitIndex = visit;
  CurrentActivityIndex = 0;
  game.Manager().ChangeScreen(screen);
  if (!game.RunUntil([&] { return game.TopScreen() == screen; }) || !Settle(game)) return nullptr;
  return screen;
}
inline CGameZandricScreen* OpenVisit(GameDriver& game, int32_t scene, int32_t visit) {
  return OpenVisit(game, scene, visit, new CGameZandricScreen(false));
}

// A point of the picture at which the scene's hit test finds the object,
// its middle when that is solid.
inline std::optional<POINT> PointOn(CGameZandricLayer& layer, const CGameBaseObject& object) {
  const RECT& r = object.rect_;
  const POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  if (layer.scene()->FindObjectAt(layer, kAnyObjectKind, middle.x, middle.y) == &object) return middle;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      if (layer.scene()->FindObjectAt(layer, kAnyObjectKind, x, y) == &object) return POINT{x, y};
    }
  }
  return std::nullopt;
}

// The pieces of an entry of the find list: the object, and for a group's
// leader its members after it.
inline std::vector<CGameBaseObject*> PiecesOf(CGameBaseObject* entry) {
  std::vector<CGameBaseObject*> pieces;
  if (entry == nullptr) return pieces;
  if (entry->GetKind() != kCollectionObjectKind) return {entry};
  for (auto* piece = static_cast<CCollectionObject*>(entry); piece != nullptr; piece = piece->next_in_group_)
    pieces.push_back(piece);
  return pieces;
}

}  // namespace game_test
