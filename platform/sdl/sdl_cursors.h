// Cursors, the mouse and the clipboard on SDL2.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "platform/clipboard.h"
#include "platform/cursors.h"

union SDL_Event;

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
  struct Made;
  CursorHandle Keep(Made* made);
  void Release(Made* made);
  // Makes the cursor an X cursor when SDL runs on X11 and has a window.
  void MakeXCursor(Made* made);
  // SDL's display when SDL runs on X11 (null otherwise, or before a window).
  void* XDisplay();
  // The shown cursor, when an X cursor, defined on the game's windows.
  void DefineXCursor();
  static int WatchEvents(void* user_data, SDL_Event* event);

  bool started_ = false;
  std::set<void*> cursors_;  // every cursor made and not yet freed
  CursorHandle shown_ = 0;
  bool applied_ = false;  // shown_ is what SDL shows
  void* x_display_ = nullptr;
  bool x_tried_ = false;
  bool entered_ = false;       // the pointer entered a window; SDL's cursor is back
  std::set<uint32_t> windows_;  // the SDL windows seen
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
