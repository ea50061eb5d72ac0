// What the play screens' tests share: a game on the data set with a player
// of its own, a play screen opened for a visit straight from the player's
// progress, and the points at which a scene object takes a click.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "front_door.h"
#include "gamedata/players/user_data.h"
#include "gamedata/players/user_list_data.h"
#include "gamedata/scene/zandric_scene.h"
#include "gamedata/tables/potion_tables.h"
#include "play/layer/zandric_layer.h"
#include "play/screens/zandric_screen.h"
#include "support/scene_points.h"

namespace game_test {

inline constexpr int32_t kBrambleby = 3;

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

// A potion in progress whose recipe asks for the ingredient, else none.
inline int32_t PotionAskingFor(int32_t ingredient) {
  for (int32_t potion = 0; potion < kPotionCount; ++potion) {
    if (IsRecipeIngredient(potion, ingredient) && !IsSkippedIngredient(potion, ingredient)) return potion;
  }
  return kNoPotion;
}

// A point of the picture at which the scene's hit test finds the object.
inline std::optional<POINT> PointOn(CGameZandricLayer& layer, const CGameBaseObject& object) {
  return ClickPointOn(layer, object);
}

// A click on the object where it takes one, and a frame for it.
inline void ClickObject(GameDriver& game, CGameZandricLayer& layer, const CGameBaseObject& object) {
  std::optional<POINT> at = PointOn(layer, object);
  ASSERT_TRUE(at.has_value()) << object.display_name_.c_str() << " takes no click";
  game.Click(at->x, at->y);
  game.Frame();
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

// The pieces of the scene's gathering or search that take a click (those
// still to find), in the scene's order.
inline std::vector<CCollectionObject*> ClickablePieces(CGameZandricLayer& layer) {
  std::vector<CCollectionObject*> pieces;
  SceneObjectWalk walk;
  for (CCollectionObject* piece = layer.scene()->FirstCollectionObject(walk); piece != nullptr;
       piece = layer.scene()->NextCollectionObject(walk)) {
    if (piece->IsClickable()) pieces.push_back(piece);
  }
  return pieces;
}

}  // namespace game_test
