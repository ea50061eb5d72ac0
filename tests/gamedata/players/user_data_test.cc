/*
 * Saves players to real files in a temporary folder, loads them back and compares both fields and
 * raw bytes. A file is accepted only if its check value, magic, version, player id and index
 * ranges all hold; a refused load leaves a reset record. Several tests therefore spoil one thing
 * at a time and, where needed, recompute the check value so that it cannot be the cause of the
 * refusal. The shared folder and the product name are globals that decide where a file lies and
 * whether its check value fits. The last part covers damaged files set aside, failing saves and
 * saves killed halfway.
 */
#include "gamedata/players/user_data.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

#include "gamedata/players/player_files.h"
#include "gamedata/players/user_list_data.h"
#include "support/player_folder.h"

namespace {

using UserDataTest = PlayerFolderTest;

// A player with something other than its start value in every stored field.
CUserData BusyPlayer(int32_t id) {
  CUserData player;
  // Reset keeps the name and the list value, so the order of these lines matters only for the
  // fields it does clear.
  player.Reset(id);
  player.Name = "Ann \xC9lise";
  player.ListValue = -3;
  player.IntroComicSeen = true;
  // 24 is the last story beat accepted; 25 is refused further down.
  player.PendingStoryBeat = 24;
  player.StoryBeatSeen[1] = player.StoryBeatSeen[24] = true;
  player.ResumePlace = 0;
  player.SecondIntroFlag = true;
  player.ReservedValue = -123456789;
  // The top bit is set, so a detour through a narrower or sign-changing type would show.
  player.ShownHintBits = 0x80000005u;
  player.ReservedFlag = false;
  player.UsedObjectSets[0][0] = {0, 11};
  player.UsedObjectSets[27][3] = {40, 2, 100000};
  // The names mix capitals, small letters and bytes above 0x7F, which makes their stored order
  // telling.
  player.UsedObjectNames = {"zebra", "Apple", "\xE9t\xE9", "apple"};
  player.SceneIndex = 22;
  player.VisitIndex = 4;
  // This is set so that the reading test can see it come back as 0.
  player.ActivityIndex = 2;
  player.HintRechargeLeft = 45000;
  ProgressRecord& saved = player.Progress.Saved;
  saved.InProgressPotion = 13;
  saved.LastAcquiredPotion = 0;
  saved.PotionAcquired[0] = saved.PotionCardShown[0] = true;
  saved.SceneFlags[1] = saved.LocationFlags[1] = true;
  saved.CompletedVisits = {{1, 0}, {29, 0}};
  saved.LabVisitIndex = 15;
  saved.CollectedIngredients[13] = {1, 2, 3};
  saved.OpenLocations = {{1, 1}, {23, 100}};
  // The roll-back copies the saved record into the working one, so the player starts out with both
  // equal.
  player.Progress.RollBack();
  return player;
}

TEST(UserDataResetTest, StartValuesAndStartingTheStoryAgain) {
  CUserData player;
  EXPECT_EQ(player.PlayerId, -1);
  EXPECT_TRUE(player.Name.IsEmpty());
  EXPECT_EQ(player.SceneIndex, 29);
  EXPECT_EQ(player.ResumePlace, 1);
  EXPECT_EQ(player.HintRechargeLeft, -1);
  EXPECT_TRUE(player.ReservedFlag);
  EXPECT_TRUE(player.Progress.Working.PotionCardAcquired[0]);

  CUserData busy = BusyPlayer(5);
  // The mark is set so that the two kinds of reset can be told apart: one clears it, the other
  // keeps it.
  busy.IsCorrupt = true;
  CUserData reset = busy;
  // A full reset takes a new id and keeps only what the players' list also knows, the name and the
  // list value. The hint bits go as well.
  reset.Reset(6);
  EXPECT_EQ(reset.PlayerId, 6);
  EXPECT_EQ(reset.Name, busy.Name);
  EXPECT_EQ(reset.ListValue, busy.ListValue);
  EXPECT_EQ(reset.ShownHintBits, 0u);
  EXPECT_FALSE(reset.IsCorrupt);
  EXPECT_TRUE(reset.UsedObjectNames.empty() && reset.UsedObjectSets[27][3].empty());
  EXPECT_EQ(reset.Progress.Saved, ProgressRecord(CProgressData().Saved));

  CUserData again = busy;
  // Starting the story again keeps the player: id, hint bits and the corrupt mark stay, while
  // story, scene and progress return to their start values. ReservedFlag is still false here,
  // though a new record has it true.
  again.ResetProgress();
  EXPECT_EQ(again.PlayerId, 5);
  EXPECT_EQ(again.ShownHintBits, busy.ShownHintBits) << "one-time hints stay shown";
  EXPECT_TRUE(again.IsCorrupt);
  EXPECT_FALSE(again.ReservedFlag);
  EXPECT_EQ(again.SceneIndex, 29);
  EXPECT_FALSE(again.IntroComicSeen);
  EXPECT_TRUE(again.UsedObjectNames.empty());
  EXPECT_EQ(again.Progress.Working, CProgressData().Working);
}

TEST_F(UserDataTest, FreshPlayerFileLayoutAndCheckValue) {
  CUserData player;
  player.Reset(2);
  ASSERT_TRUE(player.Save());
  Bytes bytes = ReadBytes("2.usr");
  ASSERT_EQ(bytes.size(), 421u);
  // After the two magic bytes comes the version in one byte, then the player's id in 16 bits with
  // the high byte first: 0, 2.
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 17),
            (Bytes{0x53, 0x59, 1, 0, 2, 0 /* name */, 0 /* list value */, 0, 1 /* resume */, 0, 29, 0, 0,
                   0 /* second intro */, 0, 0, 0}));
  Bytes body(bytes.begin(), bytes.end() - 4);
  // The check value covers everything before its own four bytes and depends on the product name.
  // It is stored with the high byte first, so 0x12345678 would end the file as 12 34 56 78.
  uint32_t check = CheckValue(body, "Zandric");
  EXPECT_EQ(Bytes(bytes.end() - 4, bytes.end()),
            (Bytes{uint8_t(check >> 24), uint8_t(check >> 16), uint8_t(check >> 8), uint8_t(check)}));

  struct stat info {};
  ASSERT_EQ(stat(HostPath("2.usr").c_str(), &info), 0);
  // st_mode also holds the file type, so the mask keeps only the permission bits.
  EXPECT_EQ(info.st_mode & 0777, 0600u) << "owner-only";
}

TEST_F(UserDataTest, EveryStoredFieldComesBack) {
  CUserData out = BusyPlayer(3);
  ASSERT_TRUE(out.Save());
  Bytes first = ReadBytes("3.usr");

  CUserData in;
  // Set beforehand, so that the load has to clear it.
  in.IsCorrupt = true;
  ASSERT_TRUE(in.Load(3));
  EXPECT_EQ(in.Name, out.Name);
  EXPECT_EQ(in.ListValue, -3);
  EXPECT_EQ(in.ReservedValue, -123456789);
  EXPECT_EQ(in.ShownHintBits, 0x80000005u);
  EXPECT_EQ(in.UsedObjectSets[27][3], out.UsedObjectSets[27][3]);
  EXPECT_EQ(in.UsedObjectNames, out.UsedObjectNames);
  EXPECT_EQ(in.VisitIndex, 4);
  EXPECT_EQ(in.ActivityIndex, 0) << "the activity is not stored";
  EXPECT_FALSE(in.IsCorrupt);
  EXPECT_EQ(in.Progress.Saved, out.Progress.Saved);
  EXPECT_EQ(in.Progress.Working, out.Progress.Saved);
  // Stored again, the player gives the same bytes: nothing was lost.
  ASSERT_TRUE(in.Save());
  // Comparing whole files also covers the stored fields that are not compared one by one above.
  EXPECT_EQ(ReadBytes("3.usr"), first);
  // The names are stored in byte order.
  std::string text(first.begin(), first.end());
  // Byte order puts 'A' (0x41) before 'a' (0x61), and 'z' (0x7A) before 0xE9. Comparing the bytes
  // as signed chars would put 0xE9 first and change the files.
  EXPECT_LT(text.find("Apple"), text.find("apple"));
  EXPECT_LT(text.find("zebra"), text.find("\xE9t\xE9"));
}

TEST_F(UserDataTest, PlayersSurviveAMovedGameButNotAnotherOne) {
  CUserData out = BusyPlayer(1);
  AppFolder = "\\opt\\zandric\\";
  ASSERT_TRUE(out.Save());
  AppFolder = "\\home\\ann\\games\\zandric\\";
  CUserData in;
  EXPECT_TRUE(in.Load(1));
  // The folder of the game does not enter the check value, but the product name does, so the same
  // bytes are refused under another name.
  ProductKeyName = "Another Game";
  EXPECT_FALSE(in.Load(1));
  EXPECT_EQ(in.PlayerId, 1);
  EXPECT_EQ(in.SceneIndex, 29) << "a refused file leaves a reset record";
  AppFolder.Empty();
}

// Files that fail their check: damaged, of another player, of another
// version, and with an index outside its table.
TEST_F(UserDataTest, DamagedFilesAndIndexesOutOfRangeAreRefused) {
  CUserData good = BusyPlayer(4);
  ASSERT_TRUE(good.Save());
  Bytes bytes = ReadBytes("4.usr");

  // Each call replaces the file of player 4 and loads it into a new player, so no result depends
  // on an earlier one.
  auto refused = [&](const Bytes& file) {
    WriteBytes("4.usr", file);
    CUserData player;
    return !player.Load(4);
  };
  // The untouched bytes have to load, or the refusals below would prove nothing.
  EXPECT_FALSE(refused(bytes));
  for (size_t size : {size_t{0}, size_t{3}, bytes.size() / 2, bytes.size() - 1})
    EXPECT_TRUE(refused(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(size)))) << size;
  // One bit is changed in turn in the magic, the version, the fields after them and the check
  // value itself.
  for (size_t at : {size_t{0}, size_t{2}, size_t{7}, bytes.size() - 1}) {
    Bytes flipped = bytes;
    flipped[at] ^= 0x01;
    EXPECT_TRUE(refused(flipped)) << "byte " << at;
  }
  Bytes longer = bytes;
  longer.push_back(0);
  EXPECT_FALSE(refused(longer)) << "bytes after the check value are not read";

  // Whole, well-checked files: of player 3 under the name of player 4, of
  // version 2, with another magic.
  CUserData other = BusyPlayer(3);
  ASSERT_TRUE(other.Save());
  // This file is valid in itself and needs no new check value: it is refused because it holds id 3
  // where 4 was asked for.
  EXPECT_TRUE(refused(ReadBytes("3.usr")));
  auto rechecked = [](Bytes file) { return Rechecked(std::move(file), "Zandric"); };
  // Recomputing the check value of a good file changes nothing, so the next two refusals come from
  // the version and the magic alone.
  EXPECT_FALSE(refused(rechecked(bytes)));
  Bytes version2 = bytes;
  version2[2] = 2;
  EXPECT_TRUE(refused(rechecked(version2)));
  Bytes magic = bytes;
  magic[0] = 'X';
  EXPECT_TRUE(refused(rechecked(magic)));

  // Most limits are tried one step outside their range. Scenes have a gap as well: 28 is refused
  // although 29, the start value, is valid.
  struct Case {
    const char* field;
    std::function<void(CUserData&)> spoil;
  } cases[] = {
      {"scene 28", [](CUserData& p) { p.SceneIndex = 28; }},
      {"scene -1", [](CUserData& p) { p.SceneIndex = -1; }},
      {"scene 30", [](CUserData& p) { p.SceneIndex = 30; }},
      {"visit 16", [](CUserData& p) { p.VisitIndex = 16; }},
      {"visit -1", [](CUserData& p) { p.VisitIndex = -1; }},
      {"story beat 25", [](CUserData& p) { p.PendingStoryBeat = 25; }},
      {"story beat -1", [](CUserData& p) { p.PendingStoryBeat = -1; }},
      {"resume place 3", [](CUserData& p) { p.ResumePlace = 3; }},
      {"resume place -1", [](CUserData& p) { p.ResumePlace = -1; }},
      {"in-progress potion 15", [](CUserData& p) { p.Progress.Saved.InProgressPotion = 15; }},
      {"in-progress potion -1", [](CUserData& p) { p.Progress.Saved.InProgressPotion = -1; }},
      {"last potion 15", [](CUserData& p) { p.Progress.Saved.LastAcquiredPotion = 15; }},
      {"ingredient 64", [](CUserData& p) { p.Progress.Saved.CollectedIngredients[0] = {3, 64}; }},
      {"ingredient -1", [](CUserData& p) { p.Progress.Saved.CollectedIngredients[5] = {-1}; }},
      {"lab visit 16", [](CUserData& p) { p.Progress.Saved.LabVisitIndex = 16; }},
      {"open location 28", [](CUserData& p) { p.Progress.Saved.OpenLocations = {{2, 0}, {28, 0}}; }},
      {"open location -1", [](CUserData& p) { p.Progress.Saved.OpenLocations = {{-1, 0}}; }},
  };
  for (const Case& c : cases) {
    CUserData spoiled = BusyPlayer(4);
    c.spoil(spoiled);
    // WriteRecord puts the record on disk without the range checks that make Save fail, so it is
    // the load that has to refuse it.
    WriteRecord("4.usr", spoiled);
    CUserData player;
    EXPECT_FALSE(player.Load(4)) << c.field;
    // Such a record is never written either (a potion in progress that names
    // no potion is none, and stored so); the old file stays.
    if (spoiled.Progress.Saved.InProgressPotion != good.Progress.Saved.InProgressPotion) continue;
    // The good file is put back first, so that the bytes compared after the failed save are known.
    ASSERT_TRUE(good.Save());
    EXPECT_FALSE(spoiled.Save()) << c.field;
    EXPECT_EQ(ReadBytes("4.usr"), bytes) << c.field;
  }
}

TEST_F(UserDataTest, APotionInProgressThatNamesNoPotionIsStoredAsNone) {
  CUserData player = BusyPlayer(0);
  // 40 lies outside 0 to 13. Only the potion in progress is turned into none in this way; a last
  // acquired potion out of range makes the save fail.
  player.Progress.Saved.InProgressPotion = 40;
  ASSERT_TRUE(player.Save());
  CUserData in;
  ASSERT_TRUE(in.Load(0));
  EXPECT_EQ(in.Progress.Saved.InProgressPotion, 14);
}

TEST_F(UserDataTest, LoadOrCreate) {
  // The saves of player 16 are there to show that the search for 6_*.sav is tied to the start of
  // the name.
  folder_.Write("6_3.sav", "save");
  folder_.Write("6_12.sav", "save");
  folder_.Write("16_3.sav", "another player's");

  // No file: a fresh player with the given name, nothing set aside.
  CUserData player = BusyPlayer(9);
  // The record is full of another player's values beforehand, so anything not reset would show. No
  // 6.usr appears in the folder: creating a player does not save it.
  player.LoadOrCreate(6, "Ben", 0);
  EXPECT_EQ(player.PlayerId, 6);
  EXPECT_EQ(player.Name, "Ben");
  EXPECT_EQ(player.SceneIndex, 29);
  EXPECT_FALSE(player.IsCorrupt);
  EXPECT_EQ(Names(), (std::vector<std::string>{"16_3.sav", "6_12.sav", "6_3.sav"}));

  // A valid file: its name and list value win.
  CUserData stored = BusyPlayer(6);
  ASSERT_TRUE(stored.Save());
  player.LoadOrCreate(6, "Someone else", 7);
  EXPECT_EQ(player.Name, stored.Name);
  EXPECT_EQ(player.ListValue, -3);
  EXPECT_EQ(player.SceneIndex, 22);

  // A damaged file: a fresh player, told once; the file and the player's
  // saves are set aside, not lost.
  Bytes damaged = ReadBytes("6.usr");
  damaged[10] ^= 0xFF;
  WriteBytes("6.usr", damaged);
  // The name and list value passed in are used only when the file gives none, as here.
  player.LoadOrCreate(6, "Ben", 2);
  EXPECT_TRUE(player.IsCorrupt);
  EXPECT_EQ(player.Name, "Ben");
  EXPECT_EQ(player.ListValue, 2);
  EXPECT_EQ(player.SceneIndex, 29);
  EXPECT_EQ(Names(), (std::vector<std::string>{"16_3.sav", "6.usr.bad", "6_12.sav.bad", "6_3.sav.bad"}));
  EXPECT_EQ(ReadBytes("6.usr.bad"), damaged);

  // The fresh player is saved over nothing; a second damaged file finds the
  // first one's name taken.
  ASSERT_TRUE(player.Save());
  // A successful save ends the corrupt state, so the player is not told again.
  EXPECT_FALSE(player.IsCorrupt);
  WriteBytes("6.usr", Bytes{1, 2, 3});
  player.LoadOrCreate(6, "Ben", 0);
  EXPECT_TRUE(player.IsCorrupt);
  EXPECT_EQ(ReadBytes("6.usr.bad"), damaged);
  // The second damaged file gets a number in its name, so the first one set aside is not
  // overwritten.
  EXPECT_EQ(ReadBytes("6.usr.2.bad"), (Bytes{1, 2, 3}));
  EXPECT_FALSE(Exists("6.usr"));
}

TEST_F(UserDataTest, SavesThatCannotHappen) {
  CUserData nobody;
  EXPECT_TRUE(nobody.Save()) << "no player, nothing to write";
  EXPECT_TRUE(Names().empty());

  CUserData player = BusyPlayer(8);
  ASSERT_TRUE(player.Save());
  Bytes bytes = ReadBytes("8.usr");
  // Without write permission on the folder no file can be created or renamed in it, though 8.usr
  // itself stays writable. A save that wrote over the old file in place would succeed here.
  chmod(folder_.path().c_str(), 0500);
  player.ShownHintBits = 1;
  bool saved = player.Save();
  // The permissions come back before anything is checked, so the folder can be used and removed
  // whatever the result.
  chmod(folder_.path().c_str(), 0700);
  if (geteuid() != 0) {  // root writes anywhere
    EXPECT_FALSE(saved) << "a save that fails is reported";
  }
  if (!saved) {
    EXPECT_EQ(ReadBytes("8.usr"), bytes) << "and the old file stays";
  }

  // Saving does not create a missing folder; it fails.
  SharedFolder = SharedFolder + "missing\\";
  EXPECT_FALSE(player.Save());
}

// A save killed at any moment leaves the old file or the new one, whole.
TEST_F(UserDataTest, KillDuringSaveLeavesAWholeFile) {
  CUserData player = BusyPlayer(3);
  // Large enough that a save takes a while, so kills land inside it.
  for (int i = 0; i < 4000; ++i) player.UsedObjectNames.insert("object name number " + std::to_string(i));
  // Each save n stores n twice; the first file is save 0.
  player.ShownHintBits = 0;
  // Both fields carry the same number, so a file mixed from two saves would show two different
  // ones.
  player.ReservedValue = 0;
  auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(player.Save());
  // Kills fall from half a save to three saves after the start, however
  // fast this machine (and this build) saves.
  auto save_us = std::max<int64_t>(
      100, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count());

  // The fixed seed gives the same sequence of random numbers in every run, though the moment a
  // kill lands still depends on the machine.
  std::mt19937 random(12345);
  uint32_t last = 0;
  for (int round = 0; round < 40; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      alarm(20);  // never outlive a failed parent
      // The child works on its own copy of the player and never leaves this loop, so it cannot run
      // on into the rest of the test. Starting at last + 1 keeps the numbers rising from round to
      // round.
      for (uint32_t n = last + 1;; ++n) {
        player.ShownHintBits = n;
        player.ReservedValue = static_cast<int32_t>(n);
        player.Save();
      }
    }
    // With a save of 1000 microseconds the wait is 500 plus 0 to 2499. The lower limit of 100 on
    // the measured time keeps the divisor above zero.
    std::this_thread::sleep_for(std::chrono::microseconds(save_us / 2 + random() % (save_us * 5 / 2)));
    kill(child, SIGKILL);
    int status = 0;
    // Waiting makes sure the child is gone before its file is read.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    CUserData loaded;
    ASSERT_TRUE(loaded.Load(3)) << "round " << round;
    // Equal numbers and a full count of names together show that the file comes from one save and
    // is complete.
    EXPECT_EQ(static_cast<uint32_t>(loaded.ReservedValue), loaded.ShownHintBits);
    EXPECT_GE(loaded.ShownHintBits, last) << "never an older file";
    EXPECT_EQ(loaded.UsedObjectNames.size(), player.UsedObjectNames.size());
    // The next child counts on from what really reached the disk, not from what this one tried.
    last = loaded.ShownHintBits;
  }
  EXPECT_GT(last, 0u) << "some saves finished";
  // Temporary files of killed saves are never taken for players.
  size_t leftovers = 0;
  for (const std::string& name : Names()) leftovers += name.find(".tmp-") != std::string::npos;
  EXPECT_GT(leftovers, 0u) << "kills landed inside saves";
  CUserListData list;
  // The rebuild finds players by their files, so the leftovers lying in the same folder must not
  // become entries.
  list.Rebuild();
  ASSERT_EQ(list.Entries.size(), 1u);
  EXPECT_EQ(list.Entries[0]->PlayerId, 3);
}

TEST_F(UserDataTest, FileNames) {
  EXPECT_EQ(GetUserFilePath(12), SharedFolder + "12.usr");
  EXPECT_EQ(GetUserFilePattern(), SharedFolder + "*.usr");
  // The save pattern has no folder, unlike the other results. The underscore after the id keeps
  // out longer ids: 123_4.sav does not match.
  EXPECT_EQ(GetUserSavePattern(12), "12_*.sav");
  EXPECT_EQ(GetSaveFilePath(12, 27), SharedFolder + "12_27.sav");
  // The list's own name also fits *.usr, so a search for player files meets it too.
  EXPECT_EQ(GetUserListPath(), SharedFolder + "list.usr");
}

}  // namespace
