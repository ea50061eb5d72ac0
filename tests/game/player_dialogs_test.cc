// The player dialogs played on the data set as the main menu opens them:
// the new-player dialog and the player list pushed over a screen that hears
// what they report, clicked and typed at through the game's input path, with
// the player files checked on disk and across a second start.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dialog_screens.h"
#include "frontend/dialogs/confirm_dlg.h"
#include "gamedata/resource_name_table.h"
#include "ui/content/layer_content.h"
#include "game_driver.h"
#include "gamedata/dialogs/user_list_dlg.h"
#include "gamedata/dialogs/user_name_dlg.h"
#include "gamedata/players/user_data.h"
#include "gamedata/players/user_list_data.h"
#include "runtime/screen/screen_manager.h"
#include "support/temp_folder.h"
#include "ui/content/layer_items.h"
#include "ui/widgets/list_box.h"
#include "ui/widgets/text_entry.h"

namespace {

using game_test::GameDriver;
using game_test::GameOptions;
using game_test::Heard;
using game_test::ListeningScreen;

constexpr int kNewPlayer = rid::NEW_PLAYER_NAME;  // the name dialog's message

class PlayerDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }

  // A start of the game on the test's home, run to its main screen, with
  // the listening screen pushed over it.
  void Start() {
    GameOptions options;
    options.user_folder = home_.path();
    game_ = std::make_unique<GameDriver>(options);
    ASSERT_TRUE(game_->Start());
    ASSERT_TRUE(game_->PassSplashScreens()) << game_->DescribeScreens();
    menu_ = new ListeningScreen;
    game_->Manager().PushScreen(menu_, false, false);
    game_->Frames(2);
  }
  // The game ends as the window's close does (the exit saves the current
  // player) and starts again on the same home.
  void Restart() {
    game_.reset();
    Start();
  }

  // A dialog pushed as the main menu pushes it, once it has faded in.
  template <class Dialog>
  Dialog* Open() {
    auto* dialog = new Dialog;
    game_->Manager().PushScreen(dialog, true, true);
    game_->RunFor(500);
    EXPECT_EQ(game_->TopScreen(), dialog) << game_->DescribeScreens();
    return dialog;
  }
  // Frames until a screen of that kind is no longer on top.
  template <class Dialog>
  bool Closed() {
    return game_->RunUntil([&] { return game_->Top<Dialog>() == nullptr; }, 3000);
  }
  bool Shown(const char* name) const {
    CSMLayer* layer = game_->FindLayer(name);
    return layer != nullptr && layer->IsVisible();
  }
  // A notice group of the top dialog's layer file.
  bool NoticeShown(int group_id) const {
    CSMScreen* top = game_->TopScreen();
    if (top == nullptr || top->layers_.empty() || top->layers_[0]->content_ == nullptr) return false;
    CSMLayerItemGroup* group = top->layers_[0]->content_->FindGroup(group_id);
    return group != nullptr && group->visible_;
  }
  CSMListBoxLayer* ListBox() const { return dynamic_cast<CSMListBoxLayer*>(game_->FindLayer("LISTBOX_USER")); }
  CSMTextEntryLayer* NameEntry() const {
    return dynamic_cast<CSMTextEntryLayer*>(game_->FindLayer("NEW_PLAYER_NAME"));
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int i = 0; i < ListBox()->GetItemCount(); ++i) rows.push_back(ListBox()->GetItemText(i).str());
    return rows;
  }
  // The centre of a row of the player list.
  POINT RowPoint(int row) const {
    const RECT bounds = game_->DrawnBounds(ListBox());
    return {bounds.left + 120, bounds.top + 1 + row * ListBox()->row_height_ + ListBox()->row_height_ / 2};
  }
  void ClickRow(int row) {
    POINT at = RowPoint(row);
    game_->Click(at.x, at.y);
  }
  bool PlayerFile(int id) const {
    return std::filesystem::exists(game_->players_folder() / (std::to_string(id) + ".usr"));
  }
  // A new player made through the name dialog of an open player list.
  void MakePlayer(const char* name) {
    ASSERT_TRUE(game_->Click("BTN_NEW"));
    game_->RunFor(500);
    ASSERT_NE(game_->Top<CUserNameDlg>(), nullptr);
    game_->Type(name);
    ASSERT_TRUE(game_->Click("BTN_OK"));
    ASSERT_TRUE(Closed<CUserNameDlg>());
  }
  // The first player, typed into the name dialog as the main menu's Play
  // asks for it, then the player list opened.
  void MakeFirstPlayerAndOpenTheList(const char* name) {
    Open<CUserNameDlg>();
    game_->Type(name);
    game_->Type("\r");
    ASSERT_TRUE(Closed<CUserNameDlg>());
    Open<CUserListDlg>();
  }
  // Players Ann and Bo through the dialogs, Ann (the first) current; the
  // list is left open.
  void MakeAnnAndBo() {
    MakeFirstPlayerAndOpenTheList("Ann");
    MakePlayer("Bo");
  }

  TempFolder home_;
  std::unique_ptr<GameDriver> game_;
  ListeningScreen* menu_ = nullptr;
};

TEST_F(PlayerDialogsTest, TheFirstPlayerIsTypedInAndBecomesCurrentAtOnce) {
  auto* dialog = Open<CUserNameDlg>();
  // Nothing to cancel back to: OK alone, in the middle.
  EXPECT_FALSE(Shown("BTN_CANCEL"));
  const RECT ok = game_->DrawnBounds(game_->FindLayer("BTN_OK"));
  EXPECT_EQ((ok.left + ok.right) / 2, 512);
  EXPECT_TRUE(NameEntry()->focused_);
  game_->Type("Ann");
  EXPECT_EQ(NameEntry()->GetText(), "Ann");
  game_->SavePicture("dialogs_new_player");
  ASSERT_TRUE(game_->Click("BTN_OK"));
  ASSERT_TRUE(Closed<CUserNameDlg>());
  (void)dialog;

  EXPECT_EQ(menu_->heard, (std::vector<Heard>{{kNewPlayer, 0, 0}}));
  ASSERT_EQ(UserList.Entries.size(), 1u);
  EXPECT_EQ(UserList.Entries[0]->Name, "Ann");
  EXPECT_EQ(UserList.GetCurrentPlayerId(), 0);
  EXPECT_EQ(CurrentUser.PlayerId, 0);
  EXPECT_EQ(CurrentUser.Name, "Ann");
  EXPECT_TRUE(PlayerFile(0)) << "the new player's file is written at once";
  EXPECT_TRUE(std::filesystem::exists(game_->players_folder() / "list.usr"));

  Restart();
  EXPECT_EQ(CurrentUser.PlayerId, 0);
  EXPECT_EQ(CurrentUser.Name, "Ann");
}

TEST_F(PlayerDialogsTest, EmptyAndDuplicateNamesAreRefusedWithTheirNotices) {
  MakeFirstPlayerAndOpenTheList("Ann");
  ASSERT_TRUE(game_->Click("BTN_NEW"));
  game_->RunFor(500);
  ASSERT_NE(game_->Top<CUserNameDlg>(), nullptr);
  EXPECT_TRUE(Shown("BTN_CANCEL")) << "a player exists: the dialog can be cancelled";

  // Blanks only: empty, the entry emptied.
  game_->Type("   ");
  ASSERT_TRUE(game_->Click("BTN_OK"));
  EXPECT_TRUE(NoticeShown(rid::GRP_NEWPLAYER_TEXT));
  EXPECT_EQ(NameEntry()->GetText(), "");
  // Typing takes the notice away; the same name in other letters is taken.
  game_->Type("aNN  ");
  EXPECT_FALSE(NoticeShown(rid::GRP_NEWPLAYER_TEXT));
  game_->Type("\r");
  EXPECT_TRUE(NoticeShown(rid::GRP_NEWPLAYER_DUPLICATE));
  EXPECT_EQ(NameEntry()->anchor_, 0) << "the whole text selected";
  EXPECT_EQ(NameEntry()->caret_, 5);
  game_->Frames(2);
  game_->SavePicture("dialogs_duplicate_name");
  // A leading blank makes another name.
  game_->Type(" Ann");
  EXPECT_FALSE(NoticeShown(rid::GRP_NEWPLAYER_DUPLICATE));
  game_->Type("\r");
  ASSERT_TRUE(Closed<CUserNameDlg>());

  ASSERT_NE(game_->Top<CUserListDlg>(), nullptr);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Ann", " Ann"}));
  EXPECT_EQ(ListBox()->selection_, 1) << "the new player selected";
  EXPECT_EQ(CurrentUser.Name, "Ann") << "a later player becomes current only when chosen";
  EXPECT_TRUE(PlayerFile(1));
  // Cancel adds nobody.
  ASSERT_TRUE(game_->Click("BTN_NEW"));
  game_->RunFor(500);
  game_->Type("Cy");
  ASSERT_TRUE(game_->Click("BTN_CANCEL"));
  ASSERT_TRUE(Closed<CUserNameDlg>());
  EXPECT_EQ(Rows().size(), 2u);
}

TEST_F(PlayerDialogsTest, OkAndADoubleClickChooseThePlayer) {
  MakeAnnAndBo();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Ann", "Bo"}));
  game_->Frames(2);
  game_->SavePicture("dialogs_player_list");
  ClickRow(0);
  EXPECT_EQ(ListBox()->selection_, 0);
  ClickRow(1);
  ASSERT_TRUE(game_->Click("BTN_OK"));
  ASSERT_TRUE(Closed<CUserListDlg>());
  EXPECT_EQ(menu_->heard.back(), (Heard{kUserListClosedSource, 0, rid::BTN_OK}));
  EXPECT_EQ(CurrentUser.PlayerId, 1);
  EXPECT_EQ(CurrentUser.Name, "Bo");
  Restart();
  EXPECT_EQ(CurrentUser.Name, "Bo") << "OK stored the choice in the list";

  // The list opens on the current player; a double click chooses as OK does.
  Open<CUserListDlg>();
  EXPECT_EQ(ListBox()->selection_, 1);
  POINT ann = RowPoint(0);
  game_->DoubleClick(ann.x, ann.y);
  ASSERT_TRUE(Closed<CUserListDlg>());
  EXPECT_EQ(CurrentUser.Name, "Ann");
  Restart();
  EXPECT_EQ(CurrentUser.Name, "Ann") << "the choice is kept in the list";
}

TEST_F(PlayerDialogsTest, TheDeletedCurrentPlayerDoesNotComeBack) {
  MakeAnnAndBo();
  // Bo becomes current and has progress and a scene save of his own.
  ClickRow(1);
  ASSERT_TRUE(game_->Click("BTN_OK"));
  ASSERT_TRUE(Closed<CUserListDlg>());
  CurrentUser.HintRechargeLeft = 4321;
  ASSERT_TRUE(CurrentUser.Save());
  std::ofstream(game_->players_folder() / "1_3.sav") << "save";
  std::ofstream(game_->players_folder() / "11_3.sav") << "someone else's";

  Open<CUserListDlg>();
  ASSERT_EQ(ListBox()->selection_, 1);
  // No keeps him.
  ASSERT_TRUE(game_->Click("BTN_DELETE"));
  game_->RunFor(500);
  auto* question = game_->Top<CConfirmDlg>();
  ASSERT_NE(question, nullptr) << game_->DescribeScreens();
  EXPECT_EQ(question->dialog_number_, 3);
  EXPECT_EQ(question->title_, "Delete a player");
  EXPECT_EQ(question->message_, "Delete Bo and all of their progress? This cannot be undone.");
  game_->SavePicture("dialogs_delete_question");
  ASSERT_TRUE(game_->Click("BTN_NO"));
  ASSERT_TRUE(Closed<CConfirmDlg>());
  EXPECT_EQ(Rows().size(), 2u);
  // Yes deletes him, and Ann takes his place at once.
  ASSERT_TRUE(game_->Click("BTN_DELETE"));
  game_->RunFor(500);
  ASSERT_TRUE(game_->Click("BTN_YES"));
  ASSERT_TRUE(Closed<CConfirmDlg>());
  ASSERT_NE(game_->Top<CUserListDlg>(), nullptr);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Ann"}));
  EXPECT_EQ(UserList.GetCurrentPlayerId(), 0);
  EXPECT_EQ(CurrentUser.PlayerId, 0);
  EXPECT_EQ(CurrentUser.Name, "Ann");
  EXPECT_FALSE(PlayerFile(1));
  EXPECT_FALSE(std::filesystem::exists(game_->players_folder() / "1_3.sav"));
  EXPECT_TRUE(std::filesystem::exists(game_->players_folder() / "11_3.sav"));

  // The game closes with the list still open: the exit writes Ann, not Bo.
  Restart();
  EXPECT_FALSE(PlayerFile(1));
  ASSERT_EQ(UserList.Entries.size(), 1u);
  EXPECT_EQ(CurrentUser.Name, "Ann");
  // A new player under Bo's old id starts fresh.
  Open<CUserListDlg>();
  MakePlayer("Cy");
  ClickRow(1);
  ASSERT_TRUE(game_->Click("BTN_OK"));
  ASSERT_TRUE(Closed<CUserListDlg>());
  EXPECT_EQ(CurrentUser.PlayerId, 1);
  EXPECT_EQ(CurrentUser.Name, "Cy");
  EXPECT_EQ(CurrentUser.HintRechargeLeft, -1);
}

// A question opened while the one before it still fades out: each shows its
// own texts, and the layer file's own texts are left as they are.
TEST_F(PlayerDialogsTest, ASecondDeleteQuestionShowsItsOwnTexts) {
  MakeAnnAndBo();
  ClickRow(1);
  ASSERT_TRUE(game_->Click("BTN_DELETE"));
  game_->RunFor(500);
  ASSERT_NE(game_->Top<CConfirmDlg>(), nullptr);
  const std::vector<uint32_t> alone = game_->Picture();
  ASSERT_TRUE(game_->Click("BTN_NO"));
  ASSERT_TRUE(game_->Click("BTN_DELETE"));
  auto* second = game_->Top<CConfirmDlg>();
  ASSERT_NE(second, nullptr);
  game_->RunFor(500);
  ASSERT_EQ(game_->Screens().size(), 4u) << "the first question is gone: " << game_->DescribeScreens();
  EXPECT_TRUE(game_->Picture() == alone) << "the second question looks as the first did";
  game_->SavePicture("dialogs_second_delete_question");
  ASSERT_TRUE(game_->Click("BTN_NO"));
  ASSERT_TRUE(Closed<CConfirmDlg>());
  game_->RunFor(500);
  // The file's texts, as a question without texts of its own shows them.
  auto* plain = new CConfirmDlg(3);
  game_->Manager().PushScreen(plain, true, true);
  game_->RunFor(500);
  CSMLayerContent* content = plain->layer_->content_;
  ASSERT_NE(content, nullptr);
  for (const auto& item : content->static_items_) {
    if (item->kind_ != kItemText) continue;
    const CSMString& text = static_cast<CSMLayerItemText&>(*item).text_;
    EXPECT_EQ(text.str().find("Bo"), std::string::npos) << text.str();
  }
}

TEST_F(PlayerDialogsTest, DeletingTheLastPlayerLeavesNoneAndOkShowsTheNotice) {
  MakeFirstPlayerAndOpenTheList("Ann");
  ASSERT_TRUE(game_->Click("BTN_DELETE"));
  game_->RunFor(500);
  ASSERT_TRUE(game_->Click("BTN_YES"));
  ASSERT_TRUE(Closed<CConfirmDlg>());
  EXPECT_EQ(Rows(), std::vector<std::string>{});
  EXPECT_FALSE(game_->FindLayer("BTN_DELETE")->IsShownAndEnabled());
  EXPECT_EQ(CurrentUser.PlayerId, -1);
  EXPECT_EQ(UserList.GetCurrentPlayerId(), -1);
  ASSERT_TRUE(game_->Click("BTN_OK"));
  game_->RunFor(500);
  EXPECT_NE(game_->Top<CUserListDlg>(), nullptr) << "the list cannot be left without a player";
  EXPECT_TRUE(NoticeShown(rid::GRP_NEWPLAYER_TEXT));
  game_->SavePicture("dialogs_no_player");
  Restart();
  EXPECT_FALSE(PlayerFile(0));
  EXPECT_EQ(CurrentUser.PlayerId, -1);
}

TEST_F(PlayerDialogsTest, ANameOfTheMaximumLength) {
  Open<CUserNameDlg>();
  const std::string typed = "Wilhelmina Augustine Theodora";
  game_->Type(typed);
  const CSMString kept = NameEntry()->GetText();
  ASSERT_FALSE(kept.IsEmpty());
  EXPECT_LE(kept.GetLength(), 20) << "the entry's length";
  EXPECT_EQ(typed.substr(0, kept.GetLength()), kept.str()) << "the first characters are kept";
  game_->SavePicture("dialogs_long_name");
  game_->Type("\r");
  ASSERT_TRUE(Closed<CUserNameDlg>());
  CSMString stored = kept;
  stored.TrimRight();
  EXPECT_EQ(CurrentUser.Name, stored);
  Restart();
  EXPECT_EQ(CurrentUser.Name, stored);
  Open<CUserListDlg>();
  EXPECT_EQ(Rows(), std::vector<std::string>{stored.str()});
  game_->Frames(2);
  game_->SavePicture("dialogs_long_name_listed");
}

TEST_F(PlayerDialogsTest, CharactersTheFontLacksAreNotTaken) {
  // The fonts draw the characters from 32 to 127 only: the entry takes
  // nothing else.
  Open<CUserNameDlg>();
  game_->Type("Zo\xEB\x89y \x80\t");
  EXPECT_EQ(NameEntry()->GetText(), "Zoy ");
  game_->Type("\r");
  ASSERT_TRUE(Closed<CUserNameDlg>());
  EXPECT_EQ(CurrentUser.Name, "Zoy");
  // A name from the files that holds one is listed as it stands.
  ASSERT_EQ(UserList.AddPlayer("Per\x89mille"), 1);
  Open<CUserListDlg>();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Zoy", "Per\x89mille"}));
  game_->Frames(2);
  game_->SavePicture("dialogs_font_lacks");
}

}  // namespace
