/*
 * Pins the behaviour of CSMString, a reference-counted string that shares its text between copies
 * until one of them is changed. Pointer comparisons and RefCount show when a block is shared and
 * when it is split off; the other tests check results, return values and how positions out of
 * range are clamped. The fixture installs program resources because strings can also be loaded
 * from a string table by id.
 */
#include "runtime/core/string.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_program_resources.h"
#include "platform/program_resources.h"
#include "platform/service.h"

namespace {

class StringTest : public ::testing::Test {
 protected:
  platform::HeadlessProgramResources resources_;
  platform::ScopedService<platform::ProgramResources> install_{&resources_};
};

TEST_F(StringTest, EmptyStringsShareTheStaticBlock) {
  CSMString a;
  CSMString b(static_cast<const char*>(nullptr));
  CSMString c("");
  CSMString d = a;
  CSMString e("x");
  e.Empty();
  for (const CSMString* s : {&a, &b, &c, &d, &e}) {
    EXPECT_TRUE(s->IsSharedEmpty());
    // A count of -1 marks the static block, which is not counted like an ordinary one: five
    // strings use it here and the value stays the same.
    EXPECT_EQ(s->RefCount(), -1);
    EXPECT_EQ(s->c_str()[0], 0);
  }
}

TEST_F(StringTest, CopiesShareUntilWritten) {
  CSMString a("hello");
  CSMString b = a;
  EXPECT_EQ(a.c_str(), b.c_str());
  EXPECT_EQ(a.RefCount(), 2);
  b.AppendChar('!');
  EXPECT_NE(a.c_str(), b.c_str());
  EXPECT_EQ(a, "hello");
  EXPECT_EQ(b, "hello!");
  EXPECT_EQ(a.RefCount(), 1);
  // Growth is exact: only GetBuffer leaves spare room, which appends then use.
  EXPECT_EQ(b.Capacity(), 6);
  char* buffer = b.GetBuffer(20);
  EXPECT_STREQ(buffer, "hello!");
  b.ReleaseBuffer();
  EXPECT_EQ(b.Capacity(), 20);
  const char* before = b.c_str();
  b.AppendText("abc");
  // Nine characters fit into the 20 reserved, so the text grows in place and the pointer stays the
  // same.
  EXPECT_EQ(b.c_str(), before);
  EXPECT_EQ(b, "hello!abc");
}

TEST_F(StringTest, StringTableIds) {
  resources_.SetString(64, "Zandric");
  resources_.SetString(300, std::string(300, 'q'));
  // A small number passed as the pointer is taken as a string table id, not as the address of a
  // text.
  EXPECT_EQ(CSMString(reinterpret_cast<const char*>(64)), "Zandric");
  EXPECT_EQ(CSMString::FromStringId(300).GetLength(), 300);
  CSMString missing;
  EXPECT_FALSE(missing.LoadString(999));
  EXPECT_TRUE(missing.IsEmpty());
  resources_.SetString(90, "%d of %s");
  CSMString formatted;
  formatted.FormatFromId(90, 3, "five");
  EXPECT_EQ(formatted, "3 of five");
}

TEST_F(StringTest, TokenizeMidAndToInt) {
  CSMString text("a,,b");
  int pos = 0;
  EXPECT_EQ(text.Tokenize(',', pos), "a");
  EXPECT_EQ(text.Tokenize(',', pos), "");
  EXPECT_EQ(text.Tokenize(',', pos), "b");
  // The position stops at 4, the text length. An empty token alone does not mean the end, since
  // the gap between the two commas gives one too.
  EXPECT_EQ(pos, 4);
  EXPECT_EQ(text.Tokenize(',', pos), "");
  EXPECT_EQ(pos, 4);

  EXPECT_EQ(CSMString("abcd").Mid(5, 3), "");
  EXPECT_EQ(CSMString("abcdef").Mid(2, 10), "cdef");
  // A negative start is moved to 0 and the count stays 2.
  EXPECT_EQ(CSMString("abcdef").Mid(-3, 2), "ab");
  EXPECT_EQ(CSMString("abcdef").Right(1), "f");
  EXPECT_EQ(CSMString("abcdef").Left(1), "a");

  // Hexadecimal needs a 0x or x prefix, so "FF" gives 0. Parsing skips leading blanks and stops at
  // the first character that does not fit; values too large stop at the highest int, so 0xFFFFFFFF
  // does not become -1.
  struct {
    const char* text;
    int value;
  } numbers[] = {{"0x10", 16},
                 {"x10", 16},
                 {"10", 10},
                 {"abc", 0},
                 {"0x1A", 26},
                 {"FF", 0},
                 {"  -42z", -42},
                 {"0xFFFFFFFF", 0x7FFFFFFF},
                 {"99999999999", 0x7FFFFFFF}};
  for (const auto& n : numbers) EXPECT_EQ(CSMString(n.text).ToInt(), n.value) << n.text;
}

TEST_F(StringTest, EditingInPlace) {
  CSMString text("abcd");
  // Delete answers the length before the change, while the insert calls below answer the new
  // length.
  EXPECT_EQ(text.Delete(1, 2), 4);
  EXPECT_EQ(text, "ad");
  CSMString clamp("abcd");
  EXPECT_EQ(clamp.Delete(2, 100), 4);  // the count is clamped to the text
  EXPECT_EQ(clamp, "ab");
  CSMString shared = clamp;
  EXPECT_EQ(shared.InsertChar(1, 'X'), 3);
  EXPECT_EQ(shared, "aXb");
  EXPECT_EQ(clamp, "ab");
  EXPECT_EQ(shared.InsertText(99, "yz"), 5);
  EXPECT_EQ(shared, "aXbyz");
  // The position is clamped to 0 and the source is the "yz" inside the string's own buffer, so it
  // must survive the buffer being moved or shifted.
  EXPECT_EQ(shared.InsertText(-4, shared.c_str() + 3), 7);  // inserting a piece of itself
  EXPECT_EQ(shared, "yzaXbyz");
  CSMString spaces(" \t\r\nword \n");
  spaces.TrimLeft();
  spaces.TrimRight();
  EXPECT_EQ(spaces, "word");
  CSMString blank("   ");
  blank.TrimLeft();
  EXPECT_TRUE(blank.IsSharedEmpty());
}

TEST_F(StringTest, FormattingModel) {
  CSMString text;
  // 3725 seconds are 1 hour, 2 minutes and 5 seconds; the hour is dropped from the text.
  text.FormatDuration(3725);
  EXPECT_EQ(text, "2:05");
  text.FormatDuration(59);
  EXPECT_EQ(text, "0:59");
  struct {
    int value;
    const char* grouped;
  } groups[] = {{0, "0"},          {999, "999"},
                {1000, "1,000"},   {1234567, "1,234,567"},
                {-1234, "-1,234"}, {-2147483647 - 1, "-2,147,483,648"}};
  for (const auto& g : groups) {
    text.FormatGrouped(g.value);
    EXPECT_EQ(text, g.grouped);
  }
  text.Format("%s-%03d-%.1f", "id", 7, 2.25);
  // 2.25 is exact in binary and lies midway, so it rounds to the even digit: 2.2, not 2.3.
  EXPECT_EQ(text, "id-007-2.2");
  text.Format("%s", "");
  EXPECT_TRUE(text.IsEmpty());
}

TEST_F(StringTest, ComparisonsAndConcatenation) {
  EXPECT_EQ(CSMString("Data").CompareNoCase("DATA"), 0);
  EXPECT_EQ(CSMString("\xC9t\xE9").CompareNoCase("\xE9T\xC9"), 0);  // accented letters fold too
  // The order is alphabetical, not by byte value: 'B' is 0x42 and 'a' is 0x61, yet "apple" comes
  // first. Where only case differs, lower case goes first.
  EXPECT_LT(CSMString("apple").Compare("Banana"), 0);
  EXPECT_LT(CSMString("a").Compare("A"), 0);
  EXPECT_EQ(CSMString("same").Compare("same"), 0);
  EXPECT_TRUE(ConcatStrings(CSMString(), CSMString()).IsSharedEmpty());
  CSMString joined = ConcatStringText(CSMString("Data\\"), "Global.xml");
  EXPECT_EQ(joined, "Data\\Global.xml");
  EXPECT_EQ(joined.Capacity(), joined.GetLength());
  EXPECT_EQ(ConcatTextString(nullptr, CSMString("x")), "x");
  std::u16string wide = u"Caf\u00e9 \u20ac \u4e2d";
  CSMString narrow;
  narrow.AssignWide(wide.c_str());
  // The result is in Windows-1252: the euro sign becomes 0x80, and a character without a place
  // there becomes a question mark.
  EXPECT_EQ(narrow, "Caf\xE9 \x80 ?");
  narrow.AssignWideN(wide.c_str(), 3);
  EXPECT_EQ(narrow, "Caf");
}

}  // namespace
