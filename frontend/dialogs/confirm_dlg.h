// The two small modal screens the whole game uses: a yes/no question
// (CConfirmDlg: quit the game, back to the main menu, delete a player) and a
// notice with an OK button (CNotifyDlg: a damaged player file, a display
// option this computer cannot use). Each is one layer from its layer file,
// pushed over the current screen; the button that closes it is reported to
// the screen that becomes the top with message 507.
#pragma once

#include "gamedata/app/front_end_screens.h"
#include "runtime/core/string.h"
#include "ui/layers/screen.h"

class CConfirmDlgLayer;

// A question or a notice closed by a button sends kConfirmAnswerSource
// (507): event 0, first value the button ("BTN_YES", "BTN_NO" or "BTN_OK"),
// second value the question's tag (0 from a notice).
// The tags of the game's own questions: the ids of their titles.
constexpr int kQuitQuestionTag = 501;      // "STRING_QUIT_CONFIRM_TITLE"
constexpr int kMainMenuQuestionTag = 503;  // "STRING_EXIT_CONFIRM_TITLE"

// What a question's title or message shows: the string constant of its id
// when there is one, else the asker's text when it is not empty, else the
// layer file's own text.
CSMString ChooseDialogText(const char* constant, const CSMString& text, const CSMString& file_text);

class CConfirmDlg : public CSMScreen {
 public:
  // "Data\ConfirmDlg<number>.xml", unless a file name is set before the
  // dialog is pushed.
  explicit CConfirmDlg(int dialog_number);
  ~CConfirmDlg() override;

  void CreateLayers() override;
  // "BTN_YES" and "BTN_NO" close the dialog and answer the screen below.
  bool OnCommand(int command_id) override;

  void SetTitle(const char* text) { title_ = text; }
  void SetMessage(const char* text) { message_ = text; }

  CSMString layer_file_;
  CSMLayer* layer_ = nullptr;
  int dialog_number_;
  int tag_ = 0;
  int title_id_ = 0;  // 0: none
  CSMString title_;
  int message_id_ = 0;  // 0: none
  CSMString message_;

 private:
  // The chosen text, shown by the dialog's layer in place of the layer
  // file's text item of that id. The file's items are shared by every
  // layer of the file (another question may still be fading out), so the
  // dialog keeps its texts to itself.
  void ShowText(int item_id, int string_id, const CSMString& text);

  CConfirmDlgLayer* text_layer_ = nullptr;  // layer_, with its texts
};

class CNotifyDlg : public CSMScreen {
 public:
  explicit CNotifyDlg(const char* layer_file);

  void CreateLayers() override;
  // "BTN_OK" closes the notice and answers the screen below.
  bool OnCommand(int command_id) override;

  CSMString layer_file_;
  CSMLayer* layer_ = nullptr;
};

// The screen pushed over the top one, dimming it, fading in.
void PushDialog(CSMScreen* dialog);
