// Screens the player dialogs' routes stand on until the front end brings its
// own: a screen below the dialogs that records what they tell it, as the
// main menu hears them, and a yes/no question from "Data\ConfirmDlg<n>.xml"
// that answers like the front end's (message 507 with the pressed button to
// the screen below, after closing itself).
#pragma once

#include <cstdint>
#include <vector>

#include "gamedata/app/front_end_screens.h"
#include "gamedata/resource_name_table.h"
#include "ui/content/layer_content.h"
#include "ui/layers/layer.h"
#include "ui/layers/screen.h"

namespace game_test {

// A message a screen heard.
struct Heard {
  int source;
  int event;
  int value1;
  bool operator==(const Heard&) const = default;
};

class ListeningScreen : public CSMScreen {
 public:
  void CreateLayers() override {}
  void OnNotify(int source, int event, int value1, intptr_t, int) override { heard.push_back({source, event, value1}); }
  std::vector<Heard> heard;
};

class QuestionScreen : public CSMScreen {
 public:
  QuestionScreen(int number, const CSMString& title, const CSMString& message)
      : number_(number), title(title), message(message) {}

  void CreateLayers() override {
    CSMString file;
    file.Format("Data\\ConfirmDlg%d.xml", number_);
    auto* layer = new CSMLayer(file.c_str());
    layer->AttachTo(manager_, 0, 0, this, nullptr);
    layers_.push_back(layer);
    if (layer->content_ == nullptr) return;
    for (const auto& item : layer->content_->static_items_) {
      if (item->kind_ != kItemText) continue;
      auto& text = static_cast<CSMLayerItemText&>(*item);
      if (text.id_ == rid::TEXT_TITLE && !title.IsEmpty()) text.text_ = title;
      if (text.id_ == rid::TEXT_MESSAGE && !message.IsEmpty()) text.text_ = message;
    }
  }
  bool OnCommand(int id) override {
    if (id != rid::BTN_YES && id != rid::BTN_NO) return false;
    CSMScreen* below = CloseTopScreen();
    if (below != nullptr) below->OnNotify(kConfirmAnswerSource, 0, id, 0, 0);
    return true;
  }

  int number_;
  CSMString title;
  CSMString message;
};

// Hands the question over for as long as it lives, unless the game already
// has one of its own.
class QuestionMaker {
 public:
  QuestionMaker() : before_(SetConfirmDialogMaker(nullptr)) { SetConfirmDialogMaker(before_ ? before_ : &Make); }
  ~QuestionMaker() { SetConfirmDialogMaker(before_); }
  QuestionMaker(const QuestionMaker&) = delete;
  QuestionMaker& operator=(const QuestionMaker&) = delete;

 private:
  static CSMScreen* Make(int number, const CSMString& title, const CSMString& message) {
    return new QuestionScreen(number, title, message);
  }
  ConfirmDialogMaker before_;
};

}  // namespace game_test
