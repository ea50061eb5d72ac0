/*
 * Runs a modal hint from the creation of its single layer to the report of how it was closed. The
 * OK button and a click in the marked area both end in CloseWith, which acts once, closes the top
 * screen and then notifies the screen below and the owner. The click layer supplies the marked
 * area, its glint and cursor, and turns a click into a picture point.
 */
#include "play/hints/hint_dlg.h"

#include "gamedata/resource_name_table.h"
#include "play/screen_messages.h"
#include "runtime/core/app_globals.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/sound/sound_controller.h"
#include "ui/content/layer_content.h"
#include "ui/particles/particle_engine.h"

namespace {

constexpr int kGlintDelayMs = 750;

}  // namespace

intptr_t PackHintPoint(int x, int y) {
  // The masks keep a negative x from spilling into y: (-1, 2) packs as 0x0002FFFF. Each coordinate
  // must fit in 16 signed bits.
  return static_cast<intptr_t>((static_cast<uint32_t>(x) & 0xFFFF) | ((static_cast<uint32_t>(y) & 0xFFFF) << 16));
}

POINT UnpackHintPoint(intptr_t value) {
  const auto bits = static_cast<uint32_t>(value);
  // The narrowing to int16_t brings the sign back, so 0xFFFF reads as -1.
  return POINT{static_cast<int16_t>(bits & 0xFFFF), static_cast<int16_t>(bits >> 16)};
}

// ---- CHintDlg -------------------------------------------------------------------

CHintDlg::CHintDlg(const char* dialog_file, CSMLayer* owner, bool animated, int return_code)
    : layer_file_(dialog_file), owner_(owner), return_code_(return_code), animated_(animated) {}

void CHintDlg::CreateLayers() {
  dialog_layer_ = animated_ ? new CHintClickLayer(layer_file_) : new CSMLayer(layer_file_);
  dialog_layer_->AttachTo(manager_, 0, 0, this, nullptr);
  layers_.push_back(dialog_layer_);
  CSMScreenManager* manager = manager_ != nullptr ? manager_ : ScreenManager;
  if (manager != nullptr && manager->SoundController != nullptr) {
    manager->SoundController->StopSamples();
    manager->SoundController->PlaySample(rid::IDR_OGG_HINT_POPUP);
  }
}

void CHintDlg::OnAppActivate(bool) {}

bool CHintDlg::OnCommand(int command_id) {
  if (command_id != rid::BTN_OK) return false;
  CloseWith(msg::kHintClosedByOk, POINT{0, 0});
  return true;
}

void CHintDlg::CloseWith(int how, POINT point) {
  // A second click in the same frame finds the dialog closing already.
  if (closed_) return;
  // Set before the close and the messages, so a call that comes back here from a receiver does
  // nothing.
  closed_ = true;
  CSMScreenManager* manager = manager_ != nullptr ? manager_ : ScreenManager;
  // The dialog must be the top screen here, and it must outlive this call, since its owner and
  // return code are read afterwards.
  CSMScreen* below = manager != nullptr ? AsScreen(manager->CloseTopScreen()) : nullptr;
  RedrawNeeded = 1;
  if (below != nullptr) below->OnNotify(return_code_, kNotifyMessage, how, 0, 0);
  if (owner_ != nullptr) {
    const intptr_t packed = how == msg::kHintClosedByClickArea ? PackHintPoint(point.x, point.y) : 0;
    owner_->OnNotify(return_code_, kNotifyMessage, how, packed, 0);
  }
}

// ---- CHintClickLayer ------------------------------------------------------------

void CHintClickLayer::OnCreate() {
  click_rect_ = GetRectConstant(rid::RECT_HINT_CLICK);
  // Without this constant the default rectangle stays, a single pixel at (-200, -200), which takes
  // nothing out of the picture's click area.
  if (content_ != nullptr && content_->HasConstant(rid::RECT_HINT_CLICK_IGNORE)) {
    ignore_rect_ = GetRectConstant(rid::RECT_HINT_CLICK_IGNORE);
  }
  glint_ = FindParticleEngine(*this, rid::PARTICLE_COIN_GLINT);
  if (glint_ != nullptr) {
    glint_->x_ = click_rect_.left + 8;
    glint_->y_ = click_rect_.top + 7;
    if (glint_->emitters_ != nullptr) glint_->emitters_->SetStartDelay(kGlintDelayMs);
    // A glint already running and emitting is left as it is; otherwise it is started at full
    // opacity.
    if (!glint_->running_ || !glint_->emitting_) {
      glint_->SetRunning(true);
      glint_->alpha_ = 255;
    }
  }
  RegisterMouse();
  RegisterMouseMoves();
  RegisterHover();
}

void CHintClickLayer::OnDrawOver() {
  // The whole picture is the dialog's: clicks anywhere reach the layer.
  if (IsVisible()) drawn_bounds_ = RECT{0, 0, 1024, 768};
}

bool CHintClickLayer::InClickArea(int x, int y) const {
  const POINT point{x, y};
  return PtInRect(click_rect_, point) && !PtInRect(ignore_rect_, point);
}

void CHintClickLayer::OnMouseMove(uint32_t, int x, int y) {
  if (manager_ == nullptr) return;
  if (InClickArea(x, y)) {
    cursor_shape_ = kCursorMagnifier;
    manager_->SetCursorShape(kCursorMagnifier);
  } else {
    cursor_shape_ = kCursorArrow;
    manager_->ResetCursor();
  }
}

bool CHintClickLayer::OnLButtonDown(uint32_t, int x, int y) {
  if (!InClickArea(x, y)) return false;
  auto* dialog = dynamic_cast<CHintDlg*>(screen_);
  if (dialog == nullptr) return false;
  const POINT at = GetScreenPosition();
  // The click arrives relative to the layer, while the owner expects picture coordinates: a layer
  // at (200, 150) clicked at (30, 40) reports (230, 190).
  dialog->CloseWith(msg::kHintClosedByClickArea, POINT{x + at.x, y + at.y});
  return true;
}
