// A shell for tests: records the web addresses it was given, opens nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/shell.h"

namespace platform {

class HeadlessShell : public Shell {
 public:
  bool OpenWebAddress(std::string_view address) override {
    if (!IsWebAddress(address)) return false;
    opened.emplace_back(address);
    return true;
  }
  std::vector<std::string> opened;
};

}  // namespace platform
