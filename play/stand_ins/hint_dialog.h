// Stand-in for the one-time hint dialog, until the real one takes its
// place: the dialog's layer file over the play screen, closed by its OK
// button, which tells the owner and the screen below as the real dialog
// does.
#pragma once

#include "gamedata/resource_name_table.h"
#include "play/screen_messages.h"
#include "runtime/screen/screen_manager.h"
#include "ui/layers/layer.h"
#include "ui/layers/screen.h"

class CHintDlg : public CSMScreen {
 public:
  CHintDlg(const char* file, CSMLayer* owner, bool animated, int return_code)
      : file_(file), owner_(owner), animated_(animated), return_code_(return_code) {}

  void CreateLayers() override {
    dialog_ = new CSMLayer(file_);
    dialog_->AttachTo(manager_, 0, 0, this, nullptr);
    layers_.push_back(dialog_);
  }
  bool OnCommand(int command_id) override {
    if (command_id != rid::BTN_OK || closed_) return false;
    closed_ = true;
    CSMScreen* below = CloseTopScreen();
    if (below != nullptr) below->OnNotify(return_code_, 0, msg::kHintClosedByOk, 0, 0);
    if (owner_ != nullptr) owner_->OnNotify(return_code_, 0, msg::kHintClosedByOk, 0, 0);
    return true;
  }

  CSMString file_;
  CSMLayer* dialog_ = nullptr;
  CSMLayer* owner_;
  bool animated_;
  int return_code_;

 private:
  bool closed_ = false;
};
