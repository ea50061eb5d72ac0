// How layer files read where the readers take names by folded words and all
// attributes of an element in one pass: element and attribute names in any
// case, near misses, the first of two same attributes, malformed numbers,
// and the order in which names get their counter ids.
#include <gtest/gtest.h>

#include "layer_file_fixture.h"
#include "ui/content/layer_content.h"

namespace {

template <class Item>
const Item& ItemAs(const CSMLayerItem& item) {
  return static_cast<const Item&>(item);
}

TEST_F(LayerFileTest, NamesInAnyCaseAndTheFirstOfTwoSameAttributes) {
  std::unique_ptr<CSMLayerContent> content = Read(R"(<LAYER PAINTFIRST="false" path="Data">
    <FONT ID="FONT_R" FACE="Reader Sans" POINTSIZE="10"/>
    <iMaGe ID="IMG_A" sRc="Img\a.tga" X="1" x="2" Y="3" y="4" XSCALE="1.5" xscale="9" alpha="+77"
           ROTATE="  3.25xyz" Alpha="1"/>
    <Images ID="IMG_NOT_AN_IMAGE" Src="Img\sheet.tga" x="1" y="1"/>
    <Imag ID="IMG_NOR_THIS" x="1" y="1"/>
    <text fontid="FONT_R" DISPLAY="shown" display="hidden" align="align_right" X="5" y="6" LineHeight="12px"
          ID="TEXT_R" id="TEXT_OTHER"/>
    <constant id="INT_R" type="int" value="  42z" VALUE="1"/>
    <CONSTANT ID="RECT_R" Type="Rect" left="1" TOP="-2" Right="x" Bottom="+4" Left="9"/>
    <Constant ID="POINT_R" Type="POINT" X="7" y="8" x="9"/>
    <AnimationSequenceX ID="AS_NOT"><Frame Index="1"/></AnimationSequenceX>
    <animationsequence ID="AS_R">
      <FRAME index="250" INDEX="9" x="1" X="2" visible="FALSE" xscale="1.25" ALPHA="100" YACCELERATION="-4"/>
      <frame Visible="maybe" Rotate="-.5" ImageRate="3e2"/>
    </animationsequence>
    <AnimationOscillateWithMoreThan24Letters><Image ID="IMG_IN_UNKNOWN" x="0" y="0"/></AnimationOscillateWithMoreThan24Letters>
    <GROUP id="GRP_R" visible="False" PATH="Img" x="5"><IMAGE ID="IMG_B" Src="sheet.tga" x="0" y="0"/></GROUP>
  </LAYER>)");
  ASSERT_NE(content, nullptr);
  EXPECT_FALSE(content->content_first_);

  // The image, then the text, the image inside the unknown element, and
  // the group's image; near misses of "Image" are not images.
  ASSERT_EQ(content->static_items_.size(), 4u);
  const auto& image = ItemAs<CSMLayerItemImage>(*content->static_items_[0]);
  EXPECT_EQ(image.id_, Id("IMG_A"));
  EXPECT_EQ(image.x_, 1);
  EXPECT_EQ(image.y_, 3);
  EXPECT_EQ(image.x_scale_, 1.5f);
  EXPECT_EQ(image.alpha_, 77);
  EXPECT_EQ(image.rotation_, 3.25f);
  EXPECT_EQ(renderer_.GetImage(Id("IMG_NOT_AN_IMAGE")), nullptr);
  const auto& text = ItemAs<CSMLayerItemText>(*content->static_items_[1]);
  EXPECT_EQ(text.text_, "shown");
  EXPECT_EQ(text.alignment_, 2);
  EXPECT_EQ(text.x_, 5);
  EXPECT_EQ(text.y_, 6);
  EXPECT_EQ(text.line_height_, 12);
  EXPECT_EQ(text.id_, Id("TEXT_R"));
  EXPECT_EQ(content->static_items_[2]->id_, Id("IMG_IN_UNKNOWN"));
  const auto& grouped = ItemAs<CSMLayerItemImage>(*content->static_items_[3]);
  ASSERT_EQ(content->groups_.size(), 1u);
  EXPECT_EQ(grouped.group_, content->groups_[0].get());
  EXPECT_FALSE(content->groups_[0]->visible_);
  EXPECT_EQ(content->groups_[0]->folder_, "/game\\Data\\Img\\");
  EXPECT_NE(renderer_.GetImage(Id("IMG_B")), nullptr);

  EXPECT_EQ(content->GetIntConstant(Id("INT_R"), false), 42);
  EXPECT_EQ(content->GetRectConstant(Id("RECT_R"), false), (RECT{1, -2, 0, 4}));
  EXPECT_EQ(content->GetPointConstant(Id("POINT_R"), false), (POINT{7, 8}));
  EXPECT_FALSE(content->HasConstant(Id("AS_NOT")));
  const CSMLayerConstantValue* sequence = content->GetArrayConstant(Id("AS_R"), false);
  ASSERT_EQ(GetAniSeqArrayCount(sequence), 2);
  const AnimationKeyFrame* frames = GetAniSeqArrayData(sequence);
  EXPECT_EQ(frames[0].duration, 250);
  EXPECT_EQ(frames[0].x, 1);
  EXPECT_EQ(frames[0].visible, 0);
  EXPECT_EQ(frames[0].scale_x, 1.25f);
  EXPECT_EQ(frames[0].alpha, 100);
  EXPECT_EQ(frames[0].ease_y, -4);
  EXPECT_EQ(frames[1].visible, 1) << "neither true nor false leaves it";
  EXPECT_EQ(frames[1].rotation, -0.5f);
  EXPECT_EQ(frames[1].image_rate, 3);
}

// Names get their counter ids in the order the readers ask for them: an
// image's ID (or, for an image without one, the counter itself), a text's
// font before its ID, a constant's ID; the same letters in other case are
// another name, and the engine's own names keep their ids.
TEST_F(LayerFileTest, CounterIdsFollowTheOrderOfTheFile) {
  AddImage("/game/Data/Img/fresh.tga", 4, 4);
  std::unique_ptr<CSMLayerContent> content = Read(R"(<Layer Path="Data">
    <Image ID="IMG_ONE" x="1" y="1"/>
    <Image Src="Img\fresh.tga" x="1" y="1"/>
    <Image ID="img_one" x="1" y="1"/>
    <Image ID="IMG_ONE" x="2" y="2"/>
    <Image ID="IDS_3DHARDWARE_CONFIRM" x="1" y="1"/>
    <Image ID="" x="1" y="1"/>
    <Constant ID="INT_TWO" Type="INT" Value="2"/>
    <Text ID="TEXT_NO_FONT" FontID="FONT_NOT_YET" Display="x"/>
    <Font ID="FONT_LATER" Face="Reader Sans" PointSize="10"/>
    <Text ID="TEXT_THREE" FontID="FONT_LATER" Display="x"/>
    <AnimationSequence ID="AS_FOUR"><Frame/></AnimationSequence>
  </Layer>)");
  ASSERT_NE(content, nullptr);
  ASSERT_EQ(content->static_items_.size(), 6u);
  EXPECT_EQ(content->static_items_[0]->id_, 65536);
  EXPECT_EQ(content->static_items_[1]->id_, 65537);
  EXPECT_EQ(content->static_items_[2]->id_, 65538);
  EXPECT_EQ(content->static_items_[3]->id_, 65536);
  EXPECT_EQ(content->static_items_[4]->id_, 201);
  EXPECT_TRUE(content->HasConstant(65539));
  EXPECT_EQ(GetResourceName(65540), "FONT_NOT_YET");
  EXPECT_EQ(GetResourceName(65541), "FONT_LATER");
  EXPECT_EQ(content->static_items_[5]->id_, 65542);
  EXPECT_EQ(GetResourceName(65542), "TEXT_THREE");
  EXPECT_TRUE(content->HasConstant(65543));
  EXPECT_EQ(GetResourceName(65543), "AS_FOUR");
  EXPECT_EQ(LastResourceId, 65543);
}

}  // namespace
