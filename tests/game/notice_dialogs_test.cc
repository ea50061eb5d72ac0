// The yes/no question and the notices on the data set: what they show, and
// the message 507 they send the screen below when a button closes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front_door.h"
#include "frontend/dialogs/confirm_dlg.h"
#include "ui/content/layer_content.h"
#include "ui/content/layer_items.h"
#include "ui/layers/layer.h"

namespace {

using game_test::FrontDoorGame;
using game_test::GameDriver;
using game_test::OpenOver;
using game_test::Settle;

// A screen that keeps the messages it is sent.
class RecordingScreen : public CSMScreen {
 public:
  // Holds the five arguments of OnNotify in their order. The defaulted comparison lets a test
  // compare a whole list of messages at once.
  struct Message {
    int source, event, value1;
    intptr_t value2;
    int param;
    bool operator==(const Message&) const = default;
  };
  void CreateLayers() override {}
  // Messages are kept in the order they arrive and go no further, so a second or unexpected one
  // shows up as a longer list.
  void OnNotify(int source, int event, int value1, intptr_t value2, int param) override {
    messages.push_back({source, event, value1, value2, param});
  }
  std::vector<Message> messages;
};

// The text a dialog's layer file item with that id shows now.
std::string ShownText(CSMLayer* layer, int id) {
  // Only the static items are searched, and the first text item with the id wins. The layer must
  // already have its content, so the dialog has to be opened first. Without a match "(none)" comes
  // back, which fails the comparison with a readable value.
  for (const auto& item : layer->content_->static_items_) {
    if (item->kind_ == kItemText && item->id_ == id) {
      return layer->ItemText(static_cast<CSMLayerItemText&>(*item)).str();
    }
  }
  return "(none)";
}

constexpr int kTitle = 515;
constexpr int kMessage = 516;
// A string constant of "Data\Global.xml", which every layer finds.
constexpr int kGlobalString = 201;  // "IDS_3DHARDWARE_CONFIRM"
// Compared in full with what the dialog shows, so it has to change together with the string in the
// data file.
constexpr const char* kGlobalText =
    "3D acceleration is switched on, although the graphics test found problems with it. Keep 3D acceleration "
    "on "
    "the next time Zandric starts?";

TEST(NoticeDialogs, QuestionTextsComeFromTheConstantTheAskerOrTheFile) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  struct Case {
    const char* what;
    int title_id;
    const char* title;
    int message_id;
    const char* message;
    std::string shown_title, shown_message;
  };
  // Title and message are chosen separately: an id that is found, then the asker's text, then the
  // file's own. In the fourth case 777777 is not found, so the title falls back to "Leave?", while
  // 201 is found and "Ignored" is not shown.
  const Case cases[] = {
      {"only the dialog number: the file's own texts", 0, "", 0, "", "Are you sure?",
       "Do you really want to leave the game now?"},
      {"the asker's texts", 0, "Leave?", 0, "Back to the menu now?", "Leave?", "Back to the menu now?"},
      {"a string id wins over a text", kGlobalString, "Leave?", 0, "", kGlobalText,
       "Do you really want to leave the game now?"},
      {"an id the files lack: the text", 777777, "Leave?", kGlobalString, "Ignored", "Leave?", kGlobalText},
      {"the file's own texts again after the others", 0, "", 0, "", "Are you sure?",
       "Do you really want to leave the game now?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* question = new CConfirmDlg(2);
    // The ids and texts are set before the dialog is opened.
    question->title_id_ = c.title_id;
    question->SetTitle(c.title);
    question->message_id_ = c.message_id;
    question->SetMessage(c.message);
    OpenOver(*game, question);
    EXPECT_EQ(ShownText(question->layer_, kTitle), c.shown_title);
    EXPECT_EQ(ShownText(question->layer_, kMessage), c.shown_message);
    if (c.message_id == kGlobalString) game->SavePicture("question_with_string_id");
    ASSERT_TRUE(game->Click("BTN_NO"));
    ASSERT_TRUE(Settle(*game));
  }
}

TEST(NoticeDialogs, ButtonsCloseTheDialogAndAnswerTheScreenBelow) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  auto* asker = OpenOver(*game, new RecordingScreen);
  using M = RecordingScreen::Message;
  struct Case {
    const char* button;
    int tag;
    M answer;
  };
  // Read as source 507, event 0, the button's number (513 for yes, 514 for no), the question's
  // tag, and 0.
  const Case cases[] = {{"BTN_YES", kQuitQuestionTag, {507, 0, 513, kQuitQuestionTag, 0}},
                        {"BTN_NO", kMainMenuQuestionTag, {507, 0, 514, kMainMenuQuestionTag, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    auto* question = new CConfirmDlg(2);
    question->tag_ = c.tag;
    OpenOver(*game, question);
    // Cleared once the question is open, so that only what the click causes is compared.
    asker->messages.clear();
    ASSERT_TRUE(game->Click(c.button));
    // Checked before settling: the answer has to be there when the click returns.
    EXPECT_EQ(asker->messages, std::vector<M>{c.answer});
    ASSERT_TRUE(Settle(*game));
    EXPECT_EQ(game->TopScreen(), asker) << "the question has gone";
    EXPECT_TRUE(asker->active_);
  }
  // A notice answers with OK and a tag of 0.
  OpenOver(*game, new CNotifyDlg("Data\\Notify3DAccelError.xml"));
  asker->messages.clear();
  ASSERT_TRUE(game->Click("BTN_OK"));
  // The extra parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(asker->messages, (std::vector<M>{{507, 0, 511, 0, 0}}));
  ASSERT_TRUE(Settle(*game));
  EXPECT_EQ(game->TopScreen(), asker);
}

}  // namespace
