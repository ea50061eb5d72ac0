// What the options dialog decides about the display switches, apart from
// its widgets: which boxes it offers, which clicks it refuses with which
// notice, and the one display change its OK makes. Each display change
// resets the display mode, so OK makes at most one, the most far-reaching
// that is asked for, and carries the other new settings along with it.
#pragma once

#include <optional>

// The notices of the options dialog.
enum class OptionsNotice {
  kNone,
  kFullScreenError,     // "Data\NotifyFullScreenError.xml"
  kPortraitError,       // "Data\Notify3DPortraitError.xml"
  kAccelerationError,   // "Data\Notify3DAccelError.xml"
  kAccelerationWarning  // "Data\Notify3DAccelWarning.xml"
};
// The layer file of a notice; null for none.
const char* OptionsNoticeFile(OptionsNotice notice);

// What the computer allows, as the engine found it at start.
struct DisplayFacts {
  bool wide_screen_possible = false;  // the screen is not exactly 1024 x 768
  bool windowed_possible = true;      // a 1024 x 768 window fits the work area
  int desktop_bits_per_pixel = 32;
  int screen_width = 1024;
  int screen_height = 768;
  bool can_use_3d = false;      // the renderer's 3D capability test passed
  bool has_3d_warning = false;  // the test left a warning
  bool Portrait() const { return screen_width < screen_height; }
};

// Which of the boxes that come and go are shown: wide screen only in full
// screen with 3D on a display wider than tall (and not 1024 x 768); 3D
// unless full screen is asked for on a portrait display.
struct ShownBoxes {
  bool wide_screen = false;
  bool acceleration = true;
};
ShownBoxes ChooseShownBoxes(const DisplayFacts& facts, bool full_screen_checked, bool acceleration_checked);

// A click on a box, after the box toggled itself: the state it is left in,
// the notice to show, and whether the shown boxes are worked out again.
struct BoxAnswer {
  bool checked = false;
  OptionsNotice notice = OptionsNotice::kNone;
  bool update_shown = true;
};
// Leaving full screen needs a desktop that holds a window (else the box
// comes back checked); asking for full screen on a portrait display needs
// 3D (else it goes back unchecked).
BoxAnswer AnswerFullScreenBox(const DisplayFacts& facts, bool checked);
// 3D needs the capability test passed; switching it on after a warning
// shows the warning.
BoxAnswer AnswerAccelerationBox(const DisplayFacts& facts, bool checked);

// The four switches as the dialog holds them when OK is pressed; a box
// that is hidden (or disabled) is not offered and applies nothing.
struct DisplayBoxes {
  bool full_screen = false;
  bool wide_screen = false;
  bool custom_cursor = false;
  bool acceleration = false;
  bool wide_screen_offered = false;
  bool acceleration_offered = true;
};
// The display as it is now.
struct DisplayNow {
  bool full_screen = false;
  bool wide_screen = false;
  bool custom_cursor = false;
  bool renderer_3d = false;
};

enum class DisplaySwitch { kNone, kFullScreen, kAcceleration, kWideScreen, kCustomCursor };

// The one switch OK makes and the value it switches to, with the settings
// stored just before it (they take effect with its display reset).
struct DisplayChange {
  DisplaySwitch kind = DisplaySwitch::kNone;
  bool on = false;
  std::optional<bool> wide_screen;
  std::optional<bool> hardware_acceleration;
  std::optional<bool> custom_cursor;
  bool operator==(const DisplayChange&) const = default;
};
// The first that holds: full screen differs (carrying wide screen, 3D and
// the cursor); 3D differs (carrying wide screen and the cursor); wide
// screen differs (carrying the cursor); the cursor differs; else nothing.
DisplayChange ChooseDisplayChange(const DisplayBoxes& boxes, const DisplayNow& now);
