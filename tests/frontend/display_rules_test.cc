// The options dialog's decisions as tables: the boxes it shows, the clicks it
// refuses, and the one display change of its OK.
#include "frontend/options/display_rules.h"

#include <gtest/gtest.h>

#include <ostream>

// gtest prints a change through this (found beside the type).
std::ostream& operator<<(std::ostream& out, const DisplayChange& c) {
  // Prints a carried box only when it holds a value, so a failure message tells a box left alone
  // (nothing printed) from one set to off ("=0").
  auto opt = [&](const char* name, const std::optional<bool>& v) {
    if (v) out << " " << name << "=" << *v;
  };
  // The switch prints as its number and `on` as 0 or 1; the three carried boxes follow only if
  // set.
  out << "{switch " << static_cast<int>(c.kind) << " on=" << c.on;
  opt("wide", c.wide_screen);
  opt("3d", c.hardware_acceleration);
  opt("cursor", c.custom_cursor);
  return out << "}";
}

namespace {

// Sets just the three facts about the screen. Every other fact keeps its default, so a test whose
// answer depends on colour depth, windowed mode or 3D must set it afterwards, as the full screen
// test does.
DisplayFacts Facts(bool wide_possible, int width, int height) {
  DisplayFacts facts;
  facts.wide_screen_possible = wide_possible;
  facts.screen_width = width;
  facts.screen_height = height;
  return facts;
}

// Wide screen is judged from the facts together with the full screen and 3D boxes as they stand,
// so ticking one box can show or hide another. In the second row 1024x768 is landscape and both
// boxes are ticked, so it is the false `wide_possible` alone that hides the box.
TEST(OptionsRules, ShownBoxes) {
  struct Case {
    bool wide_possible;
    int width, height;
    bool full, accel;
    bool wide_shown, accel_shown;
  };
  const Case cases[] = {
      // Wide screen needs all four: possible, full screen, 3D, landscape.
      {true, 1920, 1080, true, true, true, true},
      {false, 1024, 768, true, true, false, true},
      {true, 1920, 1080, false, true, false, true},
      {true, 1920, 1080, true, false, false, true},
      {true, 1080, 1920, true, true, false, false},
      // A square display counts as wide enough.
      {true, 1200, 1200, true, true, true, true},
      // Portrait: 3D hidden only while full screen is asked for.
      {true, 1080, 1920, false, true, false, true},
      {true, 1080, 1920, false, false, false, true},
  };
  for (const Case& c : cases) {
    ShownBoxes shown = ChooseShownBoxes(Facts(c.wide_possible, c.width, c.height), c.full, c.accel);
    EXPECT_EQ(shown.wide_screen, c.wide_shown)
        << c.width << "x" << c.height << " full " << c.full << " 3d " << c.accel;
    EXPECT_EQ(shown.acceleration, c.accel_shown) << c.width << "x" << c.height << " full " << c.full;
  }
}

// `clicked_to` is the state the click asks for and `answer.checked` the state the box ends in; a
// refusal shows as the two differing. On the 15-bit desktop the click asks for false and the box
// stays true, with a notice.
TEST(OptionsRules, FullScreenBoxRefusals) {
  struct Case {
    const char* what;
    int bits;
    bool windowed_possible;
    int width, height;
    bool can_3d;
    bool clicked_to;
    BoxAnswer answer;
  };
  // The 15-bit row is refused and the 16-bit row accepted, which puts the lowest colour depth for
  // a window between them. Refusing to leave full screen gives `update_shown` false, while the
  // portrait refusal, which unticks the box, still gives true.
  const Case cases[] = {
      {"window on a 15-bit desktop",
       15,
       true,
       1280,
       1024,
       true,
       false,
       {true, OptionsNotice::kFullScreenError, false}},
      {"window that does not fit",
       32,
       false,
       1024,
       768,
       true,
       false,
       {true, OptionsNotice::kFullScreenError, false}},
      {"full screen upright without 3D",
       32,
       true,
       768,
       1024,
       false,
       true,
       {false, OptionsNotice::kPortraitError, true}},
      {"window upright without 3D is fine",
       32,
       true,
       768,
       1024,
       false,
       false,
       {false, OptionsNotice::kNone, true}},
      {"full screen upright with 3D", 32, true, 768, 1024, true, true, {true, OptionsNotice::kNone, true}},
      {"window on a good desktop", 16, true, 1280, 1024, false, false, {false, OptionsNotice::kNone, true}},
      {"full screen on a good desktop",
       32,
       true,
       1280,
       1024,
       false,
       true,
       {true, OptionsNotice::kNone, true}},
  };
  for (const Case& c : cases) {
    // No row varies wide screen, so it is fixed as possible; the next three lines set the facts
    // that `Facts` leaves at their defaults.
    DisplayFacts facts = Facts(true, c.width, c.height);
    facts.desktop_bits_per_pixel = c.bits;
    facts.windowed_possible = c.windowed_possible;
    facts.can_use_3d = c.can_3d;
    BoxAnswer answer = AnswerFullScreenBox(facts, c.clicked_to);
    EXPECT_EQ(answer.checked, c.answer.checked) << c.what;
    EXPECT_EQ(answer.notice, c.answer.notice) << c.what;
    EXPECT_EQ(answer.update_shown, c.answer.update_shown) << c.what;
  }
}

// Missing 3D decides first: the box ends unticked with the error whichever way it was clicked,
// even when a warning is also set. The warning refuses nothing; it comes only with ticking the
// box, which stays ticked.
TEST(OptionsRules, AccelerationBoxRefusalsAndWarning) {
  struct Case {
    bool can_3d, warning, clicked_to;
    bool checked;
    OptionsNotice notice;
  };
  const Case cases[] = {
      {false, false, true, false, OptionsNotice::kAccelerationError},
      {false, true, false, false, OptionsNotice::kAccelerationError},
      {true, true, true, true, OptionsNotice::kAccelerationWarning},
      {true, true, false, false, OptionsNotice::kNone},
      {true, false, true, true, OptionsNotice::kNone},
  };
  for (const Case& c : cases) {
    DisplayFacts facts;
    facts.can_use_3d = c.can_3d;
    facts.has_3d_warning = c.warning;
    BoxAnswer answer = AnswerAccelerationBox(facts, c.clicked_to);
    // The three flags print run together, so "001" is no 3D, no warning, clicked on.
    EXPECT_EQ(answer.checked, c.checked) << c.can_3d << c.warning << c.clicked_to;
    EXPECT_EQ(answer.notice, c.notice) << c.can_3d << c.warning << c.clicked_to;
    // Unlike the full screen box, this one asks for the shown boxes to be updated in every row,
    // refusals included.
    EXPECT_TRUE(answer.update_shown);
  }
}

// One OK yields at most one change, taken in the order full screen, 3D, wide screen, cursor. The
// boxes that rank below the chosen switch travel inside that change, so they are not lost.
TEST(OptionsRules, OneDisplayChangeByPriority) {
  using S = DisplaySwitch;
  const DisplayNow windowed_2d{false, false, false, false};
  const DisplayNow full_3d{true, false, false, true};
  struct Case {
    const char* what;
    DisplayBoxes boxes;
    DisplayNow now;
    DisplayChange change;
  };
  // The boxes read: full screen, wide screen, cursor, 3D, then whether wide screen and 3D are
  // shown. A carried box is given even if it already matches: leaving full screen carries 3D true
  // and cursor false, both as they were. Wide screen is hidden there, so it is carried as nullopt.
  const Case cases[] = {
      {"nothing changed", {false, false, false, false, false, true}, windowed_2d, {}},
      {"full screen carries 3D and the cursor",
       {true, false, true, true, false, true},
       windowed_2d,
       {S::kFullScreen, true, std::nullopt, true, true}},
      {"full screen carries a shown wide-screen box",
       {true, true, false, true, true, true},
       windowed_2d,
       {S::kFullScreen, true, true, true, false}},
      {"leaving full screen with 3D on",
       {false, false, false, true, false, true},
       full_3d,
       {S::kFullScreen, false, std::nullopt, true, false}},
      {"3D carries wide screen and the cursor",
       {true, true, true, false, true, true},
       full_3d,
       {S::kAcceleration, false, true, std::nullopt, true}},
      {"a hidden 3D box changes nothing", {true, false, false, false, false, false}, full_3d, {}},
      {"wide screen carries the cursor",
       {true, true, true, true, true, true},
       full_3d,
       {S::kWideScreen, true, std::nullopt, std::nullopt, true}},
      {"a hidden wide-screen box changes nothing", {true, true, false, true, false, true}, full_3d, {}},
      {"the cursor alone",
       {false, false, true, false, false, true},
       windowed_2d,
       {S::kCustomCursor, true, std::nullopt, std::nullopt, std::nullopt}},
  };
  for (const Case& c : cases) {
    // Compares whole changes, so a wrongly carried box fails as surely as a wrong switch; the
    // operator at the top prints both sides.
    EXPECT_EQ(ChooseDisplayChange(c.boxes, c.now), c.change) << c.what;
  }
}

TEST(OptionsRules, NoticeFiles) {
  EXPECT_STREQ(OptionsNoticeFile(OptionsNotice::kFullScreenError), "Data\\NotifyFullScreenError.xml");
  EXPECT_STREQ(OptionsNoticeFile(OptionsNotice::kPortraitError), "Data\\Notify3DPortraitError.xml");
  EXPECT_STREQ(OptionsNoticeFile(OptionsNotice::kAccelerationError), "Data\\Notify3DAccelError.xml");
  EXPECT_STREQ(OptionsNoticeFile(OptionsNotice::kAccelerationWarning), "Data\\Notify3DAccelWarning.xml");
  // No notice means a null pointer and not an empty name, so a caller has to test for it before
  // using the name as a file.
  EXPECT_EQ(OptionsNoticeFile(OptionsNotice::kNone), nullptr);
}

}  // namespace
