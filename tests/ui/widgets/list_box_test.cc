// The list box on a started manager, drawn on the software path: scripts of
// scrolling, selecting, removing and clicking, then what each row shows,
// which row is highlighted and what reached the screen.
#include "ui/widgets/list_box.h"

#include <optional>
#include <string>
#include <vector>

#include "tests/ui/content/layer_file_fixture.h"
#include "tests/ui/widgets/entry_world.h"
#include "ui/content/layer_content.h"
#include "ui/widgets/button.h"

namespace entry_test {
namespace {

constexpr int kLeft = 100;
constexpr int kTop = 100;
constexpr int kRowHeight = 20;
constexpr int kWidth = 150;
constexpr int kTextX = 4;
constexpr int kUpId = 501;
constexpr int kDownId = 502;
constexpr int kListId = 77;
constexpr uint32_t kSelectionColour = 0x00FF0000;  // blue, 0x00BBGGRR
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlue = 0xFF0000FF;  // as the picture holds it

struct ListWorld : EntryWorld {
  // Item i reads as i + 1 letters, so that a row tells which item it shows.
  CSMListBoxLayer* MakeList(int count, int visible_rows, int fixed_rows) {
    list = AddTop<CSMListBoxLayer>(kLeft, kTop, kRowHeight, kWidth, visible_rows, fixed_rows);
    list->id_ = kListId;
    list->accepts_double_clicks_ = true;  // as the game sets it on its player list
    list->font_ = font;
    list->text_x_ = kTextX;
    list->text_y_ = 10;
    list->selection_colour_ = kSelectionColour;
    // The arrows' strip: 4 cells of 14 x 14.
    SolidImage(kUpId, 62, 14, 0xFF808080);
    SolidImage(kDownId, 62, 14, 0xFF808080);
    list->SetScrollArrows(kUpId, kDownId, 0, 1);
    for (int i = 0; i < count; ++i) list->AddItem(std::string(static_cast<size_t>(i + 1), 'x').c_str(), i, 0);
    Frame();
    return list;
  }
  uint32_t Pixel(int x, int y) const { return PictureAt(x, y) | 0xFF000000u; }
  // The item a row shows, read from the number of letters drawn (-1: none).
  int ShownInRow(int row) {
    const int y = kTop + row * kRowHeight + 8;
    int letters = 0;
    while (Pixel(kLeft + kTextX + letters * kAdvance + 3, y) == kWhite) ++letters;
    return letters - 1;
  }
  int HighlightedRow() {
    for (int row = 0; row < list->visible_rows_ + 1; ++row) {
      if (Pixel(kLeft + kWidth - 4, kTop + row * kRowHeight + 10) == kBlue) return row;
    }
    return -1;
  }

  CSMListBoxLayer* list = nullptr;
};

struct Op {
  enum Kind { kDown, kUp, kSelect, kRemove, kClick, kDoubleClick, kClear, kUnselect } kind;
  int value = 0;  // the item, or the row clicked
  int x = 10;     // of a click, in the list box
};

struct Scenario {
  const char* name;
  int count;
  int visible_rows;
  int fixed_rows;
  std::vector<Op> ops;
  int scroll_top;
  int selection;
  std::vector<int> rows;  // the item each row shows (as first added), -1 none
  int highlighted;        // the row filled, -1 none
  std::optional<bool> last_handled = std::nullopt;  // of the last arrow command
  std::vector<int> commands = {};
  std::vector<int> double_clicks = {};
};

std::vector<Op> Repeat(Op op, int times) { return std::vector<Op>(static_cast<size_t>(times), op); }

std::vector<Op> Then(std::vector<Op> first, const std::vector<Op>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

TEST(ListBox, Scenarios) {
  const Op down{Op::kDown};
  const Op up{Op::kUp};
  const Scenario scenarios[] = {
      {"the down arrow scrolls to the last items, then is not handled", 10, 4, 0, Repeat(down, 7), 6, 6,
       {6, 7, 8, 9}, 0, false},
      {"the up arrow stops at the top", 10, 4, 0, Then(Repeat(down, 6), Repeat(up, 7)), 0, 0, {0, 1, 2, 3}, 0,
       false},
      {"a fixed row stays while the others scroll", 10, 4, 1, {down}, 2, 0, {0, 2, 3, 4}, 0, true},
      {"a fixed item stays selected when the rows scroll", 10, 4, 1, {{Op::kSelect, 0}, down}, 2, 0, {0, 2, 3, 4},
       0},
      {"a scrolling selection moves with its row", 10, 4, 1, {{Op::kSelect, 2}, down}, 2, 3, {0, 2, 3, 4}, 2},
      {"nothing selected stays so while scrolling", 10, 4, 0, {{Op::kUnselect}, down, down}, 2, -1, {2, 3, 4, 5},
       -1},
      {"selecting the last item scrolls it into the last row", 10, 4, 0, {{Op::kSelect, 9}}, 6, 9, {6, 7, 8, 9}, 3},
      {"selecting above the view scrolls up to it", 10, 4, 0, {{Op::kSelect, 9}, {Op::kSelect, 2}}, 2, 2,
       {2, 3, 4, 5}, 0},
      {"a selection below 0 selects the first item", 10, 4, 0, {{Op::kSelect, -5}}, 0, 0, {0, 1, 2, 3}, 0},
      {"an empty list selects nothing", 0, 4, 0, {{Op::kSelect, -5}}, 0, -1, {-1, -1, -1, -1}, -1},
      {"removing the last item at the end scrolls back, the highlight on its row", 6, 4, 0,
       {{Op::kSelect, 5}, {Op::kRemove, 5}}, 1, 4, {1, 2, 3, 4}, 3},
      {"removing above the view leaves no row past the end", 10, 4, 0,
       {{Op::kSelect, 9}, {Op::kRemove, 2}, {Op::kClick, 3}}, 5, 8, {6, 7, 8, 9}, 3, std::nullopt, {kListId}},
      {"a click on a row past the items selects nothing", 2, 4, 0, {{Op::kClick, 3}}, 0, 0, {0, 1, -1, -1}, 0},
      {"a click at x = 1 is not on a row", 10, 4, 0, {{Op::kClick, 2, 1}}, 0, 0, {0, 1, 2, 3}, 0},
      {"nor one at width - 2", 10, 4, 0, {{Op::kClick, 2, kWidth - 2}}, 0, 0, {0, 1, 2, 3}, 0},
      {"a click inside selects the row's item and sends the id", 10, 4, 0, {down, {Op::kClick, 2, 2}}, 1, 3,
       {1, 2, 3, 4}, 2, std::nullopt, {kListId}},
      {"a double click sends the id as a double-click command", 10, 4, 0, {{Op::kDoubleClick, 1}}, 0, 1,
       {0, 1, 2, 3}, 1, std::nullopt, {kListId}, {kListId}},
      {"clearing empties the list", 10, 4, 0, {down, {Op::kClear}}, 0, -1, {-1, -1, -1, -1}, -1},
  };
  // Each with a frame after every step, and with every step handled before
  // one frame, as the game's fast input gets them.
  for (const bool draw_each : {true, false}) {
    for (const Scenario& s : scenarios) {
      SCOPED_TRACE(s.name);
      SCOPED_TRACE(draw_each ? "a frame after each step" : "all steps, then a frame");
      ListWorld world;
      CSMListBoxLayer* list = world.MakeList(s.count, s.visible_rows, s.fixed_rows);
      world.draw_after_input = draw_each;
      std::optional<bool> handled;
      for (const Op& op : s.ops) {
        const int y = kTop + op.value * kRowHeight + 5;
        switch (op.kind) {
          case Op::kDown:
            handled = world.screen->PropagateCommand(kDownId);
            break;
          case Op::kUp:
            handled = world.screen->PropagateCommand(kUpId);
            break;
          case Op::kSelect:
            list->SetSelection(op.value);
            break;
          case Op::kRemove:
            list->RemoveItem(op.value);
            break;
          case Op::kClick:
            world.Click(kLeft + op.x, y);
            break;
          case Op::kDoubleClick:
            world.DoubleClick(kLeft + op.x, y);
            break;
          case Op::kClear:
            list->Clear();
            break;
          case Op::kUnselect:
            list->selection_ = -1;
            break;
        }
        world.AfterInput();
      }
      if (!draw_each) world.Frame();
      EXPECT_EQ(list->scroll_top_, s.scroll_top);
      EXPECT_EQ(list->selection_, s.selection);
      std::vector<int> rows;
      for (int row = 0; row < s.visible_rows; ++row) rows.push_back(world.ShownInRow(row));
      EXPECT_EQ(rows, s.rows);
      EXPECT_EQ(world.HighlightedRow(), s.highlighted);
      if (s.last_handled.has_value()) {
        EXPECT_EQ(handled, s.last_handled);
      }
      // The arrows' own commands reach the screen first.
      std::vector<int> commands;
      for (int id : world.recorder->commands) {
        if (id != kUpId && id != kDownId) commands.push_back(id);
      }
      EXPECT_EQ(commands, s.commands);
      EXPECT_EQ(world.recorder->double_clicks, s.double_clicks);
    }
  }
}

TEST(ListBox, ArrowsAreEnabledOnlyWhileTheItemsDoNotFitOrTheListIsScrolled) {
  ListWorld world;
  CSMListBoxLayer* list = world.MakeList(3, 4, 0);
  ASSERT_NE(list->up_arrow_, nullptr);
  ASSERT_NE(list->down_arrow_, nullptr);
  EXPECT_EQ(list->children_, (std::vector<CSMLayer*>{list->up_arrow_, list->down_arrow_}));
  // At the right of the rows, inside the frame's arrow column.
  EXPECT_EQ(list->up_arrow_->x_, kWidth + 2 + 1);
  EXPECT_EQ(list->up_arrow_->y_, 3);
  EXPECT_EQ(list->down_arrow_->y_, 4 * kRowHeight + 2 - 14 - 1);
  EXPECT_EQ(list->down_arrow_->state_count_, 4);
  auto enabled = [&] {
    EXPECT_EQ(list->up_arrow_->enabled_, list->down_arrow_->enabled_);
    return list->down_arrow_->enabled_;
  };
  EXPECT_FALSE(enabled());
  list->AddItem("xxxx", 3, 0);
  EXPECT_FALSE(enabled());  // four items fill four rows
  list->AddItem("xxxxx", 4, 0);
  EXPECT_TRUE(enabled());
  world.Frame();

  // A click on the down arrow reaches the list box through the screen.
  const int x = kLeft + list->down_arrow_->x_ + 7;
  const int y = kTop + list->down_arrow_->y_ + 7;
  world.Move(x, y);
  world.Click(x, y);
  world.Frame();
  EXPECT_EQ(list->scroll_top_, 1);
  EXPECT_EQ(world.ShownInRow(0), 1);
  EXPECT_EQ(world.recorder->commands, (std::vector<int>{kDownId}));
  world.Click(x, y);  // at the end: nothing more
  EXPECT_EQ(list->scroll_top_, 1);

  list->RemoveItem(0);  // four left: back to the top, and nothing to scroll
  EXPECT_EQ(list->scroll_top_, 0);
  EXPECT_FALSE(enabled());
  list->AddItem("x", 5, 0);
  EXPECT_TRUE(enabled());
  list->Clear();
  EXPECT_FALSE(enabled());
}

TEST(ListBox, ArrowsWidenTheFrameAndIconsComeFromTheirSheet) {
  ListWorld world;
  CSMListBoxLayer* list = world.MakeList(3, 4, 0);
  EXPECT_EQ(list->separator_x_, kWidth + 2);
  EXPECT_EQ(list->frame_rect_, (RECT{0, 0, kWidth + 2 + 14 + 2, 4 * kRowHeight + 2}));

  // A sheet of 5 cells in 2 columns: 3 rows of 10 x 8 with 2-pixel gaps.
  world.SolidImage(600, 22, 28, 0xFF00FF00);
  list->SetIcons(600, 5, 2);
  EXPECT_EQ(list->icon_columns_, 2);
  EXPECT_EQ(list->icon_rows_, 3);
  EXPECT_EQ(list->icon_cell_width_, 10);
  EXPECT_EQ(list->icon_cell_height_, 8);
  list->SetIcons(600, 4, 0);  // no columns: one row of all the cells
  EXPECT_EQ(list->icon_columns_, 4);
  EXPECT_EQ(list->icon_rows_, 1);
  list->SetIcons(600, 5, 2);

  // The frame in three colours, the icon, then the text after the icon.
  list->draw_frame_ = true;
  list->frame_shadow_colour_ = 0x000000FF;  // red
  list->frame_dark_colour_ = 0x0000FF00;    // green
  list->frame_light_colour_ = 0x00FF0000;   // blue
  world.Frame();
  EXPECT_EQ(world.Pixel(kLeft + 40, kTop + list->frame_rect_.bottom), 0xFFFF0000u);
  EXPECT_EQ(world.Pixel(kLeft + 40, kTop + list->frame_rect_.bottom - 1), 0xFF00FF00u);
  EXPECT_EQ(world.Pixel(kLeft + 40, kTop + list->frame_rect_.bottom - 2), 0xFF0000FFu);
  EXPECT_EQ(world.Pixel(kLeft + kWidth + 2, kTop + 30), 0xFFFF0000u);  // the separator
  EXPECT_EQ(world.Pixel(kLeft + kTextX + 5, kTop + 10), 0xFF00FF00u);  // the icon, centred in the row
  const int text_left = 10 + 2 * kTextX;
  EXPECT_EQ(world.Pixel(kLeft + text_left + 3, kTop + 8), kWhite);

  // Disabled: no highlight, the rows at the disabled alpha.
  list->disabled_alpha_ = 0;
  list->SetEnabled(false);
  world.Frame();
  EXPECT_EQ(world.HighlightedRow(), -1);
  EXPECT_NE(world.Pixel(kLeft + text_left + 3, kTop + 8), kWhite);
}

}  // namespace
}  // namespace entry_test

namespace {

TEST_F(LayerFileTest, ListBoxesFromALayerFile) {
  std::unique_ptr<CSMLayerContent> content = Read(R"(<Layer>
    <Font ID="FONT_T" Face="Box" PointSize="12"/>
    <ListBox ID="LST_1" x="30" y="40" Width="120" Height="18" ItemsVisible="5" ItemsLocked="1" xTextPos="3"
             yTextPos="9" DisabledAlpha="70" FontID="FONT_T" SelectionColor="0,0,255" BorderDarkColor="1,2,3"
             BorderLightColor="4,5,6" BorderShadowColor="7,8,9" UpSrc="Data\Img\up.tga" DownSrc="Data\Img\down.tga"
             UpDownMargin="2" IconsSrc="Data\Img\sheet.tga" IconsCount="4" IconsColumns="2"/>
    <ListBox ID="LST_2" Width="100" Height="20" ItemsVisible="3" UpSrc="Data\Img\up.tga" IconsCount="4"/>
  </Layer>)");
  ASSERT_NE(content, nullptr);
  CSMLayer root;
  root.AttachTo(&manager_, 0, 0, nullptr, nullptr);
  content->CreateChildren(&root);
  ASSERT_EQ(root.children_.size(), 2u);
  auto* full = dynamic_cast<CSMListBoxLayer*>(root.children_[0]);
  auto* plain = dynamic_cast<CSMListBoxLayer*>(root.children_[1]);
  ASSERT_NE(full, nullptr);
  ASSERT_NE(plain, nullptr);

  EXPECT_EQ(full->id_, Id("LST_1"));
  EXPECT_EQ(full->x_, 30);
  EXPECT_EQ(full->y_, 40);
  EXPECT_EQ(full->row_height_, 18);
  EXPECT_EQ(full->width_, 120);
  EXPECT_EQ(full->visible_rows_, 5);
  EXPECT_EQ(full->fixed_rows_, 1);
  EXPECT_EQ(full->scroll_top_, 1);
  EXPECT_EQ(full->text_x_, 3);
  EXPECT_EQ(full->text_y_, 9);
  EXPECT_EQ(full->disabled_alpha_, 70);
  EXPECT_EQ(full->font_, renderer_.GetFont(Id("FONT_T")));
  EXPECT_EQ(full->selection_colour_, 0xFF0000u);
  EXPECT_TRUE(full->draw_frame_);
  EXPECT_EQ(full->frame_dark_colour_, 0x030201u);
  EXPECT_EQ(full->frame_light_colour_, 0x060504u);
  EXPECT_EQ(full->frame_shadow_colour_, 0x090807u);
  // Arrows of a 16 x 8 strip (cells 2 x 8) with a margin of 2.
  EXPECT_TRUE(full->has_arrows_);
  EXPECT_EQ(full->separator_x_, 122);
  EXPECT_EQ(full->frame_rect_, (RECT{0, 0, 122 + 2 + 4, 5 * 18 + 2}));
  // Icons of a 16 x 8 sheet, 2 by 2.
  EXPECT_EQ(full->icon_columns_, 2);
  EXPECT_EQ(full->icon_rows_, 2);
  EXPECT_EQ(full->icon_cell_width_, 7);
  EXPECT_EQ(full->icon_cell_height_, 3);
  EXPECT_EQ(full->cursor_shape_, kCursorHand);

  // "UpSrc" without "DownSrc", "IconsCount" without "IconsSrc": neither.
  EXPECT_FALSE(plain->has_arrows_);
  EXPECT_EQ(plain->icon_image_, -1);
  EXPECT_FALSE(plain->draw_frame_);
  EXPECT_EQ(plain->selection_colour_, 0u);
  EXPECT_EQ(plain->fixed_rows_, 0);
  root.Release();
}

}  // namespace
