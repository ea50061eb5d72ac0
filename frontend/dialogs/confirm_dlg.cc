/*
 * Builds the question and notice dialogs and sends their answer to the screen underneath. A
 * question first attaches its layer, then looks up the title and message items in the layer's
 * content and stores the chosen texts in the layer, whose ItemText override substitutes them for
 * the file's. A recognised button closes the dialog before the answer goes out, so the receiver
 * can react with the dialog already off the stack.
 */
#include "frontend/dialogs/confirm_dlg.h"

#include <utility>
#include <vector>

#include "gamedata/dialogs/dialog_layer.h"
#include "gamedata/resource_name_table.h"
#include "runtime/core/app_globals.h"
#include "runtime/screen/screen_manager.h"
#include "ui/content/layer_content.h"
#include "ui/content/layer_items.h"
#include "ui/layers/layer.h"

// A question's layer: its file's items, with the question's own texts
// shown in place of the file's texts of those ids.
class CConfirmDlgLayer : public CSMLayer {
 public:
  using CSMLayer::CSMLayer;

  // The reference may point into texts_, so it holds only until the next SetText; the first entry
  // of an id wins.
  const CSMString& ItemText(const CSMLayerItemText& item) const override {
    for (const auto& [id, text] : texts_) {
      if (id == item.id_) return text;
    }
    return item.text_;
  }
  void SetText(int item_id, CSMString text) { texts_.emplace_back(item_id, std::move(text)); }

 private:
  std::vector<std::pair<int, CSMString>> texts_;
};

namespace {

const CSMLayerItemText* FindTextItem(const CSMLayerContent* content, int id) {
  if (content == nullptr) return nullptr;
  for (const auto& item : content->static_items_) {
    if (item->kind_ == kItemText && item->id_ == id) return static_cast<const CSMLayerItemText*>(item.get());
  }
  return nullptr;
}

// Closes the top dialog and tells the screen below which button did it.
void CloseAndAnswer(int button, int tag) {
  // The button and tag came in by value, so nothing is read from the dialog once it has been
  // closed.
  CSMScreen* below = CloseTopScreen();
  RedrawNeeded = 1;
  if (below != nullptr) below->OnNotify(kConfirmAnswerSource, kNotifyMessage, button, tag, 0);
}

}  // namespace

CSMString ChooseDialogText(const char* constant, const CSMString& text, const CSMString& file_text) {
  // Even an empty constant wins here, since only null passes the choice on to the asker's text.
  if (constant != nullptr) return CSMString(constant);
  if (!text.IsEmpty()) return text;
  return file_text;
}

// Takes ownership: without a screen manager the dialog is deleted at once, so the caller must not
// count on it afterwards.
void PushDialog(CSMScreen* dialog) {
  if (ScreenManager == nullptr) {
    delete dialog;
    return;
  }
  ScreenManager->PushScreen(dialog, true, true);
}

// ---- CConfirmDlg ----------------------------------------------------------------

CConfirmDlg::CConfirmDlg(int dialog_number) : dialog_number_(dialog_number) {}

CConfirmDlg::~CConfirmDlg() = default;

void CConfirmDlg::CreateLayers() {
  CSMString file = layer_file_;
  // The name is built in a local copy, leaving layer_file_ as it was set; number 2 gives
  // Data\ConfirmDlg2.xml.
  if (file.IsEmpty()) file.Format("Data\\ConfirmDlg%d.xml", dialog_number_);
  text_layer_ = new CConfirmDlgLayer(file);
  layer_ = AttachDialogLayer(*this, text_layer_);
  // The texts need the attached layer, because ShowText searches its content for the items.
  ShowText(rid::TEXT_TITLE, title_id_, title_);
  ShowText(rid::TEXT_MESSAGE, message_id_, message_);
}

void CConfirmDlg::ShowText(int item_id, int string_id, const CSMString& text) {
  const CSMLayerItemText* item = FindTextItem(layer_->content_, item_id);
  if (item == nullptr) return;
  const char* constant = string_id != 0 ? layer_->content_->GetStringConstant(string_id, true) : nullptr;
  text_layer_->SetText(item_id, ChooseDialogText(constant, text, item->text_));
}

bool CConfirmDlg::OnCommand(int command_id) {
  // Other commands are answered with false and leave the question open.
  if (command_id != rid::BTN_YES && command_id != rid::BTN_NO) return false;
  CloseAndAnswer(command_id, tag_);
  return true;
}

// ---- CNotifyDlg -------------------------------------------------------------------

CNotifyDlg::CNotifyDlg(const char* layer_file) : layer_file_(layer_file) {}

void CNotifyDlg::CreateLayers() {
  layer_ = AttachDialogLayer(*this, layer_file_);
}

bool CNotifyDlg::OnCommand(int command_id) {
  if (command_id != rid::BTN_OK) return false;
  CloseAndAnswer(rid::BTN_OK, 0);
  return true;
}
