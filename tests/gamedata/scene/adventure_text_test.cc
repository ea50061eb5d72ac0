#include "gamedata/scene/adventure_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "gamedata/scene/scene_fixtures.h"
#include "platform/numbers.h"

namespace {

class AdventureTextTest : public SceneDataTest {
 protected:
  void SetUp() override { texts_ = ReadDocument<CXMLAdventureText>(SceneFixtureText("fixture_texts.xml")); }
  std::string Text(int32_t kind, const char* object, int32_t visit, const char* held = nullptr) const {
    return texts_->GetText(kind, Id(object), visit, held ? Id(held) : -1).str();
  }
  // Every text the general list of the kind can give.
  std::set<std::string> GeneralTexts(int32_t kind, const char* object) const {
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i) seen.insert(Text(kind, object, 0));
    return seen;
  }

  std::unique_ptr<CXMLAdventureText> texts_;
};

TEST_F(AdventureTextTest, TheTextForAClick) {
  platform::SeedRand(7);
  struct Case {
    int32_t kind;
    const char* object;
    int32_t visit;
    const char* held;
    const char* text;
  };
  const Case cases[] = {
      {kClearText, "TX_DOOR", 0, nullptr, "A sturdy door."},
      {kClearText, "TX_DOOR", 1, nullptr, "The door, again."},  // "Visit" 2 is visit index 1
      {kClearText, "TX_DOOR", 2, nullptr, "A sturdy door."},
      {kIncorrectText, "TX_DOOR", 0, "TX_CUP", "Hmm."},
      {kIncorrectText, "TX_DOOR", 2, "TX_CUP", "Not now."},
      // A held item's own text wins in every visit, before the visit's.
      {kIncorrectText, "TX_DOOR", 2, "TX_KEY", "Wrong key."},
      {kIncorrectText, "TX_DOOR", 0, "TX_SPOON", "Nothing happens."},
      // A "String" that does not exist gives an empty text.
      {kClearText, "TX_UNKNOWN_STRING", 0, nullptr, ""},
      // A group's text applies to the objects listed before it.
      {kClearText, "TX_BARREL", 0, nullptr, "A pile of boxes."},
      {kClearText, "TX_CRATE", 0, nullptr, "A pile of boxes."},
      {kIncorrectText, "TX_LATE", 0, "TX_CUP", "Leave the boxes."},
      {kIncorrectText, "TX_BARREL", 0, "TX_CUP", "Leave the boxes."},
      // The later entry of one object replaces the earlier one.
      {kIncorrectText, "TX_TWICE", 0, "TX_CUP", "second entry"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text(c.kind, c.object, c.visit, c.held), c.text) << c.object << " " << c.visit;
  }
}

TEST_F(AdventureTextTest, FallbacksToTheGeneralLists) {
  platform::SeedRand(11);
  const std::set<std::string> clear{"Nothing happens."};
  const std::set<std::string> incorrect{"That will not work.", "Hmm."};
  // No entry; an entry with only visit texts; a group object before the
  // group's first clear text; an entry replaced by one without clear texts.
  EXPECT_EQ(GeneralTexts(kClearText, "TX_NOBODY"), clear);
  EXPECT_EQ(GeneralTexts(kClearText, "TX_VISITS_ONLY"), clear);
  EXPECT_EQ(texts_->GetText(kClearText, Id("TX_VISITS_ONLY"), 0, -1), "Nothing happens.");
  EXPECT_EQ(GeneralTexts(kClearText, "TX_LATE"), clear);
  EXPECT_EQ(GeneralTexts(kClearText, "TX_TWICE"), clear);
  EXPECT_EQ(GeneralTexts(kIncorrectText, "TX_VISITS_ONLY"), incorrect);
}

TEST_F(AdventureTextTest, NamedStrings) {
  EXPECT_EQ(texts_->GetString("STR_NOPE"), "That will not work.");
  EXPECT_EQ(texts_->GetString("STR_MISSING"), "");
  EXPECT_EQ(texts_->FindStringIndex("STR_NOTHING"), 1);
  EXPECT_EQ(texts_->FindStringIndex("str_nothing"), 0);
  EXPECT_EQ(texts_->GetStringByIndex(3), "Hmm.");
  EXPECT_EQ(texts_->GetStringByIndex(0), "");
  EXPECT_EQ(texts_->GetStringByIndex(-1), "");
}

TEST_F(AdventureTextTest, EveryDisplayTakesAnIndex) {
  auto texts = ReadDocument<CXMLAdventureText>(
      "<AdventureText><Object ID='A'><Clear Display='same'/></Object>"
      "<Object ID='B'><Clear Display='same'/></Object><Defaults><String ID='S' Display='s'/></Defaults>"
      "</AdventureText>");
  EXPECT_EQ(texts->FindStringIndex("S"), 3);
  EXPECT_EQ(texts->GetStringByIndex(1), "same");
  EXPECT_EQ(texts->GetStringByIndex(2), "same");
}

TEST_F(AdventureTextTest, EmptyGeneralListsGiveEmptyTexts) {
  auto texts = ReadDocument<CXMLAdventureText>("<AdventureText><Object ID='A'/></AdventureText>");
  EXPECT_EQ(texts->GetText(kClearText, Id("A"), 0, -1), "");
  EXPECT_EQ(texts->GetText(kIncorrectText, Id("B"), 0, Id("A")), "");
  auto other =
      ReadDocument<CXMLAdventureText>("<Texts><Defaults><String ID='S' Display='s'/></Defaults></Texts>");
  EXPECT_EQ(other->GetString("S"), "");
}

}  // namespace
