// Cursors, the mouse and the clipboard on SDL2.
#pragma once

#include <set>
#include <string>

#include "platform/clipboard.h"
#include "platform/cursors.h"

namespace platform {

class SdlCursors : public Cursors {
 public:
  SdlCursors();  // starts SDL's video subsystem (counted, so sharing it is fine)
  ~SdlCursors() override;
  SdlCursors(const SdlCursors&) = delete;
  SdlCursors& operator=(const SdlCursors&) = delete;

  CursorHandle CreateImageCursor(const uint32_t* argb, int width, int height, int hot_x, int hot_y) override;
  CursorHandle CreateSystemCursor(SystemCursor kind) override;
  void FreeCursor(CursorHandle cursor) override;
  void SetCursor(CursorHandle cursor) override;
  Point MousePosition(Window* window, bool* over_window) override;
  void WarpMouse(Window* window, int x, int y) override;
  void CaptureMouse(bool capture) override;
  uint32_t ButtonState() override;

 private:
  CursorHandle Keep(void* cursor);

  bool started_ = false;
  std::set<void*> cursors_;  // every cursor made and not yet freed
  CursorHandle shown_ = 0;
  bool applied_ = false;  // shown_ is what SDL shows
};

// Text converts between the engine's code page and the desktop's UTF-8.
class SdlClipboard : public Clipboard {
 public:
  SdlClipboard();
  ~SdlClipboard() override;
  SdlClipboard(const SdlClipboard&) = delete;
  SdlClipboard& operator=(const SdlClipboard&) = delete;
  bool GetText(std::string* text) override;
  bool SetText(const std::string& text) override;

 private:
  bool started_ = false;
};

}  // namespace platform
