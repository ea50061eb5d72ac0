/*
 * Checks the player list, from the bytes of its file to the rebuilding of a lost or damaged one
 * from the player files. The tests build lists in memory with ListOf, put player files on disk
 * with SavePlayer, and compare the order of the entries through Ids. Damage is made by changing
 * single bytes of a saved file and loading it again. The folder matters as much as the list: files
 * on disk take ids, feed a rebuild and are renamed when they fail their check.
 */
#include "gamedata/players/user_list_data.h"

#include <gtest/gtest.h>

#include "gamedata/players/player_files.h"
#include "gamedata/players/user_data.h"
#include "support/player_folder.h"

namespace {

class UserListTest : public PlayerFolderTest {
 protected:
  // Entries keep the order given here, which the tests on indexes and on the first player rely on.
  static CUserListData ListOf(std::initializer_list<std::pair<int32_t, const char*>> players) {
    CUserListData list;
    for (const auto& [id, name] : players) {
      auto entry = std::make_unique<UserListEntry>();
      entry->PlayerId = id;
      entry->Name = name;
      list.Entries.push_back(std::move(entry));
    }
    return list;
  }
  static std::vector<int32_t> Ids(const CUserListData& list) {
    std::vector<int32_t> ids;
    for (const auto& entry : list.Entries) ids.push_back(entry->PlayerId);
    return ids;
  }
  // A valid player file of `id` with that name.
  void SavePlayer(int32_t id, const char* name, int32_t list_value = 0) {
    // Reset comes after the name and the list value and leaves both in place: the rebuild test
    // reads "Gail" and 4 back from the file.
    CUserData player;
    player.Name = name;
    player.ListValue = list_value;
    player.Reset(id);
    // A failed ASSERT returns from this helper only; the calling test still goes on and is marked
    // as failed.
    ASSERT_TRUE(player.Save());
  }
};

TEST_F(UserListTest, FileLayoutAndRoundTripWithGapsInTheIds) {
  CUserListData empty;
  empty.CurrentPlayerId = -1;
  ASSERT_TRUE(empty.Save());
  Bytes bytes = ReadBytes("list.usr");
  // Magic, version, current id, no entries, then the standard CRC-32.
  ASSERT_EQ(bytes.size(), 11u);
  // The current id takes two bytes, so -1 is written as FF FF; the last two zeros are the entry
  // count.
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 7), (Bytes{0x4C, 0x49, 1, 0xFF, 0xFF, 0, 0}));
  uint32_t check = CheckValue(Bytes(bytes.begin(), bytes.begin() + 7), "");
  // The check value is stored with its high byte first.
  EXPECT_EQ(Bytes(bytes.begin() + 7, bytes.end()),
            (Bytes{uint8_t(check >> 24), uint8_t(check >> 16), uint8_t(check >> 8), uint8_t(check)}));

  // The ids are neither sorted nor contiguous, and one name has a byte outside ASCII, so a save
  // that sorted entries or changed names would show.
  CUserListData out = ListOf({{7, "Gail"}, {0, "Ann"}, {3, "Bo \xE9"}});
  out.Entries[1]->ListValue = -2;
  out.CurrentPlayerId = 3;
  ASSERT_TRUE(out.Save());
  // Beyond the 11 bytes of an empty list, each entry takes four fixed bytes and its name plus one
  // byte: "Gail" 5, "Ann" 4, "Bo \xE9" 5, which makes 37 in all.
  EXPECT_EQ(ReadBytes("list.usr").size(), 11u + 3 * 4 + 5 + 4 + 5);

  CUserListData in;
  EXPECT_TRUE(in.Load());
  EXPECT_EQ(Ids(in), (std::vector<int32_t>{7, 0, 3}));
  EXPECT_EQ(in.Entries[2]->Name, "Bo \xE9");
  EXPECT_EQ(in.Entries[1]->ListValue, -2);
  EXPECT_EQ(in.CurrentPlayerId, 3);
  // The index is the position in the list, not the id: 3 stands third in {7, 0, 3}.
  EXPECT_EQ(in.GetCurrentPlayerIndex(), 2);
}

TEST_F(UserListTest, SmallestFreeIdAndRemoval) {
  struct Case {
    std::vector<int32_t> used;
    int32_t expected;
  } cases[] = {{{}, 0}, {{0, 1, 3}, 2}, {{1, 2}, 0}, {{3, 0, 2, 1}, 4}};
  // These cases need a folder without player files, so they run before the orphan is saved; a
  // 0.usr would already take the id the empty list expects.
  for (const Case& c : cases) {
    CUserListData list;
    for (int32_t id : c.used) {
      auto entry = std::make_unique<UserListEntry>();
      entry->PlayerId = id;
      list.Entries.push_back(std::move(entry));
    }
    EXPECT_EQ(list.AddPlayer("New"), c.expected);
    EXPECT_EQ(list.Entries.back()->PlayerId, c.expected);
    EXPECT_EQ(list.Entries.back()->Name, "New");
    EXPECT_EQ(list.Entries.back()->ListValue, 0);
  }
  EXPECT_FALSE(Exists("list.usr")) << "the caller saves the list";

  // A player file left behind by no entry keeps its id to itself.
  SavePlayer(0, "Orphan");
  CUserListData list = ListOf({{1, "Ann"}});
  // Id 0 is taken by the file and 1 by the entry, so 2 is the first one free in both.
  EXPECT_EQ(list.AddPlayer("Ben"), 2);

  // Removing an id that is not in the list changes nothing.
  list.RemovePlayer(5);
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{1, 2}));
  list.RemovePlayer(1);
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{2}));
}

TEST_F(UserListTest, CurrentPlayerAndNames) {
  CUserListData list = ListOf({{4, "Ann"}, {2, "\xC9mile"}});
  list.CurrentPlayerId = 2;
  EXPECT_EQ(list.GetCurrentPlayerId(), 2);
  EXPECT_EQ(list.GetCurrentPlayerIndex(), 1);
  list.CurrentPlayerId = 9;
  EXPECT_EQ(list.GetCurrentPlayerIndex(), -1);
  EXPECT_EQ(list.GetCurrentPlayerId(), -1);
  EXPECT_EQ(list.CurrentPlayerId, -1) << "an unknown id is forgotten";
  // First means first in the list, so 4 is chosen although 2 is smaller.
  EXPECT_EQ(list.SelectFirstPlayer(), 4);
  EXPECT_EQ(CUserListData().SelectFirstPlayer(), -1);

  EXPECT_TRUE(list.NameExists("ANN"));
  EXPECT_TRUE(list.NameExists("\xE9MILE")) << "accented letters fold too";
  // Only case is folded; a space before or after makes a different name.
  EXPECT_FALSE(list.NameExists("Ann "));
  EXPECT_FALSE(list.NameExists(" Ann"));

  // UserList is a global that the lookups read, so it is emptied before and after to keep entries
  // from passing between tests.
  UserList.Entries.clear();
  UserList.Entries.push_back(std::make_unique<UserListEntry>(UserListEntry{6, 12, "Cy"}));
  EXPECT_EQ(GetPlayerName(6), "Cy");
  EXPECT_EQ(GetPlayerValue(6), 12);
  EXPECT_EQ(GetPlayerName(7), "Player 1");
  EXPECT_EQ(GetPlayerValue(7), 0);
  UserList.Entries.clear();
}

// An id runs from 0 to 32767 and is written without sign or leading zeros, so 007.usr cannot stand
// for the same player as 7.usr. The extension may be in capitals.
TEST_F(UserListTest, IdsComeOnlyFromPlainFileNames) {
  struct Case {
    const char* name;
    int32_t id;
  } cases[] = {
      {"0.usr", 0},   {"7.usr", 7},      {"32767.usr", 32767}, {"12.USR", 12},           {"-1.usr", -1},
      {"+1.usr", -1}, {"32768.usr", -1}, {"007.usr", -1},      {"99999999999.usr", -1}, {"3b.usr", -1},
      {"3.5.usr", -1}, {"list.usr", -1}, {".usr", -1},         {"3.usr.bad", -1},       {"3_1.sav", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(PlayerIdFromFileName(c.name), c.id) << c.name;
}

TEST_F(UserListTest, RebuildFromTheValidPlayerFiles) {
  SavePlayer(7, "Gail", 4);
  SavePlayer(0, "Ann");
  SavePlayer(5, "Damaged");
  Bytes damaged = ReadBytes("5.usr");
  // One changed bit is enough for the file to fail its check.
  damaged[6] ^= 1;
  WriteBytes("5.usr", damaged);
  folder_.Write("5_2.sav", "save");
  folder_.Write("-1.usr", "x");
  folder_.Write("007.usr", "x");
  folder_.Write("99999999999.usr", "x");
  // A copy of player 7 under another player's name is that player's no more.
  WriteBytes("8.usr", ReadBytes("7.usr"));

  CUserListData list = ListOf({{3, "Stale"}});
  list.Rebuild();
  // Stale entry 3 is dropped because it has no file, and 0 comes before 7 although 7 was saved
  // first.
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{0, 7}));
  EXPECT_EQ(list.Entries[1]->Name, "Gail");
  EXPECT_EQ(list.Entries[1]->ListValue, 4);
  EXPECT_EQ(list.CurrentPlayerId, 0) << "the first player found";
  // Files that failed their check are set aside with the player's saves.
  EXPECT_TRUE(Exists("5.usr.bad") && Exists("5_2.sav.bad") && Exists("8.usr.bad"));
  EXPECT_TRUE(Exists("-1.usr") && Exists("007.usr")) << "other names are left alone";

  CUserListData none;
  std::filesystem::remove(HostPath("0.usr"));
  std::filesystem::remove(HostPath("7.usr"));
  // Files 5 and 8 were set aside by the first rebuild, and the names left over give no id, so no
  // player remains.
  none.Rebuild();
  EXPECT_TRUE(none.Entries.empty());
  EXPECT_EQ(none.CurrentPlayerId, -1);
}

TEST_F(UserListTest, AMissingOrDamagedListIsRebuilt) {
  SavePlayer(2, "Ann");
  CUserListData list;
  // False tells that the list was not read from its file; the object still holds a usable, rebuilt
  // list.
  EXPECT_FALSE(list.Load()) << "no list yet";
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{2}));
  EXPECT_EQ(list.CurrentPlayerId, 2);
  EXPECT_FALSE(Exists("list.usr")) << "written by the next save";

  // Entry 4 has no player file, so a rebuild gives {2} and can be told from this list.
  CUserListData good = ListOf({{2, "Ann"}, {4, "Nobody's file"}});
  good.CurrentPlayerId = 4;
  ASSERT_TRUE(good.Save());
  Bytes bytes = ReadBytes("list.usr");
  // Writes the bytes as the list file, loads them and returns true when the load fell back to a
  // rebuild.
  auto rebuilt = [&](const Bytes& file) {
    WriteBytes("list.usr", file);
    CUserListData loaded;
    bool valid = loaded.Load();
    if (!valid) {
      EXPECT_EQ(Ids(loaded), (std::vector<int32_t>{2}));
      EXPECT_EQ(ReadBytes("list.usr.bad"), file) << "the damaged list is set aside";
      // Removed so that the next case cannot pass on the file set aside by this one.
      std::filesystem::remove(HostPath("list.usr.bad"));
    }
    return !valid;
  };
  EXPECT_FALSE(rebuilt(bytes));
  EXPECT_TRUE(rebuilt(Bytes(bytes.begin(), bytes.end() - 1))) << "truncated";
  Bytes flipped = bytes;
  // Byte 12 lies in the first entry, which fills bytes 7 to 14.
  flipped[12] ^= 0x40;
  EXPECT_TRUE(rebuilt(flipped)) << "wrong check value";

  // Well-checked lists of another version, or with a negative id.
  auto rechecked = [](Bytes file) { return Rechecked(std::move(file), ""); };
  // The control case: the unchanged list still loads after rechecking, so the refusals below come
  // from the version and the id.
  EXPECT_FALSE(rebuilt(rechecked(bytes)));
  Bytes version2 = bytes;
  version2[2] = 2;
  EXPECT_TRUE(rebuilt(rechecked(version2)));
  Bytes negative = bytes;
  // The high byte comes first, so id 2 turns from 00 02 into FF 02, which is -254.
  negative[7] = 0xFF;  // first entry's id
  EXPECT_TRUE(rebuilt(rechecked(negative)));
}

TEST_F(UserListTest, DeletesOnlyTheMatchingFiles) {
  for (const char* name : {"3_1.sav", "3_27.sav", "13_1.sav", "3.usr", "3_1.sav.bad"}) folder_.Write(name, "x");
  // The pattern covers the whole name: 13_1.sav only ends like a save of player 3, and 3_1.sav.bad
  // goes on after the extension.
  DeleteMatchingFiles(SharedFolder, GetUserSavePattern(3));
  EXPECT_EQ(Names(), (std::vector<std::string>{"13_1.sav", "3.usr", "3_1.sav.bad"}));
}

TEST_F(UserListTest, TemporaryFilesOfCutSavesGoAtStart) {
  for (const char* name : {"3.usr", "3.usr.tmp-Ab12Cd", "list.usr.tmp-x1y2z3", "3_2.sav.tmp-QQQQQQ", "3_2.sav",
                           "notes.tmp-abcdef", "3.usr.bad"}) {
    folder_.Write(name, "x");
  }
  // Only names with .usr or .sav right before the .tmp- part go, so notes.tmp-abcdef stays.
  RemoveLeftoverTemporaryFiles();
  EXPECT_EQ(Names(), (std::vector<std::string>{"3.usr", "3.usr.bad", "3_2.sav", "notes.tmp-abcdef"}));
}

}  // namespace
