// The map on the data set: what it draws and records for a player's
// progress, the story beats it tells with the bug bowl, hover and travel,
// the ingredient list and the way to the lab.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "frontend/destinations.h"
#include "frontend/game_menu/game_menu_screen.h"
#include "frontend/map/scene_indexes.h"
#include "frontend/menu/menu_screen.h"
#include "frontend/transition_map/transition_map.h"
#include "gamedata/resource_name_table.h"
#include "lab/book/book_layer.h"
#include "lab/cards/potion_card_layer.h"
#include "map_game.h"
#include "play/effects/effects_layer.h"
#include "play/screen_messages.h"
#include "play/screens/zandric_screen.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/core/app_globals.h"
#include "runtime/image/image.h"
#include "ui/animation/animation_effect.h"

namespace {

using game_test::MapDestinations;
using game_test::MapGame;
using game_test::Settle;
using namespace scene;

// The file's identity: the player file is written to a new file renamed
// over the old one, so every save gives it a new inode.
ino_t Inode(const std::filesystem::path& file) {
  struct stat info {};
  return stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
}

int EffectCount(CMapLayer& layer) {
  int count = 0;
  for (CSMFrameProcessor* processor : layer.frame_processors_) {
    if (dynamic_cast<CSMAnimationEffect*>(processor) != nullptr && !processor->finished_) ++count;
  }
  return count;
}

bool Rolling(CMapLayer& layer) {
  return layer.AnyBugMoving();
}

// Clicks the map's conversation through to its end, a line at a time once
// each has come in.
bool TalkThrough(MapGame& game, CMapLayer& map) {
  for (int lines = 0; lines < 10; ++lines) {
    if (!game->RunUntil([&] { return !map.IsConversationRunning() || map.effects_layer_->IsShowingLine(); }, 10000))
      return false;
    if (!map.IsConversationRunning()) return true;
    game->RunFor(800);
    game->Click(600, 560);
  }
  return !map.IsConversationRunning();
}

TEST(MapScreen, OpensWithTheBeatOfThePlaceCommitsAndSavesOnce) {
  MapGame game;
  // Right after the first lab visit, with BMB open and a potion in progress.
  ASSERT_TRUE(game.Start(kLabSceneIndex, 0));
  game.SetProgress({{kBMB, 1}}, 3);
  CurrentUser.Progress.Working.LabVisitIndex = 1;  // not committed yet
  const ino_t before = Inode(game.PlayerFile());
  ASSERT_NE(before, 0u);
  CMapLayer* map = game.OpenMap()->map_layer_;
  ASSERT_NE(map, nullptr);
  // The beat of the first lab visit, recorded with the place to resume.
  EXPECT_EQ(CurrentUser.ResumePlace, story::kResumeMap);
  EXPECT_EQ(CurrentUser.Progress.Saved, CurrentUser.Progress.Working);
  EXPECT_EQ(CurrentUser.Progress.Saved.LabVisitIndex, 1);
  const ino_t saved = Inode(game.PlayerFile());
  EXPECT_NE(saved, before) << "the player was saved";
  CUserData on_disk;
  ASSERT_TRUE(on_disk.Load(0));
  EXPECT_EQ(on_disk.PendingStoryBeat, 1);
  EXPECT_EQ(on_disk.ResumePlace, story::kResumeMap);
  // Beat 1 opens four places; they are open in the progress at once but
  // shown open only once revealed.
  for (int32_t location : {kSRO, kBFI, kBDD, kTRB}) {
    EXPECT_NE(CurrentUser.Progress.GetOpenLocationVisit(location), -1) << location;
    EXPECT_TRUE(CurrentUser.Progress.Working.SceneFlags[location]) << location;
  }
  EXPECT_TRUE(map->GetLocation(kBMB)->IsOpen(*map));
  EXPECT_FALSE(map->GetLocation(kSRO)->IsOpen(*map));
  EXPECT_FALSE(map->GetLocation(kADA)->IsOpen(*map));
  // The whole beat, and nothing saves the player again.
  ASSERT_TRUE(TalkThrough(game, *map));
  ASSERT_TRUE(game->RunUntil([&] { return !map->IsTellingStory(); }, 20000));
  EXPECT_TRUE(map->GetLocation(kSRO)->IsOpen(*map));
  EXPECT_TRUE(CurrentUser.StoryBeatSeen[1]);
  EXPECT_EQ(CurrentUser.PendingStoryBeat, 0);
  EXPECT_EQ(Inode(game.PlayerFile()), saved);
  game->SavePicture("map_after_first_beat");
}

TEST(MapScreen, FromTheMenuThePendingBeatRunsAgain) {
  MapGame game;
  ASSERT_TRUE(game.Start(kBMB, 1));
  game.SetProgress({{kBMB, 1}});
  CurrentUser.PendingStoryBeat = 7;
  CurrentUser.ResumePlace = story::kResumeMap;
  ASSERT_TRUE(CurrentUser.Save());
  // The main menu's Play leads to the map.
  ASSERT_TRUE(game->Click("BTN_MAIN_PLAY"));
  CMapScreen* screen = game->WaitForScreen<CMapScreen>();
  ASSERT_NE(screen, nullptr) << game->DescribeScreens();
  EXPECT_TRUE(screen->opened_from_menu_);
  ASSERT_TRUE(Settle(*game));
  // Beat 7 opens RSM's second visit.
  EXPECT_EQ(CurrentUser.Progress.GetOpenLocationVisit(kRSM), 1);
  ASSERT_TRUE(TalkThrough(game, *screen->map_layer_));
  ASSERT_TRUE(game->RunUntil([&] { return !screen->map_layer_->IsTellingStory(); }, 20000));
  EXPECT_TRUE(CurrentUser.StoryBeatSeen[7]);
  // Opening the map from a place without a beat tells nothing.
  CMapLayer* again = game.OpenMap()->map_layer_;
  EXPECT_EQ(again->story_beat_, 0);
  EXPECT_FALSE(again->lid_off_) << "the bowl keeps its lid";
  EXPECT_FALSE(again->IsTellingStory());
  // At rest the map draws nothing.
  game->RunFor(500);
  const uint32_t drawn = game->Manager().RedrawCount();
  game->RunFor(2000);
  EXPECT_EQ(game->Manager().RedrawCount(), drawn);
}

TEST(MapScreen, ABeatsConversationComesBeforeTheBowl) {
  MapGame game;
  // Back from FRP's first visit with PRS 0 and TKS 1 done too: beat 16,
  // Pip's call from the cliffs (its line fades in), the bowl opens SCN for
  // its special visit, and Master Alder speaks after the bugs.
  ASSERT_TRUE(game.Start(kFRP, 0));
  game.SetProgress({{kBMB, 1}});
  for (VisitPair done : {VisitPair{kPRS, 0}, VisitPair{kTKS, 1}, VisitPair{kFRP, 0}})
    CurrentUser.Progress.MarkVisitCompleted(done.first, done.second);
  CMapLayer* map = game.OpenMap()->map_layer_;
  CGameEffectsLayer* effects = map->effects_layer_;
  ASSERT_NE(effects, nullptr);
  EXPECT_EQ(map->story_beat_, 16);
  EXPECT_TRUE(map->IsConversationRunning());
  EXPECT_EQ(effects->conversation_id_, "SCL3_CONVO_MAP_PRE1");
  EXPECT_FALSE(map->bowl_busy_) << "the bowl waits for the conversation";
  // A click while the line fades in is swallowed, even on a place.
  ASSERT_TRUE(game->RunUntil([&] { return effects->IsShowingLine(); }, 5000));
  const MapLocation* mill = map->GetLocation(kBMB);
  const POINT on_mill{mill->colour_position.x + mill->colour_width / 2, mill->colour_position.y + 40};
  game->Click(on_mill.x, on_mill.y);
  EXPECT_TRUE(map->IsConversationRunning());
  EXPECT_EQ(game->Top<CGameZandricScreen>(), nullptr);
  game->RunFor(4500);
  game->SavePicture("map_conversation");
  EXPECT_EQ(effects->face_, CSMResourceManager::GetResourceId("MAP_FACE_PIP"));
  // The click that ends the conversation ends only the conversation.
  game->Click(on_mill.x, on_mill.y);
  EXPECT_FALSE(map->IsConversationRunning());
  EXPECT_EQ(game->Top<CGameZandricScreen>(), nullptr);
  EXPECT_TRUE(map->bowl_busy_);
  EXPECT_FALSE(CurrentUser.StoryBeatSeen[16]) << "seen once the bugs have arrived";
  // After the bugs, the second conversation.
  ASSERT_TRUE(game->RunUntil([&] { return map->IsConversationRunning(); }, 20000));
  EXPECT_EQ(effects->conversation_id_, "SCL3_CONVO_MAP_PRE2");
  EXPECT_TRUE(CurrentUser.StoryBeatSeen[16]);
  ASSERT_TRUE(TalkThrough(game, *map));
  ASSERT_TRUE(game->RunUntil([&] { return !map->IsTellingStory(); }, 5000));
  EXPECT_TRUE(map->GetLocation(kSCN)->IsOpen(*map));
}

TEST(MapScreen, TheGnomeGivesAdvice) {
  MapGame game;
  ASSERT_TRUE(game.Start(kBMB, 1));
  game.SetProgress({{kBMB, 1}});
  CMapLayer* map = game.OpenMap()->map_layer_;
  game->Click(map->gnome_point_.x + 55, map->gnome_point_.y + 110);
  EXPECT_TRUE(map->IsConversationRunning());
  EXPECT_EQ(map->effects_layer_->conversation_id_, "MAP_HINT_NORMAL");
  ASSERT_TRUE(TalkThrough(game, *map));
  EXPECT_FALSE(map->IsTellingStory());
}

TEST(MapScreen, TheBookOpensThePotionBookOverTheMap) {
  MapGame game;
  ASSERT_TRUE(game.Start(kBMB, 1));
  game.SetProgress({{kBMB, 1}}, 3);
  CMapScreen* screen = game.OpenMap();
  CMapLayer* map = screen->map_layer_;
  const POINT on_book{map->book_open_point_.x + 80, map->book_open_point_.y + 45};
  game->MoveMouse(on_book.x, on_book.y);
  game->Frame();
  ASSERT_TRUE(map->book_hovered_);
  // The click opens the book and goes on: nothing else on the map takes it.
  EXPECT_FALSE(map->OnLButtonDown(0, on_book.x, on_book.y));
  EXPECT_FALSE(map->book_hovered_);
  EXPECT_FALSE(map->IsConversationRunning());
  auto* book = game->WaitForScreen<CBookScreen>(3000);
  ASSERT_NE(book, nullptr) << game->DescribeScreens();
  EXPECT_EQ(game->Manager().FindMapScreen(), screen) << "the map stays below";
  game->RunFor(800);
  game->SavePicture("map_potion_book");
}

TEST(MapScreen, TheBugBowlRevealsTheNewPlaces) {
  MapGame game;
  // Lab visit 5: beat 9, the bowl at once, seven places.
  ASSERT_TRUE(game.Start(kLabSceneIndex, 5));
  game.SetProgress({{kBMB, 1}});
  CMapLayer* map = game.OpenMap()->map_layer_;
  EXPECT_TRUE(CurrentUser.StoryBeatSeen[9]) << "a beat of the bowl alone is seen as it starts";
  EXPECT_EQ(map->new_pairs_.size(), 7u);
  ASSERT_TRUE(game->RunUntil([&] { return Rolling(*map); }, 5000));
  game->SavePicture("map_bugs_rolling");
  // Seven bugs go to the new places, three to the open ground.
  int targets = 0;
  for (const PathMover& mover : map->movers_) targets += mover.kind_ != CMapLayer::kNoTarget;
  EXPECT_EQ(targets, 7);
  EXPECT_EQ(map->movers_[0].kind_, kADA) << "in order of location";
  EXPECT_EQ(map->movers_[0].state_, 2);
  ASSERT_TRUE(game->RunUntil([&] { return !map->IsTellingStory(); }, 20000));
  for (const PathMover& mover : map->movers_) EXPECT_TRUE(mover.arrived_);
  for (int32_t location : {kBFI, kDVI, kTKS, kBTG, kCCW, kTRB, kADA}) {
    EXPECT_TRUE(map->GetLocation(location)->IsOpen(*map)) << location;
  }
  EXPECT_FALSE(map->bowl_busy_);
  EXPECT_FALSE(map->bowl_full_);
  game->SavePicture("map_bugs_arrived");
}

TEST(MapScreen, SpaceBringsEveryBugHomeOnce) {
  MapGame game;
  ASSERT_TRUE(game.Start(kLabSceneIndex, 6));
  game.SetProgress({});
  CMapLayer* map = game.OpenMap()->map_layer_;
  // Nothing rolls yet: the skip does nothing.
  map->FinishBugMovers();
  ASSERT_TRUE(game->RunUntil([&] { return Rolling(*map); }, 5000));
  // The quick-continue button shows while they roll.
  CSMLayer* quick = map->effects_layer_->FindChild(rid::BTN_QUICK_CONTINUE);
  ASSERT_NE(quick, nullptr);
  EXPECT_TRUE(quick->IsShownAndEnabled());
  const int effects = EffectCount(*map);
  game->Type(" ");
  EXPECT_FALSE(quick->IsShownAndEnabled());
  EXPECT_FALSE(Rolling(*map));
  for (const PathMover& mover : map->movers_) EXPECT_TRUE(mover.arrived_);
  // Each bug rolled up (a fading ball and a resting bug), six places revealed
  // (their colour picture and their name).
  const int after = EffectCount(*map);
  EXPECT_EQ(after - effects, 10 * 2 + 6 * 2);
  EXPECT_EQ(CurrentUser.PendingStoryBeat, 0);
  // Again, by key and by the button: nothing more.
  game->Type(" \r\x1b");
  map->FinishBugMovers();
  map->effects_layer_->OnCommand(rid::BTN_QUICK_CONTINUE);
  EXPECT_EQ(EffectCount(*map), after);
  ASSERT_TRUE(game->RunUntil([&] { return !map->IsTellingStory(); }, 5000));
  EXPECT_TRUE(map->GetLocation(kQMA)->IsOpen(*map));
}

TEST(MapScreen, HoverHighlightsAndNamesTheIngredient) {
  MapGame game;
  ASSERT_TRUE(game.Start(kBMB, 0));
  // BMB's second visit yields snake eyes; GUH's first visit is done.
  game.SetProgress({{kBMB, 1}, {kGUH, 0}});
  CurrentUser.Progress.MarkVisitCompleted(kGUH, 0);
  CMapLayer* map = game.OpenMap()->map_layer_;
  MapLocation* mill = map->GetLocation(kBMB);
  EXPECT_EQ(mill->ingredient, FindIngredientIndex("INGREDIENT_SNAKE_EYES"));
  const POINT over{mill->colour_position.x + mill->colour_width / 2, mill->colour_position.y + 40};
  game->MoveMouse(over.x, over.y);
  game->Frame();
  EXPECT_EQ(map->hovered_location_, mill);
  EXPECT_EQ(game->Manager().GetCursorShape(), kCursorHand);
  game->RunFor(600);
  EXPECT_EQ(mill->hover_time, 450);
  game->SavePicture("map_hover_mill");
  // A place whose visit is done is not hovered; nor is the bare map.
  MapLocation* hill = map->GetLocation(kGUH);
  game->MoveMouse(hill->colour_position.x + hill->colour_width / 2, hill->colour_position.y + 40);
  game->Frame();
  EXPECT_EQ(map->hovered_location_, nullptr);
  game->MoveMouse(600, 560);
  game->Frame();
  EXPECT_EQ(map->hovered_location_, nullptr);
  EXPECT_EQ(game->Manager().GetCursorShape(), kCursorArrow);
  game->RunFor(600);
  EXPECT_EQ(mill->hover_time, 0);
}

// Every place's name stays between the rolled ends of its scroll: a long
// one is written smaller, not over the ends.
TEST(MapScreen, EveryPlaceNameFitsBetweenTheEndsOfItsScroll) {
  MapGame game;
  ASSERT_TRUE(game.Start(kBMB, 0));
  game.SetProgress({{kRCG, 0}, {kQMA, 0}, {kWWS, 0}, {kBMB, 1}, {kBDD, 0}, {kSRO, 0}, {kNBF, 0}, {kDVI, 0},
                    {kSCL, 0}, {kTKS, 0}, {kHTH, 0}});
  CMapLayer* map = game.OpenMap()->map_layer_;
  game->SavePicture("map_long_names");
  std::unique_ptr<CSMImage> blank(map->ComposeScroll(rid::IMG_MAP_SCROLL, "", 0));
  ASSERT_NE(blank, nullptr);
  constexpr int kEnd = 10;  // the rolled ends, in pixels
  const size_t end_bytes = kEnd * 4;
  for (int32_t location = 0; location < kSceneCount; ++location) {
    std::unique_ptr<MapLocation> record = map->BuildLocation(location, 0);
    ASSERT_NE(record, nullptr);
    const CSMImage& named = *record->name_image;
    ASSERT_EQ(named.width_, blank->width_);
    bool ink = false;
    for (int y = 0; y < named.height_; ++y) {
      const uint8_t* row = named.Row(y);
      const uint8_t* plain = blank->Row(y);
      const size_t right = static_cast<size_t>(named.width_) * 4 - end_bytes;
      EXPECT_TRUE(std::equal(row, row + end_bytes, plain)) << location << " left end, row " << y;
      EXPECT_TRUE(std::equal(row + right, row + right + end_bytes, plain + right)) << location << " right end, row " << y;
      ink = ink || !std::equal(row + end_bytes, row + right, plain + end_bytes);
    }
    EXPECT_TRUE(ink) << location << " has no name on its scroll";
  }
}

TEST(MapScreen, AClickTravelsToThePlaceAndItsVisit) {
  struct Case {
    int32_t location, open_visit;
    bool scl_fourth_done;
    int32_t scene, visit;
  };
  const Case cases[] = {
      {kBMB, 1, false, kBMB, 1},
      {kSCN, 100, false, kSCL, 2},
      {kSCN, 101, false, kSCL, 3},
      {kSCN, 101, true, kSCN, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.open_visit);
    MapGame game;
    ASSERT_TRUE(game.Start(kBMB, 0));
    game.SetProgress({{c.location, c.open_visit}});
    if (c.scl_fourth_done) CurrentUser.Progress.MarkVisitCompleted(kSCL, 3);
    CurrentUser.Progress.Commit();
    CMapLayer* map = game.OpenMap()->map_layer_;
    // An ingredient on its way to the map stops when the player leaves.
    game->Manager().SetOverlayScreen(new CTransitionGameMapScreen(18, kNoIngredient));
    const MapLocation* place = map->GetLocation(c.location);
    game->Click(place->colour_position.x + place->colour_width / 2, place->colour_position.y + 40);
    EXPECT_EQ(CurrentSceneIndex, c.scene);
    EXPECT_EQ(CurrentVisitIndex, c.visit);
    EXPECT_EQ(CurrentActivityIndex, 0);
    EXPECT_EQ(game->Manager().OverlayScreen(), nullptr) << "the transition map went";
    if (c.scene != kBMB) continue;  // the data set has Brambleby Mill's scene alone
    EXPECT_NE(game->WaitForScreen<CGameZandricScreen>(), nullptr) << game->DescribeScreens();
  }
}

TEST(MapScreen, TheListStrikesArrivalsAndLeadsToTheLab) {
  MapGame game;
  ASSERT_TRUE(game.Start(kBMB, 1));
  // Hoi Polloi (potion 3): beaker, dandelions, unicorn flakes, sunflower
  // seeds, dew drops, mockingbird song and cork (which the lab has).
  game.SetProgress({{kBMB, 1}}, 3);
  for (const char* name : {"INGREDIENT_BEAKER", "INGREDIENT_UNICORN_FLAKES", "INGREDIENT_SUNFLOWER_SEEDS",
                           "INGREDIENT_DEW_DROPS", "INGREDIENT_MOCKINGBIRD_SONG", "INGREDIENT_DANDELIONS"}) {
    CurrentUser.Progress.AddIngredientToInProgressPotion(FindIngredientIndex(name));
  }
  CurrentUser.Progress.Commit();
  const int32_t dandelions = FindIngredientIndex("INGREDIENT_DANDELIONS");
  CMapScreen* screen = game.OpenMap(dandelions);
  CMapLayer* map = screen->map_layer_;
  // The dandelions are still arriving: not struck, and the lab waits.
  EXPECT_TRUE(map->arrivals_pending_);
  EXPECT_FALSE(map->IsIngredientCollected(dandelions));
  EXPECT_TRUE(map->IsIngredientCollected(FindIngredientIndex("INGREDIENT_CORK")));
  EXPECT_EQ(MapDestinations().labs, 0);
  const POINT line = map->GetIngredientScrollPosition(dandelions);
  EXPECT_GT(line.x, 300);
  EXPECT_GT(line.y, 640);
  EXPECT_EQ(map->GetIngredientScrollPosition(FindIngredientIndex("INGREDIENT_CORK")).x, 0) << "not listed";
  // The transition map's arrival strikes the line, then the lab opens.
  screen->OnNotify(msg::kTransitionIngredientArrived, kNotifyMessage, 0, dandelions, 0);
  game->RunFor(300);
  game->SavePicture("map_line_striking");
  EXPECT_EQ(MapDestinations().labs, 0);
  ASSERT_TRUE(game->RunUntil([&] { return MapDestinations().labs == 1; }, 3000));
  EXPECT_FALSE(map->arrivals_pending_);
  EXPECT_EQ(MapDestinations().scene, kLabSceneIndex);
  EXPECT_EQ(MapDestinations().visit, PotionToLabVisit(3));
  EXPECT_EQ(game->Manager().TransitionState(), kTransitionCrossFade);
}

TEST(MapScreen, AnArrivalTheListCannotShowEndsAtOnce) {
  MapGame game;
  ASSERT_TRUE(game.Start(kBMB, 1));
  game.SetProgress({{kBMB, 1}}, 3);
  // Pill bugs are in no recipe.
  const int32_t pill_bugs = FindIngredientIndex("INGREDIENT_ARMADILLIDIIDAE");
  CMapScreen* screen = game.OpenMap(pill_bugs);
  CMapLayer* map = screen->map_layer_;
  EXPECT_TRUE(map->arrivals_pending_);
  EXPECT_FALSE(map->gnome_hovered_);
  screen->OnNotify(msg::kTransitionIngredientArrived, kNotifyMessage, 0, pill_bugs, 0);
  EXPECT_FALSE(map->arrivals_pending_);
  EXPECT_EQ(map->pending_ingredients_[0], kNoIngredient);
  // The gnome can be hovered again.
  game->MoveMouse(map->gnome_point_.x + 55, map->gnome_point_.y + 110);
  game->Frame();
  EXPECT_TRUE(map->gnome_hovered_);
}

TEST(MapScreen, TheLabWaitsForTheEndOfTheBeat) {
  MapGame game;
  // Lab visit 6 (beat 10) with everything of potion 0 collected.
  ASSERT_TRUE(game.Start(kLabSceneIndex, 6));
  game.SetProgress({}, 0);
  for (int32_t ingredient : {57, 52, 24, 53}) CurrentUser.Progress.AddIngredientToInProgressPotion(ingredient);
  CurrentUser.Progress.Commit();
  CMapLayer* map = game.OpenMap()->map_layer_;
  EXPECT_TRUE(map->IsTellingStory());
  EXPECT_EQ(MapDestinations().labs, 0);
  ASSERT_TRUE(game->RunUntil([&] { return MapDestinations().labs == 1; }, 20000));
  EXPECT_TRUE(map->GetLocation(kWWS)->IsOpen(*map)) << "the reveals were told first";
}

TEST(MapScreen, ThePotionCardIsReadNeverShown) {
  MapGame game;
  ASSERT_TRUE(game.Start(kLabSceneIndex, 0));
  game.SetProgress({}, 1);
  CMapScreen* screen = game.OpenMap();
  ASSERT_NE(screen->potion_card_, nullptr);
  EXPECT_FALSE(screen->potion_card_->IsShownAndEnabled());
  EXPECT_EQ(screen->potion_card_->GetPotionName(), "Shrink Shrank Shrunk");
  // Shown for the first time right after the first lab visit: the list
  // fades in, and the card counts as shown.
  EXPECT_TRUE(CurrentUser.Progress.Saved.PotionCardShown[1]);
  EXPECT_TRUE(screen->map_layer_->card_fade_started_);
  // Once faded in, the list is at rest.
  ASSERT_TRUE(game->RunUntil([&] { return !screen->map_layer_->IsCardFading(); }, 2000));
  EXPECT_EQ(screen->map_layer_->CardAlpha(), 255);
  // Ingredient 14 of potion 1 stands in the third row of the first column
  // (58 is the lab's and takes no row).
  const CPotionCardLayer::IngredientPlace place = screen->potion_card_->FindIngredientPosition(14, true);
  ASSERT_TRUE(place.found);
  EXPECT_EQ(place.position.x, 0);
  EXPECT_EQ(place.position.y, 2 * screen->potion_card_->line_height_);
  EXPECT_EQ(place.name, "Chickweed");
  const CPotionCardLayer::IngredientPlace unskipped = screen->potion_card_->FindIngredientPosition(14, false);
  EXPECT_GT(unskipped.position.x, 0);
  EXPECT_EQ(unskipped.position.y, 0);
  // No potion: the empty list, the closed book.
  game.SetProgress({});
  CMapScreen* empty = game.OpenMap();
  EXPECT_EQ(empty->potion_card_, nullptr);
  game->SavePicture("map_no_potion");
}

TEST(MapScreen, TheMenuButtonAndItsQuestions) {
  MapGame game;
  ASSERT_TRUE(game.Start(kBMB, 1));
  game.SetProgress({{kBMB, 1}});
  CMapScreen* map = game.OpenMap();
  ASSERT_TRUE(game->Click("BTN_MENU_PAUSE"));
  auto* menu = game->WaitForScreen<CGameMenuScreen>();
  ASSERT_NE(menu, nullptr) << game->DescribeScreens();
  EXPECT_EQ(menu->owner_, map);
  // "Back to the main menu" answered yes: whatever the transition map
  // carries stops, and the main menu follows.
  game->Manager().SetOverlayScreen(new CTransitionGameMapScreen(18, kNoIngredient));
  map->OnNotify(msg::kConfirmAnswer, kNotifyMessage, rid::BTN_YES, msg::kTagBackToMainMenu, 0);
  EXPECT_EQ(game->Manager().OverlayScreen(), nullptr);
  EXPECT_NE(game->WaitForScreen<CMenuScreen>(), nullptr) << game->DescribeScreens();
}

TEST(MapScreen, LosingTheFocusPausesOnce) {
  MapGame game;
  ASSERT_TRUE(game.Start(kBMB, 1));
  game.SetProgress({{kBMB, 1}});
  CMapScreen* map = game.OpenMap();
  auto pauses = [&] {
    int count = 0;
    for (CSMScreen* screen : game->Screens()) count += dynamic_cast<CGamePauseScreen*>(screen) != nullptr;
    return count;
  };
  game->Manager().SetActive(false);
  game->Frames(3);
  EXPECT_EQ(pauses(), 1);
  EXPECT_TRUE(map->paused_);
  // A second loss while the pause screen is up pushes nothing.
  game->Manager().SetActive(true);
  game->Manager().SetActive(false);
  game->Frames(3);
  EXPECT_EQ(pauses(), 1);
  // Back on the map, the next loss pauses again.
  game->Manager().SetActive(true);
  ASSERT_TRUE(Settle(*game));
  game->Click(600, 560);
  ASSERT_TRUE(game->RunUntil([&] { return game->TopScreen() == map && !map->paused_; }, 5000))
      << game->DescribeScreens();
  game->Manager().SetActive(false);
  game->Frames(3);
  EXPECT_EQ(pauses(), 1);
  EXPECT_TRUE(map->paused_);
}

TEST(MapScreen, TheInterludeComicLeadsToTheMap) {
  MapGame game;
  ASSERT_TRUE(game.Start(kLabSceneIndex, 4));
  CSMScreen* next = MakeDestination(Destination::kMapAfterComic);
  auto* map = dynamic_cast<CMapScreen*>(next);
  ASSERT_NE(map, nullptr);
  EXPECT_FALSE(map->opened_from_menu_);
  EXPECT_EQ(map->pending_ingredients_[0], kNoIngredient);
  delete next;
}

}  // namespace
