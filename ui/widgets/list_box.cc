/*
 * Keeps a list of text items, shows a window of them and reports the chosen one to the screen as a
 * command. The first fixed_rows_ items stay at the top, and the rows below show the items from
 * scroll_top_ on, so scroll_top_ is an item index that starts at fixed_rows_. Arrow buttons are
 * children whose commands come back through OnCommand and move scroll_top_ and the selection
 * together. Adding and removing items also updates the arrows, and drawing and hit testing both
 * work from the same scroll position.
 */
#include "ui/widgets/list_box.h"

#include <algorithm>

#include "runtime/screen/screen_manager.h"
#include "runtime/sound/sound_controller.h"
#include "runtime/text/image_text.h"
#include "ui/layers/screen.h"
#include "ui/widgets/button.h"
#include "ui/widgets/entry_frame.h"

namespace {

// The arrows are 4-state strips.
constexpr int kArrowStates = 4;

}  // namespace

// The frame is 2 larger than the rows each way: 5 rows of 20 at width 200 give 202 by 102.
CSMListBoxLayer::CSMListBoxLayer(int row_height, int width, int visible_rows, int fixed_rows)
    : scroll_top_(fixed_rows),
      width_(width),
      row_height_(row_height),
      visible_rows_(visible_rows),
      fixed_rows_(fixed_rows),
      frame_rect_{0, 0, width + 2, visible_rows * row_height + 2} {}

CSMListBoxLayer::~CSMListBoxLayer() = default;

void CSMListBoxLayer::OnListCreated() {}

void CSMListBoxLayer::OnStart() {
  RegisterHover();
  RegisterMouseMoves();
  RegisterMouse();
  RegisterCommands();
}

void CSMListBoxLayer::OnCreate() {
  ChangeCursorShape(kCursorHand);
  OnListCreated();
}

// ---- Items --------------------------------------------------------------------

void CSMListBoxLayer::AddItem(const char* text, int value, int icon_cell) {
  auto item = std::make_unique<ListBoxItem>();
  item->text = text != nullptr ? text : "";
  item->value = value;
  item->icon_cell = icon_cell;
  items_.push_back(std::move(item));
  // The first item added becomes the selection; -1 stands for none.
  if (selection_ < 0) selection_ = 0;
  UpdateScrollButtons();
}

int CSMListBoxLayer::LastScrollTop() const {
  // The highest scroll position that leaves no empty row. With 10 items, 5 rows and 1 fixed it is
  // 6, and the four scrolling rows show items 6 to 9. A list that fits gives fixed_rows_.
  return std::max(fixed_rows_, GetItemCount() - visible_rows_ + fixed_rows_);
}

void CSMListBoxLayer::RemoveItem(int index) {
  if (index < 0 || index >= GetItemCount()) return;
  items_.erase(items_.begin() + index);
  const int count = GetItemCount();
  if (count == 0) {
    selection_ = -1;
  } else {
    // Removing near the end scrolls back one row, the selection with it.
    if (index >= fixed_rows_ + count - visible_rows_ && scroll_top_ > fixed_rows_) {
      --scroll_top_;
      FollowScroll(-1);
    }
    if (selection_ >= count) selection_ = count - 1;
  }
  // No row may show past the end.
  scroll_top_ = std::min(scroll_top_, LastScrollTop());
  UpdateScrollButtons();
}

void CSMListBoxLayer::Clear() {
  items_.clear();
  scroll_top_ = fixed_rows_;
  selection_ = -1;
  if (up_arrow_ != nullptr) up_arrow_->SetEnabled(false);
  if (down_arrow_ != nullptr) down_arrow_->SetEnabled(false);
}

void CSMListBoxLayer::SetSelection(int index) {
  const int count = GetItemCount();
  // Any index is accepted and brought into range; an empty list gives -1. No command is sent from
  // here.
  selection_ = count == 0 ? -1 : std::clamp(index, 0, count - 1);
  if (selection_ < fixed_rows_ || visible_rows_ <= fixed_rows_) return;  // fixed items are always shown
  if (selection_ < scroll_top_) {
    scroll_top_ = selection_;
  } else if (selection_ >= visible_rows_ + scroll_top_ - fixed_rows_) {
    // Puts the item in the last row. With 5 rows and 1 fixed, item 8 gives 1 + 8 - 5 + 1 = 5, so
    // items 5 to 8 show.
    scroll_top_ = fixed_rows_ + selection_ - visible_rows_ + 1;
  }
}

void CSMListBoxLayer::UpdateScrollButtons() {
  if (!has_arrows_) return;
  // Both arrows go on and off together; at either end of the list it is OnCommand that refuses the
  // step.
  const bool scrolls = visible_rows_ < GetItemCount() || scroll_top_ > fixed_rows_;
  if (up_arrow_ != nullptr) up_arrow_->SetEnabled(scrolls);
  if (down_arrow_ != nullptr) down_arrow_->SetEnabled(scrolls);
}

// ---- Arrows and icons ----------------------------------------------------------

void CSMListBoxLayer::SetScrollArrows(int up_id, int down_id, int orientation, int margin) {
  up_arrow_id_ = up_id;
  down_arrow_id_ = down_id;
  has_arrows_ = true;
  auto make_arrow = [&](int id, int x, int y) {
    auto* arrow = new CSMButtonLayer(id, kArrowStates, orientation, false);
    arrow->AttachTo(manager_, x, y, screen_, this);
    children_.push_back(arrow);
    // An arrow stays off until UpdateScrollButtons finds something to scroll.
    arrow->SetEnabled(false);
    return arrow;
  };
  const int x = frame_rect_.right + margin;
  up_arrow_ = make_arrow(up_id, x, frame_rect_.top + margin + 2);
  // The button measured its cell when it was attached.
  down_arrow_ = make_arrow(down_id, x, frame_rect_.bottom - up_arrow_->cell_height_ - margin);
  // The old right edge is kept for the separator before the frame grows around the arrows. With
  // the edge at 202, a margin of 3 and arrows 16 wide, the arrows stand at 205 and the frame ends
  // at 224.
  separator_x_ = frame_rect_.right;
  frame_rect_.right += up_arrow_->cell_width_ + 2 * margin;
}

void CSMListBoxLayer::SetIcons(int image_id, int count, int columns) {
  int rows = 1;
  if (columns > 0) {
    // Rounded up, so a part-filled last row counts: 10 icons in 4 columns make 3 rows. Without a
    // column count the sheet is a single row.
    rows = count / columns + (count % columns != 0 ? 1 : 0);
  } else {
    columns = count;
  }
  if (columns < 1 || rows < 1) return;  // an empty sheet: no icons
  icon_image_ = image_id;
  icon_columns_ = columns;
  icon_rows_ = rows;
  const ImageInfo info = GetImageInfo(image_id);
  // The cells are 2 apart, with no gap after the last: 4 columns in a width of 70 are (70 - 8 + 2)
  // / 4 = 16 wide.
  icon_cell_width_ = (info.width - 2 * columns + 2) / columns;
  icon_cell_height_ = (info.height - 2 * rows + 2) / rows;
  CSMScreenManager* manager = manager_ != nullptr ? manager_ : ScreenManager;
  if (manager != nullptr) manager->PadSpriteSheet(image_id, columns, rows);
}

// ---- Scrolling -------------------------------------------------------------------

void CSMListBoxLayer::FollowScroll(int step) {
  // The highlight stays on its row while the items move under it; a fixed
  // item does not scroll, and nothing selected stays so.
  if (selection_ >= fixed_rows_) selection_ = std::max(fixed_rows_, std::min(selection_ + step, GetItemCount() - 1));
}

// The range is not checked here; OnCommand does that before it calls.
bool CSMListBoxLayer::Scroll(int step) {
  scroll_top_ += step;
  FollowScroll(step);
  RedrawNeeded = 1;
  return true;
}

bool CSMListBoxLayer::OnCommand(int command_id) {
  if (!has_arrows_) return false;
  if (command_id == up_arrow_id_) {
    return scroll_top_ > fixed_rows_ && Scroll(-1);
  }
  if (command_id == down_arrow_id_) {
    // The same limit as LastScrollTop: with 10 items, 5 rows and 1 fixed, the last step down is
    // from 5 to 6.
    return visible_rows_ + scroll_top_ - fixed_rows_ < GetItemCount() && Scroll(1);
  }
  return false;
}

// ---- Pointer -----------------------------------------------------------------------

int CSMListBoxLayer::ItemAt(int x, int y) const {
  // The row height is tested because the next line divides by it.
  if (x <= 1 || x >= width_ - 2 || y < 0 || row_height_ <= 0) return -1;
  const int row = y / row_height_;
  if (row >= visible_rows_) return -1;
  const int item = ItemInRow(row);
  return item < GetItemCount() ? item : -1;
}

void CSMListBoxLayer::OnMouseMove(uint32_t, int x, int y) {
  ChangeCursorShape(ItemAt(x, y) >= 0 ? kCursorHand : kCursorArrow);
}

bool CSMListBoxLayer::SelectAt(int x, int y) {
  const int item = ItemAt(x, y);
  if (item < 0) return false;
  CSMScreenManager* manager = manager_ != nullptr ? manager_ : ScreenManager;
  if (manager != nullptr && manager->SoundController != nullptr) manager->SoundController->PlaySample(kClickSampleId);
  // Set before the caller sends its command, so the handler already reads the new selection.
  selection_ = item;
  RedrawNeeded = 1;
  return true;
}

bool CSMListBoxLayer::OnLButtonDown(uint32_t, int x, int y) {
  if (!SelectAt(x, y)) return false;
  // The screen may close or rebuild the list box: nothing of it is touched
  // after this.
  if (screen_ != nullptr) screen_->PropagateCommand(id_);
  return true;
}

bool CSMListBoxLayer::OnLButtonDblClk(uint32_t, int x, int y) {
  if (!SelectAt(x, y)) return false;
  if (screen_ != nullptr) screen_->PropagateDoubleClickCommand(id_);
  return true;
}

// ---- Drawing ---------------------------------------------------------------------

void CSMListBoxLayer::OnDraw() {
  if (draw_frame_) {
    DrawEntryFrame(*this, frame_rect_, frame_shadow_colour_, frame_dark_colour_, frame_light_colour_);
    if (has_arrows_) {
      const int top = frame_rect_.top;
      const int bottom = frame_rect_.bottom - 2;
      DrawLine(frame_shadow_colour_, separator_x_, top, separator_x_, bottom);
      DrawLine(frame_dark_colour_, separator_x_ - 1, top - 1, separator_x_ - 1, bottom);
      DrawLine(frame_light_colour_, separator_x_ - 2, top - 2, separator_x_ - 2, bottom);
    }
  }
  const bool enabled = enabled_ && parent_enabled_;
  if (enabled && selection_ >= 0) {
    // Turns the item index into a row: with 1 fixed row and scroll_top_ 5, item 6 is in row 2.
    const int row = selection_ < fixed_rows_ ? selection_ : selection_ + fixed_rows_ - scroll_top_;
    // Only a row of the box: a scrolled-away item is not highlighted.
    const bool shown = selection_ < fixed_rows_ ? row < visible_rows_ : row >= fixed_rows_ && row < visible_rows_;
    // Filled before the rows are drawn, so that text and icons lie over the highlight.
    if (shown) FillRect(RECT{0, row * row_height_, width_, (row + 1) * row_height_}, selection_colour_);
  }
  const int alpha = enabled ? 255 : disabled_alpha_;
  const int count = GetItemCount();
  int row = 0;
  // Both loops count the same row, so the scrolling items follow directly below the fixed ones.
  for (int i = 0; i < fixed_rows_ && i < count && row < visible_rows_; ++i) DrawRow(row++, *items_[i], alpha);
  for (int i = scroll_top_; i < count && row < visible_rows_; ++i) DrawRow(row++, *items_[i], alpha);
}

void CSMListBoxLayer::DrawRow(int row, const ListBoxItem& item, int alpha) {
  const int top = row * row_height_;
  int x = text_x_;
  if (icon_image_ != -1) {
    const int cell = std::max(item.icon_cell, 0);
    int column = cell % icon_columns_;
    int sheet_row = cell / icon_columns_;
    // A cell past the sheet's last row keeps its column but uses the top row: in 4 columns and 3
    // rows, cell 13 becomes cell 1.
    if (sheet_row >= icon_rows_) sheet_row = 0;
    const int left = column * (icon_cell_width_ + 2);
    const int cell_top = sheet_row * (icon_cell_height_ + 2);
    const RECT source{left, cell_top, left + icon_cell_width_, cell_top + icon_cell_height_};
    DrawImageById(icon_image_, text_x_, top + (row_height_ - icon_cell_height_) / 2, &source, nullptr, alpha);
    // The text moves right by the icon's width, with text_x_ left free on both sides of the icon.
    x = icon_cell_width_ + 2 * text_x_;
  }
  if (font_ != nullptr) font_->DrawText(this, x, top + text_y_, ALIGN_LEFT, item.text, width_ - x, alpha);
}
