#include "frontend/game_menu/click_overlay_layer.h"

#include "runtime/draw/draw_state.h"
#include "ui/layers/screen.h"

void CoverWholePicture(CSMLayer& layer) {
  layer.drawn_bounds_ = RECT{0, 0, 1024, 768};
}

CClickOverlayLayer::CClickOverlayLayer() {
  // A closing screen's layers are disabled; this one still catches what is
  // meant for it (ScreenClosing says when).
  active_only_when_shown_ = false;
  accepts_double_clicks_ = true;
}

void CClickOverlayLayer::OnDraw() {
  CoverWholePicture(*this);
}

void CClickOverlayLayer::OnStart() {
  RegisterMouse();
  CoverWholePicture(*this);
}

bool CClickOverlayLayer::ScreenClosing() const {
  return screen_ != nullptr && screen_->fade_kind_ == kScreenFadeOut;
}

bool CClickOverlayLayer::OnLButtonDown(uint32_t, int, int) {
  if (ScreenClosing()) return true;
  // Below another screen the click is not the overlay's.
  if (!IsShownAndEnabled()) return false;
  CloseTopScreen();
  RedrawNeeded = 1;
  return true;
}

bool CClickOverlayLayer::OnLButtonDblClk(uint32_t keys, int x, int y) {
  return OnLButtonDown(keys, x, y);
}
