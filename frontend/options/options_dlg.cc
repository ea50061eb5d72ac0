/*
 * Connects the options widgets to the engine's global settings. CreateLayers fills the sliders and
 * boxes from those globals, and OnNotify passes slider moves straight on to the volumes. Box
 * clicks reach OnCommand, which asks the display rules for an answer and puts it back into the
 * boxes; the globals stay as they are until OK. OK turns the boxes into one DisplayChange, which
 * ApplyDisplayChange tries and takes back if the manager reports failure.
 */
#include "frontend/options/options_dlg.h"

#include "frontend/dialogs/confirm_dlg.h"
#include "gamedata/resource_name_table.h"
#include "runtime/core/app_globals.h"
#include "runtime/render/renderer.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/sound/sound_controller.h"
#include "ui/layers/layer.h"
#include "ui/widgets/check_box.h"
#include "ui/widgets/slider.h"

namespace {

// Null when the layer has no child of this id or the child is no check box; the helpers below
// accept that null, so a layer file may leave a box out.
CSMCheckBoxLayer* FindBox(CSMLayer* layer, int id) {
  return layer != nullptr ? dynamic_cast<CSMCheckBoxLayer*>(layer->FindChild(id)) : nullptr;
}

// A box's state; a missing box reads as unchecked.
bool Checked(const CSMCheckBoxLayer* box) {
  return box != nullptr && box->checked_;
}
void SetChecked(CSMCheckBoxLayer* box, bool checked) {
  // An unchanged box asks for no redraw.
  if (box == nullptr || box->checked_ == checked) return;
  box->checked_ = checked;
  RedrawNeeded = 1;
}
// Shown and enabled in its own right.
bool Offered(const CSMCheckBoxLayer* box) {
  return box != nullptr && box->visible_ && box->enabled_;
}

// The slider's knob at the volume, and the slider telling its screen as it
// moves.
void SetUpSlider(CSMLayer* layer, int id, int volume) {
  auto* slider = layer != nullptr ? dynamic_cast<CSMSliderLayer*>(layer->FindChild(id)) : nullptr;
  if (slider == nullptr) return;
  slider->notify_screen_ = true;
  slider->SetValue(volume);
}

void ShowNotice(OptionsNotice notice) {
  // kNone has no file, so callers can pass any answer's notice without testing it first.
  if (const char* file = OptionsNoticeFile(notice)) PushDialog(new CNotifyDlg(file));
}

}  // namespace

COptionsDlg::COptionsDlg(CSMScreen* owner) : owner_(owner) {}

void COptionsDlg::CreateLayers() {
  layer_ = new CSMLayer("Data\\OptionsDlg.xml");
  // Attaching creates the layer's children, so the slider and box lookups below have to come after
  // it.
  layer_->AttachTo(manager_, 0, 0, this, nullptr);
  layers_.push_back(layer_);
  SetUpSlider(layer_, rid::SLIDER_MUSIC, MusicVolume);
  SetUpSlider(layer_, rid::SLIDER_SOUND, SoundsVolume);
  full_screen_ = FindBox(layer_, rid::CHECKBOX_FULLSCREEN);
  wide_screen_ = FindBox(layer_, rid::CHECKBOX_WIDESCREEN);
  custom_cursor_ = FindBox(layer_, rid::CHECKBOX_CUSTOMCURSOR);
  acceleration_ = FindBox(layer_, rid::CHECKBOX_3DACCELERATION);
  SetChecked(full_screen_, FullScreenMode != 0);
  SetChecked(wide_screen_, WideScreen != 0);
  SetChecked(custom_cursor_, CustomCursor != 0);
  SetChecked(acceleration_, Renderer3D != 0);
  // Comes last because it reads the full-screen and 3D boxes, which must already show the current
  // settings.
  UpdateEnables();
}

DisplayFacts COptionsDlg::Facts() const {
  DisplayFacts facts;
  facts.wide_screen_possible = WideScreenPossible != 0;
  facts.windowed_possible = WindowedPossible != 0;
  facts.desktop_bits_per_pixel = DesktopBitsPerPixel;
  facts.screen_width = ScreenWidth;
  facts.screen_height = ScreenHeight;
  // Without a manager or renderer 3D counts as unusable, and a click on its box is then refused
  // with a notice.
  facts.can_use_3d =
      manager_ != nullptr && manager_->Renderer != nullptr && manager_->Renderer->passed_3d_test();
  facts.has_3d_warning = !Init3DWarning.IsEmpty();
  return facts;
}

DisplayBoxes COptionsDlg::Boxes() const {
  DisplayBoxes boxes;
  boxes.full_screen = Checked(full_screen_);
  boxes.wide_screen = Checked(wide_screen_);
  boxes.custom_cursor = Checked(custom_cursor_);
  boxes.acceleration = Checked(acceleration_);
  boxes.wide_screen_offered = Offered(wide_screen_);
  boxes.acceleration_offered = Offered(acceleration_);
  return boxes;
}

void COptionsDlg::UpdateEnables() {
  // Works from the boxes as they stand, not from the display in use, so the choice follows clicks
  // that OK has not applied yet. A box hidden here is no longer offered when Boxes collects the
  // answers.
  ShownBoxes shown = ChooseShownBoxes(Facts(), Checked(full_screen_), Checked(acceleration_));
  if (wide_screen_ != nullptr) wide_screen_->SetVisible(shown.wide_screen);
  if (acceleration_ != nullptr) acceleration_->SetVisible(shown.acceleration);
}

void COptionsDlg::OnNotify(int source_id, int event, int value1, intptr_t value2, int) {
  if (event != kNotifySliderValue) return;
  if (source_id == rid::SLIDER_SOUND) {
    SetEffectsVolume(value1);
    // The click as a sample of the new volume, when the knob is taken and
    // let go (not on every step of the drag).
    if (value2 != kSliderDragged && manager_ != nullptr && manager_->SoundController != nullptr) {
      manager_->SoundController->PlaySample(kClickSampleId);
    }
  } else if (source_id == rid::SLIDER_MUSIC) {
    if (manager_ != nullptr) manager_->SetMusicVolume(value1);
  }
}

bool COptionsDlg::OnCommand(int command_id) {
  BoxAnswer answer;
  CSMCheckBoxLayer* box = nullptr;
  if (command_id == rid::CHECKBOX_FULLSCREEN) {
    box = full_screen_;
    answer = AnswerFullScreenBox(Facts(), Checked(box));
  } else if (command_id == rid::CHECKBOX_3DACCELERATION) {
    box = acceleration_;
    answer = AnswerAccelerationBox(Facts(), Checked(box));
  } else if (command_id == rid::BTN_OK) {
    // Compares the boxes with the live globals, so a box toggled twice counts as unchanged.
    const DisplayChange change = ChooseDisplayChange(
        Boxes(), DisplayNow{FullScreenMode != 0, WideScreen != 0, CustomCursor != 0, Renderer3D != 0});
    // The change is made while the dialog is still open, because it needs manager_. After
    // CloseTopScreen only the locals change and done and the free function ShowNotice are used, so
    // nothing there depends on this dialog's members.
    const bool done = ApplyDisplayChange(change);
    CloseTopScreen();
    // The notice of a change that could not be made comes up over the
    // screen below.
    if (!done) {
      ShowNotice(change.kind == DisplaySwitch::kAcceleration ? OptionsNotice::kAccelerationError
                                                             : OptionsNotice::kFullScreenError);
    }
    return true;
  } else {
    // These two boxes have no rule that could refuse a click: the box has toggled itself, the
    // command counts as handled, and the new state waits for OK.
    return command_id == rid::CHECKBOX_WIDESCREEN || command_id == rid::CHECKBOX_CUSTOMCURSOR;
  }
  // The box goes to its final state before UpdateEnables reads it; a refused click is undone here.
  SetChecked(box, answer.checked);
  ShowNotice(answer.notice);
  if (answer.update_shown) UpdateEnables();
  return true;
}

bool COptionsDlg::ApplyDisplayChange(const DisplayChange& change) {
  // Nothing to change counts as done, so OK closes without a notice.
  if (change.kind == DisplaySwitch::kNone || manager_ == nullptr) return true;
  // Has to be taken before the globals below are written, or Restore would bring back the new
  // values.
  const DisplaySettings before = DisplaySettings::Current();
  if (change.wide_screen) WideScreen = *change.wide_screen ? 1 : 0;
  if (change.hardware_acceleration) HardwareAcceleration = *change.hardware_acceleration ? 1 : 0;
  if (change.custom_cursor) CustomCursor = *change.custom_cursor ? 1 : 0;
  // A mode the display will not take brings the old one back instead of
  // ending the game.
  manager_->SetFallbackDisplay(&before);
  bool done = false;
  switch (change.kind) {
    case DisplaySwitch::kFullScreen:
      done = manager_->SetFullScreen(change.on);
      break;
    case DisplaySwitch::kAcceleration:
      done = manager_->SetHardwareAcceleration(change.on);
      break;
    case DisplaySwitch::kWideScreen:
      done = manager_->SetWideScreen(change.on);
      break;
    case DisplaySwitch::kCustomCursor:
      done = manager_->SetCustomCursor(change.on);
      break;
    case DisplaySwitch::kNone:
      break;
  }
  manager_->SetFallbackDisplay(nullptr);
  // Refused without a try: the carried settings go back too.
  if (!done) before.Restore();
  return done;
}
