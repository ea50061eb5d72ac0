// A layer made from a layer file draws its static items: the picture of the
// software drawing path, read back pixel by pixel.
#include <gtest/gtest.h>

#include "layer_picture_fixture.h"
#include "ui/layers/layer.h"

namespace {

// A layer whose own drawing fills the picture with dark grey.
class FilledLayer : public CSMLayer {
 public:
  using CSMLayer::CSMLayer;
  void OnDraw() override { FillRect(RECT{-10, -10, 1100, 800}, 0x202020); }
};

class LayerDrawTest : public LayerPictureTest {
 protected:
  LayerDrawTest() : LayerPictureTest(0x202020) {
    AddImage("/game/Data/Img/red.tga", 40, 20, 0xFFFF0000);
    AddImage("/game/Data/Img/blue.tga", 40, 20, 0xFF0000FF);
    AddImage("/game/Data/Img/green.tga", 40, 20, 0xFF00FF00);
    AddImage("/game/Data/Img/sheet.tga", 16, 8, 0xFFFFFF00);
  }
  void AddImage(const std::string& path, int width, int height, uint32_t bgra) {
    platform_.files.SetFile(path, test_support::SolidTga(width, height, bgra));
  }
};

TEST_F(LayerDrawTest, ALayerFromALayerFileDrawsItsStaticItems) {
  FilledLayer layer("Data\\Draw.xml");
  ASSERT_NE(layer.content_, nullptr);
  layer.AttachTo(&manager_, 0, 0, nullptr, nullptr);
  EXPECT_EQ(layer.x_, 4);  // the file's offset
  EXPECT_EQ(layer.y_, 6);
  layer.Draw();
  SavePicture("layer_draw");

  // The items come over the layer's own drawing ("PaintFirst" false).
  EXPECT_EQ(At(110, 110), 0xFF0000u);
  EXPECT_EQ(At(150, 110), 0x202020u);
  // Turned by 90 degrees about its centre (324, 116): 20 wide, 40 high.
  EXPECT_EQ(At(324, 100), 0x0000FFu);
  EXPECT_EQ(At(306, 116), 0x202020u);
  // Half alpha over the grey.
  const uint32_t green = At(510, 110);
  EXPECT_NEAR(static_cast<int>(green >> 16), 0x10, 1);
  EXPECT_NEAR(static_cast<int>((green >> 8) & 0xFF), 0x8F, 2);
  // A hidden group draws nothing; a shown one moves, scales (about the
  // item's centre) and fades its items.
  EXPECT_EQ(Lit(RECT{700, 100, 760, 130}), 0);
  EXPECT_EQ(At(92, 316), 0x202020u);
  EXPECT_NEAR(static_cast<int>(At(96, 316) >> 16), 0x8F, 2);
  EXPECT_NEAR(static_cast<int>(At(172, 316) >> 16), 0x8F, 2);
  // The text's glyphs, not the hidden text's; the packed rectangle.
  EXPECT_GT(Lit(RECT{104, 506, 160, 560}), 100);
  EXPECT_EQ(Lit(RECT{100, 600, 300, 660}), 0);
  EXPECT_EQ(At(706, 508), 0xFFFF00u);
  EXPECT_EQ(At(716, 508), 0x202020u);  // 10 wide
  layer.Release();

  // What a layer drew of its items, for its hit test: from the scaled group
  // image's left to the packed rectangle's right.
  CSMLayer plain("Data\\Draw.xml");
  plain.AttachTo(&manager_, 0, 0, nullptr, nullptr);
  plain.Draw();
  EXPECT_EQ(plain.drawn_bounds_.left, 94);
  EXPECT_EQ(plain.drawn_bounds_.top, 96);
  EXPECT_EQ(plain.drawn_bounds_.right, 714);
  plain.Release();
}

TEST_F(LayerDrawTest, TheLayersOwnDrawingComesLastUnlessTheFileSaysOtherwise) {
  FilledLayer layer("Data\\DrawOver.xml");
  ASSERT_NE(layer.content_, nullptr);
  EXPECT_TRUE(layer.content_->content_first_);
  layer.AttachTo(&manager_, 0, 0, nullptr, nullptr);
  layer.Draw();
  EXPECT_EQ(At(110, 110), 0x202020u);
  // The same content, drawn in the other order.
  layer.content_->content_first_ = false;
  layer.Draw();
  EXPECT_EQ(At(110, 110), 0xFF0000u);
  layer.content_->content_first_ = true;
  layer.Release();
}

TEST_F(LayerDrawTest, DeferredImagesLoadWithTheirLayersAndGoWithTheLast) {
  AddFile("/game/Data/Lazy.xml", R"(<Layer Path="Data">
    <Image ID="IMG_LAZY" Src="Img\red.tga" DelayLoad="auto" x="0" y="0"/>
    <Image ID="IMG_LATER" Src="Img\blue.tga" DelayLoad="manual" x="50" y="0"/>
  </Layer>)");
  EXPECT_EQ(renderer_.GetImage(Id("IMG_LAZY")), nullptr);
  auto* first = new FilledLayer("Data\\Lazy.xml");
  auto* second = new FilledLayer("Data\\Lazy.xml");
  ASSERT_EQ(first->content_, second->content_);  // one cached content
  EXPECT_NE(renderer_.GetImage(Id("IMG_LAZY")), nullptr);
  EXPECT_EQ(renderer_.GetImage(Id("IMG_LATER")), nullptr);
  resources_.AcquireImage(Id("IMG_LATER"), first->content_->deferred_images_);
  EXPECT_NE(renderer_.GetImage(Id("IMG_LATER")), nullptr);
  first->Release();
  delete first;
  // The content's uses went with the first release (the held marks are the
  // content's); the second layer's use keeps the auto image.
  EXPECT_NE(renderer_.GetImage(Id("IMG_LAZY")), nullptr);
  EXPECT_EQ(renderer_.GetImage(Id("IMG_LATER")), nullptr);
  second->Release();
  delete second;
}

}  // namespace
