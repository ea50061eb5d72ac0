// Widgets built from layer files: what each Button, CheckBox, RadioButton
// and Slider element makes of its attributes when a layer is built, the
// label positions written back into the shared items, overlapping buttons,
// document order, and radio groups across builds and redefinitions.
#include <gtest/gtest.h>

#include <memory>

#include "runtime/core/file_limits.h"
#include "tests/ui/content/layer_file_fixture.h"
#include "ui/layers/layer.h"
#include "ui/layers/screen.h"
#include "ui/widgets/check_box.h"
#include "ui/widgets/list_box.h"
#include "ui/widgets/radio_button.h"
#include "ui/widgets/slider.h"
#include "ui/widgets/widget_items.h"

namespace {

// Each test reads a layer description from XML text into a content object, builds a live layer
// from it and compares the resulting child widgets with the attributes. The content owns the items
// and the radio groups, and building also writes computed label positions back into those items.
// Several layers can be built from one content, in which case they share its groups. The screen
// adds no layers of its own, so the children seen are those Build() made. Each built layer is
// released before it is destroyed.
class Screen : public CSMScreen {
 public:
  void CreateLayers() override {}
};

class WidgetItemsTest : public LayerFileTest {
 protected:
  WidgetItemsTest() {
    // Cells in a strip are 2 pixels apart: 4 x 50 + 3 x 2 = 206, and 2 x 20 + 2 = 42 for the radio
    // strip. The check strip does not divide evenly: (160 - 6) / 4 is 38, with 2 pixels left over.
    AddImage("/game/Data/Img/strip.tga", 206, 30);    // 4 cells of 50 x 30
    AddImage("/game/Data/Img/check.tga", 40, 160);    // 4 cells of 40 x 38 one above the other
    AddImage("/game/Data/Img/radio.tga", 42, 20);     // 2 cells of 20 x 20
    AddImage("/game/Data/Img/popup.tga", 100, 40);
    AddImage("/game/Data/Img/mask.tga", 30, 12);
    screen_.manager_ = &manager_;
  }
  // A layer built from the content, as a screen builds its layers.
  std::unique_ptr<CSMLayer> Build(CSMLayerContent* content) {
    auto layer = std::make_unique<CSMLayer>();
    // The content must be set before AttachTo, which is where the children are made from it. The
    // layer only borrows the pointer, and the caller keeps ownership.
    layer->content_ = content;
    layer->AttachTo(&manager_, 0, 0, &screen_, nullptr);
    return layer;
  }
  template <class T>
  T* Child(const CSMLayer& layer, size_t index) {
    // EXPECT_LT records a failure but does not stop the test, so the index is checked again before
    // use. The result is null for a missing child and also for a child of another class.
    EXPECT_LT(index, layer.children_.size());
    return index < layer.children_.size() ? dynamic_cast<T*>(layer.children_[index]) : nullptr;
  }
  Screen screen_;
};

TEST_F(WidgetItemsTest, AButtonTakesItsElementsAttributes) {
  std::unique_ptr<CSMLayerContent> content = Read(R"(<Layer>
    <Font ID="FONT_T" Face="Box" PointSize="12"/>
    <Button ID="BTN_PLAY" Src="Data\Img\strip.tga" x="10" y="20" States="4" FontID="FONT_T" Display="Play"
            HitArea="6" HitMaskSrc="Data\Img\mask.tga" xHitMask="3" yHitMask="4" DisabledAlpha="90">
      <PopupHelp Src="Data\Img\popup.tga" x="0" y="-50" xTextPos="1" yTextPos="2" FontID="FONT_T" Display="Starts"/>
    </Button>
    <Button ID="BTN_AT" Src="Data\Img\strip.tga" x="300" y="20" xTextPos="10" TextRotationDeg="90"
            LineHeight="14" Display="Two&#10;lines" FontID="FONT_T" GlowSize="3" GlowColor="255,0,0"/>
    <Button ID="BTN_Y" Src="Data\Img\strip.tga" x="300" y="80" States="4" yTextPos="7" Display="Low"
            FontID="FONT_T"/>
  </Layer>)");
  ASSERT_NE(content, nullptr);
  std::unique_ptr<CSMLayer> layer = Build(content.get());
  ASSERT_EQ(layer->children_.size(), 3u);
  auto* play = Child<CSMButtonLayer>(*layer, 0);
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->id_, Id("BTN_PLAY"));
  EXPECT_NE(play->image_id_, play->id_);
  EXPECT_EQ(play->x_, 10);
  EXPECT_EQ(play->y_, 20);
  EXPECT_EQ(play->parent_, layer.get());
  // (206 - 3 x 2) / 4 = 50, so the gaps between the cells are left out of the width.
  EXPECT_EQ(play->cell_width_, 50);
  // Neither "xTextPos" nor "yTextPos": the centre of a cell, written back.
  EXPECT_EQ(play->label_x_, 25);
  EXPECT_EQ(play->label_y_, 15);
  // Item 0 is the first button although a Font element comes before it, because fonts make no
  // item. The cast is unchecked and depends on that order.
  const auto& item = static_cast<const CSMLayerItemButton&>(*content->active_items_[0]);
  EXPECT_EQ(item.label_x_, 25);
  EXPECT_EQ(item.label_y_, 15);
  EXPECT_STREQ(play->label_text_, "Play");
  EXPECT_EQ(play->label_font_, renderer_.GetFont(Id("FONT_T")));
  EXPECT_EQ(play->pressed_offset_x_, 2) << "the layer files' default";
  EXPECT_EQ(play->disabled_label_alpha_, 90);
  EXPECT_EQ(play->hit_margin_, 6);
  EXPECT_EQ(play->hit_mask_image_, item.hit_mask_image_);
  // The rectangle starts at the mask offsets (3, 4) and takes its size from the 30 x 12 mask
  // image, giving right 33 and bottom 16.
  EXPECT_EQ(play->hit_rect_, (RECT{3, 4, 33, 16})) << "relative to the layer, which sits at the origin";
  EXPECT_EQ(play->popup_image_, item.popup_image_);
  EXPECT_EQ(play->popup_image_x_, -25);  // centred on the 50-pixel cell
  // The 40-pixel popup is centred on the 30-pixel cell, which gives (30 - 40) / 2 = -5, and the y
  // attribute of -50 is added to that.
  EXPECT_EQ(play->popup_image_y_, -55);
  // The text offset counts from the middle of the cell: 50 / 2 + 1 = 26.
  EXPECT_EQ(play->popup_text_x_, 26);
  EXPECT_STREQ(play->popup_text_, "Starts");
  EXPECT_FALSE(play->raise_when_hovered_);
  // This label is a single line, unturned and without a halo, and it gets no image of its own. The
  // next button's label has a halo, and a halo image is made for it.
  EXPECT_EQ(play->label_image_, nullptr);

  // "xTextPos" alone keeps label y 0; several lines, turned, with a halo.
  auto* at = Child<CSMButtonLayer>(*layer, 1);
  ASSERT_NE(at, nullptr);
  EXPECT_EQ(at->label_x_, 10);
  EXPECT_EQ(at->label_y_, 0);
  EXPECT_EQ(at->label_line_spacing_, 14);
  EXPECT_EQ(at->label_angle_, 90.0f);
  EXPECT_EQ(at->halo_size_, 3);
  // The attribute lists red, green, blue, while the stored colour has red in the lowest byte. Pure
  // red therefore becomes 0x0000FF.
  EXPECT_EQ(at->halo_colour_, 0x0000FFu);
  // The element gives no weight, so this is the default.
  EXPECT_EQ(at->halo_weight_, 2);
  ASSERT_NE(at->halo_label_image_, nullptr);
  EXPECT_TRUE(at->halo_label_image_->premultiplied_pixels_);
  // "yTextPos" alone: centred across the cell at that height.
  auto* low = Child<CSMButtonLayer>(*layer, 2);
  ASSERT_NE(low, nullptr);
  EXPECT_EQ(low->label_x_, 25);
  EXPECT_EQ(low->label_y_, 7);
  // Release comes before the unique_ptr deletes the layer at the end of the test.
  layer->Release();
}

// Numbers at the int limit (damaged data) saturate as they are read, so that
// building and drawing the widgets stays inside 32 bits.
TEST_F(WidgetItemsTest, NumbersAtTheLimitSaturate) {
  // The extreme values sit in positions, sizes and counts alike, because later arithmetic
  // multiplies and adds them. A cell count times a cell width would overflow at once if either
  // were taken as written.
  std::unique_ptr<CSMLayerContent> content = Read(R"(<Layer>
    <Font ID="FONT_T" Face="Box" PointSize="12"/>
    <Button ID="BTN_MANY" Src="Data\Img\strip.tga" x="2147483647" y="-2147483648" States="2147483647"
            xTextPos="2147483647" HitArea="2147483647" FontID="FONT_T" Display="Many"/>
    <CheckBox ID="CHK_MANY" Src="Data\Img\check.tga" States="-2147483648"/>
    <ListBox ID="LST_MANY" Width="2147483647" Height="2147483647" ItemsVisible="2147483647"
             ItemsLocked="2147483647" IconsSrc="Data\Img\strip.tga" IconsCount="2147483647"
             IconsColumns="2147483647" FontID="FONT_T"/>
    <TextEntry ID="TXT_MANY" Width="2147483647" Height="-2147483648" MaxChars="2147483647" FontID="FONT_T"/>
    <Slider ID="SLD_MANY" Src="Data\Img\radio.tga" Width="2147483647" x="-2147483648"/>
  </Layer>)");
  ASSERT_NE(content, nullptr);
  std::unique_ptr<CSMLayer> layer = Build(content.get());
  ASSERT_EQ(layer->children_.size(), 5u);
  auto* button = Child<CSMButtonLayer>(*layer, 0);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->state_count_, kFileCountLimit);
  // Coordinates are held symmetrically, so the most negative int becomes the negated limit. Plain
  // negation of that int would itself overflow.
  EXPECT_EQ(button->x_, kFileCoordinateLimit);
  EXPECT_EQ(button->y_, -kFileCoordinateLimit);
  // A count cannot be negative, so its lower bound is 0 and not the negated limit.
  EXPECT_EQ(Child<CSMCheckBoxLayer>(*layer, 1)->state_count_, 0);
  auto* list = Child<CSMListBoxLayer>(*layer, 2);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->visible_rows_, kFileCountLimit);
  EXPECT_EQ(list->row_height_, kFileCoordinateLimit);
  layer->screen_ = &screen_;
  // No expectation follows these calls. They run the drawing and hit-test arithmetic on the
  // saturated values for each of the five widget kinds, and the test passes if that completes.
  for (CSMLayer* child : layer->children_) {
    child->Draw();
    child->HitTest(0, 0);
  }
  layer->Release();
}

TEST_F(WidgetItemsTest, OverlappingButtonsAreRaisedWhileHovered) {
  // The strips count at their full size of 206 x 30 here. A covers x 0 to 205 and rows 0 to 29, so
  // B at (200, 29) meets it only in A's last row.
  std::unique_ptr<CSMLayerContent> content = Read(R"(<Layer>
    <Button ID="BTN_A" Src="Data\Img\strip.tga" x="0" y="0"/>
    <Button ID="BTN_B" Src="Data\Img\strip.tga" x="200" y="29"/>
    <Button ID="BTN_C" Src="Data\Img\strip.tga" x="206" y="0"/>
    <Button ID="BTN_D" Src="Data\Img\strip.tga" x="0" y="100"/>
  </Layer>)");
  std::unique_ptr<CSMLayer> layer = Build(content.get());
  ASSERT_EQ(layer->children_.size(), 4u);
  // A and B share the pixels (200..205, 29); B and C share more; C only
  // touches A's edge, and D lies apart.
  const bool raised[] = {true, true, true, false};
  for (size_t i = 0; i < 4; ++i) {
    // Overlap works in both directions: the earlier button of a pair is raised as well as the
    // later one. C is marked because of B alone.
    EXPECT_EQ(Child<CSMButtonLayer>(*layer, i)->raise_when_hovered_, raised[i]) << i;
  }
  // The rule compares items within the content and needs no built layer, as the second content
  // below shows.
  const auto& a = static_cast<const CSMLayerItemButton&>(*content->active_items_[0]);
  EXPECT_TRUE(ButtonOverlapsAnother(a, *content));
  auto alone = Read(R"(<Layer><Button ID="BTN_A" Src="Data\Img\strip.tga" x="0" y="0"/>
    <Button ID="BTN_C" Src="Data\Img\strip.tga" x="206" y="0"/></Layer>)");
  EXPECT_FALSE(ButtonOverlapsAnother(static_cast<const CSMLayerItemButton&>(*alone->active_items_[0]), *alone))
      << "touching edges do not overlap";
  layer->Release();
}

TEST_F(WidgetItemsTest, CheckBoxLabelsStandAtHalfACell) {
  // CHK_V and CHK_H leave out "States" and get four cells. CHK_Y names both its label height and
  // its count, and CHK_0 asks for no cells.
  std::unique_ptr<CSMLayerContent> content = Read(R"(<Layer>
    <Font ID="FONT_T" Face="Box" PointSize="12"/>
    <CheckBox ID="CHK_V" Src="Data\Img\check.tga" ImageDirection="VERTICAL" x="5" y="6" xTextPos="50"
              FontID="FONT_T" Display="Music" HitArea="4"/>
    <CheckBox ID="CHK_H" Src="Data\Img\check.tga" x="0" y="200"/>
    <CheckBox ID="CHK_Y" Src="Data\Img\check.tga" x="0" y="400" yTextPos="7" States="2"/>
    <CheckBox ID="CHK_0" Src="Data\Img\check.tga" ImageDirection="VERTICAL" x="0" y="600" States="0"/>
    <CheckBox x="0" y="0"/>
  </Layer>)");
  std::unique_ptr<CSMLayer> layer = Build(content.get());
  ASSERT_EQ(layer->children_.size(), 4u) << "no item without a strip";
  auto* vertical = Child<CSMCheckBoxLayer>(*layer, 0);
  ASSERT_NE(vertical, nullptr);
  EXPECT_EQ(vertical->id_, Id("CHK_V"));
  EXPECT_EQ(vertical->state_count_, 4);
  EXPECT_FALSE(vertical->checked_);
  EXPECT_EQ(vertical->label_x_, 50);
  // The strip height is simply divided by the count, gaps included, so the label stands at half of
  // 40 and not at half of the 38-pixel cell.
  EXPECT_EQ(vertical->label_y_, 20) << "160 high, 4 cells: half of 40";
  EXPECT_STREQ(vertical->label_text_, "Music");
  EXPECT_EQ(vertical->hit_margin_, 4);
  EXPECT_EQ(static_cast<const CSMLayerItemCheckbox&>(*content->active_items_[0]).label_y_, 20);
  EXPECT_EQ(Child<CSMCheckBoxLayer>(*layer, 1)->label_y_, 80) << "the same picture side by side";
  EXPECT_EQ(Child<CSMCheckBoxLayer>(*layer, 2)->label_y_, 7);
  EXPECT_EQ(Child<CSMCheckBoxLayer>(*layer, 2)->state_count_, 2);
  // A count of 0 must not be used as a divisor. The picture is taken as one cell instead, so the
  // label stands at 160 / 2 = 80.
  EXPECT_EQ(Child<CSMCheckBoxLayer>(*layer, 3)->label_y_, 80) << "no cells: the whole height";
  layer->Release();
}

TEST_F(WidgetItemsTest, SlidersComeInDocumentOrderWithTheirKnobs) {
  // The knob picture is the 42 x 20 radio strip, read here as two cells one above the other. The
  // last slider has no picture.
  std::unique_ptr<CSMLayerContent> content = Read(R"(<Layer>
    <Slider ID="SLD_MUSIC" Src="Data\Img\radio.tga" x="100" y="50" Width="200" ImageDirection="VERTICAL"/>
    <Button ID="BTN_OK" Src="Data\Img\strip.tga" x="0" y="0"/>
    <Slider x="0" y="0" Width="20"/>
  </Layer>)");
  std::unique_ptr<CSMLayer> layer = Build(content.get());
  ASSERT_EQ(layer->children_.size(), 2u) << "a slider without a knob makes nothing";
  auto* slider = Child<CSMSliderLayer>(*layer, 0);
  ASSERT_NE(slider, nullptr) << "the earlier child, drawn below the button";
  EXPECT_EQ(slider->id_, Id("SLD_MUSIC"));
  EXPECT_EQ(slider->track_length_, 200);
  EXPECT_EQ(slider->knob_orientation_, 1);
  ASSERT_NE(slider->knob_, nullptr);
  // "Width" sets the slider's track length and is passed on as the knob's largest x.
  EXPECT_EQ(slider->knob_->track_end_, 200);
  EXPECT_EQ(slider->knob_->orientation_, 1);
  EXPECT_EQ(slider->knob_->cell_width_, 42);
  // Two stacked cells share 20 pixels with a 2-pixel gap: (20 - 2) / 2 = 9. The width stays the
  // whole 42.
  EXPECT_EQ(slider->knob_->cell_height_, 9);
  EXPECT_NE(Child<CSMButtonLayer>(*layer, 1), nullptr);
  layer->Release();
}

TEST_F(WidgetItemsTest, RadioGroupsAcrossBuildsAndRedefinitions) {
  // Five groups are read: two with the same id, two without an id, and one whose only button has
  // no image. RB_LOOSE stands outside them all, which leaves five usable buttons.
  std::unique_ptr<CSMLayerContent> content = Read(R"(<Layer>
    <Font ID="FONT_T" Face="Box" PointSize="12"/>
    <RadioButtonGroup ID="RBG_LEVEL">
      <RadioButton ID="RB_EASY" Src="Data\Img\radio.tga" x="0" y="0" States="5" FontID="FONT_T" Display="Easy"
                   xTextPos="25" yTextPos="10" DisabledAlpha="80" HitArea="2"/>
      <RadioButton ID="RB_HARD" Src="Data\Img\radio.tga" x="0" y="30"/>
    </RadioButtonGroup>
    <RadioButtonGroup ID="RBG_LEVEL">
      <RadioButton ID="RB_SLOW" Src="Data\Img\radio.tga" x="100" y="0"/>
    </RadioButtonGroup>
    <RadioButtonGroup><RadioButton ID="RB_X" Src="Data\Img\radio.tga" x="200" y="0"/></RadioButtonGroup>
    <RadioButtonGroup><RadioButton ID="RB_Y" Src="Data\Img\radio.tga" x="300" y="0"/></RadioButtonGroup>
    <RadioButton ID="RB_LOOSE" Src="Data\Img\radio.tga" x="400" y="0"/>
    <RadioButtonGroup ID="RBG_EMPTY"><RadioButton x="0" y="0"/></RadioButtonGroup>
  </Layer>)");
  ASSERT_NE(content, nullptr);
  // Every group is the content's; the id finds the latest of its name.
  ASSERT_EQ(content->radio_groups_.size(), 5u);
  EXPECT_EQ(content->FindRadioGroup(Id("RBG_LEVEL")), content->radio_groups_[1].get());
  EXPECT_EQ(content->FindRadioGroup(-1), nullptr) << "groups without an id share no entry";
  EXPECT_EQ(content->active_items_.size(), 5u) << "no item outside a group or without an image";
  // Returns the address of the group inside the content's item, the same object the built buttons
  // point to. Groups can thus be compared by pointer, and the addresses hold for as long as the
  // content lives.
  auto group = [&](size_t i) {
    return &static_cast<CSMLayerItemRadioButtonGroup&>(*content->radio_groups_[i]).group_;
  };

  std::unique_ptr<CSMLayer> first = Build(content.get());
  ASSERT_EQ(first->children_.size(), 5u);
  auto* easy = Child<CSMRadioButtonLayer>(*first, 0);
  auto* hard = Child<CSMRadioButtonLayer>(*first, 1);
  ASSERT_NE(easy, nullptr);
  EXPECT_EQ(easy->id_, Id("RB_EASY"));
  EXPECT_EQ(easy->state_count_, 2) << "\"States\" is read but not used";
  EXPECT_EQ(easy->label_x_, 25);
  EXPECT_EQ(easy->label_y_, 10);
  EXPECT_EQ(easy->disabled_label_alpha_, 80);
  EXPECT_EQ(easy->hit_margin_, 2);
  EXPECT_STREQ(easy->label_text_, "Easy");
  EXPECT_EQ(easy->group_, group(0));
  EXPECT_EQ(group(0)->members_, (std::vector<CSMRadioButtonLayer*>{easy, hard}));
  EXPECT_EQ(group(1)->members_.size(), 1u) << "the redefined id's own group";
  EXPECT_EQ(group(2)->members_.size(), 1u);
  EXPECT_EQ(group(3)->members_.size(), 1u);
  // RB_X and RB_Y come from two groups without ids. Sharing one group would make selecting either
  // of them clear the other.
  EXPECT_NE(Child<CSMRadioButtonLayer>(*first, 3)->group_, Child<CSMRadioButtonLayer>(*first, 4)->group_);
  easy->OnClick();
  EXPECT_TRUE(easy->selected_);
  EXPECT_EQ(group(0)->selected_id_, Id("RB_EASY"));

  // A second build: the new buttons are the members and start unselected;
  // the first build's buttons are out of every group.
  std::unique_ptr<CSMLayer> second = Build(content.get());
  auto* easy2 = Child<CSMRadioButtonLayer>(*second, 0);
  auto* hard2 = Child<CSMRadioButtonLayer>(*second, 1);
  EXPECT_EQ(group(0)->members_, (std::vector<CSMRadioButtonLayer*>{easy2, hard2}));
  EXPECT_EQ(easy->group_, nullptr);
  EXPECT_FALSE(easy2->selected_);
  EXPECT_EQ(group(0)->selected_id_, Id("RB_EASY")) << "a build keeps the selection's id";
  // The group still holds this id from the click in the first build, so Select sees no change and
  // leaves the new button unselected. Only a different id, as in the next call, updates the
  // members.
  group(0)->Select(Id("RB_EASY"));
  EXPECT_FALSE(easy2->selected_) << "the same id again changes nothing";
  group(0)->Select(Id("RB_HARD"));
  EXPECT_TRUE(hard2->selected_);
  EXPECT_TRUE(easy->selected_) << "the first build's button no longer follows";
  // Destroying the old buttons must not disturb the group, which now lists only the second build's
  // two. They already left it when the second layer was built.
  first->Release();
  first.reset();
  EXPECT_EQ(group(0)->members_.size(), 2u);
  second->Release();
  // The content outlives both layers, so the group can still be examined after its last button is
  // deleted.
  second.reset();
  EXPECT_TRUE(group(0)->members_.empty()) << "deleted buttons leave their group";
}

}  // namespace
