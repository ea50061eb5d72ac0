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

}  // namespace platform
