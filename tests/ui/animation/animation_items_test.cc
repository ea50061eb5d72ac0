// The animated items of layer files: what their elements read, the frame
// processors their builders make, and a test screen with one of each,
// played frame by frame on the software path.
#include "ui/animation/animation_items.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/numbers.h"
#include "runtime/codec/png_writer.h"
#include "runtime/draw/draw_state.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"
#include "ui/animation/animation.h"
#include "ui/animation/animation_effect.h"
#include "ui/animation/animation_file.h"
#include "ui/content/global_documents.h"
#include "ui/content/layer_file_fixture.h"
#include "ui/layers/layer.h"

namespace {

// A picture of `columns` x `rows` cells with 2-pixel gaps: each cell a disc
// of its own colour with a bar as long as its number, so that the cells
// tell apart at a glance; one cell is a plain shape of that colour.
std::vector<uint8_t> SheetTga(int columns, int rows, int cell_width, int cell_height) {
  static const uint32_t kColours[] = {0xFF3050E0, 0xFF30C0F0, 0xFF40D060, 0xFFE0C040, 0xFFE06080, 0xFFB060E0};
  CSMImage image;
  image.width_ = columns * cell_width + (columns - 1) * 2;
  image.height_ = rows * cell_height + (rows - 1) * 2;
  image.bits_per_pixel_ = 32;
  std::vector<uint8_t> bytes;
  if (!image.AllocPixels()) return bytes;
  image.Fill(0);
  for (int cell = 0; cell < columns * rows; ++cell) {
    const int left = cell % columns * (cell_width + 2);
    const int top = cell / columns * (cell_height + 2);
    const uint32_t colour = kColours[cell % 6];
    for (int y = 0; y < cell_height; ++y) {
      for (int x = 0; x < cell_width; ++x) {
        const float dx = (x + 0.5f) / cell_width - 0.5f, dy = (y + 0.5f) / cell_height - 0.5f;
        const bool disc = cell_width == cell_height ? dx * dx + dy * dy < 0.2f : true;
        const bool bar = y > cell_height - 6 && x < (cell + 1) * cell_width / (columns * rows);
        uint8_t* p = image.Row(top + y) + 4 * (left + x);
        const uint32_t value = bar ? 0xFFFFFFFF : disc ? colour : 0;
        for (int c = 0; c < 4; ++c) p[c] = static_cast<uint8_t>(value >> (8 * c));
      }
    }
  }
  image.EncodeTGA(&bytes);
  return bytes;
}

class AnimationItemsTest : public LayerFileTest {
 protected:
  AnimationItemsTest() {
    LoadGlobalLayerDocuments();  // the string table's texts
    AddPicture("walker", SheetTga(6, 1, 40, 40));
    AddPicture("tiles", SheetTga(3, 2, 48, 48));
    AddPicture("candle", SheetTga(1, 1, 24, 48));
    AddPicture("tower", SheetTga(1, 1, 40, 90));
    AddPicture("sail", SheetTga(1, 1, 10, 44));
    AddPicture("door", SheetTga(1, 1, 14, 20));
    CopyFolder(std::filesystem::path(ZANDRIC_TEST_DATA) / "animation");
    WriteAnimationFile("Data/Anim/Windmill.txt", "Data/Anim/Windmill.mwan");
  }
  void AddPicture(const char* name, std::vector<uint8_t> bytes) {
    platform_.files.SetFile(std::string("/game/Data/Img/") + name + ".tga", std::move(bytes));
  }
  void CopyFolder(const std::filesystem::path& root) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      AddFile("/game/" + std::filesystem::relative(entry.path(), root).string(),
              std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    }
  }
  // The tool writes the animation file of a description of the test data.
  void WriteAnimationFile(const std::string& description, const std::string& file) {
    TempFolder folder;
    std::string output;
    const std::string source =
        (std::filesystem::path(ZANDRIC_TEST_DATA) / "animation" / description).string();
    ASSERT_EQ(test_support::RunTool("mwan", source + " " + (folder / "out.mwan"), &output), 0) << output;
    AddFile("/game/" + file, folder.Read("out.mwan"));
  }
  template <class Item>
  const Item& ItemAt(const CSMLayerContent& content, size_t index) {
    EXPECT_LT(index, content.active_items_.size());
    return static_cast<const Item&>(*content.active_items_[index]);
  }
  // The layer's processor of the item with that id.
  template <class Processor>
  Processor* Built(CSMLayer& layer, const char* id) {
    return dynamic_cast<Processor*>(layer.FindFrameProcessor(Id(id)));
  }
};

TEST_F(AnimationItemsTest, AnimationElementsReadTheirModesStartTilesAndLimits) {
  std::unique_ptr<CSMLayerContent> content = Read(R"(<Layer>
    <AnimationBackward ID="A1" Src="Data\Img\walker.tga" TileCount="8"/>
    <AnimationSimple ID="A2" Src="Data\Img\walker.tga" TileCount="8" StartTile="3"/>
    <AnimationReverse ID="A3" Src="Data\Img\walker.tga" xLimitFlip="true" yLimitAction="ANIMATION_LIMIT_HOLD"
                      yLimitFlip="TRUE" xMoveDirection="ANIMATION_MOVE_RANDOM" EndOnLastFrame="false"/>
    <AnimationOscillate ID="A4" Src="Data\Img\walker.tga" xLimitAction="animation_limit_stop" Running="false"/>
    <AnimationBackward ID="A5" Src="Data\Img\walker.tga" TileCount="8" Running="false" ClipLeft="1" ClipTop="2"
                       ClipRight="30" ClipBottom="40"/>
    <AnimationSimple x="1" y="2"/>
  </Layer>)");
  ASSERT_EQ(content->active_items_.size(), 5u);  // no image: no item
  const auto& backward = ItemAt<CSMLayerItemAnimation>(*content, 0);
  EXPECT_TRUE(backward.backward_);
  EXPECT_EQ(backward.mode_, kAnimationSimple);
  EXPECT_EQ(backward.start_tile_, 7);
  EXPECT_NE(backward.image_id_, -1);
  EXPECT_NE(backward.image_id_, Id("A1"));  // the image is not named by the item's id
  const auto& simple = ItemAt<CSMLayerItemAnimation>(*content, 1);
  EXPECT_EQ(simple.start_tile_, 0);  // "StartTile" is the backward one's alone
  const auto& reverse = ItemAt<CSMLayerItemAnimation>(*content, 2);
  EXPECT_EQ(reverse.mode_, kAnimationReverse);
  EXPECT_EQ(reverse.x_limit_action_, kLimitReverse | kLimitFlip);
  EXPECT_EQ(reverse.y_limit_action_, kLimitHold | kLimitFlip);
  EXPECT_EQ(reverse.x_direction_, -1);
  EXPECT_TRUE(reverse.end_on_last_frame_given_);
  EXPECT_FALSE(reverse.end_on_last_frame_);
  const auto& oscillate = ItemAt<CSMLayerItemAnimation>(*content, 3);
  EXPECT_EQ(oscillate.mode_, kAnimationOscillate);
  EXPECT_EQ(oscillate.x_limit_action_, kLimitStop);
  EXPECT_FALSE(oscillate.running_);

  CSMLayer layer;
  layer.manager_ = &manager_;
  content->CreateChildren(&layer);
  ASSERT_EQ(layer.frame_processors_.size(), 5u);
  auto* built = Built<CSMAnimation>(layer, "A1");
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->current_tile_, 7);
  EXPECT_FALSE(built->forward_);
  EXPECT_TRUE(built->IsPlaying());
  EXPECT_EQ(built->tile_width_, 29);  // a 250-pixel strip of 8 tiles: (250 - 16 + 2) / 8
  EXPECT_EQ(Built<CSMAnimation>(layer, "A2")->current_tile_, 0);
  EXPECT_FALSE(Built<CSMAnimation>(layer, "A3")->end_on_last_frame_);
  EXPECT_FALSE(Built<CSMAnimation>(layer, "A4")->IsPlaying());
  EXPECT_EQ(Built<CSMAnimation>(layer, "A1")->clip_, nullptr) << "the layer's clip";
  // Not running: stopped on tile 0 whatever its start tile, clipped to its
  // own rectangle.
  auto* stopped = Built<CSMAnimation>(layer, "A5");
  ASSERT_NE(stopped, nullptr);
  EXPECT_FALSE(stopped->IsPlaying());
  EXPECT_EQ(stopped->current_tile_, 0);
  ASSERT_NE(stopped->clip_, nullptr);
  EXPECT_EQ(*stopped->clip_, (RECT{1, 2, 30, 40}));
  layer.Release();
}

TEST_F(AnimationItemsTest, EffectsTakeTheirAnchorSequenceAndSource) {
  std::unique_ptr<CSMLayerContent> content = Read(R"(<Layer>
    <Font ID="FONT_E" Face="Box" PointSize="10"/>
    <AnimationSequence ID="AS_E"><Frame Index="100" Visible="false"/><Frame Index="200" x="50"/></AnimationSequence>
    <AnimationEffect ID="E1" xAlign="10" yAlign="20" AnimationSequence="AS_E" Running="true" StartDelayMS="500">
      <ImageEffect Src="Data\Img\tiles.tga" TileCount="6" TileColumns="3"/>
    </AnimationEffect>
    <AnimationEffect ID="E2" xAlign="10" Align="ALIGN_RIGHT" AnimationSequence="AS_MISSING">
      <TextEffect FontID="FONT_E" DisplayID="STR_X" x="1"/>
    </AnimationEffect>
    <AnimationEffect ID="E3" x="40" y="50">
      <NumberTextEffect FontID="FONT_E" Display="98765"/>
      <ImageEffect Src="Data\Img\candle.tga"/>
      <NumberTextEffect FontID="FONT_E" Display="-1234567"/>
    </AnimationEffect>
    <AnimationEffect ID="E4" AnimationSequence="AS_E">
      <Flicker AlphaLowerStart="1" AlphaLowerEnd="2" AlphaUpperStart="3" AlphaUpperEnd="4" IntervalStart="5"
               IntervalEnd="6"/>
    </AnimationEffect>
    <AnimationEffect ID="E5" AnimationSequence="AS_E">
      <Flicker AlphaLowerStart="1" AlphaLowerEnd="2" AlphaUpperStart="3" AlphaUpperEnd="4" IntervalStart="5"/>
    </AnimationEffect>
    <AnimationEffect AnimationSequence="AS_E"/>
  </Layer>)");
  ASSERT_EQ(content->active_items_.size(), 5u);  // no id: no item
  const auto& custom = ItemAt<CSMLayerItemAnimationEffect>(*content, 0);
  EXPECT_EQ(custom.anchor_, kAnchorCustom);
  EXPECT_EQ(custom.custom_anchor_x_, 10);
  EXPECT_EQ(custom.custom_anchor_y_, 20);
  EXPECT_EQ(custom.key_frame_count_, 2);
  const auto& text = ItemAt<CSMLayerItemAnimationEffect>(*content, 1);
  EXPECT_EQ(text.anchor_, ALIGN_RIGHT);  // "xAlign" alone is not an anchor
  EXPECT_EQ(text.key_frames_, nullptr);
  EXPECT_EQ(text.text_, "From the table");
  EXPECT_EQ(text.x_, 5);  // the string table's offset moves the effect
  EXPECT_EQ(text.y_, -3);
  const auto& number = ItemAt<CSMLayerItemAnimationEffect>(*content, 2);
  EXPECT_EQ(number.source_kind_, kEffectSourceNumber);  // the last source counts
  EXPECT_EQ(number.number_, -1234567);

  CSMLayer layer;
  layer.manager_ = &manager_;
  ScreenManager = &manager_;
  manager_.GameTime = 1000;
  content->CreateChildren(&layer);
  ASSERT_EQ(layer.frame_processors_.size(), 5u);
  auto* sheet = Built<CSMAnimationEffect>(layer, "E1");
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->source_kind_, kEffectSourceSpriteSheet);
  EXPECT_EQ(sheet->sheet_rows_, 2);
  EXPECT_EQ(sheet->GetPivot(), (POINT{10, 20}));
  // Running with a delay: key frame 0's visibility, the start 500 ms after
  // the first update.
  EXPECT_TRUE(sheet->IsPlaying());
  EXPECT_FALSE(sheet->visible_);
  sheet->Update(1000);
  sheet->Update(1499);
  EXPECT_TRUE(sheet->start_delay_pending_);
  sheet->Update(1500);
  EXPECT_FALSE(sheet->start_delay_pending_);

  auto* grouped = Built<CSMAnimationEffect>(layer, "E3");
  EXPECT_STREQ(grouped->text_, "-1,234,567");
  EXPECT_EQ(grouped->base_x_, 40);
  EXPECT_GT(grouped->width_, 0);
  EXPECT_NE(dynamic_cast<CSMAnimationEffectFlicker*>(Built<CSMAnimationEffect>(layer, "E4")), nullptr);
  EXPECT_EQ(Built<CSMAnimationEffect>(layer, "E4")->key_frames_,
            CSMAnimationEffectFlicker::SharedKeyFrames());
  auto* plain = Built<CSMAnimationEffect>(layer, "E5");  // five of six values: no flicker
  EXPECT_EQ(dynamic_cast<CSMAnimationEffectFlicker*>(plain), nullptr);
  EXPECT_EQ(plain->key_frame_count_, 2);
  layer.Release();
  ScreenManager = nullptr;
  CSMAnimationEffectFlicker::ResetSharedKeyFrames();
}

TEST_F(AnimationItemsTest, AnimationFilesUseTheirItemsImagesWhenTheCountsAgree) {
  std::unique_ptr<CSMLayerContent> content = Read(R"(<Layer>
    <AnimationFile ID="F1" Src="Data\Anim\Windmill.mwan" x="10" y="20" FrameRate="30" ClipLeft="0" ClipTop="0"
                   ClipRight="50" ClipBottom="60">
      <Image ID="IMG_F_A" Src="Data\Img\tower.tga"/>
      <Picture ID="IMG_F_B" Src="Data\Img\sail.tga" DelayLoad="auto"/>
      <Image ID="IMG_F_C" Src="Data\Img\door.tga"/>
    </AnimationFile>
    <AnimationFile ID="F2" Src="Data\Anim\Windmill.mwan">
      <Image ID="IMG_F_A" Src="Data\Img\tower.tga"/>
      <Image ID="IMG_F_B" Src="Data\Img\sail.tga"/>
    </AnimationFile>
    <AnimationFile ID="F3" Src="Data\Anim\Missing.mwan"/>
    <AnimationFile ID="F4" Src="..\..\outside.mwan"/>
  </Layer>)");
  ASSERT_EQ(content->active_items_.size(), 4u);
  const auto& item = ItemAt<CSMLayerItemAnimationFile>(*content, 0);
  EXPECT_EQ(item.image_ids_, (std::vector<int>{Id("IMG_F_A"), Id("IMG_F_B"), Id("IMG_F_C")}));
  EXPECT_TRUE(item.show_finished_);
  EXPECT_TRUE(ItemAt<CSMLayerItemAnimationFile>(*content, 3).file_.IsEmpty());  // refused

  CSMLayer layer;
  layer.manager_ = &manager_;
  content->CreateChildren(&layer);
  auto* mill = Built<CSMAnimationFile>(layer, "F1");
  ASSERT_NE(mill, nullptr);
  EXPECT_TRUE(mill->ready_);
  EXPECT_EQ(mill->frames_per_second_, 30);
  EXPECT_EQ(mill->x_, 10);
  ASSERT_NE(mill->clip_, nullptr);
  EXPECT_EQ(*mill->clip_, (RECT{0, 0, 50, 60}));
  ASSERT_EQ(mill->tracks_.size(), 3u);
  EXPECT_EQ(mill->tracks_[1].parts[0].image_id, Id("IMG_F_B"));
  EXPECT_EQ(mill->tracks_[2].parts[0].image_id, Id("IMG_F_C"));
  EXPECT_FALSE(mill->playing_);  // nothing starts it
  auto* short_of_one = Built<CSMAnimationFile>(layer, "F2");
  EXPECT_FALSE(short_of_one->ready_);
  EXPECT_EQ(short_of_one->frames_per_second_, 12);
  EXPECT_EQ(short_of_one->tracks_[0].parts[0].image_id, -1);
  EXPECT_TRUE(Built<CSMAnimationFile>(layer, "F3")->tracks_.empty());
  layer.Release();
}

// The test screen: every kind of item on one layer, drawn on the software
// path while the game time runs.
class AnimationScreenTest : public AnimationItemsTest {
 protected:
  AnimationScreenTest() : picture_(1024 * 768, 0) {
    Renderer3D = 0;
    SoftwareBackBuffer = SoftwarePicture{reinterpret_cast<uint8_t*>(picture_.data()), 1024 * 4};
    ScreenManager = &manager_;
    ScreenListChanged = 0;  // an earlier test's manager may have left it set
    platform::SeedRand(3);
  }
  ~AnimationScreenTest() override {
    SoftwareBackBuffer = SoftwarePicture{};
    ScreenManager = nullptr;
    CSMAnimationEffectFlicker::ResetSharedKeyFrames();
  }
  // A night sky below everything.
  class Sky : public CSMLayer {
   public:
    using CSMLayer::CSMLayer;
    void OnDraw() override { FillRect(RECT{0, 0, 1024, 768}, 0x402010); }
  };
  void DrawAt(CSMLayer& layer, int now) {
    manager_.GameTime = now;
    layer.Update(now);
    layer.Draw();
  }
  // The picture for a look, when the test run asks for pictures.
  void Save(const std::string& name) const {
    if (const char* folder = std::getenv("ZANDRIC_TEST_PICTURES")) {
      std::filesystem::create_directories(folder);
      std::vector<uint32_t> argb(picture_);
      for (uint32_t& pixel : argb) pixel |= 0xFF000000;
      WritePng(std::string(folder) + "/" + name + ".png", argb.data(), 1024, 768);
    }
  }
  // How many pixels of the area differ in colour between two pictures (the
  // picture's alpha bytes are nobody's).
  static int Changed(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, const RECT& area) {
    int changed = 0;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x)
        changed += ((a[y * 1024 + x] ^ b[y * 1024 + x]) & 0xFFFFFF) != 0;
    }
    return changed;
  }
  // How many pixels of the area are not the sky.
  int Lit(const RECT& area) const {
    int lit = 0;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) lit += (picture_[y * 1024 + x] & 0xFFFFFF) != kSkyPixel;
    }
    return lit;
  }
  static constexpr uint32_t kSkyPixel = 0x102040;  // the sky's 0x402010 as the picture holds it
  std::vector<uint32_t> picture_;
};

TEST_F(AnimationScreenTest, EveryItemMovesInRecordedFrames) {
  Sky layer("Data\\AnimationScreen.xml");
  ASSERT_NE(layer.content_, nullptr);
  layer.AttachTo(&manager_, 0, 0, nullptr, nullptr);
  layer.Start(0);
  ASSERT_EQ(layer.frame_processors_.size(), 11u);
  DrawAt(layer, 0);
  std::vector<std::vector<uint32_t>> frames;
  for (int now = 0; now <= 2000; now += 100) {
    DrawAt(layer, now);
    if (now % 500 == 0) Save("animation_screen_" + std::to_string(now));
    frames.push_back(picture_);
  }
  // Where each item draws; each must change over the two seconds, except
  // the animation files, which show their frame 0 and never play.
  struct Area {
    const char* what;
    RECT area;
    bool moves;
  };
  const Area areas[] = {
      {"walker", {60, 60, 940, 100}, true},    {"backward", {100, 220, 248, 318}, true},
      {"reverse", {260, 220, 408, 318}, true}, {"oscillate", {420, 220, 568, 318}, true},
      {"mole", {580, 330, 940, 470}, true},    {"spinning sheet", {40, 400, 200, 560}, true},
      {"title", {280, 520, 700, 600}, true},   {"score", {280, 620, 700, 720}, true},
      {"candle", {600, 580, 660, 660}, true},  {"windmill", {740, 420, 860, 640}, false},
  };
  for (const Area& a : areas) {
    SCOPED_TRACE(a.what);
    int most = 0;
    for (size_t i = 1; i < frames.size(); ++i) most = std::max(most, Changed(frames[0], frames[i], a.area));
    if (a.moves) {
      EXPECT_GT(most, 50);
    } else {
      EXPECT_EQ(most, 0);
    }
  }
  // The windmill is drawn; the animation file with one image short is not.
  auto* mill = Built<CSMAnimationFile>(layer, "ANIFILE_MILL");
  ASSERT_NE(mill, nullptr);
  EXPECT_TRUE(mill->ready_);
  EXPECT_EQ(mill->frames_per_second_, 24);
  EXPECT_GT(Lit(RECT{740, 420, 860, 640}), 1500);
  EXPECT_EQ(Lit(RECT{870, 420, 1000, 640}), 0);
  layer.Release();
}

}  // namespace
