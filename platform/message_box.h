// Modal message boxes (errors, the exit question). Texts are CP1252.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace platform {

class Window;

enum class MessageButtons { kOk, kYesNo };
enum class MessageIcon { kNone, kError, kWarning, kQuestion };
enum class MessageAnswer { kOk = 1, kYes = 6, kNo = 7 };

class MessageBox {
 public:
  virtual ~MessageBox() = default;
  virtual MessageAnswer Show(const std::string& text, const std::string& caption, MessageButtons buttons,
                             MessageIcon icon, Window* owner) = 0;
};

}  // namespace platform
