#include "ui/splash/logo_button.h"

#include "platform/service.h"
#include "platform/shell.h"

CLogoButton::CLogoButton(const char* address)
    : CSMButtonLayer(kLogoButtonImageId, 1, 0, false), address_(address != nullptr ? address : "") {}

void CLogoButton::OnButtonCreated() {
  inert_ = !platform::IsWebAddress(address_.view());
}

void CLogoButton::OnClick() {
  if (inert_) return;
  if (platform::Shell* shell = platform::Find<platform::Shell>()) shell->OpenWebAddress(address_.view());
}

void CLogoButton::OnDraw() {
  CSMButtonLayer::OnDraw();
  // Seen, but nothing to hit, and nothing towards the screen's dim area.
  if (inert_) drawn_bounds_ = RECT{};
}
