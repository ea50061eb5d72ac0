// The text entry through the screen manager's input lists: editing scripts
// of keys, characters, clicks and drags, then what the text, the caret, the
// selection and the scroll position are; focus, notification and the
// desktop's text input.
#include "ui/widgets/text_entry.h"

#include <optional>

#include "tests/ui/content/layer_file_fixture.h"
#include "tests/ui/widgets/entry_world.h"
#include "ui/content/layer_content.h"

namespace entry_test {
namespace {

namespace vk = platform::vk;

constexpr int kLeft = 100;  // where the entry lies on the screen
constexpr int kTop = 100;

// One input of a script. What `value` means depends on `kind`, and a field the kind has no use for
// keeps its default. `shift` and `control` are held for the whole step, so a drag or a click can
// carry them as well as a key.
struct Step {
  enum Kind { kChars, kKey, kClick, kDoubleClick, kDrag, kTicks } kind;
  std::string chars;
  int value = 0;  // key, x in the entry, ticks
  int to = 0;     // where a drag ends
  bool shift = false;
  bool control = false;
};

Step Chars(std::string chars) { return {Step::kChars, std::move(chars)}; }
Step Key(int key, bool shift = false, bool control = false) { return {Step::kKey, "", key, 0, shift, control}; }
Step Ctrl(int key) { return Key(key, false, true); }
Step Shift(int key) { return Key(key, true, false); }
Step ClickAt(int x, bool shift = false) { return {Step::kClick, "", x, 0, shift}; }
Step DoubleClickAt(int x) { return {Step::kDoubleClick, "", x}; }
Step DragFrom(int x, int to) { return {Step::kDrag, "", x, to}; }
Step Ticks(int count) { return {Step::kTicks, "", count}; }
// Ctrl+Z as the control character 0x1A, sent through OnChar. The scripts send copy, paste and cut
// the same way, as 0x03, 0x16 and 0x18, while Ctrl with an arrow goes in as a key with Control
// held. Two of these in a row undo and then redo: "abc" goes to "" and comes back as "abc",
// selected.
const Step kUndo = Chars("\x1a");

// Puts the parts one after another in the order given. Each part is itself a vector, so a single
// step needs its own inner braces beside a Repeat.
std::vector<Step> Join(std::initializer_list<std::vector<Step>> parts) {
  std::vector<Step> steps;
  for (const std::vector<Step>& part : parts) steps.insert(steps.end(), part.begin(), part.end());
  return steps;
}
std::vector<Step> Repeat(const Step& step, int times) { return std::vector<Step>(static_cast<size_t>(times), step); }

// A text too long for a box of 50 pixels (five glyphs), and its end from the
// fifth letter selected with Shift+Left.
constexpr const char* kLong = "abcdefghijklmnop";
// End puts the caret at 16 and twelve Shift+Left bring it to 4 with the anchor left at 16. The
// selection is then "efghijklmnop", and removing it leaves "abcd".
const std::vector<Step> kEndSelected = Join({{Key(vk::kEnd)}, Repeat(Shift(vk::kLeft), 12)});

// x of the left half (and the right half) of character i, blanks before it
// not counted.
int LeftHalf(int i) { return i * kAdvance + 2; }
// The two halves give different caret positions. Character 1 covers x 9 to 17: a click at
// LeftHalf(1) = 11 puts the caret before it, at 1, and one at RightHalf(1) = 15 puts it after, at
// 2. A blank is narrower than `kAdvance`, so the sum holds only up to the first blank.
int RightHalf(int i) { return i * kAdvance + 6; }

// A row of the table, filled by position. To reach a late field a row must fill all those before
// it: `{}` leaves an optional unset, but for `width` or `max_length` it would mean 0 and not the
// default, which is why rows spell out 200 and 30.
struct Script {
  const char* name;
  const char* start;
  std::vector<Step> steps;
  const char* text;
  // Caret and anchor count characters from 0, and the caret may equal the length of the text. The
  // selection lies between the two, and either may be the larger: Shift+Home after "abc" gives
  // caret 0, anchor 3.
  int caret;
  // -1 when nothing is selected.
  int anchor;
  // Index of the leftmost character in view. With five glyphs to a box, a caret at 16 gives 16 - 5
  // = 11; going back to 10 leaves that view on the left, and five characters before the caret give
  // 10 - 5 = 5.
  int first_visible = 0;
  // Optional checks and setups.
  std::optional<std::string> clipboard = std::nullopt;  // before (as set) and after
  // Compared only when set, so a row that leaves it out says nothing about what the clipboard ends
  // up holding.
  std::optional<std::string> clipboard_after = std::nullopt;
  std::optional<bool> caret_shown = std::nullopt;
  // Compared for every row: the default also checks that no other script sends an Enter to the
  // screen.
  int returns = 0;
  int width = 200;
  int max_length = 30;
  // When false, another entry is added to the screen first and holds the focus as the steps begin.
  bool focused = true;  // the entry has the focus at the start
  bool clipboard_fails = false;
  // Where the view starts when the whole script is handled before one
  // draw, when that differs (the view follows the caret only as it draws).
  std::optional<int> first_visible_drawn_once = std::nullopt;
};

// Sends one step through the manager, as real input would come, and not by calling the entry. The
// modifiers are held before the input and let go after it, so that none leaks into the next step.
void Play(EntryWorld& world, CSMTextEntryLayer* entry, const Step& step) {
  world.Hold(step.shift, step.control);
  const int y = kTop + 10;
  switch (step.kind) {
    case Step::kChars:
      // Without the cast to an unsigned byte, a character such as 0xE9 would be negative where
      // char is signed and reach the manager as a huge code instead of 233.
      for (char c : step.chars) world.manager->OnChar(static_cast<uint8_t>(c), 1, 0);
      break;
    case Step::kKey:
      world.manager->OnKeyDown(static_cast<uint32_t>(step.value), 1, 0);
      break;
    case Step::kClick:
      world.Click(kLeft + step.value, y);
      break;
    case Step::kDoubleClick:
      world.DoubleClick(kLeft + step.value, y);
      break;
    case Step::kDrag:
      // Press, move and release go straight to the manager, so the step's single AfterInput below
      // comes once the drag is over. The move still reports the left button as down; the release
      // reports none.
      world.manager->OnLButtonDown(platform::kMouseLeft, kLeft + step.value, y);
      world.manager->OnMouseMove(platform::kMouseLeft, kLeft + step.to, y);
      world.manager->OnLButtonUp(0, kLeft + step.to, y);
      break;
    case Step::kTicks:
      // Each tick is a separate update, 16 ms after the manager's present time. The caret's blink
      // rows rest on this: 30 ticks come to 480 ms and 31 to 496 ms.
      for (int i = 0; i < step.value; ++i) world.UpdateAt(world.manager->GameTime + 16);
      break;
  }
  world.Hold(false, false);
  world.AfterInput();
  (void)entry;
}

TEST(TextEntry, EditScripts) {
  // An entry that takes the focus has its whole text selected, caret at the end and anchor at 0.
  // So a row starting from "hello" with no caret move expects 5, 0, and an edit as its first step
  // replaces everything. Rows that want a plain caret begin with Home, End or a click. An empty
  // start has nothing to select, hence the anchor of -1 there.
  const Script scripts[] = {
      {"Ctrl+Right to the next word", "hello world", {Key(vk::kHome), Ctrl(vk::kRight)}, "hello world", 6, -1},
      {"Ctrl+Right to the end", "hello world", {Key(vk::kHome), Ctrl(vk::kRight), Ctrl(vk::kRight)}, "hello world",
       11, -1},
      {"Ctrl+Left to the word before", "hello world", {Key(vk::kEnd), Ctrl(vk::kLeft)}, "hello world", 6, -1},
      {"Ctrl+Left to the start", "hello world", {Key(vk::kEnd), Ctrl(vk::kLeft), Ctrl(vk::kLeft)}, "hello world", 0,
       -1},
      {"a double click on the left half of e selects hello and its blank", "hello world",
       {DoubleClickAt(LeftHalf(1))}, "hello world", 6, 0},
      {"typing then undo", "", {Chars("abc"), kUndo}, "", 0, -1},
      {"undo twice gives the typing back, selected", "", {Chars("abc"), kUndo, kUndo}, "abc", 3, 0},
      {"Backspace twice, then undo restores the two, selected", "hello",
       {Key(vk::kEnd), Key(vk::kBack), Key(vk::kBack), kUndo}, "hello", 5, 3},
      {"a full box refuses a character that would fit the width", "abcdefghijkl", {Key(vk::kEnd), Chars("m")},
       "abcdefghijkl", 12, -1, 0, {}, {}, {}, 0, 200, 12},
      {"a selected character is replaced in a full box", "abcdefghijkl",
       {Key(vk::kEnd), Shift(vk::kLeft), Chars("m")}, "abcdefghijkm", 12, -1, 0, {}, {}, {}, 0, 200, 12},
      {"a box refuses what does not fit its width", "", {Chars("abcdef")}, "abcde", 5, -1, 0, {}, {}, {}, 0, 50},
      {"a paste keeps only what the font can draw", "", {Chars("\x16")}, "ab", 2, -1, 0, "a\tb"},
      {"typed characters without a glyph are ignored", "", {Chars("a\tb\xe9")}, "ab", 2, -1},
      {"an empty clipboard pastes nothing", "hello", {Chars("\x16")}, "hello", 5, 0},
      {"Enter goes to the screen and changes nothing", "hello", {Chars("\r")}, "hello", 5, 0, 0, {}, {}, {}, 1},
      {"the caret still shows after 30 updates at 16 ms", "", {Ticks(30)}, "", 0, -1, 0, {}, {}, true},
      {"the caret hides at the 31st", "", {Ticks(31)}, "", 0, -1, 0, {}, {}, false},
      {"and shows again 31 updates later", "", {Ticks(62)}, "", 0, -1, 0, {}, {}, true},
      {"Shift+Home after typing selects the whole text", "", {Chars("abc"), Shift(vk::kHome)}, "abc", 0, 3},
      {"a click on an unfocused entry selects its whole text", "hello", {ClickAt(LeftHalf(2))}, "hello", 5, 0, 0, {},
       {}, {}, 0, 200, 30, false},
      {"a second click places the caret", "hello", {ClickAt(LeftHalf(2)), ClickAt(LeftHalf(2))}, "hello", 2, -1, 0,
       {}, {}, {}, 0, 200, 30, false},
      {"a click ends the run of typing: undo takes back only what followed", "",
       {Chars("ab"), ClickAt(LeftHalf(0)), Chars("c"), kUndo}, "ab", 0, -1},
      {"and the redo selects only that", "", {Chars("ab"), ClickAt(LeftHalf(0)), Chars("c"), kUndo, kUndo}, "cab", 1,
       0},
      {"a double click ends the run too", "", {Chars("ab"), DoubleClickAt(LeftHalf(0)), Chars("c"), kUndo}, "ab", 2,
       0},
      {"a click on the right half puts the caret after the character", "hello", {ClickAt(RightHalf(1))}, "hello", 2,
       -1},
      {"a drag selects", "hello", {DragFrom(LeftHalf(1), LeftHalf(4))}, "hello", 4, 1},
      {"a click with Shift extends the selection", "hello", {Key(vk::kHome), ClickAt(LeftHalf(3), true)}, "hello",
       3, 0},
      {"a pointer that stays on the caret selects nothing", "",
       {Chars("ab"), DragFrom(LeftHalf(0), LeftHalf(0) + 1), Chars("xy")}, "xyab", 2, -1},
      {"Ctrl+X cuts the selection", "hello", {Chars("\x18")}, "", 0, -1, 0, "", "hello"},
      {"a cut the clipboard refuses keeps the text", "hello", {Chars("\x18")}, "hello", 5, 0, 0, {}, {}, {}, 0, 200,
       30, true, true},
      {"Ctrl+C copies, Ctrl+V replaces the selection", "hello",
       {Chars("\x03"), Key(vk::kEnd), Shift(vk::kLeft), Chars("\x16")}, "hellhello", 9, -1, 0, "", "hello"},
      {"Shift+Delete cuts a selection", "hello", {Shift(vk::kLeft), Shift(vk::kDelete)}, "o", 0, -1, 0, "", "hell"},
      {"Shift+Delete without a selection deletes before the caret", "hello", {Key(vk::kEnd), Shift(vk::kDelete)},
       "hell", 4, -1},
      {"Delete takes the character at the caret", "hello", {Key(vk::kHome), Key(vk::kDelete)}, "ello", 0, -1},
      {"Ctrl+Insert copies, Shift+Insert pastes", "ab",
       {Ctrl(vk::kInsert), Key(vk::kEnd), Shift(vk::kInsert)}, "abab", 4, -1, 0, "", "ab"},
      {"Left drops the selection", "hello", {Key(vk::kLeft)}, "hello", 4, -1},
      // Text the game set wider than the box: the caret and five characters
      // after it are kept in view. Five glyphs fit 50 pixels.
      {"the end of a long text comes into view", "abcdefghijklmnop", {}, "abcdefghijklmnop", 16, 0, 11, {}, {}, {}, 0,
       50},
      {"Home scrolls back to the start", "abcdefghijklmnop", {Key(vk::kHome)}, "abcdefghijklmnop", 0, -1, 0, {}, {},
       {}, 0, 50},
      {"a caret left of the view brings five characters before it", "abcdefghijklmnop",
       {Key(vk::kEnd), Key(vk::kLeft), Key(vk::kLeft), Key(vk::kLeft), Key(vk::kLeft), Key(vk::kLeft),
        Key(vk::kLeft)},
       "abcdefghijklmnop", 10, -1, 5, {}, {}, {}, 0, 50},
      {"a caret right of the view brings five characters after it", "abcdefghijklmnop",
       {Key(vk::kHome), Key(vk::kRight), Key(vk::kRight), Key(vk::kRight), Key(vk::kRight), Key(vk::kRight),
        Key(vk::kRight)},
       "abcdefghijklmnop", 6, -1, 6, {}, {}, {}, 0, 50},
      // An edit that shortens the text, then the mouse before the next
      // picture: the caret lands inside the text.
      {"typing over a long text, then a click", kLong, {Chars("x"), ClickAt(LeftHalf(0))}, "x", 0, -1, 0, {}, {},
       {}, 0, 50},
      {"Backspace on the end, then a click", kLong, Join({kEndSelected, {Key(vk::kBack), ClickAt(LeftHalf(2))}}),
       "abcd", 2, -1, 0, {}, {}, {}, 0, 50},
      {"Delete on the end, then a drag", kLong,
       Join({kEndSelected, {Key(vk::kDelete), DragFrom(LeftHalf(1), LeftHalf(3))}}), "abcd", 3, 1, 0, {}, {}, {}, 0,
       50},
      {"a cut of the end, then a double click", kLong,
       Join({kEndSelected, {Chars("\x18"), DoubleClickAt(LeftHalf(1))}}), "abcd", 4, 0, 0, "", "efghijklmnop", {},
       0, 50},
      // The script the window test types through the real keyboard.
      {"the window test's script", "",
       {Chars("hello world"), Ctrl(vk::kLeft), Key(vk::kBack), Shift(vk::kRight), Shift(vk::kRight),
        Chars("\x03"), Key(vk::kHome), Chars("\x16"), kUndo, kUndo, Key(vk::kRight)},
       "wohelloworld", 3, -1, 0, {}, "wo"},
  };
  // Each script as a slow hand plays it (a frame after every step) and as
  // the game gets fast input (every step handled, then one frame).
  for (const bool draw_each : {true, false}) {
      for (const Script& s : scripts) {
      SCOPED_TRACE(s.name);
      SCOPED_TRACE(draw_each ? "a frame after each step" : "all steps, then a frame");
      // A new world for each run, so that the clipboard, the clock and the focus of one script
      // can't reach the next.
      EntryWorld world;
      world.draw_after_input = draw_each;
      // A clipboard that is given counts as holding text even when the string is empty. A row
      // without one keeps the clipboard as the world starts it, which is what the empty clipboard
      // row pastes from.
      if (s.clipboard.has_value()) {
        world.platform.clipboard.contents = *s.clipboard;
        world.platform.clipboard.has_text = true;
      }
      world.platform.clipboard.fail = s.clipboard_fails;
      auto* entry = world.AddTop<CSMTextEntryLayer>(kLeft, kTop, 20, s.width, s.max_length, true);
      entry->font_ = world.font;
      entry->text_y_ = 10;
      entry->draw_frame_ = true;  // the frame gives the whole box drawn bounds to click in
      // The text must be there before AddTextEntry below, because taking the focus is what selects
      // it.
      entry->SetText(s.start);
      // Serves only to hold the focus. It is never put among the screen's layers, so it takes no
      // part in drawing or clicks, and being a local declared after `world` it is destroyed before
      // it.
      CSMTextEntryLayer other(20, 100, 10, false);
      // The first entry added to a screen gets the focus; later ones only join the chain. The
      // order of these two calls therefore decides who has it.
      if (!s.focused) world.screen->AddTextEntry(&other);
      world.screen->AddTextEntry(entry);
      // Clicks are matched against drawn bounds, so a frame has to come before the first step. It
      // also scrolls a long starting text to its caret.
      world.Frame();
      // The last row, traced: Ctrl+Left goes to 6, Backspace removes the blank and leaves
      // "helloworld" with the caret at 5, and two Shift+Right select "wo". Copied and pasted at
      // the start it gives "wohelloworld". Undo takes the paste away, the second undo returns it
      // selected with the caret at 2, and Right drops the selection and moves to 3.
      for (const Step& step : s.steps) Play(world, entry, step);
      if (!draw_each) world.Frame();
      EXPECT_EQ(entry->GetText().str(), s.text);
      EXPECT_EQ(entry->caret_, s.caret);
      EXPECT_EQ(entry->anchor_, s.anchor);
      EXPECT_EQ(entry->first_visible_,
                draw_each ? s.first_visible : s.first_visible_drawn_once.value_or(s.first_visible));
      if (s.clipboard_after.has_value()) {
        EXPECT_EQ(world.platform.clipboard.contents, *s.clipboard_after);
      }
      if (s.caret_shown.has_value()) {
        EXPECT_EQ(entry->caret_shown_, *s.caret_shown);
      }
      EXPECT_EQ(world.recorder->returns, s.returns);
      // The tested entry goes while `other` and the world are both still alive.
      world.screen->DeleteLayers();
    }
  }
}

// Calls the entry directly, with no screen, font or frame: finding words needs only the text.
TEST(TextEntry, WordsAndPoints) {
  CSMTextEntryLayer entry(20, 200, 30, false);
  // Words start at 0, 5 and 10 and the text is 14 long. The comma and the blank belong to the jump
  // over "one", a digit is part of its word, and so is 0xE9, a letter outside ASCII.
  entry.SetText("one, two3 \xe9t\xe9!");
  struct Case {
    int pos;
    int next;
    int previous;
  };
  // Both directions stop at the ends: next from 14 stays at 14 and previous from 0 stays at 0.
  // From inside a word, previous goes to that word's start (6 to 5); from the start itself it goes
  // to the word before (5 to 0).
  const Case cases[] = {{0, 5, 0},  {2, 5, 0},   {3, 5, 0},   {5, 10, 0},
                        {6, 10, 5}, {11, 14, 10}, {13, 14, 10}, {14, 14, 10}};
  for (const Case& c : cases) {
    EXPECT_EQ(entry.NextWordStart(c.pos), c.next) << c.pos;
    EXPECT_EQ(entry.PrevWordStart(c.pos), c.previous) << c.pos;
  }
  // Left of the box with nothing scrolled away there is no character to step back to, so the index
  // stays at 0 and doesn't turn negative.
  EXPECT_EQ(entry.CharIndexAt(-3), 0);
  entry.first_visible_ = 4;
  EXPECT_EQ(entry.CharIndexAt(-3), 3);  // dragging past the left edge scrolls one back
}

// Two entries on one screen, the first reporting to the screen and the second to its parent. Each
// list of reports is compared whole, so a report sent to the wrong listener or sent twice fails
// the test.
TEST(TextEntry, ChangesAreNotifiedAndTextInputFollowsTheFocus) {
  EntryWorld world;
  // A panel that hears its entry's changes.
  struct Panel : CSMLayer {
    void OnNotify(int source, int event, int, intptr_t value2, int param) override {
      // `value2` carries a pointer to the text. Building the string during the call keeps the text
      // as it was at that report, whatever later typing does to the entry's own.
      heard.push_back(std::to_string(source) + " " + std::to_string(event) + " " +
                      reinterpret_cast<const char*>(value2) + " " + std::to_string(param));
    }
    std::vector<std::string> heard;
  };
  auto* first = world.AddTop<CSMTextEntryLayer>(kLeft, kTop, 20, 200, 30, false);
  auto* panel = world.AddTop<Panel>(0, 0);
  auto* second = world.AddChild<CSMTextEntryLayer>(panel, kLeft, kTop + 40, 20, 200, 30, false);
  // Typed characters without a glyph are dropped, so both entries need a font before anything can
  // be typed.
  for (CSMTextEntryLayer* entry : {first, second}) entry->font_ = world.font;
  first->id_ = 71;
  first->notify_screen_ = true;
  second->id_ = 72;
  second->notify_parent_ = true;
  // Comes back as the report's `param`, the 4 at the end of what the panel hears.
  second->tag_ = 4;
  EXPECT_FALSE(world.platform.windows.text_input);
  world.screen->AddTextEntry(first);
  world.screen->AddTextEntry(second);
  EXPECT_TRUE(world.platform.windows.text_input);
  EXPECT_TRUE(AnyTextEntryFocused());
  world.Frame();
  world.manager->OnChar('a', 1, 0);
  world.manager->OnChar('b', 1, 0);
  // Sent as a character, a tab neither changes the text nor moves the focus; the direct call below
  // does the moving.
  world.manager->OnChar('\t', 1, 0);  // no glyph: nothing
  world.screen->FocusNextTextEntry();  // what TAB does to the top screen
  world.manager->OnChar('c', 1, 0);
  EXPECT_EQ(first->GetText().str(), "ab");
  EXPECT_EQ(second->GetText().str(), "c");
  // The first report comes from gaining the focus, with the text still empty. The two letters give
  // one each and the tab gives none.
  EXPECT_EQ(world.recorder->notified_texts, (std::vector<std::string>{"71 1 ", "71 1 a", "71 1 ab"}));
  // The focus given (its text chosen), then the typing, to the panel alone.
  EXPECT_EQ(panel->heard, (std::vector<std::string>{"72 1  4", "72 1 c 4"}));
  EXPECT_TRUE(world.platform.windows.text_input);
  // Text input is switched off while the application is inactive, and becoming active turns it on
  // again with no new call to focus an entry.
  world.screen->NotifyAppActivate(false);
  EXPECT_FALSE(world.platform.windows.text_input);
  world.screen->NotifyAppActivate(true);
  EXPECT_TRUE(world.platform.windows.text_input);
  world.screen->DeleteLayers();
  EXPECT_FALSE(world.platform.windows.text_input);
  EXPECT_FALSE(AnyTextEntryFocused());
}

// An entry that goes while its screen lives leaves the focus chain: the
// focus moves over the ones left, and one that was focused leaves none.
TEST(TextEntry, AnEntryThatGoesLeavesTheFocusChain) {
  EntryWorld world;
  CSMTextEntryLayer* entries[3];
  for (int i = 0; i < 3; ++i) {
    entries[i] = world.AddTop<CSMTextEntryLayer>(kLeft, kTop + 40 * i, 20, 200, 30, false);
    entries[i]->font_ = world.font;
    world.screen->AddTextEntry(entries[i]);
  }
  world.Frame();
  // The screen's list holds plain pointers, so the entry is taken out of it before the delete;
  // otherwise the screen would go on to use a freed layer. Release comes while the object still
  // exists.
  auto remove = [&](CSMTextEntryLayer* entry) {
    std::erase(world.screen->layers_, entry);
    entry->Release();
    delete entry;
  };
  world.screen->FocusNextTextEntry();  // the second
  // The entry that goes stands before the focused one, which moves from index 1 to 0 in the chain.
  // The focus has to follow the entry and not the number, as the next character shows.
  remove(entries[0]);
  world.manager->OnChar('a', 1, 0);
  EXPECT_EQ(entries[1]->GetText().str(), "a");
  world.screen->FocusNextTextEntry();  // the third
  // Two entries are left, so the step after the last wraps to the first. Focus gained this way
  // selects "a", which is why typing gives "b" and not "ab".
  world.screen->FocusNextTextEntry();  // round to the second, its text chosen
  world.manager->OnChar('b', 1, 0);
  EXPECT_EQ(entries[1]->GetText().str(), "b");
  remove(entries[1]);
  EXPECT_FALSE(AnyTextEntryFocused());
  EXPECT_EQ(world.screen->focus_chain_, (std::vector<CSMTextEntryLayer*>{entries[2]}));
  // The chain still works after losing its focused entry: the one left can be given the focus and
  // typed into.
  world.screen->SetFocusedTextEntry(entries[2]);  // as a click gives it
  world.manager->OnChar('c', 1, 0);
  EXPECT_EQ(entries[2]->GetText().str(), "c");
}

// With no entry focused (the focused one went), TAB goes to the first entry
// and Shift+TAB to the last.
TEST(TextEntry, TheFocusMovesFromNoEntryToTheFirstOrTheLast) {
  for (const int step : {1, -1}) {
    SCOPED_TRACE(step);
    EntryWorld world;
    CSMTextEntryLayer* entries[4];
    for (int i = 0; i < 4; ++i) {
      entries[i] = world.AddTop<CSMTextEntryLayer>(kLeft, kTop + 40 * i, 20, 200, 30, false);
      entries[i]->font_ = world.font;
      world.screen->AddTextEntry(entries[i]);
    }
    world.Frame();
    // The first entry added has the focus, so removing it is what leaves the screen with none
    // focused.
    std::erase(world.screen->layers_, entries[0]);
    entries[0]->Release();
    delete entries[0];
    // The starting point of both directions. If an entry still had the focus, the checks below
    // would be testing an ordinary step.
    ASSERT_EQ(world.screen->focus_index_, -1);
    if (step > 0) {
      world.screen->FocusNextTextEntry();
    } else {
      world.screen->FocusPreviousTextEntry();
    }
    // Three entries remain, `entries[1]` to `entries[3]`, at chain indexes 0 to 2. Forward from -1
    // gives 0; backward has to give 2, where simply subtracting one would give -2.
    EXPECT_EQ(world.screen->focus_index_, step > 0 ? 0 : 2);
    EXPECT_TRUE(entries[step > 0 ? 1 : 3]->focused_);
  }
}

}  // namespace
}  // namespace entry_test

namespace {

// Adds no layers of its own, so its focus chain holds just what the layer file creates.
class BuildScreen : public CSMScreen {
 public:
  void CreateLayers() override {}
};

TEST_F(LayerFileTest, TextEntriesFromALayerFileTheFirstTakingTheFocus) {
  std::unique_ptr<CSMLayerContent> content = Read(R"(<Layer>
    <Font ID="FONT_T" Face="Box" PointSize="12"/>
    <TextEntry ID="TXT_1" x="5" y="6" Width="100" Height="20" MaxChars="12" yTextPos="10" DisabledAlpha="90"
               FontID="FONT_T" SelectionColor="0,0,255" CaretColor="255,0,0" ShowUnderline="true"
               BorderDarkColor="1,2,3" BorderLightColor="4,5,6" BorderShadowColor="7,8,9"/>
    <TextEntry ID="TXT_2" Width="80" Height="16" MaxChars="8" CaretColor="255,0,0" BorderDarkColor="1,2,3"/>
  </Layer>)");
  ASSERT_NE(content, nullptr);
  BuildScreen screen;
  CSMLayer root;
  // The screen is passed here, before the children are created, because they join its focus chain
  // as they are made.
  root.AttachTo(&manager_, 0, 0, &screen, nullptr);
  content->CreateChildren(&root);
  ASSERT_EQ(root.children_.size(), 2u);
  auto* first = dynamic_cast<CSMTextEntryLayer*>(root.children_[0]);
  auto* second = dynamic_cast<CSMTextEntryLayer*>(root.children_[1]);
  // Fatal checks, since a child of another type makes the cast null and everything below reads
  // through these pointers.
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Entries join in the order of the file, which makes TXT_1 the one focused.
  EXPECT_EQ(screen.focus_chain_, (std::vector<CSMTextEntryLayer*>{first, second}));
  EXPECT_EQ(screen.focus_index_, 0);
  EXPECT_TRUE(first->focused_);
  EXPECT_FALSE(second->focused_);

  EXPECT_EQ(first->id_, Id("TXT_1"));
  EXPECT_EQ(first->x_, 5);
  EXPECT_EQ(first->y_, 6);
  EXPECT_EQ(first->width_, 100);
  EXPECT_EQ(first->height_, 20);
  EXPECT_EQ(first->max_length_, 12);
  EXPECT_TRUE(first->underline_);
  EXPECT_EQ(first->text_y_, 10);
  EXPECT_EQ(first->disabled_alpha_, 90);
  EXPECT_EQ(first->font_, renderer_.GetFont(Id("FONT_T")));
  // Colours are written red, green, blue in the file and held as 0x00BBGGRR, so "0,0,255" becomes
  // 0xFF0000 and "1,2,3" becomes 0x030201. The file's red caret colour would read 0x0000FF.
  EXPECT_EQ(first->selection_colour_, 0xFF0000u);
  EXPECT_EQ(first->caret_colour_, 0xFF0000u);  // the selection's colour, not the caret's own
  EXPECT_TRUE(first->draw_frame_);
  EXPECT_EQ(first->frame_dark_colour_, 0x030201u);
  EXPECT_EQ(first->frame_light_colour_, 0x060504u);
  EXPECT_EQ(first->frame_shadow_colour_, 0x090807u);
  // Drawn outside the 100 x 20 box: 4 pixels further out on the left and right, 2 above and 4
  // below.
  EXPECT_EQ(first->frame_rect_, (RECT{-4, -2, 104, 24}));
  EXPECT_EQ(first->cursor_shape_, kCursorText);
  EXPECT_TRUE(first->accepts_double_clicks_);

  // A caret colour alone, or one frame colour, leaves the entry's own.
  EXPECT_EQ(second->caret_colour_, 0xFFFFFFu);
  EXPECT_EQ(second->selection_colour_, 0xFF0033u);
  // TXT_2 gives just the dark one of the three border colours, and that isn't enough to turn the
  // frame on.
  EXPECT_FALSE(second->draw_frame_);
  EXPECT_FALSE(second->underline_);
  EXPECT_EQ(second->font_, nullptr);
  // Done while `screen`, which the entries were attached to, still exists.
  root.Release();
}

}  // namespace
