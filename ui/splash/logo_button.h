// CLogoButton: the main menu's logo, a one-state button showing image 327
// that opens its web address in the desktop's browser when clicked. Only an
// absolute http:// or https:// address is opened; with no address, or one
// that is not a web address, the logo is still drawn but is inert: it has
// no hit area, so clicks pass through it.
#pragma once

#include "runtime/core/string.h"
#include "ui/widgets/button.h"

// The logo's picture, loaded by LoadLogoImage.
constexpr int kLogoButtonImageId = 327;

class CLogoButton : public CSMButtonLayer {
 public:
  // Null or empty: no address.
  explicit CLogoButton(const char* address);

  // Opens the address through the desktop; a failure shows nothing.
  void OnClick() override;
  // Inert when there is nothing to open.
  void OnButtonCreated() override;
  // The logo; an inert one leaves no drawn bounds behind.
  void OnDraw() override;

  CSMString address_;
  bool inert_ = false;
};
