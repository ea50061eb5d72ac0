// The push button on a started screen manager: its cells, which cell and
// which label each state draws, presses and clicks through the manager's
// input, the popup help's timing, the hit margin, raising while hovered,
// and labels pre-rendered with a halo.
#include "ui/widgets/button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/render/renderer.h"
#include "tests/ui/widgets/widget_world.h"

namespace widget_test {
namespace {

// Builds a small world per test, gives it strip pictures or a font, adds buttons as top layers and
// drives them by pointer input, by moving the clock or by setting their fields directly. Results
// are read back from the button's fields, from the cell found at a screen pixel and from the log
// of commands. Drawing a frame fills drawn_bounds_, the clickable area, so the pointer tests draw
// one before their first move. The number below names a strip picture, and a button built on it
// takes the same number as its id until a test overwrites it.
constexpr int kStrip = 3000;

// Logs which label steps a state's drawing takes.
class LoggingButton : public CSMButtonLayer {
 public:
  using CSMButtonLayer::CSMButtonLayer;
  // The overrides only record and don't call the base class, so no label text is drawn and the
  // vector keeps the order in which the steps ran.
  void DrawLabelNormal() override { labels.push_back("normal"); }
  void DrawLabelHover() override { labels.push_back("hover"); }
  void DrawLabelPressed() override { labels.push_back("pressed"); }
  void DrawLabelDisabled() override { labels.push_back("disabled"); }
  std::vector<std::string> labels;
};

TEST(ButtonTest, CellsOfTheStrip) {
  WidgetWorld world;
  world.Strip(kStrip, 4, 50, 30);  // 4 x 50 + 3 gaps = 206 wide
  auto* button = world.AddTop<CSMButtonLayer>(0, 0, kStrip, 4, 0, false);
  EXPECT_EQ(button->cell_width_, 50);
  EXPECT_EQ(button->cell_height_, 30);
  EXPECT_EQ(button->id_, kStrip);
  EXPECT_EQ(button->cursor_shape_, kCursorHand);
  // Neighbouring cells are 2 pixels apart, so cell i starts at i * (50 + 2): cell 3 at 156, ending
  // at 206, the full width of the strip.
  const int lefts[] = {0, 52, 104, 156};
  for (int cell = 0; cell < 4; ++cell) EXPECT_EQ(button->GetCellRect(cell), (RECT{lefts[cell], 0, lefts[cell] + 50, 30}));
  EXPECT_EQ(button->GetCellRect(7), (RECT{156, 0, 206, 30})) << "beyond the strip: its last cell";
  // A negative index is held at the first cell, as one past the end is held at the last.
  EXPECT_EQ(button->GetCellRect(-1), (RECT{0, 0, 50, 30}));

  world.Strip(kStrip + 1, 3, 40, 20, true);
  auto* vertical = world.AddTop<CSMButtonLayer>(0, 0, kStrip + 1, 3, 1, false);
  EXPECT_EQ(vertical->cell_width_, 40);
  EXPECT_EQ(vertical->cell_height_, 20);
  // The same 2 pixel gap, now downwards: cell 2 starts at 2 * (20 + 2) = 44.
  EXPECT_EQ(vertical->GetCellRect(2), (RECT{0, 44, 40, 64}));

  // No strip: no cells, and nothing is drawn but the label.
  auto* bare = world.AddTop<CSMButtonLayer>(300, 0, 4242, 3, 0, false);
  // No picture is registered under 4242, so there is nothing to measure and the cell size stays
  // zero.
  EXPECT_EQ(bare->cell_width_, 0);
  world.Frame();
  EXPECT_TRUE(bare->drawn_bounds_.Empty());
}

TEST(ButtonTest, EachStateDrawsItsCellOrTheNormalLookWithItsOwnLabelOver) {
  enum Look { kNormal, kHover, kPressed, kDisabled };
  struct Case {
    int count;
    Look look;
    int cell;
    std::vector<std::string> labels;
  };
  using L = std::vector<std::string>;
  // A state whose cell the strip lacks falls back to cell 0 with the normal label, then adds its
  // own label on top. With 2 cells a pressed button therefore shows cell 0, not the hover cell 1,
  // although it is hovered as well.
  const Case cases[] = {
      {1, kNormal, 0, L{"normal"}},   {1, kHover, 0, L{"normal", "hover"}},
      {1, kPressed, 0, L{"normal", "pressed"}}, {1, kDisabled, 0, L{"normal", "disabled"}},
      {2, kHover, 1, L{"hover"}},     {2, kPressed, 0, L{"normal", "pressed"}},
      {2, kDisabled, 0, L{"normal", "disabled"}}, {3, kPressed, 2, L{"pressed"}},
      {3, kDisabled, 0, L{"normal", "disabled"}}, {4, kNormal, 0, L{"normal"}},
      {4, kHover, 1, L{"hover"}},     {4, kPressed, 2, L{"pressed"}},
      {4, kDisabled, 3, L{"disabled"}},
  };
  for (const Case& c : cases) {
    WidgetWorld world;
    world.Strip(kStrip, c.count, 30, 20);
    auto* button = world.AddTop<LoggingButton>(100, 100, kStrip, c.count, 0, false);
    // A pressed look sets both flags, as with a pointer resting on the button; the 3-cell case
    // expecting cell 2 shows that pressed wins over hovered.
    button->hovered_ = c.look == kHover || c.look == kPressed;
    button->pressed_ = c.look == kPressed;
    if (c.look == kDisabled) button->SetEnabled(false);
    // Empties the log so that it holds the steps of the coming frame alone; the comparison below
    // covers the whole list, including its order.
    button->labels.clear();
    world.Frame();
    // The button covers 100 to 130 by 100 to 120, so this pixel is its centre.
    EXPECT_EQ(world.CellAt(115, 110), c.cell) << c.count << " cells, look " << c.look;
    EXPECT_EQ(button->labels, c.labels) << c.count << " cells, look " << c.look;
    EXPECT_EQ(button->drawn_bounds_, (RECT{100, 100, 130, 120}));
  }
}

TEST(ButtonTest, PressMoveReleaseScripts) {
  enum Step { kDown, kUp, kLeave, kReturn, kHide, kDisable, kFade, kDouble };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int clicks;
  };
  // The count is of commands from the upper button: a release clicks only if the press is still
  // held and the pointer is over the button at that moment.
  const Case cases[] = {
      {"press, release", {kDown, kUp}, 1},
      {"press, leave, release", {kDown, kLeave, kUp}, 0},
      {"press, leave, return, release", {kDown, kLeave, kReturn, kUp}, 1},
      {"hidden while pressed", {kDown, kHide, kUp}, 0},
      {"disabled while pressed", {kDown, kDisable, kUp}, 0},
      {"fading", {kFade, kDown, kUp}, 0},
      {"a double click is two clicks", {kDouble}, 2},
  };
  // As a slow hand plays them (a frame after each step), and with the
  // steps between frames as the game's fast input gets them.
  for (const bool draw_each : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(draw_each ? "a frame after each step" : "no frames between the steps");
      WidgetWorld world;
      world.draw_after_input = draw_each;
      world.Strip(kStrip, 3, 40, 20);
      auto* below = world.AddTop<CSMButtonLayer>(100, 100, kStrip, 3, 0, false);
      // Both buttons were built with the strip's number as id and lie at the same place; separate
      // ids let the log tell whose click arrived. The one added later is on top and gets the
      // press.
      below->id_ = 7;
      auto* button = world.AddTop<CSMButtonLayer>(100, 100, kStrip, 3, 0, false);
      button->id_ = 8;
      world.Frame();
      world.Move(110, 110);
      for (Step step : c.steps) {
        switch (step) {
          case kDown:
            world.Down(110, 110);
            // A fading button lets the press through to the one below.
            EXPECT_EQ(below->pressed_, c.steps[0] == kFade) << c.name;
            break;
          case kUp:
            // Releases wherever the pointer is now, not at the press point: after the leave step
            // that is 300, 300, outside the button, so no click may follow.
            world.Up(world.platform.cursors.mouse.x, world.platform.cursors.mouse.y);
            break;
          case kLeave:
            world.Move(300, 300);
            EXPECT_FALSE(button->hovered_) << c.name;
            EXPECT_TRUE(button->pressed_) << c.name << ": the press stays while away";
            break;
          case kReturn:
            world.Move(112, 112);
            break;
          case kHide:
            // Hiding has to drop both the press and the manager's capture at once, otherwise the
            // release that follows could still click a button no longer shown.
            button->SetVisible(false);
            EXPECT_FALSE(button->pressed_);
            EXPECT_EQ(world.manager->CaptureLayer, nullptr);
            break;
          case kDisable:
            button->SetEnabled(false);
            EXPECT_FALSE(button->pressed_);
            EXPECT_EQ(world.manager->CaptureLayer, nullptr);
            break;
          case kFade:
            // An alpha below full makes the button pass input by, so the press lands on button 7,
            // and the log must show no command from 8.
            button->alpha_ = 200;
            break;
          case kDouble:
            world.DoubleClick(110, 110);
            break;
        }
      }
      // Counted before the extra release below, so that release can't affect the result.
      EXPECT_EQ(world.log_screen().Count("command 8"), c.clicks) << c.name;
      EXPECT_FALSE(button->pressed_) << c.name;
      // One more release after the script's own; whatever the script did, the manager must not be
      // left with a capturing layer.
      world.Up(110, 110);
      EXPECT_EQ(world.manager->CaptureLayer, nullptr) << c.name;
    }
  }
}

TEST(ButtonTest, APressTakesTheCaptureUntilTheRelease) {
  WidgetWorld world;
  world.Strip(kStrip, 3, 40, 20);
  auto* button = world.AddTop<CSMButtonLayer>(0, 0, kStrip, 3, 0, false);
  world.Frame();
  world.Move(10, 10);
  world.Down(10, 10);
  EXPECT_EQ(world.manager->CaptureLayer, button);
  EXPECT_TRUE(button->pressed_);
  // While held the button shows the pressed cell 2; after the release, with the pointer still on
  // it, the hover cell 1.
  EXPECT_EQ(world.CellAt(10, 10), 2);
  world.Up(10, 10);
  EXPECT_EQ(world.manager->CaptureLayer, nullptr);
  EXPECT_EQ(world.manager->HoveredLayer, button) << "the hover worked out again at the pointer";
  EXPECT_EQ(world.CellAt(10, 10), 1);
}

TEST(ButtonTest, PopupHelpFadesInAndOutWhileHovered) {
  WidgetWorld world;
  world.Strip(kStrip, 3, 40, 20);
  world.Strip(kStrip + 1, 1, 100, 30);
  auto* button = world.AddTop<CSMButtonLayer>(200, 200, kStrip, 3, 0, false);
  button->SetPopupHelp(0, -40, kStrip + 1, "", nullptr, 0, 0);
  // The 100 by 30 popup is centred on the 40 by 20 button and then shifted by the given offset: 0
  // + (40 - 100) / 2 = -30 and -40 + (20 - 30) / 2 = -45.
  EXPECT_EQ(button->popup_image_x_, -30) << "centred on the button";
  EXPECT_EQ(button->popup_image_y_, -45);
  EXPECT_EQ(button->popup_text_x_, 20);
  EXPECT_EQ(button->popup_text_y_, 10);
  // Set before the first frame so that the layer's own clock starts at 1000; manager time 5000
  // then reads as layer time 4000.
  world.manager->GameTime = 1000;
  world.Frame();
  EXPECT_TRUE(button->registered_update_);
  world.UpdateAt(5000);
  world.Move(210, 210);  // hovering from layer time 4000
  ASSERT_TRUE(button->hovered_);
  ASSERT_EQ(button->hover_start_, 4000);
  const struct {
    int ms;
    int alpha;
  } times[] = {{0, 0}, {799, 0}, {800, 0}, {950, 128}, {1100, 255}, {2500, 255}, {2650, 127}, {2800, 0}};
  for (const auto& t : times) {
    // The hover start must survive until this point, which shows that the update at 2800 is what
    // clears it.
    if (t.ms == 2800) {
      EXPECT_NE(button->hover_start_, 0);
    }
    world.UpdateAt(5000 + t.ms);
    EXPECT_EQ(button->popup_alpha_, t.alpha) << t.ms << " ms";
  }
  EXPECT_EQ(button->hover_start_, 0) << "over until the pointer comes again";

  // Shown: the popup is drawn but the clickable area stays the button's.
  world.Move(300, 300);
  world.Move(210, 210);
  // 1500 ms into the new hover lies between the end of the fade in at 1100 and the start of the
  // fade out at 2500.
  world.UpdateAt(world.manager->GameTime + 1500);
  ASSERT_EQ(button->popup_alpha_, 255);
  world.Frame();
  // The popup starts at 200 - 30 = 170 and 200 - 45 = 155, so this pixel is inside it but left of
  // and above the button.
  EXPECT_EQ(world.CellAt(175, 160), 0) << "the popup picture, above the button";
  EXPECT_EQ(button->drawn_bounds_, (RECT{200, 200, 240, 220}));
  // Leaving resets it at once.
  world.Move(400, 400);
  EXPECT_EQ(button->popup_alpha_, 0);
  EXPECT_EQ(button->hover_start_, 0);
}

TEST(ButtonTest, AHitMarginGrowsTheClickableArea) {
  WidgetWorld world;
  world.Strip(kStrip, 1, 40, 20);
  auto* button = world.AddTop<CSMButtonLayer>(100, 100, kStrip, 1, 0, false);
  button->hit_margin_ = 5;
  auto* bare = world.AddTop<CSMButtonLayer>(300, 300, 4242, 1, 0, false);
  bare->hit_margin_ = 5;
  world.Frame();
  // Five pixels on each side of the 40 by 20 button: 100 - 5 = 95, 140 + 5 = 145 and 120 + 5 =
  // 125.
  EXPECT_EQ(button->drawn_bounds_, (RECT{95, 95, 145, 125}));
  EXPECT_TRUE(button->HitTest(95, 124));
  // The right and bottom edges are exclusive: x 145 is already outside, while y 124 above is the
  // last row inside.
  EXPECT_FALSE(button->HitTest(145, 110));
  EXPECT_TRUE(bare->drawn_bounds_.Empty()) << "no margin around nothing";
}

TEST(ButtonTest, RaisedWhileHovered) {
  WidgetWorld world;
  world.Strip(kStrip, 2, 40, 20);
  auto* first = world.AddTop<CSMButtonLayer>(0, 0, kStrip, 2, 0, false);
  first->raise_when_hovered_ = true;
  world.Frame();
  world.Move(5, 5);
  EXPECT_TRUE(first->draw_on_top_);
  world.Move(500, 500);
  EXPECT_FALSE(first->draw_on_top_);
  world.Move(5, 5);
  // The pointer still rests on the button, so disabling itself has to end the hover and the
  // raising, without waiting for a move.
  first->SetEnabled(false);
  EXPECT_FALSE(first->draw_on_top_);
  EXPECT_FALSE(first->hovered_);
}

TEST(ButtonTest, LabelsArePlacedByTheirTransform) {
  WidgetWorld world;
  CSMImageText* font = world.Font(3100);
  auto* button = world.AddTop<CSMButtonLayer>(0, 0, 4242, 1, 0, true);
  button->SetLabel("Go", font, 40, 10, 2, 3, 100, 90.0f);
  CSMVector2 origin = button->label_transform_.Map(0, 0);
  EXPECT_NEAR(origin.x, 40, 1e-4);
  EXPECT_NEAR(origin.y, 10, 1e-4);
  // Turned by 90 degrees: the text's x runs down the screen.
  CSMVector2 along = button->label_transform_.Map(10, 0);
  // The 10 units along the text are added to y, 10 + 10 = 20, and x stays at 40; the tolerance
  // absorbs the rounding of the rotation.
  EXPECT_NEAR(along.x, 40, 1e-4);
  EXPECT_NEAR(along.y, 20, 1e-4);
  EXPECT_EQ(button->disabled_label_alpha_, 100);
  EXPECT_EQ(button->label_image_, nullptr) << "pictures only with a halo";
  world.Frame();
  EXPECT_FALSE(button->drawn_bounds_.Empty()) << "a label-only button is drawn by its label";
}

TEST(ButtonTest, AHaloLabelIsComposedOnceIntoPremultipliedPictures) {
  WidgetWorld world;
  CSMImageText* font = world.Font(3100);
  auto* button = world.AddTop<CSMButtonLayer>(100, 100, 4242, 1, 0, true);
  // The pictures need both a halo and a label, so setting the halo first composes nothing and the
  // SetLabel call below does the work.
  button->SetHalo(4, 0x0000FF, 2);
  EXPECT_EQ(button->label_image_, nullptr) << "no label yet";
  button->SetLabel("Ok", font, 30, 20, 2, 2, 255, 0.0f);
  ASSERT_NE(button->label_image_, nullptr);
  ASSERT_NE(button->halo_label_image_, nullptr);
  const int width = font->MeasureText("Ok");
  EXPECT_EQ(button->label_image_->width_, width + font->end_adjust());
  EXPECT_EQ(button->label_image_->height_, font->line_height());
  // The halo size of 4 is added on both the left and the right, hence 8.
  EXPECT_EQ(button->halo_label_image_->width_, button->label_image_->width_ + 8);
  EXPECT_TRUE(button->label_image_->premultiplied_pixels_);
  EXPECT_TRUE(button->halo_label_image_->premultiplied_pixels_);
  // The label's centre lies on the label position; the halo picture one
  // halo size further up and left.
  CSMVector2 corner = button->label_transform_.Map(0, 0);
  // Centring uses the measured text width without the end adjustment that widens the picture, and
  // halves it as an integer, so the corner is a whole pixel.
  EXPECT_EQ(corner.x, 30 - width / 2);
  EXPECT_EQ(corner.y, 20 - font->line_height() / 2);
  CSMVector2 halo_corner = button->halo_transform_.Map(0, 0);
  EXPECT_EQ(halo_corner.x, corner.x - 4);
  EXPECT_EQ(halo_corner.y, corner.y - 4);

  // Every premultiplied pixel holds no more colour than its alpha allows,
  // and the halo is red (colour 0x0000FF) with the white label inside.
  const CSMImage& halo = *button->halo_label_image_;
  bool reddish = false;
  for (int y = 0; y < halo.height_; ++y) {
    for (int x = 0; x < halo.width_; ++x) {
      const uint8_t* p = halo.Row(y) + 4 * x;
      ASSERT_LE(std::max({p[0], p[1], p[2]}), p[3]) << x << "," << y;
      // Bytes 0 and 2 are blue and red. A full red pixel passes, 255 > 0 + 20, while a white label
      // pixel has equal channels and doesn't, so only the halo's tint can set this.
      reddish |= p[3] > 0 && p[2] > p[0] + 20;
    }
  }
  EXPECT_TRUE(reddish);

  // The halo shows only while hovered; the plain label otherwise.
  world.Frame();
  // Copied before the next frame, which overwrites drawn_bounds_ with the halo's larger area.
  const RECT plain = button->drawn_bounds_;
  button->hovered_ = true;
  world.Frame();
  const RECT glowing = button->drawn_bounds_;
  EXPECT_EQ(glowing.Width(), plain.Width() + 8);
  // Size 0 takes the pictures away.
  button->SetHalo(0, 0, 0);
  EXPECT_EQ(button->label_image_, nullptr);
  EXPECT_EQ(button->halo_label_image_, nullptr);
}

}  // namespace
}  // namespace widget_test
