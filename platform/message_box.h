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

// SDL's message box; without a display the text goes to stderr and the
// first button is the answer.
class SdlMessageBox : public MessageBox {
 public:
  MessageAnswer Show(const std::string& text, const std::string& caption, MessageButtons buttons,
                     MessageIcon icon, Window* owner) override;
};

// Records every box and answers what the test queued (else the first button).
class HeadlessMessageBox : public MessageBox {
 public:
  struct Shown {
    std::string text;
    std::string caption;
    MessageButtons buttons;
    MessageIcon icon;
  };
  MessageAnswer Show(const std::string& text, const std::string& caption, MessageButtons buttons,
                     MessageIcon icon, Window*) override {
    shown.push_back({text, caption, buttons, icon});
    if (!answers.empty()) {
      MessageAnswer answer = answers.front();
      answers.pop_front();
      return answer;
    }
    return buttons == MessageButtons::kYesNo ? MessageAnswer::kYes : MessageAnswer::kOk;
  }
  std::vector<Shown> shown;
  std::deque<MessageAnswer> answers;
};

}  // namespace platform
