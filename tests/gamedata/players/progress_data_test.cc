/*
 * Exercises the two copies of a player's progress: play changes the working record, a commit
 * copies it to the saved one, and a roll-back copies it the other way. Only the saved record is
 * stored, while reading fills both. The storage tests check bytes at offsets worked out by hand,
 * so a change to the layout means new offsets here. The other tests stay in memory and cover the
 * queries and updates on the working record.
 */
#include "gamedata/players/progress_data.h"

#include <gtest/gtest.h>

#include "support/player_folder.h"

namespace {

class ProgressDataTest : public PlayerFolderTest {
 protected:
  Bytes StoreProgress(CProgressData& progress) {
    WriteRecord("progress.bin", progress);
    return ReadBytes("progress.bin");
  }
};

// A saved record with something in every field.
ProgressRecord BusyRecord() {
  // The visits and ingredients are listed out of order on purpose, so that the layout test can
  // tell sorted storage from storage in list order.
  ProgressRecord record;
  record.Reset();
  record.InProgressPotion = 3;
  record.LastAcquiredPotion = 2;
  record.PotionAcquired[2] = true;
  record.PotionCardAcquired[3] = true;
  record.PotionCardShown[13] = true;
  record.SceneFlags[27] = true;
  record.LocationFlags[5] = true;
  record.CompletedVisits = {{22, 4}, {3, 1}, {3, 0}, {29, 15}};
  record.LabVisitIndex = 7;
  record.CollectedIngredients[2] = {63, 0, 17};
  record.CollectedIngredients[3] = {5};
  record.OpenLocations = {{7, 0}, {5, 1}, {23, 101}};
  return record;
}

TEST(ProgressRecordTest, FreshRecordOwnsOnlyTheFirstCard) {
  CProgressData progress;
  for (const ProgressRecord* record : {&progress.Working, &progress.Saved}) {
    // Potions are numbered 0 to 13, and 14 stands for none.
    EXPECT_EQ(record->InProgressPotion, 14);
    EXPECT_EQ(record->LastAcquiredPotion, 14);
    EXPECT_EQ(record->LabVisitIndex, 0);
    for (int potion = 0; potion < 14; ++potion) {
      EXPECT_EQ(record->PotionCardAcquired[potion], potion == 0);
      EXPECT_FALSE(record->PotionAcquired[potion] || record->PotionCardShown[potion]);
      EXPECT_TRUE(record->CollectedIngredients[potion].empty());
    }
    EXPECT_TRUE(record->CompletedVisits.empty() && record->OpenLocations.empty());
  }
}

TEST_F(ProgressDataTest, StoresTheSavedRecordInItsLayout) {
  CProgressData fresh;
  // 4 bytes for the two potion numbers, 14 * 5 for the potions, 28 * 2 for the flags, then 2 each
  // for two empty counts and the lab visit: 4 + 70 + 56 + 6 = 136.
  EXPECT_EQ(StoreProgress(fresh).size(), 136u);

  CProgressData progress;
  progress.Saved = BusyRecord();
  progress.Working.Reset();  // never written
  Bytes bytes = StoreProgress(progress);
  // Numbers take 16 bits with the high byte first: potion in progress 3, then last acquired 2.
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{0, 3, 0, 2}));
  // Potion 2: acquired, no card, not shown, then {0, 17, 63} in 16 bits.
  size_t potion2 = 4 + 2 * 5;
  // A potion without ingredients takes 5 bytes, three flags and a 16-bit count, so potion 2 starts
  // at 4 + 2 * 5 = 14. Its three ingredients add 6 bytes, which makes the 11 compared here.
  EXPECT_EQ(Bytes(bytes.begin() + potion2, bytes.begin() + potion2 + 11),
            (Bytes{1, 0, 0, 0, 3, 0, 0, 0, 17, 0, 63}));
  // After the 14 potions (4 ingredients more than a fresh record) and the
  // 28 scene and location flag pairs: the open locations in list order, the
  // finished visits in ascending order, the lab visit.
  size_t flags = 4 + 14 * 5 + 4 * 2;
  // The flags start at 4 + 70 + 8 = 82. Each scene has its scene flag first and its location flag
  // second, so the location flag of scene 5 is byte 82 + 11 = 93.
  EXPECT_EQ(bytes[flags + 2 * 5 + 1], 1) << "location flag of scene 5";
  EXPECT_EQ(bytes[flags + 2 * 27], 1) << "scene flag of scene 27";
  Bytes tail(bytes.begin() + flags + 56, bytes.end());
  // Each list starts with its 16-bit count. The visit {3, 0} comes before {3, 1} although the
  // record was given them the other way round.
  EXPECT_EQ(tail, (Bytes{0, 3, 0, 7, 0, 0, 0, 5, 0, 1, 0, 23, 0, 101,                     //
                         0, 4, 0, 3, 0, 0, 0, 3, 0, 1, 0, 22, 0, 4, 0, 29, 0, 15, 0, 7}));
}

TEST_F(ProgressDataTest, ReadingGivesTheRecordBackInBothCopies) {
  CProgressData out;
  out.Saved = BusyRecord();
  Bytes bytes = StoreProgress(out);

  CProgressData in;
  in.Working.SceneFlags[0] = true;  // whatever was there goes
  in.Saved.OpenLocations = {{1, 1}};
  CSMArchive archive;
  archive.OpenMemory(bytes.data(), static_cast<int>(bytes.size()));
  in.Serialize(archive);
  // The record ends where the buffer ends, yet AtEnd has to be false, so it cannot be used to ask
  // whether bytes are left.
  EXPECT_FALSE(archive.AtEnd());
  EXPECT_EQ(in.Saved, out.Saved);
  EXPECT_EQ(in.Working, out.Saved);

  // A flag byte counts only as 1: a 2 reads false.
  bytes[4 + 2 * 5] = 2;  // potion 2 acquired
  CProgressData two;
  // Opening the buffer again starts the reading at its first byte.
  archive.OpenMemory(bytes.data(), static_cast<int>(bytes.size()));
  two.Serialize(archive);
  EXPECT_FALSE(two.Saved.PotionAcquired[2]);
}

TEST(ProgressRecordTest, CommitAndRollBack) {
  CProgressData progress;
  progress.Working.PotionAcquired[4] = true;
  progress.Working.CollectedIngredients[4] = {9};
  progress.MarkVisitCompleted(1, 0);
  progress.Commit();
  EXPECT_EQ(progress.Saved, progress.Working);

  // Everything changed after the commit goes with a roll-back.
  ProgressRecord committed = progress.Saved;
  progress.Working.PotionAcquired[5] = true;
  progress.Working.PotionCardShown[4] = true;
  progress.Working.InProgressPotion = 6;
  progress.AddIngredientToInProgressPotion(12);
  progress.MarkVisitCompleted(2, 1);
  progress.UpdateOpenLocation(9, 0, true);
  progress.Working.LabVisitIndex = 3;
  progress.RollBack();
  // Both copies are compared, since a roll-back has to restore the working record and leave the
  // saved one alone.
  EXPECT_EQ(progress.Working, committed);
  EXPECT_EQ(progress.Saved, committed);

  // Source and target are the same object here. An assignment that emptied its target before
  // copying would lose the sets.
  ProgressRecord::Assign(progress.Working, progress.Working);
  EXPECT_EQ(progress.Working, committed);
}

// An ingredient counts as collected when it belongs to an acquired potion or to the one in
// progress. Potion 1 is acquired and holds 10; potion 2 is not and holds 20, so 20 counts only
// while potion 2 is in progress.
TEST(ProgressRecordTest, IngredientQueries) {
  CProgressData progress;
  progress.Working.CollectedIngredients[1] = {10};
  progress.Working.CollectedIngredients[2] = {20};
  progress.Working.PotionAcquired[1] = true;

  struct Case {
    int32_t in_progress;
    int32_t ingredient;
    bool collected;
  } cases[] = {
      {14, 10, true},   // of an acquired potion
      {14, 20, false},  // only the potion in progress would count
      {2, 20, true},    {2, 10, true}, {2, 30, false},
      {-1, 20, false},  // outside 0..13 is none
      {99, 20, false},
  };
  for (const Case& c : cases) {
    progress.Working.InProgressPotion = c.in_progress;
    EXPECT_EQ(progress.IsIngredientCollected(c.ingredient), c.collected) << c.in_progress << " " << c.ingredient;
  }
  EXPECT_TRUE(progress.IsIngredientOfAcquiredPotion(10));
  EXPECT_FALSE(progress.IsIngredientOfAcquiredPotion(20));

  ProgressRecord before = progress.Working;
  // With no valid potion in progress, adding does nothing. The expected record takes over the same
  // number, so that the comparison shows only a stray change elsewhere.
  for (int32_t none : {14, -1, 15, 32767}) {
    progress.Working.InProgressPotion = none;
    progress.AddIngredientToInProgressPotion(40);
    before.InProgressPotion = none;
    EXPECT_EQ(progress.Working, before) << none;
  }
  progress.Working.InProgressPotion = 2;
  progress.AddIngredientToInProgressPotion(40);
  EXPECT_EQ(progress.Working.CollectedIngredients[2], (std::set<int32_t>{20, 40}));

  progress.Working.CollectedIngredients[7] = {40, 41};
  // Removal goes through potions 2 and 7 alike, though only 2 is in progress, and leaves their
  // other ingredients.
  progress.RemoveIngredientFromAllPotions(40);
  EXPECT_EQ(progress.Working.CollectedIngredients[2], (std::set<int32_t>{20}));
  EXPECT_EQ(progress.Working.CollectedIngredients[7], (std::set<int32_t>{41}));
}

TEST(ProgressRecordTest, OpenLocationsAndFinishedVisits) {
  using Pairs = std::vector<VisitPair>;
  struct Case {
    Pairs before;
    VisitPair update;
    bool append;
    Pairs after;
  } cases[] = {
      {{{5, 1}, {7, 0}}, {5, 1}, true, {{7, 0}, {5, 1}}},
      {{{5, 1}, {7, 0}}, {5, 1}, false, {{7, 0}}},
      {{{5, 1}, {7, 0}, {5, 1}}, {5, 1}, false, {{7, 0}, {5, 1}}},  // only the first pair goes
      {{{5, 1}}, {5, 2}, false, {{5, 1}}},
      {{}, {3, 0}, true, {{3, 0}}},
  };
  // An update removes the first equal pair and then, if asked, appends it. In the first case {5,
  // 1} leaves the front, {7, 0} remains, and {5, 1} returns at the end, so an open pair moves
  // instead of doubling. Both numbers have to match: {5, 2} leaves {5, 1} in place.
  for (const Case& c : cases) {
    CProgressData progress;
    progress.Working.OpenLocations = c.before;
    progress.UpdateOpenLocation(c.update.first, c.update.second, c.append);
    EXPECT_EQ(progress.Working.OpenLocations, c.after);
    EXPECT_TRUE(progress.Saved.OpenLocations.empty()) << "only the working record changes";
  }

  CProgressData progress;
  progress.Working.OpenLocations = {{7, 0}, {5, 2}, {5, 1}};
  // The first pair of the scene in list order answers, so 2 and not 1. Visit 0 is a real visit,
  // which is why a scene that is not open gives -1.
  EXPECT_EQ(progress.GetOpenLocationVisit(5), 2);
  EXPECT_EQ(progress.GetOpenLocationVisit(7), 0);
  EXPECT_EQ(progress.GetOpenLocationVisit(6), -1);
  progress.Working.LocationFlags[3] = progress.Working.SceneFlags[3] = true;
  progress.ClearOpenLocations();
  EXPECT_TRUE(progress.Working.OpenLocations.empty());
  EXPECT_FALSE(progress.Working.LocationFlags[3]);
  EXPECT_TRUE(progress.Working.SceneFlags[3]) << "scene flags stay";

  EXPECT_FALSE(progress.IsVisitCompleted(4, 1));
  progress.MarkVisitCompleted(4, 1);
  // Marking a visit twice keeps one entry. The order within the pair matters, so (1, 4) is not (4,
  // 1).
  progress.MarkVisitCompleted(4, 1);
  EXPECT_TRUE(progress.IsVisitCompleted(4, 1));
  EXPECT_FALSE(progress.IsVisitCompleted(1, 4));
  EXPECT_EQ(progress.Working.CompletedVisits.size(), 1u);
}

}  // namespace
