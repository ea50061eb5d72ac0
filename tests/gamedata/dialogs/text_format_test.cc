// The delete question's message: the player's name goes in as one text.
#include "gamedata/dialogs/text_format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FormatWithText, TheNameTakesTheFirstPlaceholderOnly) {
  struct Case {
    const char* format;
    const char* text;
    const char* expected;
  } cases[] = {
      {"Delete %s?", "Ann", "Delete Ann?"},
      {"%s", "Bo", "Bo"},
      {"Delete %s, %s?", "Ann", "Delete Ann, %s?"},
      // The name is never a format, nor is the rest of the text.
      {"Delete %s?", "%s%n%x", "Delete %s%n%x?"},
      {"100%% sure: %d %s", "Ann", "100%% sure: %d Ann"},
      {"No placeholder", "Ann", "No placeholder"},
      {"Delete %s?", "", "Delete ?"},
      {"", "Ann", ""},
      {nullptr, "Ann", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatWithText(c.format, c.text), c.expected) << (c.format ? c.format : "(null)");
  }
}

TEST(FormatWithText, ALongNameIsKeptWhole) {
  const std::string name(5000, 'W');
  CSMString message = FormatWithText("Delete %s?", name.c_str());
  EXPECT_EQ(std::string(message.view()), "Delete " + name + "?");
}

}  // namespace
