// Opening a web address in the desktop's browser. Only web addresses leave
// the game: a text the settings or the data give is checked first, so that
// it can never name a local program or file.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// The longest web address the game hands on, in bytes.
constexpr size_t kMaxWebAddressLength = 2048;

// An absolute http:// or https:// address (the scheme in any case) with a
// host, of printable ASCII without blanks, at most kMaxWebAddressLength
// bytes.
bool IsWebAddress(std::string_view address);

class Shell {
 public:
  virtual ~Shell() = default;
  // Opens a web address with the desktop's handler and does not wait for
  // the browser; anything that is not a web address is refused (false).
  virtual bool OpenWebAddress(std::string_view address) = 0;
};

}  // namespace platform
