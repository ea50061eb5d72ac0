// Texts of the game's data that carry a placeholder for a typed text, such
// as the delete question with the player's name.
#pragma once

#include "runtime/core/string.h"

// `format` with `text` in place of its first "%s"; everything else is
// copied as it stands. The format is never read as a printf format, and the
// text, whatever it holds (a "%" included), goes in as one piece of any
// length. A null format gives an empty text.
CSMString FormatWithText(const char* format, const CSMString& text);
