/*
 * Joins the text before the placeholder, the inserted text and the rest. "Delete %s?" with "Ann"
 * splits at 7, resumes at 9 and gives "Delete Ann?".
 */
#include "gamedata/dialogs/text_format.h"

#include <string>
#include <string_view>

CSMString FormatWithText(const char* format, const CSMString& text) {
  if (format == nullptr) return CSMString();
  std::string_view whole(format);
  size_t at = whole.find("%s");
  if (at == std::string_view::npos) return CSMString(whole);
  std::string result(whole.substr(0, at));
  result += text.view();
  result += whole.substr(at + 2);
  return CSMString(std::string_view(result));
}
