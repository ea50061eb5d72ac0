// CSMListBoxLayer: a column of text rows with an optional icon each, the
// selected row filled, an optional bevelled frame and two optional scroll
// arrows at its right. The first rows can be fixed: they stay at the top
// while the rows below them scroll. A click on a row selects it and sends
// the list box's id to the screen as a command; a double click sends it as a
// double-click command. The player dialogs fill it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/rect.h"
#include "runtime/core/string.h"
#include "ui/layers/layer.h"

class CSMImageText;

struct ListBoxItem {
  CSMString text;
  int value = 0;      // the game's own
  int icon_cell = 0;  // index into the icon sheet
};

class CSMListBoxLayer : public CSMLayer {
 public:
  CSMListBoxLayer(int row_height, int width, int visible_rows, int fixed_rows);
  ~CSMListBoxLayer() override;

  void OnDraw() override;
  void OnStart() override;
  void OnCreate() override;
  bool OnCommand(int command_id) override;
  bool OnLButtonDown(uint32_t keys, int x, int y) override;
  bool OnLButtonDblClk(uint32_t keys, int x, int y) override;
  void OnMouseMove(uint32_t keys, int x, int y) override;
  // The last step of OnCreate; nothing in the base.
  virtual void OnListCreated();

  // Appends an item; the first one of an empty selection becomes selected.
  void AddItem(const char* text, int value, int icon_cell);
  void RemoveItem(int index);
  void Clear();
  // Clamped to the items (-1 for an empty list), and scrolled into view.
  void SetSelection(int index);
  // The arrows are enabled exactly while the items do not fit or the list
  // is scrolled.
  void UpdateScrollButtons();
  // The index must be valid.
  const CSMString& GetItemText(int index) const { return items_[index]->text; }
  int GetItemData(int index) const { return items_[index]->value; }
  int GetItemCount() const { return static_cast<int>(items_.size()); }

  // Two 4-state buttons of these images (also their command ids) at the
  // right of the frame, `margin` pixels inside their column.
  void SetScrollArrows(int up_id, int down_id, int orientation, int margin);
  // The icon sheet: `count` cells in `columns` columns (0 or less: one row).
  void SetIcons(int image_id, int count, int columns);

  // The item shown in a row (fixed rows first), whether or not it exists.
  int ItemInRow(int row) const { return row < fixed_rows_ ? row : row + scroll_top_ - fixed_rows_; }
  // The item under a point of the list box, or -1.
  int ItemAt(int x, int y) const;

  std::vector<std::unique_ptr<ListBoxItem>> items_;
  int scroll_top_;     // the first item shown below the fixed rows
  int selection_ = -1;  // below 0: nothing selected
  bool draw_frame_ = false;
  bool has_arrows_ = false;
  int separator_x_ = 0;
  int up_arrow_id_ = -1;
  int down_arrow_id_ = -1;
  CSMButtonLayer* up_arrow_ = nullptr;  // children of the list box; commands are their image ids
  CSMButtonLayer* down_arrow_ = nullptr;
  int width_;
  int row_height_;
  int visible_rows_;
  int fixed_rows_;
  RECT frame_rect_;
  uint32_t selection_colour_ = 0;  // 0x00BBGGRR, as the other colours
  uint32_t frame_shadow_colour_ = 0;
  uint32_t frame_dark_colour_ = 0;
  uint32_t frame_light_colour_ = 0;
  CSMImageText* font_ = nullptr;  // the renderer's
  int text_x_ = 0;
  int text_y_ = 0;  // the row text is centred vertically on this y of the row
  int disabled_alpha_ = 255;
  int icon_image_ = -1;  // -1: no icons
  int icon_cell_width_ = 0;
  int icon_cell_height_ = 0;
  int icon_columns_ = 0;
  int icon_rows_ = 0;

 private:
  // The highest scroll top that still fills the scrolling rows.
  int LastScrollTop() const;
  void FollowScroll(int step);
  bool Scroll(int step);
  bool SelectAt(int x, int y);
  void DrawRow(int row, const ListBoxItem& item, int alpha);
};

// Layer files build their "ListBox" items into list boxes from then on.
void InstallListBoxBuilder();
