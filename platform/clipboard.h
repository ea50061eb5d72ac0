// The desktop's clipboard, plain text only. Text crosses this interface in
// the engine's 8-bit code page; the desktop side converts.
#pragma once

#include <string>

namespace platform {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // False when the clipboard cannot be read or holds no text.
  virtual bool GetText(std::string* text) = 0;
  virtual bool SetText(const std::string& text) = 0;
};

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
