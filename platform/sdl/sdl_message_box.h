// Message boxes through SDL.
#pragma once

#include <string>

#include "platform/message_box.h"

namespace platform {

// SDL's message box; without a display the text goes to stderr and the
// first button is the answer.
class SdlMessageBox : public MessageBox {
 public:
  MessageAnswer Show(const std::string& text, const std::string& caption, MessageButtons buttons,
                     MessageIcon icon, Window* owner) override;
};

}  // namespace platform
