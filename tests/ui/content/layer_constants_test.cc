/*
 * Checks how constants, strings, arrays and packed images from layer documents are stored and
 * looked up. XML goes in through the fixture or through the global loaders, and the tests then ask
 * the resulting content by numeric id. Most lookups carry a flag that says whether the global
 * content or the layer's own answers first. The global content and string table are shared state,
 * so they have to be loaded before a test that expects answers from them.
 */
#include <gtest/gtest.h>

#include "layer_file_fixture.h"

namespace {

// Each id ending in _BOTH is defined again in kLocal with other values, so the value that comes
// back shows which document answered.
constexpr const char* kGlobal = R"(<Layer>
  <Constant ID="RECT_BOTH" Type="RECT" Left="100" Top="200" Right="300" Bottom="400"/>
  <Constant ID="INT_BOTH" Type="INT" Value="9"/>
  <String ID="STRING_BOTH" Display="global"/>
  <Constant ID="PTARRAY_BOTH" Type="POINT_ARRAY"><Item x="9" y="9"/></Constant>
  <PackedImage ID="IMG_G" Src="Data\Img\sheet.tga"><ImageItem ID="IMG_BOTH" Left="0" Top="0" Right="4" Bottom="4"/></PackedImage>
</Layer>)";

// The odd entries are deliberate: missing values, a type in mixed case, an unsupported type, a
// constant without an id, and child elements outside their containers on the last line. None of
// the strays may end up in a neighbouring array or packed image.
constexpr const char* kLocal = R"(<Layer>
  <Constant ID="INT_T" Type="INT" Value="-12"/>
  <Constant ID="INT_NONE" Type="INT"/>
  <Constant ID="RECT_T" Type="Rect" Left="1" Top="2" Right="3" Bottom="4"/>
  <Constant ID="POINT_T" Type="POINT" x="5" y="6"/>
  <Constant ID="COLOR_T" Type="COLOR" Value="255,0,0"/>
  <Constant ID="COLOR_HEX" Type="COLOR" Value="80FF00FF"/>
  <Constant ID="COLOR_NONE" Type="COLOR"/>
  <Constant ID="INTARRAY_T" Type="INT_ARRAY"><Item/><Item/><Item/></Constant>
  <Constant ID="RECTARRAY_T" Type="RECT_ARRAY"><Item Left="1"/><Item Top="2" Bottom="3"/></Constant>
  <Constant ID="PTARRAY_T" Type="POINT_ARRAY"><Item x="1" y="2"/></Constant>
  <Constant ID="INTARRAY_EMPTY" Type="INT_ARRAY"/>
  <Constant ID="BAD_T" Type="FLOAT" Value="1"/>
  <Constant Type="INT" Value="1"><Item Value="3"/></Constant>
  <String ID="STRING_T" Display="text"/>
  <String ID="STRING_EMPTY" Display=""/>
  <StringArray ID="STRARRAY_T"><StringItem Display="a"/><StringItem/></StringArray>
  <AnimationSequence ID="AS_T"><Frame Index="200"/></AnimationSequence>
  <Constant ID="RECT_BOTH" Type="RECT" Left="-1" Top="-1" Right="-1" Bottom="-1"/>
  <Constant ID="INT_BOTH" Type="INT" Value="1"/>
  <String ID="STRING_BOTH" Display="local"/>
  <Constant ID="PTARRAY_BOTH" Type="POINT_ARRAY"><Item x="1" y="1"/></Constant>
  <PackedImage ID="IMG_L" Src="Data\Img\a.tga"><ImageItem ID="IMG_BOTH" Left="10" Top="20" Right="50" Bottom="60"/></PackedImage>
  <Item Value="1"/><Frame Index="5"/><StringItem Display="stray"/><ImageItem ID="IMG_STRAY"/>
</Layer>)";

TEST_F(LayerFileTest, ConstantsOfEveryKindGlobalFirst) {
  // The file is registered with forward slashes and asked for with backslashes, so the load also
  // depends on both spellings reaching the same file.
  AddFile("/game/Data/Global.xml", kGlobal);
  ASSERT_TRUE(LoadGlobalLayerContent("/game\\Data\\Global.xml"));
  std::unique_ptr<CSMLayerContent> layer = Read(kLocal);
  ASSERT_NE(layer, nullptr);
  // This reference is good only while no other load or free replaces the global content.
  const CSMLayerContent& global = *GlobalLayerContent;

  // Decimal colours put red in the low byte, so "255,0,0" reads as 0x0000FF, while the hex form
  // keeps its top byte 0x80 and comes back as a negative int. Without a Value, an INT is 0 but a
  // COLOR is -1. RECT_T asked for as an int yields 1, the value of its Left.
  struct IntCase {
    const char* id;
    int value;
  };
  for (const IntCase& c : {IntCase{"INT_T", -12},
                           {"INT_NONE", 0},
                           {"COLOR_T", 0x0000FF},
                           {"COLOR_HEX", static_cast<int>(0x80FF00FF)},
                           {"COLOR_NONE", -1},
                           {"INT_BOTH", 9},
                           {"INT_UNDEFINED", 0},
                           {"RECT_T", 1}}) {
    // With true, INT_BOTH gives the global 9; INT_T is not in the global document, so the search
    // goes on to the layer and finds -12.
    EXPECT_EQ(layer->GetIntConstant(Id(c.id), true), c.value) << c.id;
  }
  EXPECT_EQ(layer->GetIntConstant(Id("INT_BOTH"), false), 1);
  EXPECT_EQ(layer->GetRectConstant(Id("RECT_T"), true), (RECT{1, 2, 3, 4}));
  EXPECT_EQ(layer->GetRectConstant(Id("RECT_BOTH"), true), (RECT{100, 200, 300, 400}));
  // Four times -1 is an ordinary value here: it is returned as it stands and does not send the
  // lookup on to the global rectangle.
  EXPECT_EQ(layer->GetRectConstant(Id("RECT_BOTH"), false), (RECT{-1, -1, -1, -1}));
  EXPECT_EQ(layer->GetRectConstant(Id("RECT_UNDEFINED"), true), (RECT{}));
  EXPECT_EQ(layer->GetPointConstant(Id("POINT_T"), true), (POINT{5, 6}));
  EXPECT_EQ(layer->GetPointConstant(Id("POINT_UNDEFINED"), true), (POINT{}));
  EXPECT_STREQ(layer->GetStringConstant(Id("STRING_T"), true), "text");
  // An empty string reads back as null, just like an undefined one; only HasConstant tells the two
  // apart.
  EXPECT_EQ(layer->GetStringConstant(Id("STRING_EMPTY"), true), nullptr);
  EXPECT_TRUE(layer->HasConstant(Id("STRING_EMPTY")));
  EXPECT_STREQ(layer->GetStringConstant(Id("STRING_BOTH"), true), "global");
  EXPECT_STREQ(layer->GetStringConstant(Id("STRING_BOTH"), false), "local");
  EXPECT_EQ(layer->GetStringConstant(Id("STRING_UNDEFINED"), true), nullptr);
  EXPECT_FALSE(layer->HasConstant(Id("BAD_T")));
  // The sum is eleven typed constants from INT_T to INTARRAY_EMPTY, two strings, the string array,
  // the animation sequence and four _BOTH entries. Packed images are kept in a map of their own
  // and do not count.
  EXPECT_EQ(layer->constants_.size(), 19u);  // no constant without an id or of another type

  // Arrays, with elements that default to 0.
  auto elements = [&](const char* id, bool global_first) {
    // The result is a base pointer, and the casts below are unchecked, so each must name the class
    // that matches the Type in kLocal.
    return layer->GetArrayConstant(Id(id), global_first);
  };
  EXPECT_EQ(static_cast<const CSMLayerConstantIntArray*>(elements("INTARRAY_T", true))->elements_,
            (LayerPoolVector<int32_t>{0, 0, 0}));
  const auto* rects = static_cast<const CSMLayerConstantRECTArray*>(elements("RECTARRAY_T", true));
  ASSERT_EQ(rects->elements_.size(), 2u);
  EXPECT_EQ(rects->elements_[0], (RECT{1, 0, 0, 0}));
  // The second item does not inherit Left="1" from the first; each element starts from zeros.
  EXPECT_EQ(rects->elements_[1], (RECT{0, 2, 0, 3}));
  EXPECT_EQ(GetPointArrayData(elements("PTARRAY_T", true))[0], (POINT{1, 2}));
  EXPECT_EQ(GetPointArrayData(elements("PTARRAY_BOTH", true))[0], (POINT{9, 9}));
  EXPECT_EQ(GetPointArrayData(elements("PTARRAY_BOTH", false))[0], (POINT{1, 1}));
  const auto* strings = static_cast<const CSMLayerConstantStringArray*>(elements("STRARRAY_T", true));
  ASSERT_EQ(strings->elements_.size(), 2u);
  EXPECT_EQ(*strings->elements_[0], "a");
  // Inside an array a missing Display is an empty string that can be dereferenced, unlike the null
  // that a single empty string gives.
  EXPECT_EQ(*strings->elements_[1], "");
  EXPECT_EQ(GetAniSeqArrayCount(elements("AS_T", true)), 1);
  // An empty array is there, with no first element; a scalar is no array.
  ASSERT_NE(elements("INTARRAY_EMPTY", true), nullptr);
  EXPECT_EQ(GetWordArrayData(elements("INTARRAY_EMPTY", true)), nullptr);
  EXPECT_EQ(elements("INT_T", true), nullptr);
  EXPECT_EQ(elements("ARRAY_UNDEFINED", true), nullptr);

  // Packed images: the global entry wins when asked first.
  int packed = 0;
  RECT rect{};
  // The lookup fills in the id of the packed image that holds the piece and the piece's rectangle
  // within it.
  ASSERT_TRUE(layer->FindPackedImage(Id("IMG_BOTH"), &packed, &rect, true));
  EXPECT_EQ(packed, Id("IMG_G"));
  EXPECT_EQ(rect, (RECT{0, 0, 4, 4}));
  ASSERT_TRUE(layer->FindPackedImage(Id("IMG_BOTH"), &packed, &rect, false));
  EXPECT_EQ(packed, Id("IMG_L"));
  EXPECT_EQ(rect, (RECT{10, 20, 50, 60}));
  EXPECT_FALSE(layer->FindPackedImage(Id("IMG_STRAY"), &packed, &rect, true));
  EXPECT_FALSE(global.HasConstant(Id("INT_T")));

  // Copying packed images keeps what the destination has.
  CSMLayerContent other;
  other.packed_images_[Id("IMG_BOTH")] = PackedImageEntry{RECT{1, 1, 2, 2}, 7};
  CSMLayerContent::AddPackedImagesFrom(*layer, other);
  EXPECT_EQ(other.packed_images_.at(Id("IMG_BOTH")).image_id, 7);
  CSMLayerContent::AddPackedImagesFrom(global, other);
  // Both sources know only IMG_BOTH, so one entry is left; a second would mean that IMG_STRAY had
  // been stored after all.
  EXPECT_EQ(other.packed_images_.size(), 1u);
}

TEST_F(LayerFileTest, ARedefinitionAnswersLookupsAndTheFirstLivesOn) {
  std::unique_ptr<CSMLayerContent> layer = Read(R"(<Layer>
    <AnimationSequence ID="AS_T"><Frame Index="100"/><Frame Index="200"/></AnimationSequence>
    <Constant ID="RECT_T" Type="RECT" Left="1"/>
    <PackedImage ID="IMG_P" Src="Data\Img\sheet.tga"><ImageItem ID="IMG_PIECE" Right="5" Bottom="5"/></PackedImage>
  </Layer>)");
  ASSERT_NE(layer, nullptr);
  // What an effect item keeps of a sequence: a pointer to its first frame.
  const AnimationKeyFrame* first = GetAniSeqArrayData(layer->GetArrayConstant(Id("AS_T"), false));
  ASSERT_NE(first, nullptr);
  // The second document is read into the same content, so its ids meet those already there.
  ASSERT_TRUE(layer->OnElement(
      CSMXMLNode::ParseString(R"(<Layer><AnimationSequence ID="AS_T"><Frame Index="7"/></AnimationSequence>
      <Constant ID="RECT_T" Type="RECT" Left="2"/>
      <PackedImage ID="IMG_P"><ImageItem ID="IMG_PIECE" Right="9" Bottom="9"/></PackedImage></Layer>)"),
      nullptr));
  // One frame, not three: the new sequence takes the place of the old one instead of being
  // appended to it.
  EXPECT_EQ(GetAniSeqArrayCount(layer->GetArrayConstant(Id("AS_T"), false)), 1);
  EXPECT_EQ(GetAniSeqArrayData(layer->GetArrayConstant(Id("AS_T"), false))->duration, 7);
  EXPECT_EQ(layer->GetRectConstant(Id("RECT_T"), false).left, 2);
  RECT rect{};
  ASSERT_TRUE(layer->FindPackedImage(Id("IMG_PIECE"), nullptr, &rect, false));
  // Reading a piece again replaces it, 9 for 5, whereas AddPackedImagesFrom leaves an existing
  // entry alone.
  EXPECT_EQ(rect.right, 9);
  // The replaced sequence is still whole (the sanitizer build would see it
  // freed).
  EXPECT_EQ(first[0].duration, 100);
  EXPECT_EQ(first[1].duration, 200);
}

TEST_F(LayerFileTest, GlobalDocumentsAtStart) {
  // Before start-up nothing is there, and the shell's question has no text.
  EXPECT_EQ(GetHardwareConfirmText(), nullptr);
  LoadGlobalDocuments();  // the step InstallLayerFiles handed over
  ASSERT_NE(GlobalLayerContent, nullptr);
  EXPECT_STREQ(GetHardwareConfirmText(), "Keep the accelerated drawing?");
  // The fixed number has to equal the id that the name yields, or a lookup through it would miss
  // the text.
  EXPECT_EQ(Id("IDS_3DHARDWARE_CONFIRM"), kHardware3DConfirmTextId);
  // Its resources are the whole run's.
  EXPECT_NE(renderer_.GetImage(Id("IMG_GLOBAL_SHEET")), nullptr);
  ASSERT_NE(GlobalStringTable, nullptr);
  EXPECT_EQ(GlobalStringTable->at("STR_SHARED").text, "First wins");
  EXPECT_EQ(GlobalStringTable->at("STR_ITEM").text, "An item");
  EXPECT_EQ(GlobalStringTable->at("STR_X").x, 5);
  // Layer files read afterwards find both.
  std::unique_ptr<CSMLayerContent> layer = Read(R"(<Layer><String ID="STRING_T" DisplayID="STR_ITEM"/>
    <String ID="STRING_U" DisplayID="STR_ABSENT" Display="in place"/></Layer>)");
  // DisplayID is resolved against the global string table, which therefore has to be loaded before
  // the layer is read. An id the table lacks falls back to the Display text.
  EXPECT_STREQ(layer->GetStringConstant(Id("STRING_T"), true), "An item");
  EXPECT_STREQ(layer->GetStringConstant(Id("STRING_U"), true), "in place");
  // This layer defines neither RECT_T nor COLOR_T, so both answers come from the global document.
  EXPECT_EQ(layer->GetRectConstant(Id("RECT_T"), true), (RECT{100, 200, 300, 400}));
  EXPECT_EQ(layer->GetIntConstant(Id("COLOR_T"), true), 0x0000FF);

  // A missing or foreign global file leaves no global content.
  EXPECT_FALSE(LoadGlobalLayerContent("/game\\Data\\GlobalStrings.xml"));
  EXPECT_EQ(GlobalLayerContent, nullptr);
  EXPECT_FALSE(LoadGlobalStrings("/game\\Data\\Missing.xml"));
  // The layer content is already null here, so the call must cope with that; it also has to clear
  // the string table.
  FreeGlobalLayerContent();
  EXPECT_EQ(GlobalStringTable, nullptr);
}

}  // namespace
