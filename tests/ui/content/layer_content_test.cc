/*
 * Reads one layer file holding many kinds of elements and checks the content object it becomes,
 * without creating or drawing a layer. The fixture supplies the files in memory, the renderer and
 * the sound controller. The test loads the string table, reads the layer file, then looks into the
 * content's own lists and constants, and into the renderer and sound controller for the pictures,
 * font and sounds registered during reading. Items are addressed by position, so a new item in the
 * data file shifts the indices of those after it in the same list.
 */
#include "ui/content/layer_content.h"

#include <gtest/gtest.h>

#include "layer_file_fixture.h"
#include "runtime/text/image_text.h"
#include "ui/content/layer_extensions.h"
#include "ui/content/layer_layout.h"
#include "ui/content/layer_readers.h"
#include "ui/layers/layer.h"

namespace {

// The cast is unchecked: the caller must know from the document order which type sits at an index,
// as a wrong Item would read unrelated memory instead of failing.
template <class Item>
const Item& ItemAs(const CSMLayerItem& item) {
  return static_cast<const Item&>(item);
}

TEST_F(LayerFileTest, TheFixtureIsReadIntoTheContent) {
  ASSERT_TRUE(LoadGlobalStrings("/game\\Data\\GlobalStrings.xml"));
  // The content is a local, so it is destroyed before the fixture's renderer, sound controller and
  // resource manager.
  std::unique_ptr<CSMLayerContent> content = Load("Data\\Fixture.xml");
  // ASSERT ends the test here, because the checks below dereference the pointer; EXPECT is enough
  // where nothing later depends on the result.
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->offset_x_, 12);
  EXPECT_EQ(content->offset_y_, -4);
  EXPECT_FALSE(content->content_first_);
  ASSERT_NE(renderer_.GetFont(Id("FONT_TEST")), nullptr);

  // Images: declared only, loaded now, deferred (not loaded, listed with
  // their load modes).
  EXPECT_NE(renderer_.GetImage(Id("IMG_SHEET")), nullptr);
  // Reading alone loads neither deferred image, not even the kLoadWithLayer one: that needs a
  // layer made from the content.
  EXPECT_EQ(renderer_.GetImage(Id("IMG_LAZY")), nullptr);
  EXPECT_EQ(renderer_.GetImage(Id("IMG_LATER")), nullptr);
  EXPECT_EQ(content->deferred_images_.at(Id("IMG_LAZY")).load_mode, kLoadWithLayer);
  EXPECT_EQ(content->deferred_images_.at(Id("IMG_LATER")).load_mode, kLoadOnRequest);
  // The exact size shows that images loaded at once, such as IMG_SHEET, are not listed here as
  // well.
  EXPECT_EQ(content->deferred_images_.size(), 2u);

  // The group and its items.
  ASSERT_EQ(content->groups_.size(), 1u);
  const CSMLayerItemGroup& group = *content->groups_[0];
  // Compared through the name, since counter ids depend on the order in which names are first
  // asked for.
  EXPECT_EQ(group.id_, Id("GRP_A"));
  EXPECT_FALSE(group.visible_);
  // Folders add up: the fixture's AppFolder "/game\", then "Data\", then the group's own "Img\".
  EXPECT_EQ(group.folder_, "/game\\Data\\Img\\");
  EXPECT_EQ(group.transform_.m[2], 5.0f);
  EXPECT_EQ(group.transform_.m[5], 6.0f);
  EXPECT_NE(renderer_.GetImage(Id("IMG_A")), nullptr);  // its file from the group's folder

  // Static items in document order: the group's image and text, the image
  // from the program folder, two texts (the one without a font is not
  // there), then the included file's image.
  ASSERT_EQ(content->static_items_.size(), 6u);
  const auto& group_image = ItemAs<CSMLayerItemImage>(*content->static_items_[0]);
  EXPECT_EQ(group_image.id_, Id("IMG_A"));
  // Compares addresses: the item points at the very group object that the content owns.
  EXPECT_EQ(group_image.group_, &group);
  EXPECT_EQ(group_image.rotation_, 90.0f);
  EXPECT_EQ(ItemAs<CSMLayerItemText>(*content->static_items_[1]).text_, "In the group");
  const auto& root_image = ItemAs<CSMLayerItemImage>(*content->static_items_[2]);
  EXPECT_EQ(root_image.id_, Id("IMG_ROOT"));
  EXPECT_NE(renderer_.GetImage(Id("IMG_ROOT")), nullptr);
  EXPECT_EQ(root_image.alpha_, 128);
  EXPECT_EQ(root_image.group_, nullptr);
  const auto& table_text = ItemAs<CSMLayerItemText>(*content->static_items_[3]);
  EXPECT_EQ(table_text.id_, Id("TEXT_X"));
  EXPECT_EQ(table_text.text_, "From the table");
  EXPECT_EQ(table_text.alignment_, ALIGN_RIGHT);
  EXPECT_EQ(table_text.x_, 105);
  EXPECT_EQ(table_text.y_, 7);
  EXPECT_TRUE(table_text.visible_);
  const auto& plain_text = ItemAs<CSMLayerItemText>(*content->static_items_[4]);
  EXPECT_EQ(plain_text.text_, "Plain");
  EXPECT_EQ(plain_text.x_, 0);
  EXPECT_TRUE(plain_text.visible_);  // "Visible" without a position
  EXPECT_EQ(plain_text.line_height_, 14);
  EXPECT_EQ(content->static_items_[5]->id_, Id("IMG_PART"));

  // Constants, strings, arrays, key frames, packed images, and the include.
  EXPECT_EQ(content->GetRectConstant(Id("RECT_T"), false), (RECT{1, 2, 3, 4}));
  // A null result stays null through the cast, so the check after it still catches a missing
  // constant.
  const auto* ints =
      static_cast<const CSMLayerConstantIntArray*>(content->GetArrayConstant(Id("INTARRAY_T"), true));
  ASSERT_NE(ints, nullptr);
  EXPECT_EQ(ints->elements_, (LayerPoolVector<int32_t>{0, 7, 0}));
  EXPECT_STREQ(content->GetStringConstant(Id("STRING_T"), false), "Hello");
  const auto* strings =
      static_cast<const CSMLayerConstantStringArray*>(content->GetArrayConstant(Id("STRARRAY_T"), false));
  ASSERT_NE(strings, nullptr);
  ASSERT_EQ(strings->elements_.size(), 2u);
  EXPECT_EQ(*strings->elements_[1], "From the table");
  const CSMLayerConstantValue* sequence = content->GetArrayConstant(Id("AS_T"), false);
  // The count must hold before frames[1] is read below.
  ASSERT_EQ(GetAniSeqArrayCount(sequence), 2);
  const AnimationKeyFrame* frames = GetAniSeqArrayData(sequence);
  EXPECT_EQ(frames[0].duration, 200);
  EXPECT_EQ(frames[0].scale_x, 1.0f);
  EXPECT_EQ(frames[0].alpha, 255);
  EXPECT_EQ(frames[0].visible, 1);
  EXPECT_EQ(frames[1].x, 100);
  EXPECT_EQ(frames[1].ease_x, 1);
  // Exact comparison works because 0.5 has an exact binary form.
  EXPECT_EQ(frames[1].scale_x, 0.5f);
  EXPECT_EQ(frames[1].visible, 0);
  // Both start values differ from the expected results, so a call that returned true without
  // filling them in would still fail below.
  int packed = -1;
  RECT piece{};
  ASSERT_TRUE(content->FindPackedImage(Id("IMG_PIECE"), &packed, &piece, false));
  // The file was registered under another name first: the pack's own name
  // has the picture too.
  EXPECT_EQ(packed, Id("IMG_PACK"));
  EXPECT_NE(renderer_.GetImage(Id("IMG_PACK")), nullptr);
  // RECT holds edges, not sizes: this piece is 50 - 10 = 40 wide and 60 - 20 = 40 high.
  EXPECT_EQ(piece, (RECT{10, 20, 50, 60}));
  EXPECT_EQ(content->GetIntConstant(Id("INT_PART"), false), 42);
  EXPECT_FALSE(content->HasConstant(Id("INT_SKIPPED")));

  // Sounds and music; the effect takes its children as its sources, so
  // they are not read as the content's own.
  EXPECT_TRUE(sound_.HasSample(Id("SND_T")));
  EXPECT_TRUE(sound_.HasStream(Id("MUSIC_T")));
  EXPECT_FALSE(sound_.HasSample(Id("SND_IN_EFFECT")));

  // Active items in document order (the button inside an unknown element).
  ASSERT_EQ(content->active_items_.size(), 6u);
  EXPECT_EQ(content->active_items_[5]->kind_, kItemAnimationEffect);
  EXPECT_EQ(content->active_items_[5]->id_, Id("ANIEFFECT_T"));
  const auto& button = ItemAs<CSMLayerItemButton>(*content->active_items_[0]);
  EXPECT_EQ(button.kind_, kItemButton);
  EXPECT_EQ(button.layer_id_, Id("BTN_T"));
  EXPECT_EQ(button.x_, 30);
  EXPECT_EQ(button.label_, "Go");
  EXPECT_EQ(button.label_x_, 10);
  EXPECT_EQ(button.state_count_, 3);
  EXPECT_EQ(button.glow_size_, 3);
  EXPECT_EQ(button.glow_colour_, -1);
  EXPECT_EQ(button.glow_weight_, 2);
  EXPECT_NE(button.popup_image_, -1);
  EXPECT_EQ(button.popup_text_, "From the table");
  EXPECT_EQ(button.popup_text_x_, 5);
  EXPECT_EQ(button.popup_text_y_, -3);
  EXPECT_EQ(button.popup_y_, -20);
  EXPECT_NE(button.popup_font_, nullptr);
  const auto& check = ItemAs<CSMLayerItemCheckbox>(*content->active_items_[1]);
  EXPECT_EQ(check.state_count_, 4);
  EXPECT_EQ(check.orientation_, 1);
  const auto& slider = ItemAs<CSMLayerItemSlider>(*content->active_items_[2]);
  EXPECT_EQ(slider.layer_id_, Id("SLD_T"));
  EXPECT_EQ(slider.width_, 150);
  const auto& list = ItemAs<CSMLayerItemListBox>(*content->active_items_[3]);
  EXPECT_EQ(list.id_, Id("LST_T"));
  EXPECT_EQ(list.visible_rows_, 5);
  EXPECT_GT(list.up_image_, 0);
  EXPECT_GT(list.down_image_, 0);
  EXPECT_EQ(list.frame_dark_colour_, 0x030201);
  EXPECT_EQ(list.frame_light_colour_, -1);
  const auto& entry = ItemAs<CSMLayerItemTextEntry>(*content->active_items_[4]);
  EXPECT_EQ(entry.max_length_, 12);
  EXPECT_EQ(entry.underline_, 1);
  EXPECT_EQ(entry.caret_colour_, 0xFF0000);
}

}  // namespace
