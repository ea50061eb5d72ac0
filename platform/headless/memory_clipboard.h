// A clipboard in memory, for tests.
#pragma once

#include <string>

#include "platform/clipboard.h"

namespace platform {

// An in-memory clipboard (tests, and desktops without one).
class MemoryClipboard : public Clipboard {
 public:
  bool GetText(std::string* text) override {
    if (fail || !has_text) return false;
    *text = contents;
    return true;
  }
  bool SetText(const std::string& text) override {
    if (fail) return false;
    contents = text;
    has_text = true;
    return true;
  }

  std::string contents;
  bool has_text = false;
  bool fail = false;
};

}  // namespace platform
