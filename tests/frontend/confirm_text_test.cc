// What a question's title and message show.
#include <gtest/gtest.h>

#include "frontend/dialogs/confirm_dlg.h"

namespace {

TEST(ConfirmText, ConstantThenTextThenTheFilesOwn) {
  struct Case {
    const char* constant;
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"From the constant", "From the asker", "From the constant"},
      {"From the constant", "", "From the constant"},
      {nullptr, "From the asker", "From the asker"},
      {nullptr, "", "The file's own"},
      // A text is data: a "%s" in it stays as it stands.
      {nullptr, "100% %s sure?", "100% %s sure?"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseDialogText(c.constant, c.text, "The file's own"), c.expected);
  }
}

}  // namespace
