// The fatal-error dialog, a program of its own: a crashed game starts it
// (see platform/linux/crash_handler.h) instead of showing anything itself.
// Its standard input holds the title on the first line and the text after
// it. It shows them in the desktop's message box and ends when the box is
// closed (when no box can be shown, the text goes to standard error); it
// opens a display connection of its own, and Xlib's answer to a display it
// cannot reach, or loses, ends it at once.
#include <SDL.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

// The desktop's message box grows with its text and never scrolls: the
// text is cut to what fits a 1024 x 768 display in its font, so that its OK
// button stays on the screen. The whole report is in Error.txt.
constexpr size_t kMostLines = 40;
constexpr size_t kMostColumns = 120;

std::string FitOnScreen(const std::string& text) {
  std::string out;
  size_t lines = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (++lines > kMostLines) {
      out += "...";
      break;
    }
    std::string line = text.substr(start, end - start);
    if (line.size() > kMostColumns) line = line.substr(0, kMostColumns - 3) + "...";
    out += line;
    if (end < text.size()) out += '\n';
    start = end + 1;
  }
  return out;
}

}  // namespace

int main() {
  // The crash report is about 16 KiB; anything past 64 KiB is not ours.
  constexpr size_t kMostText = 64 * 1024;
  std::string input;
  char buffer[4096];
  while (input.size() < kMostText) {
    ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    input.append(buffer, static_cast<size_t>(got));
  }
  size_t line_end = input.find('\n');
  std::string title = line_end == std::string::npos ? input : input.substr(0, line_end);
  std::string text = line_end == std::string::npos ? std::string() : input.substr(line_end + 1);
  if (title.empty()) return 2;
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), FitOnScreen(text).c_str(), nullptr) == 0) {
    return 0;
  }
  // No box could be shown: the terminal gets the text.
  std::string said = title + "\n" + text + "\n";
  ssize_t ignored = write(STDERR_FILENO, said.data(), said.size());
  (void)ignored;
  return 1;
}
