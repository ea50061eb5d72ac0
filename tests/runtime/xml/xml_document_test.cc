/*
 * Checks what sits above the parser: choosing a content class by root name, the string table, path
 * building and the attribute readers. CreateXMLContent parses the text, finds the factory
 * registered for the root's name and has the new object read the root element; a failed parse, an
 * unknown root or a refusal by the object all end in null. The document tests share a process-wide
 * registry and the application globals, so their fixture installs TestLayer before each test and
 * undoes both afterwards. The attribute tests need no fixture and work on plain strings and
 * directly parsed nodes.
 */
#include "runtime/xml/xml_document.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "runtime/core/app_globals.h"
#include "runtime/xml/xml_attributes.h"
#include "runtime/xml/xml_string_map.h"

namespace {

// A document class of a test: accepts its root unless it says reject="true".
class TestLayer : public CSMXMLBase {
 public:
  TestLayer() : CSMXMLBase("Layer") {}
  // The flag starts as false because the reader leaves it untouched when the attribute is absent,
  // so a plain <Layer/> is accepted. The root is stored before the verdict, and returning false
  // makes CreateXMLContent give null.
  bool ReadElement(const CSMXMLNode& element) override {
    bool reject = false;
    XMLGetBoolAttribute(element, "reject", reject);
    root = element;
    return !reject;
  }
  // A counted handle, so the element can still be read after the parse that made it is over.
  CSMXMLNode root;
};

// Hands over ownership of the new object, which the tests receive in the unique_ptr from
// CreateXMLContent.
CSMXMLBase* MakeTestLayer() {
  return new TestLayer;
}

// Binary mode keeps a byte-order mark and the line endings as they are on disk. A file that can't
// be opened gives an empty string, not an error, so a caller has to check for that itself.
std::string Fixture(const char* name) {
  std::ifstream in(std::string(ZANDRIC_TEST_DATA) + "/xml/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class XMLDocumentTest : public ::testing::Test {
 protected:
  // Registering returns the factory that held the name before, which TearDown needs to put back.
  void SetUp() override { previous_ = RegisterXMLContent("Layer", &MakeTestLayer); }
  void TearDown() override {
    RegisterXMLContent("Layer", previous_);
    ResetAppGlobals();
  }
  XMLContentFactory previous_ = nullptr;
};

TEST_F(XMLDocumentTest, RootNamesChooseTheClass) {
  struct Case {
    const char* name;
    const char* text;
    const char* root_name;  // null: no object
  };
  // A null root_name covers different failures: no factory for the name, a refusal by the class, a
  // parse error, or no element at all. For <layer/> the expected name is still "Layer", so the
  // lookup ignores case and the name reported is the class's own spelling. In the unclosed case
  // the parser can still build a partial tree, yet no object may come of it.
  const Case cases[] = {
      {"declaration", "<?xml version=\"1.0\"?><Layer a='1'/>", "Layer"},
      {"lower case", "<?xml version=\"1.0\"?><layer/>", "Layer"},
      {"root only", "<Layer><Image/></Layer>", "Layer"},
      {"byte-order mark", "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<Strings/>", "Strings"},
      {"byte-order mark, root only", "\xEF\xBB\xBF<Strings><Text ID='a'>x</Text></Strings>", "Strings"},
      {"comment first", "<!-- made by hand --><?xml version=\"1.0\"?><Layer/>", "Layer"},
      {"unknown root", "<?xml version=\"1.0\"?><Scene/>", nullptr},
      {"rejected by its class", "<Layer reject='TRUE'/>", nullptr},
      {"unclosed element", "<?xml version=\"1.0\"?><Layer><Image></Layer>", nullptr},
      {"parse error", "<Layer>&bad;</Layer>", nullptr},
      {"declaration only", "<?xml version=\"1.0\"?>", nullptr},
      {"no text", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CSMXMLBase> content = CreateXMLContent(c.text);
    if (c.root_name == nullptr) {
      EXPECT_EQ(content, nullptr) << c.name;
    } else {
      // ASSERT rather than EXPECT, since the next check dereferences the pointer.
      ASSERT_NE(content, nullptr) << c.name;
      EXPECT_EQ(content->GetRootName(), c.root_name) << c.name;
    }
  }

  // The class reads the document element, not its first child.
  std::unique_ptr<CSMXMLBase> layer = CreateXMLContent("<Layer Name='Menu'><Image/></Layer>");
  ASSERT_NE(layer, nullptr);
  // The cast holds because the fixture's factory makes nothing but TestLayer for this root.
  EXPECT_STREQ(static_cast<TestLayer*>(layer.get())->root.GetAttribute("Name"), "Menu");

  // The overload with a length takes raw file bytes, as the fixture file test does.
  const std::string bytes = "<Strings><Text ID='a'>x</Text></Strings>";
  EXPECT_NE(CreateXMLContent(bytes.data(), bytes.size()), nullptr);

  // Registering null removes the class, so the same root is now unknown. TearDown still restores
  // the factory saved in SetUp.
  RegisterXMLContent("Layer", nullptr);
  EXPECT_EQ(CreateXMLContent("<Layer/>"), nullptr);
}

TEST_F(XMLDocumentTest, StringTable) {
  std::unique_ptr<CSMXMLBase> content = CreateXMLContent(
      "<?xml version=\"1.0\"?>\n"
      "<Strings>\n"
      "  <Text ID=\"STRING_HELLO\" x=\"10\" y=\"-4\">Hello &amp; welcome</Text>\n"
      "  <Text ID=\"STRING_TWICE\">first</Text>\n"
      "  <Text ID=\"STRING_TWICE\">second</Text>\n"
      "  <Text ID=\"STRING_EMPTY\"/>\n"
      "  <Text ID=\"\">no id</Text>\n"
      "  <Text>no id either</Text>\n"
      "  <Image ID=\"IMG_SKIPPED\"/>\n"
      "  <strings><text ID=\"string_nested\">inner</text></strings>\n"
      "</Strings>\n");
  ASSERT_NE(content, nullptr);
  // Guards the cast below: this root name is what tells that the object is a CSMStringMap.
  ASSERT_EQ(content->GetRootName(), "Strings");
  auto* map = static_cast<CSMStringMap*>(content.get());
  // Four of the elements count: HELLO, TWICE, EMPTY and the nested one. The second TWICE replaces
  // the text of the first instead of adding an entry, an empty or absent ID is dropped, and Image
  // is passed over.
  EXPECT_EQ(map->GetEntries().size(), 4u);
  const CSMStringMap::Entry* hello = map->Find("STRING_HELLO");
  ASSERT_NE(hello, nullptr);
  EXPECT_EQ(hello->text, "Hello & welcome");
  EXPECT_EQ(hello->x, 10);
  EXPECT_EQ(hello->y, -4);
  ASSERT_NE(map->Find("STRING_TWICE"), nullptr);
  EXPECT_EQ(map->Find("STRING_TWICE")->text, "second");
  ASSERT_NE(map->Find("STRING_EMPTY"), nullptr);
  EXPECT_EQ(map->Find("STRING_EMPTY")->text, "");
  // Coordinates that are not given read as 0.
  EXPECT_EQ(map->Find("STRING_EMPTY")->x, 0);
  // Found although its tags are in lower case and it lies inside an inner strings element, so the
  // table also reads nested groups.
  EXPECT_NE(map->Find("string_nested"), nullptr);
  EXPECT_EQ(map->Find("string_hello"), nullptr);  // IDs keep their case
}

TEST_F(XMLDocumentTest, FixtureFiles) {
  struct Case {
    const char* file;
    const char* id;
    const char* text;
  };
  const Case cases[] = {
      {"strings_duplicates.xml", "STRING_NEW_PLAYER", "Type a name, then press OK"},
      {"strings_duplicates.xml", "STRING_DELETE_PLAYER", "Delete \"%s\"?"},
      {"strings_duplicates.xml", "STRING_LOWER", "Element and attribute names in any case"},
      {"strings_duplicates.xml", "STRING_CDATA", ""},
      {"strings_bom.xml", "STRING_BOM", "Saved by an editor that adds a byte-order mark"},
      {"strings_root_only.xml", "STRING_ROOT_ONLY", "No declaration before the root"},
  };
  for (const Case& c : cases) {
    std::string bytes = Fixture(c.file);
    // Stops on a missing fixture, which would otherwise look like a parsing failure.
    ASSERT_FALSE(bytes.empty()) << c.file;
    std::unique_ptr<CSMXMLBase> content = CreateXMLContent(bytes.data(), bytes.size());
    ASSERT_NE(content, nullptr) << c.file;
    const CSMStringMap::Entry* entry = static_cast<CSMStringMap*>(content.get())->Find(c.id);
    ASSERT_NE(entry, nullptr) << c.id;
    EXPECT_EQ(entry->text, c.text) << c.id;
  }

  std::string layer_text = Fixture("layer_menu.xml");
  XMLParseResult result;
  CSMXMLNode parsed = CSMXMLNode::ParseString(layer_text.c_str(), &result);
  ASSERT_EQ(result.error, kXMLOk);
  // With a declaration in the file the parser returns that as the top node and hangs the rest
  // below it, so the document element has to be fetched from there.
  CSMXMLNode layer = XMLDocumentRoot(parsed);
  EXPECT_STREQ(layer.GetName(), "Layer");
  EXPECT_EQ(parsed.GetClearCount(), 1);  // the DOCTYPE, held by the declaration
  EXPECT_EQ(layer.GetChildCount(), 8);
  EXPECT_EQ(layer.GetClearCount(), 2);  // the comment and the script
  // Clear sections have an index of their own, apart from children: 0 is the comment, 1 the
  // script, whose < and && stay as written.
  EXPECT_STREQ(layer.GetClear(1).value, "if (a < b && c > d) { start(); }");
  CSMXMLNode title = layer.GetChild(4);
  EXPECT_STREQ(title.GetText(0), "Zandric & the Potion Lab");
  int32_t x = 0;
  EXPECT_TRUE(XMLGetIntAttribute(title, "X", x));
  EXPECT_EQ(x, 512);
  uint32_t color = 0;
  EXPECT_TRUE(XMLGetColorAttribute(layer.GetChild(1), color));
  EXPECT_EQ(color, 0x00C8F0FFu);
  uint32_t low = 0, high = 0;
  EXPECT_TRUE(XMLGetColorRangeAttribute(layer.GetChild(7), low, high));
  EXPECT_EQ(low, 0xFFC080u);
  EXPECT_EQ(high, 0xFF4000u);
  EXPECT_STREQ(layer.GetChild(0).GetAttribute("src"), "Data\\Fonts\\Body.ttf");
}

TEST_F(XMLDocumentTest, MakeFilePath) {
  // Set before the document is used, because rooted paths and the default folder both come from
  // it. The fixture's TearDown resets it.
  AppFolder = "\\opt\\zandric\\";
  CSMStringMap document;
  document.SetFolder("\\opt\\zandric\\Data\\");
  CSMString path;
  // A leading backslash means relative to AppFolder: the folder argument is ignored and the join
  // keeps a single backslash.
  document.MakeFilePath("\\Data\\Fonts\\a.ttf", path, "\\elsewhere\\");
  EXPECT_EQ(path, "\\opt\\zandric\\Data\\Fonts\\a.ttf");
  document.MakeFilePath("\\Music\\m.ogg", path);
  EXPECT_EQ(path, "\\opt\\zandric\\Music\\m.ogg");
  // Without a leading backslash the document's own folder goes in front. A folder passed as third
  // argument takes its place, and an empty one counts as not given.
  document.MakeFilePath("Menu.png", path);
  EXPECT_EQ(path, "\\opt\\zandric\\Data\\Menu.png");
  document.MakeFilePath("Menu.png", path, "\\other\\");
  EXPECT_EQ(path, "\\other\\Menu.png");
  document.MakeFilePath("Menu.png", path, "");
  EXPECT_EQ(path, "\\opt\\zandric\\Data\\Menu.png");
  // A document that was never given a folder reports AppFolder.
  EXPECT_EQ(CSMStringMap().GetFolder(), "\\opt\\zandric\\");
}

TEST(XMLAttributesTest, Colors) {
  struct Case {
    const char* text;
    uint32_t color;
  };
  // Commas mean three components with the first in the low byte: 255,128,0 gives 255 + (128 << 8)
  // = 0x80FF. Each keeps its low eight bits, so 300 becomes 44, or 0x2C, and a fourth is ignored.
  // Without commas the text is one hexadecimal number taken as it stands, so FF8000 has its first
  // pair in the high position instead. A missing component or empty text gives 0xFFFFFFFF, the
  // same value as a valid FFFFFFFF, while text without hexadecimal digits gives 0.
  const Case cases[] = {
      {"255,128,0", 0x000080FFu}, {"0x10,0x20,0x30", 0x00302010u},
      {"1,2,3,4", 0x00030201u},   {"300,0,0", 0x0000002Cu},
      {"FF8000", 0x00FF8000u},    {"0x80FFFFFF", 0x80FFFFFFu},
      {"FFFFFFFF", 0xFFFFFFFFu},  {"1FFFFFFFF", 0xFFFFFFFFu},
      {"255,,0", 0xFFFFFFFFu},    {"255,128", 0xFFFFFFFFu},
      {"", 0xFFFFFFFFu},          {"zz", 0u},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseColorValue(c.text), c.color) << c.text;
  EXPECT_EQ(ParseColorValue(nullptr), 0xFFFFFFFFu);
}

TEST(XMLAttributesTest, Readers) {
  CSMXMLNode node = CSMXMLNode::ParseString(
      "<e Range='3~7' One='5' Broken='-2~x' Big='99999999999' F='2.5~-1' Yes='TRUE' No='false' "
      "Number='1' Color='FF0000~00FF00' Bare/>");
  // Start values that none of the reads below produces, so a result that was not written shows up.
  int32_t a = -100, b = -100;
  EXPECT_TRUE(XMLGetIntRangeAttribute(node, "range", a, b));
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 7);
  // A single number fills both ends of the range.
  EXPECT_TRUE(XMLGetIntRangeAttribute(node, "One", a, b));
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 5);
  // An unreadable half counts as 0 and the call still succeeds; true says that the attribute has a
  // value, not that it is well formed.
  EXPECT_TRUE(XMLGetIntPairAttribute(node, "Broken", &a, &b));
  EXPECT_EQ(a, -2);
  EXPECT_EQ(b, 0);
  // Too large for 32 bits, so the result stops at the maximum instead of wrapping.
  EXPECT_TRUE(XMLGetIntAttribute(node, "Big", a));
  EXPECT_EQ(a, INT32_MAX);

  float f = 0, g = 0;
  // The ends keep their written order and are not sorted: 2.5 stays first although -1 is smaller.
  EXPECT_TRUE(XMLGetFloatRangeAttribute(node, "F", f, g));
  EXPECT_FLOAT_EQ(f, 2.5f);
  EXPECT_FLOAT_EQ(g, -1.0f);
  EXPECT_TRUE(XMLGetFloatAttribute(node, "One", f));
  EXPECT_FLOAT_EQ(f, 5.0f);

  bool flag = false;
  EXPECT_TRUE(XMLGetBoolAttribute(node, "Yes", flag));
  EXPECT_TRUE(flag);
  EXPECT_TRUE(XMLGetBoolAttribute(node, "No", flag));
  EXPECT_FALSE(flag);
  flag = true;
  // Only the words true and false are accepted, in any case. For '1' the reader returns false and
  // leaves the flag as it was, which is why it is set to true first.
  EXPECT_FALSE(XMLGetBoolAttribute(node, "Number", flag));
  EXPECT_TRUE(flag);

  uint32_t low = 1, high = 1;
  // The colour readers take no name: they look for the attribute Color themselves.
  EXPECT_TRUE(XMLGetColorRangeAttribute(node, low, high));
  EXPECT_EQ(low, 0x00FF0000u);
  EXPECT_EQ(high, 0x0000FF00u);
  EXPECT_TRUE(XMLGetColorAttribute(node, low));
  EXPECT_EQ(low, 0x00FF0000u);  // read as far as one number goes

  // Absent, or present without a value: false, and nothing is written.
  for (const char* name : {"Missing", "Bare"}) {
    a = b = 42;
    f = g = 42;
    EXPECT_FALSE(XMLGetIntAttribute(node, name, a));
    EXPECT_FALSE(XMLGetIntRangeAttribute(node, name, a, b));
    EXPECT_FALSE(XMLGetFloatAttribute(node, name, f));
    EXPECT_FALSE(XMLGetFloatRangeAttribute(node, name, f, g));
    EXPECT_FALSE(XMLGetBoolAttribute(node, name, flag));
    EXPECT_EQ(a, 42);
    EXPECT_EQ(b, 42);
    EXPECT_EQ(f, 42);
    EXPECT_EQ(g, 42);
  }
  CSMXMLNode plain = CSMXMLNode::ParseString("<e/>");
  low = high = 7;
  EXPECT_FALSE(XMLGetColorAttribute(plain, low));
  EXPECT_FALSE(XMLGetColorRangeAttribute(plain, low, high));
  EXPECT_EQ(low, 7u);
}

}  // namespace
