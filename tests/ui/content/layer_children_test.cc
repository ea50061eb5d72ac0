#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "layer_file_fixture.h"
#include "runtime/text/image_text.h"
#include "ui/content/layer_extensions.h"
#include "ui/content/layer_layout.h"
#include "ui/layers/layer.h"

namespace {

POINT MapOrigin(const CSMMatrix3& transform) {
  CSMVector2 point = transform.Map(0.0f, 0.0f);
  return POINT{static_cast<int32_t>(std::lround(point.x)), static_cast<int32_t>(std::lround(point.y))};
}

TEST(LayerLayoutTest, ItemsTurnAboutThePivotOfTheirKind) {
  // A 40 x 10 box at (100, 50), turned by 90 degrees (or doubled in x):
  // where its top left corner lands.
  struct Case {
    int pivot_kind;
    float x_scale;
    float rotation;
    POINT corner;
  } cases[] = {
      {1, 1.0f, 90.0f, {125, 35}},  // about the centre of the box
      {2, 1.0f, 90.0f, {75, 65}},   // about the centre of the box that ends at the position
      {0, 1.0f, 90.0f, {100, 50}},  // about the position
      {3, 1.0f, 90.0f, {100, 50}}, {8, 1.0f, 90.0f, {100, 50}}, {1, 2.0f, 0.0f, {80, 50}},
      {2, 2.0f, 0.0f, {120, 50}},  {1, 1.0f, 0.0f, {100, 50}},  // neither: only the move
  };
  for (const Case& c : cases) {
    CSMLayerItemText item;
    item.x_ = 100;
    item.y_ = 50;
    item.width_ = 40;
    item.height_ = 10;
    item.x_scale_ = c.x_scale;
    item.rotation_ = c.rotation;
    BuildItemMatrix(c.pivot_kind, item);
    EXPECT_EQ(MapOrigin(item.transform_), c.corner) << c.pivot_kind << " " << c.x_scale << " " << c.rotation;
  }
  CSMMatrix3 group;
  BuildGroupMatrix(group, 10, 10, 5, 6, 1.0f, 1.0f, 90.0f);
  EXPECT_EQ(MapOrigin(group), (POINT{25, 6}));
  BuildGroupMatrix(group, 10, 10, 5, 6, 1.0f, 1.0f, 0.0f);
  EXPECT_TRUE(group.IsTranslationOnly());
}

// A text without a whole position is hidden unless it says it is shown (an
// image without one is only declared); a text turns about the point its
// alignment names.
TEST_F(LayerFileTest, UnplacedItemsAreHiddenAndTextsTurnAboutTheirAlignment) {
  std::unique_ptr<CSMLayerContent> content = Read(R"(<Layer>
    <Font ID="FONT_T" Face="Box" PointSize="12"/>
    <Text FontID="FONT_T" Display="placed" x="1" y="2"/>
    <Text FontID="FONT_T" Display="half placed" x="1"/>
    <Text FontID="FONT_T" Display="unplaced"/>
    <Text FontID="FONT_T" Display="unplaced, shown" Visible="true"/>
    <Text FontID="FONT_T" Display="placed, hidden" x="1" y="2" Visible="false"/>
    <Image Src="Data\Img\a.tga" y="3"/>
    <Image Src="Data\Img\root.tga" x="0" y="0"/>
    <Text FontID="FONT_T" Display="turned" Align="ALIGN_CENTER" x="100" y="50" Rotate="90"/>
    <Text FontID="FONT_T" Display="turned" Align="ALIGN_LEFT" x="100" y="50" Rotate="90"/>
  </Layer>)");
  ASSERT_NE(content, nullptr);
  ASSERT_EQ(content->static_items_.size(), 8u);
  std::vector<bool> shown;
  for (const auto& item : content->static_items_) shown.push_back(item->visible_);
  EXPECT_EQ(shown, (std::vector<bool>{true, false, false, true, false, true, true, true}));

  CSMLayer layer;
  layer.manager_ = &manager_;
  content->LayOutItems(&layer);
  // Centred: about its position; from the left: about the middle of the
  // text that starts there.
  EXPECT_EQ(MapOrigin(content->static_items_[6]->transform_), (POINT{100, 50}));
  EXPECT_NE(MapOrigin(content->static_items_[7]->transform_), (POINT{100, 50}));
}

// Builders registered for the length of a test.
class ScopedBuilders {
 public:
  ~ScopedBuilders() {
    for (int kind = 0; kind < kItemKindCount; ++kind) {
      SetLayerItemBuilder(kind, nullptr);
      SetLayerItemLinker(kind, nullptr);
    }
  }
};

struct BuildLog {
  std::vector<std::string> steps;
  int children_when_linked = -1;
};
BuildLog* build_log = nullptr;

// A stand-in for a widget builder: a plain child layer at the item's place.
void BuildChild(CSMLayerContent&, CSMLayer& layer, CSMLayerItem& item) {
  auto& positioned = static_cast<CSMLayerItemPos&>(item);
  auto* child = new CSMLayer;
  child->id_ = item.kind_ == kItemSlider ? static_cast<CSMLayerItemSlider&>(item).layer_id_ : item.id_;
  AttachItemChild(layer, child, positioned.x_, positioned.y_);
  build_log->steps.push_back("build " + std::to_string(item.kind_));
}

void LinkChild(CSMLayerContent&, CSMLayer& layer, CSMLayerItem&) {
  build_log->children_when_linked = static_cast<int>(layer.children_.size());
  build_log->steps.push_back("link");
}

void ResetGroup(CSMLayerContent&, CSMLayer&, CSMLayerItem& item) {
  build_log->steps.push_back("group " + std::to_string(item.kind_));
}

TEST_F(LayerFileTest, ChildrenAreBuiltByTheirKindsBuildersInDocumentOrder) {
  ScopedBuilders restore;
  BuildLog log;
  build_log = &log;
  SetLayerItemBuilder(kItemButton, nullptr);
  SetLayerItemBuilder(kItemSlider, &BuildChild);
  SetLayerItemBuilder(kItemListBox, &BuildChild);
  SetLayerItemLinker(kItemSlider, &LinkChild);
  SetLayerItemBuilder(kItemRadioButtonGroup, &ResetGroup);
  std::unique_ptr<CSMLayerContent> content = Read(R"(<Layer>
    <Font ID="FONT_T" Face="Box" PointSize="10"/>
    <Image Src="Data\Img\a.tga" x="1" y="2"/>
    <Text FontID="FONT_T" Display="abc" x="0" y="0"/>
    <Slider ID="SLD_1" Src="Data\Img\knob.tga" x="10" y="20" Width="100"/>
    <Button ID="BTN_T" Src="Data\Img\button.tga" x="0" y="0"/>
    <ListBox ID="LST_T" x="30" y="40" Width="50" Height="10"/>
    <Slider ID="SLD_2" Src="Data\Img\knob.tga" x="50" y="60" Width="100"/>
  </Layer>)");
  ASSERT_NE(content, nullptr);
  content->AddRadioGroup(Id("RBG_T"), std::make_unique<CSMLayerItem>(kItemRadioButtonGroup));

  CSMLayer first;
  first.manager_ = &manager_;
  content->CreateChildren(&first);
  // The button has no builder here and makes nothing; the others come in
  // document order at their items' places, linked once all exist.
  ASSERT_EQ(first.children_.size(), 3u);
  EXPECT_EQ(first.children_[0]->id_, Id("SLD_1"));
  EXPECT_EQ(first.children_[1]->id_, Id("LST_T"));
  EXPECT_EQ(first.children_[2]->id_, Id("SLD_2"));
  EXPECT_EQ(first.children_[1]->x_, 30);
  EXPECT_EQ(first.children_[1]->y_, 40);
  EXPECT_EQ(first.children_[0]->parent_, &first);
  EXPECT_EQ(log.steps,
            (std::vector<std::string>{"group 10", "build 12", "build 13", "build 12", "link", "link"}));
  EXPECT_EQ(log.children_when_linked, 3);

  // Laid out once: the sizes of the strip and the items.
  EXPECT_TRUE(content->laid_out_);
  EXPECT_EQ(content->static_items_[0]->width_, 16);
  EXPECT_EQ(content->static_items_[0]->height_, 8);
  CSMImageText* font = renderer_.GetFont(Id("FONT_T"));
  EXPECT_EQ(content->static_items_[1]->width_, font->MeasureText("abc"));
  EXPECT_EQ(content->static_items_[1]->height_, font->line_height());
  EXPECT_GT(content->static_items_[1]->width_, 0);
  EXPECT_EQ(content->active_items_[1]->width_, 16);  // the button's whole strip
  EXPECT_EQ(content->active_items_[1]->height_, 8);

  // A second layer gets children of its own; the layout stays.
  content->static_items_[0]->width_ = 99;
  CSMLayer second;
  second.manager_ = &manager_;
  content->CreateChildren(&second);
  ASSERT_EQ(second.children_.size(), 3u);
  EXPECT_NE(second.children_[0], first.children_[0]);
  EXPECT_EQ(content->static_items_[0]->width_, 99);
  first.Release();
  second.Release();
  build_log = nullptr;
}

TEST_F(LayerFileTest, GroupsGetTheFilesStateBackAtEveryBuild) {
  std::unique_ptr<CSMLayerContent> content = Read(R"(<Layer>
    <Group ID="GRP_T" Visible="false" Alpha="100" x="3" y="4"><Image Src="Data\Img\a.tga" x="0" y="0"/></Group>
  </Layer>)");
  CSMLayerItemGroup* group = content->FindGroup(Id("GRP_T"));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(content->FindGroup(Id("GRP_OTHER")), nullptr);
  group->visible_ = true;
  group->alpha_ = 255;
  group->transform_.Translate(50.0f, 0.0f);
  content->ResetItemStates();
  EXPECT_FALSE(group->visible_);
  EXPECT_EQ(group->alpha_, 100);
  EXPECT_EQ(MapOrigin(group->transform_), (POINT{3, 4}));
}

TEST_F(LayerFileTest, TextWidgetsReadTheirColoursAndArrows) {
  std::unique_ptr<CSMLayerContent> content = Read(R"(<Layer>
    <TextEntry ID="TXT_1" Width="100" Height="20" SelectionColor="0,0,255" CaretColor="255,0,0"/>
    <TextEntry ID="TXT_2" Width="100" Height="20" CaretColor="255,0,0"/>
    <ListBox ID="LST_1" Width="100" Height="20" DownSrc="Data\Img\down.tga"/>
    <ListBox ID="LST_2" Width="100" Height="20" UpSrc="Data\Img\up.tga" IconsSrc="Data\Img\sheet.tga" IconsCount="4"/>
  </Layer>)");
  ASSERT_EQ(content->active_items_.size(), 4u);
  // A selection colour is the caret's too; a caret colour alone changes
  // nothing (the entry keeps its own).
  const auto& with_selection = static_cast<const CSMLayerItemTextEntry&>(*content->active_items_[0]);
  EXPECT_EQ(with_selection.selection_colour_, 0xFF0000);
  EXPECT_EQ(with_selection.AppliedCaretColour(), 0xFF0000);
  const auto& caret_only = static_cast<const CSMLayerItemTextEntry&>(*content->active_items_[1]);
  EXPECT_EQ(caret_only.caret_colour_, 0x0000FF);
  EXPECT_EQ(caret_only.AppliedCaretColour(), -1);
  // Arrows only with "UpSrc"; then a missing "DownSrc" is image 0.
  const auto& no_arrows = static_cast<const CSMLayerItemListBox&>(*content->active_items_[2]);
  EXPECT_EQ(no_arrows.up_image_, -1);
  EXPECT_EQ(no_arrows.down_image_, -1);
  const auto& up_only = static_cast<const CSMLayerItemListBox&>(*content->active_items_[3]);
  EXPECT_GT(up_only.up_image_, 0);
  EXPECT_EQ(up_only.down_image_, 0);
  EXPECT_GT(up_only.icon_image_, 0);
  EXPECT_EQ(up_only.icon_count_, 4);
  EXPECT_EQ(up_only.icon_columns_, -1);
}

}  // namespace
