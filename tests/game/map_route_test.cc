// A route through the game on the data set, played by clicks at drawn
// pixels: from the map into Brambleby Mill's snake-eye gathering, every
// snake eye found, and back to the map with the snake eyes flying onto the
// list of the potion in progress, where they are struck through.
#include <gtest/gtest.h>

#include <vector>

#include "frontend/transition_map/transition_map.h"
#include "map_game.h"
#include "play_route.h"

namespace {

using game_test::kBrambleby;
using game_test::MapGame;

TEST(MapRoute, FromTheMapToTheMillAndBackWithTheSnakeEyes) {
  MapGame game;
  ASSERT_TRUE(game.Start(kBrambleby, 0));
  // Giddy Greedy asks for snake eyes; the mill is open for its second visit.
  const int32_t snake_eyes = FindIngredientIndex("INGREDIENT_SNAKE_EYES");
  const int32_t giddy_greedy = PotionIndexByName("POTION_GIDDY_GREEDY");
  ASSERT_TRUE(IsRecipeIngredient(giddy_greedy, snake_eyes));
  game.SetProgress({{kBrambleby, 1}}, giddy_greedy);
  CMapLayer* map = game.OpenMap()->map_layer_;
  game->SavePicture("route_map");
  EXPECT_FALSE(map->IsIngredientCollected(snake_eyes));

  // Into the mill's scene, by a click on its picture.
  const MapLocation* mill = map->GetLocation(kBrambleby);
  game->Click(mill->colour_position.x + mill->colour_width / 2, mill->colour_position.y + 40);
  auto* scene = game->WaitForScreen<CGameZandricScreen>();
  ASSERT_NE(scene, nullptr) << game->DescribeScreens();
  ASSERT_TRUE(game_test::Settle(*game));
  EXPECT_EQ(CurrentVisitIndex, 1);
  CGameZandricLayer& layer = *scene->main_layer_;
  const std::vector<CCollectionObject*> pieces = game_test::ClickablePieces(layer);
  ASSERT_EQ(pieces.size(), 5u);
  game->RunFor(1200);
  game->SavePicture("route_mill");
  for (CCollectionObject* piece : pieces) {
    std::optional<POINT> at = game_test::PointOn(layer, *piece);
    ASSERT_TRUE(at.has_value());
    game->Click(at->x, at->y);
    game->Frame();
  }

  // The snake eyes are shown large, the map comes in below, and they fly
  // to their line.
  ASSERT_TRUE(game->RunUntil([&] { return game->Manager().OverlayScreen() != nullptr; }, 10000));
  auto* overlay = dynamic_cast<CTransitionGameMapScreen*>(AsScreen(game->Manager().OverlayScreen()));
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->first_ingredient_, snake_eyes);
  auto* back = game->WaitForScreen<CMapScreen>(10000);
  ASSERT_NE(back, nullptr) << game->DescribeScreens();
  ASSERT_TRUE(game->RunUntil([&] { return overlay->layer_->state_ == CTransitionGameMapLayer::kFlying; }, 8000));
  game->RunFor(500);
  game->SavePicture("route_flying");
  ASSERT_TRUE(game->RunUntil([&] { return game->Manager().OverlayScreen() == nullptr; }, 8000));
  ASSERT_TRUE(game->RunUntil([&] { return !back->map_layer_->arrivals_pending_; }, 3000));
  EXPECT_TRUE(back->map_layer_->IsIngredientCollected(snake_eyes));
  EXPECT_TRUE(CurrentUser.Progress.IsVisitCompleted(kBrambleby, 1));
  game->SavePicture("route_struck");
}

}  // namespace
