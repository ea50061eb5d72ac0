#include "frontend/menu/menu_user_button.h"

#include "gamedata/dialogs/text_format.h"
#include "runtime/image/image.h"
#include "runtime/render/renderer.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/text/image_text.h"

CMenuUserButton::CMenuUserButton(int image_id, int state_count, int orientation, const char* welcome_format)
    : CSMButtonLayer(image_id, state_count, orientation, false),
      welcome_format_(welcome_format != nullptr ? welcome_format : "") {}

void CMenuUserButton::SetPlayerName(const CSMString& name) {
  // The format is data: only its first "%s" is replaced.
  welcome_text_ = FormatWithText(welcome_format_, name);
  RedrawNeeded = 1;
  // A name longer than the name dialog takes (a list edited by hand) is cut,
  // with an ellipsis, so that the greeting stays on its plaque: the longest
  // start of the name that fits.
  const int room = cell_width_ - 2 * kGreetingMargin;
  // The font measures no text longer than its limit (as 0).
  auto fits_room = [&](const CSMString& text) {
    return text.GetLength() <= CSMImageText::kMaxTextLength && font_->MeasureText(text) <= room;
  };
  if (font_ == nullptr || room <= 0 || fits_room(welcome_text_)) return;
  auto greeting = [&](int letters) { return FormatWithText(welcome_format_, name.Left(letters) + "..."); };
  int fits = 0;
  int too_long = name.GetLength();
  while (too_long - fits > 1) {
    const int middle = fits + (too_long - fits) / 2;
    if (fits_room(greeting(middle))) {
      fits = middle;
    } else {
      too_long = middle;
    }
  }
  welcome_text_ = greeting(fits);
}

void CMenuUserButton::DrawWelcome() {
  if (font_ != nullptr) font_->DrawText(this, 0, 0, ALIGN_CENTER, welcome_text_, -1, 255);
}

void CMenuUserButton::DrawPicture(int cell) {
  if (cell_width_ <= 0 || cell >= state_count_) return;
  const RECT source = GetCellRect(cell);
  CSMScreenManager* manager = Manager();
  CSMImage* image =
      manager != nullptr && manager->Renderer != nullptr ? manager->Renderer->GetImage(image_id_) : nullptr;
  if (image != nullptr) {
    DrawImage(255, picture_x_, picture_y_, image, &source);
  } else {
    DrawPackedImageById(image_id_, picture_x_, picture_y_, &source, nullptr, 255);
  }
}

void CMenuUserButton::DrawNormal() {
  DrawWelcome();
  DrawLabelNormal();
}

void CMenuUserButton::DrawHover() {
  DrawPicture(kCellHover);
  DrawWelcome();
  DrawLabelHover();
}

void CMenuUserButton::DrawPressed() {
  DrawPicture(kCellPressed);
  DrawWelcome();
  DrawLabelPressed();
}

void CMenuUserButton::DrawDisabled() {
  DrawNormal();
}
