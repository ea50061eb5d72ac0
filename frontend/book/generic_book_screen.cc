/*
 * Shows a book of illustrated pages over the screen below and lets the mouse turn its pages or
 * close it. The screen creates the layer and opens it; moves and clicks go through UpdateHover,
 * whose three marks decide both what a click does and which pictures OnDraw takes. Closing has two
 * stages: Close starts the fade and a timer, then OnTimer reports to the screen, which closes
 * itself and tells the screen below. The controls answer only at full alpha and outside a close.
 */
#include "frontend/book/generic_book_screen.h"

#include "frontend/game_menu/click_overlay_layer.h"
#include "frontend/screen_layers.h"
#include "gamedata/resource_name_table.h"
#include "play/screen_messages.h"
#include "runtime/draw/draw_state.h"
#include "runtime/render/renderer.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/sound/sound_controller.h"
#include "runtime/text/image_text.h"
#include "ui/content/layer_content.h"

namespace {

constexpr POINT kLeftArrow{63, 539};
constexpr POINT kRightArrow{816, 544};
constexpr POINT kCloseButton{837, 34};
constexpr POINT kPageNumber{528, 563};
constexpr int kBookFadeMs = 500;
constexpr int kHoverThreshold = 10;
constexpr int kHoverRadius = 5;

}  // namespace

int BookPageEndIndex(int page, int count) {
  if (page >= count - 1) return -1;
  // Counts back from the end of the book. With 10 pages, page 0 gives 15 - 10 + 0 = 5 and page 8
  // gives 13; with 20 pages, page 0 gives -5 and so -1, and page 5 is the first with a picture, 0.
  const int index = kBookPageEndPictures - count + page;
  return index >= 0 && index < kBookPageEndPictures ? index : -1;
}

int BookPageGroupId(int page) {
  CSMString name;
  name.Format("GRP_BOOK_PAGE_%d", page + 1);
  return CSMResourceManager::GetResourceId(name);
}

int BookPageCount(const CSMLayerContent& content) {
  const int wanted = content.GetIntConstant(rid::INT_BOOK_PAGE_COUNT, true);
  // A gap in the groups ends the count: with 8 pages wanted and groups 1 to 5 and 7 in the file,
  // the result is 5.
  int pages = 0;
  while (pages < wanted && content.FindGroup(BookPageGroupId(pages)) != nullptr) ++pages;
  return pages;
}

// ---- CGenericBookLayer --------------------------------------------------------------

CGenericBookLayer::CGenericBookLayer(const char* layer_file) : CSMLayer(layer_file) {}

void CGenericBookLayer::OnStart() {
  RegisterMouse();
  RegisterMouseMoves();
}

void CGenericBookLayer::OnCreate() {
  closing_ = false;
  page_ = 0;
  left_arrow_ = kLeftArrow;
  right_arrow_ = kRightArrow;
  close_button_ = kCloseButton;
  close_hovered_ = left_hovered_ = right_hovered_ = false;
  page_ends_.clear();
  page_count_ = 0;
  // Without content the count stays 0, which OnLastPage takes for the last page, so no arrow is
  // drawn or hit.
  if (content_ == nullptr) return;
  bounds_ = GetRectConstant(rid::RECT_BOOK_BOUNDS);
  const CSMLayerConstantValue* ends = content_->GetArrayConstant(rid::POINTARRAY_BOOK_ENDS, true);
  // The cast below is unchecked, so the kind is tested first; a constant of another kind leaves
  // page_ends_ empty and OnDraw then draws no page ends.
  if (ends != nullptr && ends->kind_ == kConstantPointArray) {
    const auto& points = static_cast<const CSMLayerConstantPOINTArray*>(ends)->elements_;
    page_ends_.assign(points.begin(), points.end());
  }
  page_count_ = BookPageCount(*content_);
}

void CGenericBookLayer::OnRelease() {
  // The hand comes with a cursor lock, so a book that goes while the hand is shown must undo both.
  if (hand_shown_) ShowCursor(kCursorArrow);
}

void CGenericBookLayer::ShowCursor(int shape) {
  if (manager_ == nullptr) return;
  // The manager's own hover check would put the arrow back at every move.
  hand_shown_ = shape != kCursorArrow;
  manager_->SetCursorLocked(hand_shown_);
  manager_->SetCursorShape(shape);
}

void CGenericBookLayer::PlaySound(int sound_id) {
  if (manager_ != nullptr && manager_->SoundController != nullptr)
    manager_->SoundController->PlaySample(sound_id);
}

void CGenericBookLayer::Open() {
  close_hovered_ = left_hovered_ = right_hovered_ = false;
  if (page_ < 0) page_ = 0;
  FadeIn();
  ShowCursor(kCursorArrow);
}

void CGenericBookLayer::FadeIn() {
  PlaySound(rid::IDR_OGG_BOOK_OPEN);
  FadeAlpha(0, 255, kBookFadeMs);
}

void CGenericBookLayer::Close() {
  // Set first: from here clicks are swallowed and UpdateHover sets no marks, so no click can turn
  // a page or start a second close during the fade.
  closing_ = true;
  close_hovered_ = false;
  FadeAlpha(255, 0, kBookFadeMs);
  if (screen_ != nullptr) screen_->OnNotify(msg::kBookClosing, kNotifyMessage, 0, 0, 0);
  // As long as the fade, so that the layer is hidden and the screen told when the fade is due to
  // end.
  AddTimer(kBookCloseTimer, kBookFadeMs, 1, 0);
}

bool CGenericBookLayer::OnTimer(int timer_id, int, int) {
  if (timer_id != kBookCloseTimer) return false;
  closing_ = false;
  SetVisible(false);
  PlaySound(rid::IDR_OGG_BOOK_CLOSE);
  // The screen closes itself on this message; nothing of the layer may be
  // touched afterwards.
  if (screen_ != nullptr) screen_->OnNotify(msg::kBookClosed, kNotifyMessage, 0, ClosedTag(), 0);
  return false;
}

// Does not check the range: the caller must know that page_ is above 0, as OnLButtonDown does.
// OnPageShown runs after the change, so an override already sees the new page.
void CGenericBookLayer::PrevPage() {
  --page_;
  OnPageShown();
  PlaySound(rid::IDR_OGG_BOOK_PAGE);
  // The pointer has not moved, but the controls may have changed under it: on reaching page 0 the
  // left arrow goes, and with it its mark and the hand.
  UpdateHover(last_point_.x, last_point_.y);
  RedrawNeeded = 1;
}

// The caller must know that this is not the last page.
void CGenericBookLayer::NextPage() {
  ++page_;
  OnPageShown();
  PlaySound(rid::IDR_OGG_BOOK_PAGE);
  UpdateHover(last_point_.x, last_point_.y);
  RedrawNeeded = 1;
}

// Turns the layer point into a point of the picture: with the close button at (837, 34), the point
// (850, 50) is tested at (13, 16).
bool CGenericBookLayer::PictureAt(int image_id, POINT at, int x, int y) {
  return HitTestImagePixel(image_id, x - at.x, y - at.y, kHoverThreshold, kHoverRadius);
}

bool CGenericBookLayer::UpdateHover(int x, int y) {
  const bool was[3] = {close_hovered_, left_hovered_, right_hovered_};
  // Kept even when no mark may be set, so that PrevPage and NextPage can test the same point
  // again.
  last_point_ = POINT{x, y};
  close_hovered_ = left_hovered_ = right_hovered_ = false;
  if (!closing_ && clicks_allowed_ && alpha_ >= 255) {
    // At most one mark is set, the close button winning where pictures overlap. An arrow counts
    // only on a page where OnDraw shows it.
    if (!locked_ && PictureAt(rid::IMG_BOOK_CLOSE, close_button_, x, y)) {
      close_hovered_ = true;
    } else if (page_ > 0 && PictureAt(rid::IMG_BOOK_ARROW_LEFT, left_arrow_, x, y)) {
      left_hovered_ = true;
    } else if (!OnLastPage() && PictureAt(rid::IMG_BOOK_ARROW_RIGHT, right_arrow_, x, y)) {
      right_hovered_ = true;
    }
  }
  // During a close the cursor is left alone, which is why OnLButtonDown puts the arrow back before
  // it calls Close.
  if (!closing_) ShowCursor(close_hovered_ || left_hovered_ || right_hovered_ ? kCursorHand : kCursorArrow);
  const bool changed = was[0] != close_hovered_ || was[1] != left_hovered_ || was[2] != right_hovered_;
  if (changed) RedrawNeeded = 1;
  return changed;
}

void CGenericBookLayer::OnMouseMove(uint32_t, int x, int y) {
  UpdateHover(x, y);
}

bool CGenericBookLayer::OnLButtonDown(uint32_t, int x, int y) {
  if (closing_) return true;
  const bool ready = clicks_allowed_ && alpha_ >= 255;
  if (ready) {
    // The marks of the point clicked, also when the pointer has not moved
    // since the book faded in.
    UpdateHover(x, y);
    if (close_hovered_) {
      ShowCursor(kCursorArrow);
      Close();
      return true;
    }
    if (left_hovered_ && page_ > 0) {
      PrevPage();
      return true;
    }
    if (right_hovered_ && !OnLastPage()) {
      NextPage();
      return true;
    }
  }
  // Reached also during the fade-in or while clicks are not allowed, so an override cannot assume
  // that the book is fully shown.
  OnClickBesideControls();
  if (ready && !locked_ && !PtInRect(bounds_, POINT{x, y})) {
    ShowCursor(kCursorArrow);
    Close();
  }
  return true;
}

void CGenericBookLayer::OnDraw() {
  const int end = BookPageEndIndex(page_, page_count_);
  if (end != -1 && end < static_cast<int>(page_ends_.size())) {
    const POINT at = page_ends_[static_cast<size_t>(end)];
    // Needs the ids of the page-end pictures to follow one another from IMG_BOOK_ENDS01.
    DrawImageById(rid::IMG_BOOK_ENDS01 + end, at.x, at.y);
  }
  DrawImageById(close_hovered_ ? rid::IMG_BOOK_CLOSE_HI : rid::IMG_BOOK_CLOSE, close_button_.x,
                close_button_.y);
  if (page_ > 0) {
    DrawImageById(left_hovered_ ? rid::IMG_BOOK_ARROW_LEFT_HI : rid::IMG_BOOK_ARROW_LEFT, left_arrow_.x,
                  left_arrow_.y);
  }
  if (!OnLastPage()) {
    DrawImageById(right_hovered_ ? rid::IMG_BOOK_ARROW_RIGHT_HI : rid::IMG_BOOK_ARROW_RIGHT, right_arrow_.x,
                  right_arrow_.y);
  }
  DrawPage();
  // The first page bears no number and is not counted: in a book of 10 pages, page_ 3 reads "3 /
  // 9".
  if (page_ > 0 && manager_ != nullptr && manager_->Renderer != nullptr) {
    if (CSMImageText* font = manager_->Renderer->GetFont(rid::FONT_WRITING01)) {
      CSMString number;
      number.Format("%d / %d", page_, page_count_ - 1);
      font->DrawText(this, kPageNumber.x, kPageNumber.y, ALIGN_CENTER, number, -1, 255);
    }
  }
}

void CGenericBookLayer::DrawPage() {
  if (content_ != nullptr && page_ < page_count_) content_->DrawGroupItems(this, BookPageGroupId(page_));
}

void CGenericBookLayer::OnDrawOver() {
  CoverWholePicture(*this);
}

// ---- CGenericBookScreen --------------------------------------------------------------

CGenericBookScreen::CGenericBookScreen(const char* layer_file) : layer_file_(layer_file) {}

CGenericBookScreen::~CGenericBookScreen() = default;

void CGenericBookScreen::CreateLayers() {
  layer_ = AddScreenLayer(*this, new CGenericBookLayer(layer_file_));
  layer_->SetVisible(false);
  layer_->page_ = 0;
  layer_->Open();
}

void CGenericBookScreen::OnNotify(int source_id, int, int, intptr_t, int) {
  // The message from the start of the fade, kBookClosing, arrives here too and is passed over;
  // closing on it would cut the fade short.
  if (source_id != msg::kBookClosed) return;
  CSMScreen* below = CloseTopScreen();
  RedrawNeeded = 1;
  if (below != nullptr) below->OnNotify(msg::kGenericBookClosed, kNotifyMessage, 0, 0, 0);
}
