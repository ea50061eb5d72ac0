// Web addresses opened by xdg-open.
#pragma once

#include <string_view>

#include "platform/shell.h"

namespace platform {

// xdg-open started with the address as its one argument, without a shell.
class LinuxShell : public Shell {
 public:
  bool OpenWebAddress(std::string_view address) override;
};

}  // namespace platform
