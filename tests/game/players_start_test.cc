// The players at the game's start and end: the list and the current player
// are read before the first screen and the current player is written at
// exit, on homes that the tests prepare and keep from one start to the next.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game_driver.h"
#include "gamedata/players/user_data.h"
#include "gamedata/players/user_list_data.h"
#include "support/temp_folder.h"

namespace {

using game_test::GameDriver;
using game_test::GameOptions;

GameOptions AtHome(const TempFolder& home) {
  GameOptions options;
  options.user_folder = home.path();
  return options;
}

void RunToMainScreen(GameDriver& game) {
  ASSERT_TRUE(game.PassSplashScreens()) << game.DescribeScreens();
}

std::vector<std::string> FileNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  if (!std::filesystem::exists(folder)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Players made the way the dialogs make them, on a started game: Ann (0)
// and Bo (1), Bo the current one.
void MakeAnnAndBo() {
  for (auto [id, name] : {std::pair{0, "Ann"}, std::pair{1, "Bo"}}) {
    ASSERT_EQ(UserList.AddPlayer(name), id);
    CUserData player;
    player.Reset(id);
    player.Name = name;
    ASSERT_TRUE(player.Save());
  }
  UserList.CurrentPlayerId = 1;
  ASSERT_TRUE(UserList.Save());
}

// A first run of the game on the home that leaves Ann and Bo there; answers
// the folder of their files.
std::filesystem::path LeaveAnnAndBo(const TempFolder& home) {
  GameDriver game(AtHome(home));
  EXPECT_TRUE(game.Start());
  MakeAnnAndBo();
  return game.players_folder();
}

TEST(PlayersAtStart, AFreshHomeHasNoPlayerAndExitWritesNone) {
  GameDriver game;
  ASSERT_TRUE(game.Start());
  EXPECT_EQ(CurrentUser.PlayerId, -1);
  EXPECT_TRUE(UserList.Entries.empty());
  RunToMainScreen(game);
  game.Quit();
  EXPECT_EQ(FileNames(game.players_folder()), std::vector<std::string>{});
}

TEST(PlayersAtStart, TheCurrentPlayerIsLoadedAtStartAndSavedAtExit) {
  TempFolder home;
  LeaveAnnAndBo(home);
  {
    GameDriver game(AtHome(home));
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(UserList.Entries.size(), 2u);
    EXPECT_EQ(CurrentUser.PlayerId, 1);
    EXPECT_EQ(CurrentUser.Name, "Bo");
    EXPECT_FALSE(CurrentUser.IsCorrupt);
    RunToMainScreen(game);
    CurrentUser.HintRechargeLeft = 1234;
    CurrentUser.IntroComicSeen = true;
  }
  GameDriver game(AtHome(home));
  ASSERT_TRUE(game.Start());
  EXPECT_EQ(CurrentUser.PlayerId, 1);
  EXPECT_EQ(CurrentUser.HintRechargeLeft, 1234);
  EXPECT_TRUE(CurrentUser.IntroComicSeen);
}

TEST(PlayersAtStart, ADamagedPlayerFileIsSetAsideAndRaisesTheFlagForTheMenu) {
  TempFolder home;
  const std::filesystem::path players = LeaveAnnAndBo(home);
  std::filesystem::resize_file(players / "1.usr", 20);
  {
    GameDriver game(AtHome(home));
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(CurrentUser.PlayerId, 1);
    EXPECT_EQ(CurrentUser.Name, "Bo") << "the name from the list";
    EXPECT_TRUE(CurrentUser.IsCorrupt);
    // Nothing is written before the menu has told the player.
    EXPECT_EQ(FileNames(players), (std::vector<std::string>{"0.usr", "1.usr.bad", "list.usr"}));
    RunToMainScreen(game);
    EXPECT_TRUE(CurrentUser.IsCorrupt);
  }
  // The exit wrote the fresh player; the damaged file stays beside it.
  EXPECT_EQ(FileNames(players), (std::vector<std::string>{"0.usr", "1.usr", "1.usr.bad", "list.usr"}));
  GameDriver game(AtHome(home));
  ASSERT_TRUE(game.Start());
  EXPECT_EQ(CurrentUser.Name, "Bo");
  EXPECT_FALSE(CurrentUser.IsCorrupt);
}

TEST(PlayersAtStart, ADamagedListIsRebuiltFromThePlayerFiles) {
  TempFolder home;
  const std::filesystem::path players = LeaveAnnAndBo(home);
  std::ofstream(players / "list.usr", std::ios::binary | std::ios::trunc) << "LI?";
  GameDriver game(AtHome(home));
  ASSERT_TRUE(game.Start());
  ASSERT_EQ(UserList.Entries.size(), 2u);
  EXPECT_EQ(UserList.Entries[0]->Name, "Ann");
  EXPECT_EQ(UserList.Entries[1]->Name, "Bo");
  // The first player of the rebuilt list is the current one.
  EXPECT_EQ(CurrentUser.PlayerId, 0);
  EXPECT_EQ(CurrentUser.Name, "Ann");
}

}  // namespace
