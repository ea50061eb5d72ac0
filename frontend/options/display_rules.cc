/*
 * Holds the options dialog's decisions as plain functions: each works only from its arguments and
 * returns a value, so no widget or global is touched here. A click on a box goes to one of the
 * Answer functions, and ChooseShownBoxes then says which boxes stay in view. On OK,
 * ChooseDisplayChange compares the boxes with the present display and picks one switch.
 */
#include "frontend/options/display_rules.h"

const char* OptionsNoticeFile(OptionsNotice notice) {
  switch (notice) {
    case OptionsNotice::kFullScreenError:
      return "Data\\NotifyFullScreenError.xml";
    case OptionsNotice::kPortraitError:
      return "Data\\Notify3DPortraitError.xml";
    case OptionsNotice::kAccelerationError:
      return "Data\\Notify3DAccelError.xml";
    case OptionsNotice::kAccelerationWarning:
      return "Data\\Notify3DAccelWarning.xml";
    case OptionsNotice::kNone:
      break;
  }
  return nullptr;
}

ShownBoxes ChooseShownBoxes(const DisplayFacts& facts, bool full_screen_checked, bool acceleration_checked) {
  ShownBoxes shown;
  shown.wide_screen =
      facts.wide_screen_possible && full_screen_checked && acceleration_checked && !facts.Portrait();
  // Portrait means strictly narrower than tall: 768 x 1024 with full screen checked hides the 3D
  // box, while a square screen keeps it.
  shown.acceleration = !(full_screen_checked && facts.Portrait());
  return shown;
}

BoxAnswer AnswerFullScreenBox(const DisplayFacts& facts, bool checked) {
  if (facts.desktop_bits_per_pixel < 16 || !facts.windowed_possible) {
    // No window fits: the game stays in full screen.
    return {true, OptionsNotice::kFullScreenError, false};
  }
  // Only asking for full screen is refused: leaving it is always allowed.
  if (checked && facts.Portrait() && !facts.can_use_3d) return {false, OptionsNotice::kPortraitError, true};
  return {checked, OptionsNotice::kNone, true};
}

BoxAnswer AnswerAccelerationBox(const DisplayFacts& facts, bool checked) {
  if (!facts.can_use_3d) return {false, OptionsNotice::kAccelerationError, true};
  if (checked && facts.has_3d_warning) return {true, OptionsNotice::kAccelerationWarning, true};
  return {checked, OptionsNotice::kNone, true};
}

DisplayChange ChooseDisplayChange(const DisplayBoxes& boxes, const DisplayNow& now) {
  DisplayChange change;
  // The order of the tests is the priority. If full screen and the cursor both differ, kind is
  // kFullScreen and the cursor's value travels in its optional; an optional left empty means that
  // setting is not touched.
  if (boxes.full_screen != now.full_screen) {
    change.kind = DisplaySwitch::kFullScreen;
    change.on = boxes.full_screen;
    if (boxes.wide_screen_offered) change.wide_screen = boxes.wide_screen;
    change.hardware_acceleration = boxes.acceleration;
    change.custom_cursor = boxes.custom_cursor;
  } else if (boxes.acceleration_offered && boxes.acceleration != now.renderer_3d) {
    change.kind = DisplaySwitch::kAcceleration;
    change.on = boxes.acceleration;
    if (boxes.wide_screen_offered) change.wide_screen = boxes.wide_screen;
    change.custom_cursor = boxes.custom_cursor;
  } else if (boxes.wide_screen_offered && boxes.wide_screen != now.wide_screen) {
    change.kind = DisplaySwitch::kWideScreen;
    change.on = boxes.wide_screen;
    change.custom_cursor = boxes.custom_cursor;
  } else if (boxes.custom_cursor != now.custom_cursor) {
    change.kind = DisplaySwitch::kCustomCursor;
    change.on = boxes.custom_cursor;
  }
  return change;
}
