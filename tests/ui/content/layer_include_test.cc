#include <gtest/gtest.h>

#include <chrono>

#include "layer_file_fixture.h"

namespace {

// A file of the program folder that holds an include and an int constant.
std::string Including(const char* constant, const std::string& include) {
  return std::string("<Layer><Constant ID=\"") + constant + "\" Type=\"INT\" Value=\"1\"/>" + include +
         "</Layer>";
}

TEST_F(LayerFileTest, IncludesThatFailSkipTheirChildrenAndNothingElse) {
  // A chain of 20 files, each including the next: the 17th include is one
  // too deep.
  for (int i = 1; i <= 20; ++i) {
    AddFile("/game/Deep" + std::to_string(i) + ".xml",
            Including(("INT_DEEP" + std::to_string(i)).c_str(),
                      "<Include Src=\"Deep" + std::to_string(i + 1) + ".xml\"/>"));
  }
  // Two files including each other, and one including itself.
  AddFile("/game/A.xml", Including("INT_A", "<Include Src=\"B.xml\"/>"));
  AddFile(
      "/game/B.xml",
      Including("INT_B", "<Include Src=\"a.XML\"><Constant ID=\"INT_AFTER_CYCLE\" Type=\"INT\"/></Include>"));
  AddFile("/game/Self.xml", Including("INT_SELF", "<Include Src=\"Self.xml\"/>"));
  AddFile("/game/Broken.xml", "<Layer><Constant ID=\"INT_BROKEN\" Type=\"INT\"/>");
  struct Case {
    const char* include;
    std::vector<const char*> defined;
    std::vector<const char*> absent;
  } cases[] = {
      {"Missing.xml", {}, {"INT_CHILD"}},
      {"Broken.xml", {}, {"INT_BROKEN", "INT_CHILD"}},
      {"Deep1.xml", {"INT_DEEP1", "INT_DEEP16", "INT_CHILD"}, {"INT_DEEP17"}},
      {"A.xml", {"INT_A", "INT_B", "INT_CHILD"}, {"INT_AFTER_CYCLE"}},
      {"Self.xml", {"INT_SELF", "INT_CHILD"}, {}},
      // Names leaving the program folder are missing files; ".." inside it is fine.
      {"..\\..\\etc\\Upper.xml", {}, {"INT_UPPER", "INT_CHILD"}},
      {"Data\\..\\Upper.xml", {"INT_UPPER", "INT_CHILD"}, {}},
  };
  // Memory files keep ".." as written, so these would be found if asked for.
  AddFile("/game/../../etc/Upper.xml", Including("INT_UPPER", ""));
  AddFile("/game/Data/../Upper.xml", Including("INT_UPPER", ""));
  for (const Case& c : cases) {
    std::unique_ptr<CSMLayerContent> layer =
        Read(std::string("<Layer><Include Src=\"") + c.include +
             "\"><Constant ID=\"INT_CHILD\" Type=\"INT\"/></Include><Constant ID=\"INT_LAST\" "
             "Type=\"INT\"/></Layer>");
    ASSERT_NE(layer, nullptr) << c.include;
    EXPECT_TRUE(layer->HasConstant(Id("INT_LAST"))) << c.include;
    for (const char* id : c.defined) EXPECT_TRUE(layer->HasConstant(Id(id))) << c.include << ": " << id;
    for (const char* id : c.absent) EXPECT_FALSE(layer->HasConstant(Id(id))) << c.include << ": " << id;
  }
  // A root that is a failed include is no document.
  AddFile("/game/Data/Root.xml", "<Include Src=\"Missing.xml\"/>");
  EXPECT_EQ(Load("Data\\Root.xml"), nullptr);
}

// Includes that fan out (nine tiny files, each including the next ten
// times) would read 10^8 files: the layer file is refused quickly, as a
// broken one is, and says so once. So is one of too many elements.
TEST_F(LayerFileTest, AFileWhoseIncludesFanOutIsRefusedQuickly) {
  for (int level = 1; level <= 9; ++level) {
    std::string includes;
    for (int i = 0; level < 9 && i < 10; ++i) includes += "<Include Src=\"Fan" + std::to_string(level + 1) + ".xml\"/>";
    AddFile("/game/Fan" + std::to_string(level) + ".xml", "<Layer><Item/>" + includes + "</Layer>");
  }
  std::string many = "<Layer>";
  for (int i = 0; i <= kMaxElementsPerFile; ++i) many += "<Item/>";
  AddFile("/game/Data/Many.xml", many + "</Layer>");
  for (const char* file : {"Fan1.xml", "Data\\Many.xml"}) {
    SCOPED_TRACE(file);
    testing::internal::CaptureStderr();
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Load(file), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("the file is refused"), std::string::npos) << log;
    EXPECT_EQ(log.find('\n'), log.size() - 1) << "said once: " << log;
  }
  // Within the bounds the same files read.
  AddFile("/game/Data/Few.xml", "<Layer><Include Src=\"Fan8.xml\"/><Constant ID=\"INT_LAST\" Type=\"INT\"/></Layer>");
  std::unique_ptr<CSMLayerContent> few = Load("Data\\Few.xml");
  ASSERT_NE(few, nullptr);
  EXPECT_TRUE(few->HasConstant(Id("INT_LAST")));
}

TEST_F(LayerFileTest, FilesOutsideTheProgramFolderAreNeverRead) {
  // Memory files keep ".." as written, so these would be found if asked for.
  AddImage("/game/Data/../../outside.tga", 4, 4);
  AddImage("/game/../outside.tga", 4, 4);
  AddImage("/game/Data/Sub/../inside.tga", 4, 4);
  platform_.files.SetFile("/game/Data/../../click.wav", test_support::SineWav(0.05, 8000, 1));
  const size_t reads = platform_.files.open_reads();
  std::unique_ptr<CSMLayerContent> layer = Read(R"(<Layer Path="Data">
    <Image ID="IMG_OUT" Src="..\..\outside.tga" x="0" y="0"/>
    <Group Path="..\.."><Image Src="outside.tga" x="1" y="1"/></Group>
    <Image ID="IMG_IN" Src="Sub\..\inside.tga" x="2" y="2"/>
    <Sound ID="SND_OUT" Src="..\..\click.wav"/>
    <Button ID="BTN_OUT" Src="\..\outside.tga"/>
  </Layer>)");
  ASSERT_NE(layer, nullptr);
  // Each refused image is an id without a picture, as a missing file is.
  ASSERT_EQ(layer->static_items_.size(), 3u);
  EXPECT_EQ(layer->static_items_[0]->id_, Id("IMG_OUT"));
  EXPECT_EQ(renderer_.GetImage(Id("IMG_OUT")), nullptr);
  EXPECT_NE(layer->static_items_[1]->id_, Id("IMG_OUT"));
  EXPECT_EQ(renderer_.GetImage(layer->static_items_[1]->id_), nullptr);
  EXPECT_NE(renderer_.GetImage(Id("IMG_IN")), nullptr);
  EXPECT_FALSE(sound_.HasSample(Id("SND_OUT")));
  EXPECT_EQ(layer->active_items_.size(), 1u);
  // The layer file and the one image inside were the only reads.
  EXPECT_EQ(platform_.files.open_reads(), reads + 2);
}

TEST_F(LayerFileTest, BadInputIsReportedOrSkipped) {
  // A file that does not parse gives no content and says where.
  AddFile("/game/Data/Broken.xml", "<Layer>\n  <Image Src=\"a.tga\"\n</Layer>\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(Load("Data\\Broken.xml"), nullptr);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Data\\Broken.xml:"), std::string::npos) << log;
  EXPECT_NE(log.find(":3:"), std::string::npos) << log;

  // Unknown elements are transparent, unknown attributes ignored, numbers
  // read as far as they go (nothing readable is 0).
  std::unique_ptr<CSMLayerContent> layer = Read(R"(<Layer x="12px" y="oops" Colour="red">
    <Unknown Attribute="1"><Constant ID="INT_T" Type="INT" Value="12abc"/></Unknown>
    <Constant ID="RECT_T" Type="RECT" Left="" Top="-" Right="3.9" Bottom="0x10"/>
    <Image Src="Data\Img\a.tga" x="1" Alpha="half"/>
  </Layer>)");
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->offset_x_, 12);
  EXPECT_EQ(layer->offset_y_, 0);
  EXPECT_EQ(layer->GetIntConstant(Id("INT_T"), false), 12);
  EXPECT_EQ(layer->GetRectConstant(Id("RECT_T"), false), (RECT{0, 0, 3, 0}));
  EXPECT_TRUE(layer->static_items_.empty());  // no y: the image is only declared
}

}  // namespace
