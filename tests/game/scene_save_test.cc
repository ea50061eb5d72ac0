// The interrupted-scene save on Brambleby Mill's search: the file a visit
// left half done writes (a golden file), read back whole into the next
// screen of the scene; saves that are damaged, foreign or stale refused with
// a fresh start and deleted; a writer killed at any moment; the half played
// visit quit and finished in the next game; the display lost mid-visit.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "play/panels/inventory_panels.h"
#include "play/save/game_save.h"
#include "play/stand_ins/next_screens.h"
#include "play_route.h"
#include "runtime/codec/png_decoder.h"
#include "support/temp_folder.h"

namespace {

using game_test::FrontDoorGame;
using game_test::GameOptions;
using game_test::kBrambleby;
using game_test::OpenVisit;

using Bytes = std::vector<uint8_t>;

Bytes ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The golden file as hex text: two digits a byte, anything after a '#' on a
// line a comment.
Bytes ReadHexFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  Bytes bytes;
  std::string line;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    std::string digits;
    for (char c : line) {
      if (std::isxdigit(static_cast<unsigned char>(c))) digits += c;
    }
    for (size_t i = 0; i + 1 < digits.size(); i += 2) {
      bytes.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    }
  }
  return bytes;
}

// A save changed on purpose, with a check value that fits it again, so that
// only what was changed can make it fail.
void Reseal(Bytes& bytes) {
  const size_t body = bytes.size() - 4;
  const uint32_t crc = PngCrc32(0, bytes.data(), body);
  for (int i = 0; i < 4; ++i) bytes[body + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
}

class SceneSaveTest : public ::testing::Test {
 protected:
  void SetUp() override { StartGame(true); }
  void StartGame(bool new_player) {
    GameOptions options;
    options.user_folder = home_.path();
    game_ = std::make_unique<FrontDoorGame>(options);
    ASSERT_TRUE(game_->Start());
    if (new_player) game_test::MakeCurrentPlayer("Ada");
  }
  // The screen of BMB's search; resuming the save when `restore` is set.
  void Open(bool restore) {
    screen_ = OpenVisit(**game_, kBrambleby, 0, new CGameZandricScreen(restore));
    ASSERT_NE(screen_, nullptr) << (*game_)->DescribeScreens();
  }
  CGameZandricLayer& Layer() { return *screen_->main_layer_; }
  std::filesystem::path SavePath(int32_t player) {
    return (*game_)->players_folder() / (std::to_string(player) + "_" + std::to_string(kBrambleby) + ".sav");
  }
  std::filesystem::path SavePath() { return SavePath(CurrentUser.PlayerId); }
  SaveExpectation Expectation() {
    return ExpectSave(0, CurrentUser.PlayerId, kBrambleby, 0, *Layer().scene(), CurrentSceneVisit());
  }
  // The search in a state of its own, whatever the game chose: its find
  // list the first twelve things of the search in the scene's list, the first
  // three of them found, the mill wheel and the hay cart in state 2.
  void SetKnownState() {
    CGameZandricLayer& layer = Layer();
    size_t entry = 0;
    for (CGameBaseObject* object : layer.scene()->GetObjectList()) {
      if (object->GetKind() == kAdventureObjectKind) static_cast<CAdventureObject*>(object)->state_ = 2;
      if (object->GetKind() != kCollectionObjectKind || object->active_visit_ != 0) continue;
      auto* piece = static_cast<CCollectionObject*>(object);
      piece->active_ = false;
      piece->visible_ = true;
      // The search's own things, groups left out (their chains are the
      // game's choice).
      if (entry == kFindListSize || !piece->HasDisplayName() || piece->group_ != 0) continue;
      piece->active_ = true;
      piece->visible_ = entry >= 3;
      layer.FoundSet[entry++] = piece;
    }
    ASSERT_EQ(entry, kFindListSize);
  }
  // What the restored search must show of that state.
  void ExpectKnownState(const std::vector<std::string>& names) {
    CGameZandricLayer& layer = Layer();
    for (size_t row = 0; row < kFindListSize; ++row) {
      SCOPED_TRACE(row);
      ASSERT_NE(layer.FoundSet[row], nullptr);
      EXPECT_EQ(layer.FoundSet[row]->display_name_.str(), names[row]);
      EXPECT_EQ(layer.FoundSet[row]->IsVisible(), row >= 3);
    }
  }
  std::vector<int32_t> AdventureStates() {
    std::vector<int32_t> states;
    for (CGameBaseObject* object : Layer().scene()->GetObjectList()) {
      if (object->GetKind() == kAdventureObjectKind) states.push_back(static_cast<CAdventureObject*>(object)->state_);
    }
    return states;
  }
  std::vector<std::string> FindListNames() {
    std::vector<std::string> names;
    for (CGameBaseObject* object : Layer().FoundSet) names.push_back(object ? object->display_name_.str() : "");
    return names;
  }

  TempFolder home_;
  std::unique_ptr<FrontDoorGame> game_;
  CGameZandricScreen* screen_ = nullptr;
};

// The file is the golden one byte for byte, and the next screen of the scene
// that resumes reads it back and deletes it.
TEST_F(SceneSaveTest, AHalfDoneSearchWritesTheGoldenFileAndResumesFromIt) {
  ASSERT_NO_FATAL_FAILURE(Open(false));
  ASSERT_NO_FATAL_FAILURE(SetKnownState());
  const std::vector<std::string> names = FindListNames();
  ASSERT_TRUE(screen_->WriteInterruptedSave());
  // The files on disk are the test's from here: closing this screen adds none.
  screen_->no_save_ = true;
  const Bytes written = ReadBytes(SavePath());
  WriteBytes("/tmp/leaving_bmb.sav", written);
  const Bytes golden = ReadHexFile(std::filesystem::path(ZANDRIC_TEST_DATA) / "play" / "bmb_search_save.hex");
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(written, golden);
  EXPECT_TRUE(CheckSaveBytes(written, Expectation()));

  ASSERT_NO_FATAL_FAILURE(Open(true));
  EXPECT_FALSE(std::filesystem::exists(SavePath()));
  EXPECT_EQ(CurrentActivityIndex, 0);
  ASSERT_NO_FATAL_FAILURE(ExpectKnownState(names));
  const std::vector<int32_t> states = AdventureStates();
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states, std::vector<int32_t>(states.size(), 2));
  // The list shows the three found.
  for (size_t row = 0; row < kFindListSize; ++row) EXPECT_EQ(screen_->large_panel_->IsRowStruck(row), row < 3) << row;
}

// Any byte changed, the file cut short or grown: refused. On disk, such a
// file gives a fresh start and goes.
TEST_F(SceneSaveTest, AnyDamageIsRefusedWithAFreshStart) {
  ASSERT_NO_FATAL_FAILURE(Open(false));
  ASSERT_NO_FATAL_FAILURE(SetKnownState());
  ASSERT_TRUE(screen_->WriteInterruptedSave());
  // The files on disk are the test's from here: closing this screen adds none.
  screen_->no_save_ = true;
  const Bytes good = ReadBytes(SavePath());
  const SaveExpectation expected = Expectation();
  ASSERT_TRUE(CheckSaveBytes(good, expected));
  for (size_t i = 0; i < good.size(); ++i) {
    for (uint8_t bit : {uint8_t{0x01}, uint8_t{0x80}}) {
      Bytes bad = good;
      bad[i] ^= bit;
      EXPECT_FALSE(CheckSaveBytes(bad, expected)) << "byte " << i << " bit " << int(bit);
    }
    EXPECT_FALSE(CheckSaveBytes(Bytes(good.begin(), good.begin() + i), expected)) << "cut at " << i;
  }
  Bytes longer = good;
  longer.insert(longer.end() - 4, 0);
  Reseal(longer);
  EXPECT_FALSE(CheckSaveBytes(longer, expected));

  Bytes bad = good;
  bad[good.size() / 2] ^= 0x10;
  WriteBytes(SavePath(), bad);
  ASSERT_NO_FATAL_FAILURE(Open(true));
  EXPECT_FALSE(screen_->restore_);
  EXPECT_FALSE(std::filesystem::exists(SavePath()));
  // A fresh search: nothing found yet.
  for (CGameBaseObject* object : Layer().FoundSet) {
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->IsVisible());
  }
}

// A whole save that is not this screen's: of another player, another visit,
// the lab, an older data set (another number of objects), a find list
// entry that is no collection object or stands twice, an activity the visit
// lacks. Each gives a fresh start and is deleted; another player's file is
// left alone.
TEST_F(SceneSaveTest, AForeignOrStaleSaveIsRefusedAndDeleted) {
  ASSERT_NO_FATAL_FAILURE(Open(false));
  ASSERT_NO_FATAL_FAILURE(SetKnownState());
  ASSERT_TRUE(screen_->WriteInterruptedSave());
  // The files on disk are the test's from here: closing this screen adds none.
  screen_->no_save_ = true;
  const Bytes good = ReadBytes(SavePath());
  const size_t objects = Expectation().object_kinds.size();
  size_t adventure = 0;
  while (Expectation().object_kinds[adventure] != kAdventureObjectKind) ++adventure;
  // The find list follows the object bytes; its first entry.
  size_t list = 18;
  for (int32_t kind : Expectation().object_kinds) list += kind == kAdventureObjectKind ? 1 : kind == kBonusObjectKind ? 0 : 2;
  struct Row {
    const char* what;
    std::function<void(Bytes&)> change;
  };
  const Row rows[] = {
      {"another player's", [](Bytes& b) { b[5] ^= 1; }},
      {"another visit's", [](Bytes& b) { b[9] = 1; }},
      {"the lab's", [](Bytes& b) { b[3] = 1; }},
      {"another version", [](Bytes& b) { b[2] = 2; }},
      {"an activity the visit lacks", [](Bytes& b) { b[17] = 5; }},
      {"a negative activity", [](Bytes& b) { b[16] = 0xFF, b[17] = 0xFF; }},
      {"one object fewer", [&](Bytes& b) { b.erase(b.begin() + 18); }},
      {"a find list entry twice", [&](Bytes& b) { b[list + 2] = b[list], b[list + 3] = b[list + 1]; }},
      {"a find list entry past the list", [&](Bytes& b) { b[list] = 0x7F; }},
      {"a find list entry that is no collection object",
       [&](Bytes& b) { b[list] = static_cast<uint8_t>(adventure >> 8), b[list + 1] = static_cast<uint8_t>(adventure); }},
  };
  ASSERT_GT(objects, 0u);
  // Another player's save of the scene has a file of its own.
  const std::filesystem::path other = SavePath(CurrentUser.PlayerId + 1);
  WriteBytes(other, good);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    screen_->no_save_ = true;
    Bytes bad = good;
    row.change(bad);
    Reseal(bad);
    EXPECT_FALSE(CheckSaveBytes(bad, Expectation()));
    WriteBytes(SavePath(), bad);
    ASSERT_NO_FATAL_FAILURE(Open(true));
    EXPECT_FALSE(screen_->restore_);
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    EXPECT_EQ(CurrentActivityIndex, 0);
    const std::vector<int32_t> states = AdventureStates();
    EXPECT_EQ(std::count(states.begin(), states.end(), 2), 0);
  }
  EXPECT_EQ(ReadBytes(other), good);
}

// A writer killed at any moment leaves the old save or the new one, never
// a file that loads wrong.
TEST_F(SceneSaveTest, AWriterKilledAtAnyMomentLeavesAWholeSave) {
  ASSERT_NO_FATAL_FAILURE(Open(false));
  ASSERT_NO_FATAL_FAILURE(SetKnownState());
  ASSERT_TRUE(screen_->WriteInterruptedSave());
  const SaveExpectation expected = Expectation();
  std::mt19937 random(37);
  for (int run = 0; run < 40; ++run) {
    SCOPED_TRACE(run);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Save after save, each a little different.
      for (int32_t zoom = 0;; zoom = (zoom + 1) % 3) {
        Layer().ActiveZoom = zoom - 1;
        screen_->WriteInterruptedSave();
      }
    }
    usleep(std::uniform_int_distribution<unsigned>(200, 20000)(random));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(std::filesystem::exists(SavePath()));
    EXPECT_TRUE(CheckSaveBytes(ReadBytes(SavePath()), expected));
  }
}

// Half the search played, the game quit: the next game resumes it where it
// was left, and it is played to its end.
TEST_F(SceneSaveTest, HalfTheSearchQuitAndFinishedInTheNextGame) {
  ASSERT_NO_FATAL_FAILURE(Open(false));
  const std::vector<std::string> names = FindListNames();
  for (size_t row = 0; row < kFindListSize / 2; ++row) {
    for (CGameBaseObject* piece : game_test::PiecesOf(Layer().FoundSet[row]))
      ASSERT_NO_FATAL_FAILURE(game_test::ClickObject(**game_, Layer(), *piece));
  }
  ASSERT_TRUE(screen_->large_panel_->IsRowStruck(0));
  const int32_t player = CurrentUser.PlayerId;
  (*game_)->Quit();
  game_.reset();
  ASSERT_TRUE(std::filesystem::exists(home_.path() / "data" / "Marrowick" / "Zandric" /
                                      (std::to_string(player) + "_" + std::to_string(kBrambleby) + ".sav")));

  ASSERT_NO_FATAL_FAILURE(StartGame(false));
  ASSERT_EQ(CurrentUser.PlayerId, player);
  ASSERT_NO_FATAL_FAILURE(Open(true));
  EXPECT_TRUE(screen_->restore_);
  EXPECT_EQ(FindListNames(), names);
  for (size_t row = 0; row < kFindListSize; ++row) {
    EXPECT_EQ(screen_->large_panel_->IsRowStruck(row), row < kFindListSize / 2) << row;
  }
  (*game_)->RunFor(1500);
  (*game_)->SavePicture("play_bmb_resumed");
  for (size_t row = kFindListSize / 2; row < kFindListSize; ++row) {
    for (CGameBaseObject* piece : game_test::PiecesOf(Layer().FoundSet[row])) {
      if (!Layer().ActivityRunning) break;
      ASSERT_NO_FATAL_FAILURE(game_test::ClickObject(**game_, Layer(), *piece));
    }
  }
  ASSERT_NE((*game_)->WaitForScreen<CMapScreen>(), nullptr) << (*game_)->DescribeScreens();
  CUserData saved;
  ASSERT_TRUE(saved.Load(player));
  EXPECT_EQ(saved.Progress.Saved.CompletedVisits.count({kBrambleby, 0}), 1u);
  EXPECT_FALSE(std::filesystem::exists(SavePath()));
}

// The display gone mid-visit: the visit's save is written with the settings
// and the player, as quitting would.
TEST_F(SceneSaveTest, TheDisplayLostMidVisitSavesTheVisitAndThePlayer) {
  ASSERT_NO_FATAL_FAILURE(Open(false));
  ASSERT_NO_FATAL_FAILURE(SetKnownState());
  CurrentUser.HintRechargeLeft = 1234;
  ASSERT_NE((*game_)->windows().display_lost_save, nullptr);
  (*game_)->windows().display_lost_save();
  EXPECT_TRUE(CheckSaveBytes(ReadBytes(SavePath()), Expectation()));
  CUserData saved;
  ASSERT_TRUE(saved.Load(CurrentUser.PlayerId));
  EXPECT_EQ(saved.HintRechargeLeft, 1234);
}

}  // namespace
