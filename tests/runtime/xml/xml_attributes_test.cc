// The attribute readers read numbers without the C library and find names
// by folded words; the C library and CSMString are the oracles here.
#include "runtime/xml/xml_attributes.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "runtime/core/string.h"
#include "runtime/xml/xml_node.h"

namespace {

// Clamps to 32 bits by hand, since strtoll works in a wider type. It saturates at its own limits
// first, so the 23 nines in the cases below still end as INT32_MAX. Text without digits gives 0.
int32_t StrtolInt(const char* text) {
  const long long value = std::strtoll(text, nullptr, 10);
  return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
}

// The limits are uneven because the result is unsigned but a minus sign is accepted. "1FFFFFFFF"
// is capped at 0xFFFFFFFF, "80FFFFFF" keeps its top bit, and "-FF" is -255, which wraps to
// 0xFFFFFF01. Only values below INT32_MIN stop at 0x80000000.
uint32_t StrtolHex(const char* text) {
  const long long value = std::strtoll(text, nullptr, 16);
  if (value > static_cast<long long>(UINT32_MAX)) return UINT32_MAX;
  if (value < INT32_MIN) return static_cast<uint32_t>(INT32_MIN);
  return static_cast<uint32_t>(value);
}

// The colour rule as written: hexadecimal without commas, else three parts
// cut by CSMString::Tokenize and read by CSMString::ToInt.
uint32_t ColorByTheRule(const char* text) {
  // Only empty text takes this exit. Text with no hexadecimal digit, such as "zz", goes on to
  // StrtolHex and gives 0.
  if (text[0] == 0) return 0xFFFFFFFF;
  if (std::string_view(text).find(',') == std::string_view::npos) return StrtolHex(text);
  CSMString all(text);
  // Each Tokenize call goes on from where pos was left, so the three calls must stay in the order
  // red, green, blue.
  int pos = 0;
  CSMString red = all.Tokenize(',', pos);
  CSMString green = all.Tokenize(',', pos);
  CSMString blue = all.Tokenize(',', pos);
  // One empty part spoils the whole colour, which then equals that of empty text; a part never
  // defaults to 0 on its own.
  if (red.IsEmpty() || green.IsEmpty() || blue.IsEmpty()) return 0xFFFFFFFF;
  // Red is the lowest byte: "255,128,0" gives 0x0080FF. Each part is masked, not clamped, so -1
  // becomes 0xFF and 256 becomes 0. Anything after the third part is ignored.
  return (static_cast<uint32_t>(blue.ToInt()) & 0xFF) << 16 |
         (static_cast<uint32_t>(green.ToInt()) & 0xFF) << 8 | (static_cast<uint32_t>(red.ToInt()) & 0xFF);
}

// Puts one text through all three readers, whatever kind of number it was meant as, so a colour
// list also tests where the int and float readers stop. The float expected is atof's double
// narrowed to float, so a reader that rounds straight to float could differ in the last bit. The
// brackets make blanks at the ends visible in a failure message.
void ExpectReadLikeTheLibrary(const std::string& text) {
  const char* s = text.c_str();
  EXPECT_EQ(XMLParseInt(s), StrtolInt(s)) << '[' << text << ']';
  // Bit for bit, so that -0 and NaN count too.
  EXPECT_EQ(std::bit_cast<uint32_t>(XMLParseFloat(s)),
            std::bit_cast<uint32_t>(static_cast<float>(std::atof(s))))
      << '[' << text << ']';
  EXPECT_EQ(ParseColorValue(s), ColorByTheRule(s)) << '[' << text << ']';
}

TEST(XMLNumbersTest, ReadAsTheCLibraryReadsThem) {
  // The groups cover blanks and signs, the 32-bit limits and one past them, base prefixes, and
  // digits around 2^53: 9007199254740993 is the first whole number a double cannot hold.
  // Exponents, infinities and NaN follow, then colour lists with missing, extra or unreadable
  // parts. "0x10" is 0 as a decimal integer but 16 as a float or a colour.
  const char* const cases[] = {
      "",
      "0",
      "-0",
      "+0",
      "7",
      "-7",
      "+7",
      "  42",
      "\t\n\v\f\r42",
      " -9 ",
      "12abc",
      "+",
      "-",
      "--1",
      "+-1",
      "2147483647",
      "2147483648",
      "-2147483648",
      "-2147483649",
      "99999999999999999999999",
      "-99999999999",
      "0x10",
      "0X1f",
      "x10",
      "1.5",
      "-1.5",
      ".5",
      "-.75",
      "1.",
      ".",
      "-0.0",
      "0.1",
      "0.30000000000000004",
      "3.14159265358979323846",
      "1234567.891",
      "9007199254740993",
      "9007199254740992.5",
      "123456789012345678.5",
      "0.000000000000000000000001",
      "1e3",
      "1E-2",
      "2.5e",
      "1e+",
      "  +2.5e7x",
      "inf",
      "-infinity",
      "nan",
      "NAN(1)",
      "0x1p3",
      "1,5",
      "1~2",
      "00012",
      "-00012.50",
      "1.7976931348623157e309",
      "4.9e-324",
      "100000000000000000000000",
      "12345678901234567890.1",
      "0.1234567890123456789012",
      "255,128,0",
      "0x10,0x20,0x30",
      ",1,2",
      "1,,2",
      "1,2,",
      "1,2",
      "1,2,3,4",
      " 12 , 5, 7",
      "x1,x,1x2",
      "-1,256,999999999999",
      "x0x10,0X1f,-x5",
      "zz",
      "1FFFFFFFF",
      "-FF",
      " 0x",
      "FFFFFFFF",
      "80FFFFFF",
  };
  for (const char* text : cases) ExpectReadLikeTheLibrary(text);
}

TEST(XMLNumbersTest, RandomTextsReadAsTheCLibraryReadsThem) {
  // Mostly digits, with everything that changes where a number stops.
  const std::string alphabet = "0123456789012345678901234567890123456789 \t+-.eExXabcfF,~pni";
  // The seed is fixed and the standard defines this generator's sequence, so a failing text comes
  // back on the next run. Taking remainders keeps that true across libraries, which the standard
  // distributions would not.
  std::mt19937 random(18);
  for (int n = 0; n < 20000; ++n) {
    std::string text;
    // Lengths run from 0 to 25, so empty text occurs too.
    const int length = static_cast<int>(random() % 26);
    for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    ExpectReadLikeTheLibrary(text);
  }
  // Plain decimals of every length around the exact range of doubles.
  for (int n = 0; n < 20000; ++n) {
    std::string text = random() % 2 ? "-" : "";
    // Up to 18 whole and 23 fraction digits, so texts fall on both sides of the 15 to 17 digits a
    // double can carry. Both counts can be 0, which leaves just a sign, a point, both or nothing.
    const int whole = static_cast<int>(random() % 19);
    const int fraction = static_cast<int>(random() % 24);
    for (int i = 0; i < whole; ++i) text += static_cast<char>('0' + random() % 10);
    // A fraction needs its point; without one the point is left to chance, so both "12" and "12."
    // turn up.
    if (fraction > 0 || random() % 2) text += '.';
    for (int i = 0; i < fraction; ++i) text += static_cast<char>('0' + random() % 10);
    ExpectReadLikeTheLibrary(text);
  }
}

TEST(XMLNumbersTest, RangesReadTheirSecondNumberAfterTheTilde) {
  // Each first number ends before the tilde, at a letter or a blank, so the reader has to look for
  // the tilde itself rather than expect it where the number stopped. The -7.5 read as an integer
  // stops at its point and gives -7.
  CSMXMLNode node = CSMXMLNode::ParseString("<e Int=' 12x~-7.5' Float='1.25e~ .5' Color='x1F~0x20'/>");
  int32_t low = 0, high = 0;
  ASSERT_TRUE(XMLGetIntRangeAttribute(node, "Int", low, high));
  EXPECT_EQ(low, 12);
  EXPECT_EQ(high, -7);
  float a = 0, b = 0;
  ASSERT_TRUE(XMLGetFloatRangeAttribute(node, "Float", a, b));
  // Both values are exact in binary, so they can be compared without a tolerance.
  EXPECT_EQ(a, 1.25f);
  EXPECT_EQ(b, 0.5f);
  uint32_t first = 0, second = 0;
  ASSERT_TRUE(XMLGetColorRangeAttribute(node, first, second));
  EXPECT_EQ(first, 0u) << "strtol stops at the x";
  EXPECT_EQ(second, 0x20u);
}

// ---- Finding attributes by name ---------------------------------------------

TEST(XMLAttributeNamesTest, CaseIsFoldedAsCp1252Folds) {
  struct Case {
    const char* written;
    const char* asked;
    bool same;
  };
  // The pairs expected to differ guard against a fold that just flips bit 0x20: @ and `, [ and {,
  // and the signs at 0xD7 and 0xF7 are that far apart but are not letters. 0x8A to 0x9A and 0x9F
  // to 0xFF are letter pairs with other distances. The last ones check that a prefix is no match
  // and that an empty name equals itself.
  const Case cases[] = {
      {"Alpha", "ALPHA", true},
      {"xScale", "XSCALE", true},
      {"\xC4ngel", "\xE4NGEL", true},
      {"\x8A\x8C\x8E", "\x9A\x9C\x9E", true},
      {"\x9F", "\xFF", true},
      {"\xD7", "\xF7", false},
      {"@", "`", false},
      {"[", "{", false},
      {"^_", "~\x7F", false},
      {"x", "xx", false},
      {"Visible", "Visibl", false},
      {"", "", true},
  };
  for (const Case& c : cases) {
    // The name goes in through AddAttribute because several of these, such as "[" or the empty
    // one, could not be written in XML text.
    CSMXMLNode node = CSMXMLNode::ParseString("<e/>");
    node.AddAttribute(c.written, "v");
    EXPECT_EQ(node.GetAttribute(c.asked) != nullptr, c.same) << c.written << " / " << c.asked;
    EXPECT_EQ(XMLFoldName(c.written) == XMLFoldName(c.asked), c.same) << c.written << " / " << c.asked;
    EXPECT_EQ(XMLEqualsNoCase(c.written, c.asked), EqualsNoCase(c.written, c.asked)) << c.written;
  }
}

TEST(XMLAttributeNamesTest, TheFirstOfTwoSameNamesCounts) {
  static constexpr XMLNameSet kNames({"x", "Y", "Long_attribute_name_of_30_bytes"});
  CSMXMLNode node = CSMXMLNode::ParseString(
      "<e X='1' x='2' y y='3' long_ATTRIBUTE_name_of_30_bytes='a' Long_attribute_name_of_30_bytes='b'/>");
  // Left uninitialised, so GetAttributes has to write every slot, with null for a name it finds no
  // value for. Slots follow the order of the set, not that of the element.
  const char* values[kNames.size()];
  node.GetAttributes(kNames, values);
  EXPECT_STREQ(values[0], "1");
  // The bare y comes first and hides y='3': a lookup does not go on to a later one that has a
  // value. HasAttribute below still reports the name as present.
  EXPECT_EQ(values[1], nullptr) << "the first y has no value";
  EXPECT_STREQ(values[2], "a");
  EXPECT_STREQ(node.GetAttribute("x"), "1");
  EXPECT_EQ(node.GetAttribute("Y"), nullptr);
  EXPECT_TRUE(node.HasAttribute("Y"));
  // Preset to 7 to show that a failed read leaves the caller's value alone.
  int32_t value = 7;
  EXPECT_FALSE(XMLGetIntAttribute(node, "y", value));
  EXPECT_EQ(value, 7);
}

TEST(XMLAttributeNamesTest, NamesBeyondTheFoldedWordsCompareByLetters) {
  // The names added here share their first 24 letters. "b" and "c" also have the same length, so
  // only the 25th letter tells them apart, and the names asked for in capitals show that this
  // letter is folded too.
  const std::string twenty_four(24, 'a');
  CSMXMLNode node = CSMXMLNode::ParseString("<e/>");
  node.AddAttribute(twenty_four, "24");
  node.AddAttribute(twenty_four + "b", "25b");
  node.AddAttribute(twenty_four + "c", "25c");
  node.AddAttribute(twenty_four + "cd", "26");
  EXPECT_STREQ(node.GetAttribute(twenty_four.c_str()), "24");
  EXPECT_STREQ(node.GetAttribute((twenty_four + "B").c_str()), "25b");
  EXPECT_STREQ(node.GetAttribute((std::string(24, 'A') + "C").c_str()), "25c");
  EXPECT_STREQ(node.GetAttribute((twenty_four + "CD").c_str()), "26");
  // Same length and same first 24 letters as two stored names, yet it must not match either.
  EXPECT_EQ(node.GetAttribute((twenty_four + "e").c_str()), nullptr);
  EXPECT_EQ(node.GetAttribute(std::string(23, 'a').c_str()), nullptr);
}

// Names of the tree are folded a word at a time; the letter-by-letter fold
// is the rule.
TEST(XMLAttributeNamesTest, TreeNamesFoldAsTheirLetters) {
  std::mt19937 random(24);
  CSMXMLNode parent = CSMXMLNode::ParseString("<e/>");
  for (int n = 0; n < 5000; ++n) {
    std::string name;
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) {
      // Letters of both cases, other ASCII, and bytes from 0x80.
      const int pick = static_cast<int>(random() % 4);
      // None of the four ranges yields a zero byte, so c_str() below passes the whole name.
      name += pick == 0   ? static_cast<char>('A' + random() % 26)
              : pick == 1 ? static_cast<char>('a' + random() % 26)
              : pick == 2 ? static_cast<char>(0x21 + random() % 0x5E)
                          : static_cast<char>(0x80 + random() % 0x80);
    }
    const XMLFoldedName expected = XMLFoldName(name.c_str());
    const XMLFoldedName folded = parent.AddChild(name, false).GetFoldedName();
    ASSERT_TRUE(folded == expected) << name;
    // Compared separately from the names, since equal names must also have equal hashes.
    ASSERT_EQ(folded.hash, expected.hash) << name;
    // The parser's copies of names, with whatever follows them in the text.
    if (length > 0 && name.find_first_of("<>/=\"' !?&-[]") == std::string::npos) {
      // The name stands once before a blank and once before an equals sign. Bytes read past its
      // end differ between the two places, and none of them may enter the fold.
      const std::string text = "<" + name + " " + name + "='1'/>";
      CSMXMLNode parsed = CSMXMLNode::ParseString(text.c_str());
      ASSERT_TRUE(parsed.GetFoldedName() == expected) << name;
      ASSERT_STREQ(parsed.GetAttribute(name.c_str()), "1") << name;
    }
  }
  // A default node must fold like an empty name.
  EXPECT_TRUE(CSMXMLNode().GetFoldedName() == XMLFoldName(""));
}

// A set finds exactly what GetAttribute finds, on parsed elements, on built
// ones and on parsed ones that grew after a lookup.
TEST(XMLAttributeNamesTest, ASetFindsWhatSingleLookupsFind) {
  // Feeds both the set and the single lookups, so index i means the same name in each.
  static constexpr const char* kNameList[] = {
      "x", "y", "xScale", "ID", "Src", "Visible", "\xC4rger", "A_name_longer_than_twenty_four_bytes"};
  static constexpr XMLNameSet kNames(kNameList);
  // Holds the wanted names in several spellings, near misses such as "xScal" and "xScale2", a long
  // name that differs only in its last letter, and one nobody asks for. Random picks repeat names,
  // which brings in the rule that the first one counts.
  const std::vector<std::string> pool = {"x",
                                         "X",
                                         "y",
                                         "xscale",
                                         "XSCALE",
                                         "xScal",
                                         "id",
                                         "Src",
                                         "SRC",
                                         "visible",
                                         "Other",
                                         "\xE4rger",
                                         "\xC4RGER",
                                         "a_name_longer_than_twenty_four_bytes",
                                         "A_name_longer_than_twenty_four_bytez",
                                         "xScale2",
                                         "xScale",
                                         "ID",
                                         "Visible",
                                         "\xC4rger"};
  std::mt19937 random(7);
  auto check = [&](const CSMXMLNode& node) {
    const char* values[kNames.size()];
    node.GetAttributes(kNames, values);
    for (size_t i = 0; i < kNames.size(); ++i) {
      const char* single = node.GetAttribute(kNameList[i]);
      EXPECT_EQ(values[i] == nullptr, single == nullptr) << kNameList[i];
      // A null on one side only has already failed above, so the texts are compared just when both
      // exist.
      if (values[i] != nullptr && single != nullptr) {
        EXPECT_STREQ(values[i], single) << kNameList[i];
      }
    }
  };
  for (int n = 0; n < 300; ++n) {
    std::string text = "<e";
    std::vector<std::string> names;
    const int count = static_cast<int>(random() % 9);
    for (int i = 0; i < count; ++i) {
      names.push_back(pool[random() % pool.size()]);
      // The value is the attribute's position, so a lookup that returned a later duplicate would
      // show a different number.
      text += " " + names.back() + "='" + std::to_string(i) + "'";
    }
    text += "/>";
    CSMXMLNode parsed = CSMXMLNode::ParseString(text.c_str());
    check(parsed);
    // Grown after the names were folded: the new one is found as well.
    parsed.AddAttribute(pool[random() % pool.size()], "added");
    check(parsed);
    CSMXMLNode built = CSMXMLNode::ParseString("<e/>");
    // Adds the same names in the same order, this time without the parser.
    for (const std::string& name : names) built.AddAttribute(name, "b");
    check(built);
  }
}

}  // namespace
