/*
 * Feeds raw input events to an InputTranslator and checks the window messages that come out, in
 * order. One event can yield several messages, so the tests compare whole sequences or index into
 * the output. The translator remembers earlier button presses, which is how it tells a double
 * click from two plain ones. Events therefore have to go through one translator in time order, and
 * a case that must start clean needs a new one.
 */
#include "platform/input_translator.h"

#include <gtest/gtest.h>

namespace {

using platform::RawInput;
namespace msg = platform::msg;

// The translator is taken by reference so that its press history lasts through the list and beyond
// the call; messages of all inputs are appended to one vector.
std::vector<platform::WindowMessage> Translate(platform::InputTranslator& t, std::vector<RawInput> inputs) {
  std::vector<platform::WindowMessage> out;
  for (const RawInput& input : inputs) t.Translate(input, &out);
  return out;
}

RawInput Button(RawInput::Kind kind, int button, int x, int y, uint32_t time) {
  RawInput input;
  input.kind = kind;
  input.button = button;
  input.x = x;
  input.y = y;
  input.time_ms = time;
  return input;
}

// Builds key presses only, so the expected lists below hold no key-up messages.
RawInput Key(int vk, bool control = false, bool alt = false) {
  RawInput input;
  input.kind = RawInput::Kind::kKeyDown;
  input.virtual_key = vk;
  input.control = control;
  input.alt = alt;
  return input;
}

TEST(InputTranslator, DoubleClicksAreMadeFromTwoQuickPresses) {
  platform::InputTranslator t;
  auto down = RawInput::Kind::kButtonDown;
  auto up = RawInput::Kind::kButtonUp;
  // The press at 1200 comes 200 ms after the first and one pixel away, so it is a double click.
  // That uses up the pair, which makes the press at 1300 plain. The press at 1400 is soon enough
  // but 29 pixels from the last, and the right presses are 600 ms apart.
  auto out =
      Translate(t, {Button(down, 1, 10, 10, 1000), Button(up, 1, 10, 10, 1050), Button(down, 1, 11, 9, 1200),
                    Button(up, 1, 11, 9, 1250), Button(down, 1, 11, 9, 1300),    // third press: a plain down
                    Button(up, 1, 11, 9, 1320), Button(down, 1, 40, 9, 1400),    // too far from the last
                    Button(down, 3, 0, 0, 5000), Button(down, 3, 0, 0, 5600)});  // too slow
  std::vector<uint32_t> kinds;
  for (auto& m : out) kinds.push_back(m.message);
  EXPECT_EQ(kinds, (std::vector<uint32_t>{msg::kLButtonDown, msg::kLButtonUp, msg::kLButtonDblClk,
                                          msg::kLButtonUp, msg::kLButtonDown, msg::kLButtonUp,
                                          msg::kLButtonDown, msg::kRButtonDown, msg::kRButtonDown}));
  // The position is packed into lparam, x in the low word and y in the high word, and is that of
  // the second press, not the first.
  EXPECT_EQ(platform::LowWordSigned(out[2].lparam), 11);
  EXPECT_EQ(platform::HighWordSigned(out[2].lparam), 9);
  // The button bits describe the state after the event: the left bit is set on the press and
  // already gone on its release.
  EXPECT_EQ(out[2].wparam & platform::kMouseLeft, platform::kMouseLeft);
  EXPECT_EQ(out[3].wparam & platform::kMouseLeft, 0u);
  EXPECT_EQ(out[3].time, 1250u) << "a message carries its input's time";
}

// The second press is a double click up to the time limit and up to the
// distance limit on each axis, and a plain press one step beyond.
TEST(InputTranslator, DoubleClickLimitsOfTimeAndDistanceOnEachAxis) {
  // Both limits come from the class, so the rows below move with them when they are changed.
  constexpr uint32_t kTime = platform::InputTranslator::kDoubleClickMs;
  constexpr int kReach = platform::InputTranslator::kDoubleClickDistance;
  struct Row {
    int dx, dy;
    uint32_t dt;
    bool double_click;
  };
  // Each limit is tried alone, on it and one step past it. The last row puts time and both axes at
  // their limits together, which must still count, so the axes are judged separately and not by
  // the diagonal distance.
  const Row rows[] = {
      {0, 0, kTime, true},          {0, 0, kTime + 1, false},      {kReach, 0, 10, true},
      {kReach + 1, 0, 10, false},   {-kReach, 0, 10, true},        {-kReach - 1, 0, 10, false},
      {0, kReach, 10, true},        {0, kReach + 1, 10, false},    {0, -kReach, 10, true},
      {0, -kReach - 1, 10, false},  {kReach, kReach, kTime, true},
  };
  auto down = RawInput::Kind::kButtonDown;
  auto up = RawInput::Kind::kButtonUp;
  for (const Row& row : rows) {
    // A new translator for each row keeps the last press of one row from pairing with the first
    // press of the next.
    platform::InputTranslator t;
    // Starting at 100, 100 leaves room for the negative offsets, and the release shares the first
    // press's time so that dt is the whole gap between presses.
    auto out = Translate(t, {Button(down, 1, 100, 100, 1000), Button(up, 1, 100, 100, 1000),
                             Button(down, 1, 100 + row.dx, 100 + row.dy, 1000 + row.dt)});
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[2].message, row.double_click ? msg::kLButtonDblClk : msg::kLButtonDown)
        << "moved (" << row.dx << ", " << row.dy << ") after " << row.dt << " ms";
  }
}

TEST(InputTranslator, KeysGiveVirtualKeysAndControlCharacters) {
  platform::InputTranslator t;
  RawInput text;
  text.kind = RawInput::Kind::kText;
  // Six bytes of UTF-8 become three character messages with CP1252 codes: 'a', 0xE9 for the
  // accented letter and 0x80 for the euro sign.
  text.text = "a\xC3\xA9\xE2\x82\xAC";  // a, e-acute, euro sign
  RawInput negative_move;
  negative_move.kind = RawInput::Kind::kMouseMove;
  negative_move.x = -5;
  negative_move.y = 700;
  // Each of these keys gives a key message followed by a character message. With Control the
  // character is the letter's place in the alphabet, so C gives 3 and Z gives 26. Alt turns the
  // pair into the system kinds. Five keys fill indexes 0 to 9, which puts the Alt+Enter character
  // at 11.
  auto out = Translate(t, {Key(platform::vk::kBack), Key('C', true), Key('V', true), Key('X', true),
                           Key('Z', true), Key(platform::vk::kReturn, false, true), text, negative_move});
  std::vector<std::pair<uint32_t, uintptr_t>> got;
  for (auto& m : out) got.emplace_back(m.message, m.wparam);
  EXPECT_EQ(got, (std::vector<std::pair<uint32_t, uintptr_t>>{{msg::kKeyDown, 8},
                                                              {msg::kChar, 8},
                                                              {msg::kKeyDown, 'C'},
                                                              {msg::kChar, 3},
                                                              {msg::kKeyDown, 'V'},
                                                              {msg::kChar, 22},
                                                              {msg::kKeyDown, 'X'},
                                                              {msg::kChar, 24},
                                                              {msg::kKeyDown, 'Z'},
                                                              {msg::kChar, 26},
                                                              {msg::kSysKeyDown, 13},
                                                              {msg::kSysChar, 13},
                                                              {msg::kChar, 'a'},
                                                              {msg::kChar, 0xE9},
                                                              {msg::kChar, 0x80},
                                                              {msg::kMouseMove, 0}}));
  // Alt+Enter carries the Alt bit in the key flags.
  EXPECT_EQ(platform::HighWord(static_cast<uintptr_t>(out[11].lparam)) & platform::kKeyFlagAltDown,
            platform::kKeyFlagAltDown);
  // Coordinates are read back as signed words, because a pointer left of the window has a negative
  // x; unsigned, -5 would read as 65531.
  EXPECT_EQ(platform::LowWordSigned(out.back().lparam), -5);
  EXPECT_EQ(platform::HighWordSigned(out.back().lparam), 700);
}

TEST(InputTranslator, WindowEvents) {
  platform::InputTranslator t;
  auto make = [](RawInput::Kind kind) {
    RawInput input;
    input.kind = kind;
    return input;
  };
  // Five events give seven messages, since losing the focus takes indexes 3 to 5, from
  // deactivating the application to killing the focus. The close button asks through a system
  // command, while the quit signal goes straight to the close message.
  auto out = Translate(t, {make(RawInput::Kind::kCloseButton), make(RawInput::Kind::kQuitSignal),
                           make(RawInput::Kind::kMaximized), make(RawInput::Kind::kFocusLost),
                           make(RawInput::Kind::kMinimized)});
  // Stops the test on a wrong count, since the checks below index up to 6.
  ASSERT_EQ(out.size(), 7u);
  EXPECT_EQ(out[0].message, msg::kSysCommand);
  EXPECT_EQ(out[0].wparam, platform::syscmd::kClose);
  EXPECT_EQ(out[1].message, msg::kClose);
  EXPECT_EQ(out[2].wparam, platform::syscmd::kMaximize);
  EXPECT_EQ(out[3].message, msg::kActivateApp);
  EXPECT_EQ(out[3].wparam, 0u);
  EXPECT_EQ(out[5].message, msg::kKillFocus);
  EXPECT_EQ(out[6].message, msg::kSize);
  EXPECT_EQ(out[6].wparam, platform::size_type::kMinimized);
}

}  // namespace
