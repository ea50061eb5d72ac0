/*
 * Pins down the parser's results, its error codes and positions, and the counting and editing of
 * node handles. The parser tests run a text through ParseString or ParseBytes and turn the tree
 * into one line with Dump, so that a whole structure is compared as a string. The node tests then
 * rely on parsed trees to follow reference counts, lookups and later additions. Handles share the
 * element they point to, so a change made through one is seen through the others.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/xml/xml_node.h"

namespace {

// A compact picture of a tree: name (attributes){entries in document order},
// with "?" before a declaration, "#top" for the nameless top element, texts
// in quotes and clear sections as C[value].
std::string Dump(const CSMXMLNode& node) {
  if (node.IsEmpty()) return "EMPTY";
  std::string out = node.IsDeclaration() ? "?" : "";
  out += node.GetName() ? node.GetName() : "#top";
  if (node.GetAttributeCount() > 0) {
    out += "(";
    for (int i = 0; i < node.GetAttributeCount(); ++i) {
      if (i > 0) out += " ";
      out += node.GetAttributeName(i);
      // An attribute written without a value has a null value here and is shown by its name alone.
      if (node.GetAttributeValue(i)) out += std::string("=") + node.GetAttributeValue(i);
    }
    out += ")";
  }
  std::string inner;
  for (int i = 0; i < node.GetEntryCount(); ++i) {
    int32_t entry = node.GetEntry(i);
    // An entry packs kind and position into one number: the remainder by 4 is the kind, the
    // quotient the index within that kind. The third text of a node is therefore 2 * 4 + kXMLText.
    int index = entry / 4;
    std::string part;
    switch (entry % 4) {
      case kXMLChild:
        part = Dump(node.GetChild(index));
        break;
      case kXMLAttribute:
        // Attributes were already printed in the parentheses; this continues the loop, past the
        // joining code below the switch.
        continue;
      case kXMLText:
        part = std::string("\"") + node.GetText(index) + "\"";
        break;
      case kXMLClear:
        part = std::string("C[") + node.GetClear(index).value + "]";
        break;
    }
    if (!inner.empty()) inner += " ";
    inner += part;
  }
  if (!inner.empty()) out += "{" + inner + "}";
  return out;
}

struct ParseCase {
  const char* name;
  // An owning string, because the nested cases are built at run time.
  std::string text;
  int32_t error;
  int32_t line;
  int32_t column;
  // Null leaves the tree unchecked.
  const char* tree;
};

std::string Nested(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "<a>";
  for (int i = 0; i < depth; ++i) text += "</a>";
  return text;
}

TEST(XMLParserTest, Cases) {
  // Line and column count from 1 and point just past the last character read, or are 0 on success:
  // <a></b> has seven characters, so its error is at column 8. An unknown entity is noticed only
  // once the text ends, so <a>&foo;</a> reports column 11, after the following </. The nesting
  // limit strikes after the name of the first element too deep: 3 * kXMLMaxDepth + 2 characters
  // are read, giving 3 * (kXMLMaxDepth + 1). Error 1 keeps the partial tree, while the other
  // errors listed return an empty handle.
  const ParseCase cases[] = {
      {"declaration, comment, document", "<?xml version=\"1.0\"?>\n<!-- hi -->\n<Doc a=\"1\"/>", 0, 0, 0,
       "?xml(version=1.0){C[ hi ] Doc(a=1)}"},
      {"declaration with bare value", "<?xml version=1.0?><r/>", 0, 0, 0, "?xml(version=1.0){r}"},
      {"byte-order mark", "\xEF\xBB\xBF<?xml version=\"1.0\"?><r/>", 0, 0, 0, "?xml(version=1.0){r}"},
      {"byte-order mark, root only", "\xEF\xBB\xBF<Strings/>", 0, 0, 0, "Strings"},
      {"root only", "<Strings><Text ID=\"A\">x</Text></Strings>", 0, 0, 0, "Strings{Text(ID=A){\"x\"}}"},
      {"two roots", "<a/><b/>", 0, 0, 0, "#top{a b}"},
      {"doctype", "<!DOCTYPE html><html/>", 0, 0, 0, "#top{C[ html] html}"},
      {"end tag of the parent closes the child", "<a><b></a>", 1, 1, 11, "a{b}"},
      {"end of text closes everything", "<a>\n<b>", 1, 2, 4, "a{b}"},
      {"end of text inside a tag", "<a x=1", 1, 1, 7, "a(x=1)"},
      {"end tag that closes nothing", "<a></b>", 7, 1, 8, "EMPTY"},
      {"end tag that is a prefix", "<abc>x</ab>", 7, 1, 12, "EMPTY"},
      {"end tag in capitals, blank", "<ab>x</AB >", 0, 0, 0, "ab{\"x\"}"},
      {"attribute forms", "<a x=1 y='2' z></a>", 0, 0, 0, "a(x=1 y=2 z)"},
      {"lower-case pre", "<a><pre>text</pre></a>", 8, 1, 9, "EMPTY"},
      {"script section", "<a><Script>if (a<b) x();</Script></a>", 0, 0, 0, "a{C[if (a<b) x();]}"},
      {"text around a comment", "<a>x &amp; <!-- c --> y</a>", 0, 0, 0, "a{\"x &amp;\" C[ c ] \"y\"}"},
      {"references", "<a>&#x41;&#66;&AMP;</a>", 0, 0, 0, "a{\"AB&\"}"},
      {"references up to 255", "<a>&#233;&#x80;&#255;</a>", 0, 0, 0, "a{\"\xE9\x80\xFF\"}"},
      {"references that CP1252 has", "<a>&#x2019;&#8212;&#x20AC;&#x201C;</a>", 0, 0, 0,
       "a{\"\x92\x97\x80\x93\"}"},
      {"references that CP1252 lacks", "<a>&#300;&#x263C;&#x1F600;</a>", 0, 0, 0, "a{\"???\"}"},
      {"long reference", "<a>&#9999999999999999999999999;</a>", 0, 0, 0, "a{\"?\"}"},
      {"long reference of a low byte", "<a>&#x100000041;</a>", 0, 0, 0, "a{\"?\"}"},
      {"reference without digits", "<a>x&#;y</a>", 0, 0, 0, "a{\"x\"}"},
      {"unknown entity", "<a>&foo;</a>", 14, 1, 11, "EMPTY"},
      {"reference without semicolon", "<a v=\"&#12\"/>", 14, 1, 12, "EMPTY"},
      {"entities in a value", "<a v=\"&lt;&gt;&quot;&apos;\"/>", 0, 0, 0, "a(v=<>\"')"},
      {"inner blanks kept", "<a>  hello  world  </a>", 0, 0, 0, "a{\"hello  world\"}"},
      {"apostrophe before a tag", "<a>it's <b/> ok</a>", 0, 0, 0, "a{\"it's\" b \"ok\"}"},
      {"empty cdata", "<a><![CDATA[]]></a>", 0, 0, 0, "a{C[]}"},
      {"cdata keeps markup", "<a><![cdata[<b>&x;]]></a>", 0, 0, 0, "a{C[<b>&x;]}"},
      {"no element name", "<a><></a>", 4, 1, 6, "EMPTY"},
      {"bad end tag", "<a></>", 5, 1, 7, "EMPTY"},
      {"value missing", "<a b=>", 9, 1, 7, "EMPTY"},
      {"quoted text as a name", "<a \"x\">", 9, 1, 7, "EMPTY"},
      {"stray end tag at the top", "<a/></b>", 1, 1, 9, "a"},
      {"empty text", "", 0, 0, 0, "#top"},
      {"deep but allowed", Nested(kXMLMaxDepth), 0, 0, 0, nullptr},
      {"too deep", Nested(10000), 15, 1, 3 * (kXMLMaxDepth + 1), "EMPTY"},
  };
  for (const ParseCase& c : cases) {
    XMLParseResult result;
    // Values the parser never reports, to prove that it writes zeros on success too.
    result.line = result.column = -1;
    CSMXMLNode node = CSMXMLNode::ParseString(c.text.c_str(), &result);
    EXPECT_EQ(result.error, c.error) << c.name;
    EXPECT_EQ(result.line, c.line) << c.name;
    EXPECT_EQ(result.column, c.column) << c.name;
    if (c.tree) {
      EXPECT_EQ(Dump(node), c.tree) << c.name;
    }
  }

  XMLParseResult result;
  // Null is an error with an empty handle, unlike the empty string above, which parses to a
  // nameless top element.
  EXPECT_TRUE(CSMXMLNode::ParseString(nullptr, &result).IsEmpty());
  EXPECT_EQ(result.error, kXMLNoText);
  EXPECT_EQ(result.line, 0);
  EXPECT_EQ(result.column, 0);
}

TEST(XMLParserTest, BytesWithoutTerminator) {
  // No zero byte follows the array, so the parser has to stop at the given length.
  const char bytes[] = {'<', 'a', ' ', 'x', '=', '1', '/', '>'};
  XMLParseResult result;
  CSMXMLNode node = CSMXMLNode::ParseBytes(bytes, sizeof bytes, &result);
  EXPECT_EQ(result.error, 0);
  EXPECT_EQ(Dump(node), "a(x=1)");
}

TEST(XMLNodeTest, HandlesCountReferences) {
  CSMXMLNode root = CSMXMLNode::ParseString("<r><c n='1'><g/></c></r>");
  // Just our handle. It stays at 1 while a child is held below, because a child's link to its
  // parent is not counted.
  ASSERT_EQ(root.RefCount(), 1);
  CSMXMLNode child = root.GetChild(0);
  EXPECT_EQ(child.RefCount(), 2);  // the parent's entry and ours
  {
    CSMXMLNode copy = child;
    EXPECT_EQ(child.RefCount(), 3);
    // Self-assignment must leave the count alone and must not release the element on the way.
    copy = copy;
    EXPECT_EQ(child.RefCount(), 3);
    // Releases the child, 3 to 2, and takes a reference to the root, 1 to 2; the end of the block
    // gives that one back.
    copy.Assign(root);
    EXPECT_EQ(child.RefCount(), 2);
    EXPECT_EQ(root.RefCount(), 2);
  }
  EXPECT_EQ(root.RefCount(), 1);
  EXPECT_EQ(std::string(child.GetParent().GetName()), "r");

  // The child outlives its released parent, without a parent.
  root = EmptyXMLNode;
  EXPECT_EQ(child.RefCount(), 1);
  EXPECT_TRUE(child.GetParent().IsEmpty());
  EXPECT_STREQ(child.GetAttribute("N"), "1");
  EXPECT_STREQ(child.GetChild(0).GetName(), "g");
}

TEST(XMLNodeTest, ReadingAndBuilding) {
  CSMXMLNode root = CSMXMLNode::ParseString("<Layer Name='Menu' Flag><Image ID='IMG_A'/>text</Layer>");
  EXPECT_STREQ(root.GetAttribute("name"), "Menu");
  EXPECT_STREQ(root.GetAttribute("NAME"), "Menu");
  // Null for an attribute without a value as well as for an absent one; HasAttribute tells the two
  // apart.
  EXPECT_EQ(root.GetAttribute("flag"), nullptr);
  EXPECT_TRUE(root.HasAttribute("FLAG"));
  EXPECT_FALSE(root.HasAttribute("Other"));
  EXPECT_EQ(root.GetAttribute(nullptr), nullptr);
  EXPECT_TRUE(root.GetChild(1).IsEmpty());
  EXPECT_TRUE(root.GetChild(-1).IsEmpty());
  EXPECT_EQ(root.GetText(1), nullptr);

  // A handle without an element reads as an empty element.
  const CSMXMLNode& none = EmptyXMLNode;
  EXPECT_EQ(none.GetName(), nullptr);
  EXPECT_EQ(none.GetChildCount(), 0);
  EXPECT_EQ(none.GetAttribute("x"), nullptr);
  EXPECT_EQ(none.GetText(0), nullptr);
  EXPECT_TRUE(none.GetChild(0).IsEmpty());
  // Adding to a handle without an element creates nothing and returns another empty handle.
  EXPECT_TRUE(CSMXMLNode().AddChild("x", false).IsEmpty());

  // Building after the parse adds entries in order.
  CSMXMLNode added = root.AddChild("Text", false);
  added.AddAttribute("ID", "T1");
  added.AddAttribute("Empty", nullptr);
  added.AddText("Hello");
  added.AddClear(" note ", "<!--", "-->");
  root.AddText("more");
  // One reference from the tree and one from this variable: the new element is the tree's own, not
  // a copy.
  EXPECT_EQ(added.RefCount(), 2);
  EXPECT_EQ(
      Dump(root),
      "Layer(Name=Menu Flag){Image(ID=IMG_A) \"text\" Text(ID=T1 Empty){\"Hello\" C[ note ]} \"more\"}");
  EXPECT_STREQ(added.GetClear(0).open_tag, "<!--");
  // An index out of range gives a section with null fields, so the value has to be checked before
  // use.
  EXPECT_EQ(added.GetClear(1).value, nullptr);
}

}  // namespace
